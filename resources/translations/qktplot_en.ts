<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>qkt::AxisTitles</name>
    <message>
        <source>道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>结合能 (</source>
        <translation>Binding energy (</translation>
    </message>
    <message>
        <source>动能 (</source>
        <translation>Kinetic energy (</translation>
    </message>
    <message>
        <source>计数率 (s⁻¹)</source>
        <translation>Count rate (s⁻¹)</translation>
    </message>
    <message>
        <source>电子数</source>
        <translation>Counts</translation>
    </message>
</context>
<context>
    <name>qkt::Calibration</name>
    <message>
        <source>标定系数 %1 必须是有限的数，标定未被采用</source>
        <translation>The calibration coefficient %1 must be a finite number; the calibration is not applied</translation>
    </message>
    <message>
        <source>光子能量 h·ν 必须是有限的数，标定未被采用</source>
        <translation>The photon energy h·ν must be a finite number; the calibration is not applied</translation>
    </message>
    <message>
        <source>功函数 φ 必须是有限的数，标定未被采用</source>
        <translation>The work function φ must be a finite number; the calibration is not applied</translation>
    </message>
    <message>
        <source>B 和 C 不能同时为 0（能量不随道变化），标定未被采用</source>
        <translation>B and C cannot both be 0 (the energy would not change with the channel); the calibration is not applied</translation>
    </message>
    <message>
        <source>能量在道 0 至 %1 之间不是严格单调的，标定未被采用</source>
        <translation>The energy is not strictly monotonic over channels 0 to %1; the calibration is not applied</translation>
    </message>
    <message>
        <source>能量在道 %1 超出实数的范围，标定未被采用</source>
        <translation>The energy at channel %1 is beyond the range of real numbers; the calibration is not applied</translation>
    </message>
    <message>
        <source>二次标定至少需要三对（道，能量）</source>
        <translation>A quadratic calibration needs at least three (channel, energy) pairs</translation>
    </message>
    <message>
        <source>线性标定至少需要两对（道，能量）</source>
        <translation>A linear calibration needs at least two (channel, energy) pairs</translation>
    </message>
    <message>
        <source>道和能量必须是有限的数</source>
        <translation>Channels and energies must be finite numbers</translation>
    </message>
    <message>
        <source>二次标定至少需要三个不同的道</source>
        <translation>A quadratic calibration needs at least three different channels</translation>
    </message>
    <message>
        <source>线性标定至少需要两个不同的道</source>
        <translation>A linear calibration needs at least two different channels</translation>
    </message>
    <message>
        <source>结合能：</source>
        <translation>Binding energy: </translation>
    </message>
    <message>
        <source>能量：</source>
        <translation>Energy: </translation>
    </message>
    <message>
        <source>  道：</source>
        <translation>  Channel: </translation>
    </message>
    <message>
        <source>  电子数：</source>
        <translation>  Counts: </translation>
    </message>
</context>
<context>
    <name>qkt::CalibrationController</name>
    <message>
        <source>应用标定</source>
        <translation>Apply calibration</translation>
    </message>
    <message>
        <source>取消标定</source>
        <translation>Remove calibration</translation>
    </message>
    <message>
        <source>标定已应用</source>
        <translation>Calibration applied</translation>
    </message>
    <message>
        <source>标定已取消</source>
        <translation>Calibration removed</translation>
    </message>
    <message>
        <source>单击处 %1 像素内没有曲线</source>
        <translation>No curve within %1 pixels of the click</translation>
    </message>
    <message>
        <source>这条曲线带有自己的能量，不按道标定：请单击 .dat 文件的曲线</source>
        <translation>This curve has its own energies and is not calibrated by channel: please click a curve of a .dat file</translation>
    </message>
    <message>
        <source>单击处没有计数</source>
        <translation>No counts where you clicked</translation>
    </message>
</context>
<context>
    <name>qkt::CalibrationDialog</name>
    <message>
        <source>能量标定</source>
        <translation>Energy calibration</translation>
    </message>
    <message>
        <source>本窗口打开时，在图上单击峰顶即加入该峰的道；再在表中填入它的能量。</source>
        <translation>While this window is open, a click on a peak&apos;s top in the picture adds its channel; then enter its energy in the table.</translation>
    </message>
    <message>
        <source>道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>能量</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>残差</source>
        <translation>Residuals</translation>
    </message>
    <message>
        <source>删除所选</source>
        <translation>Delete selected</translation>
    </message>
    <message>
        <source>线性</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>二次</source>
        <translation>Quadratic</translation>
    </message>
    <message>
        <source>拟合</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>结合能</source>
        <translation>Binding energy</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>取消标定</source>
        <translation>Remove calibration</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>E = A + B·道 + C·道²</source>
        <translation>E = A + B·channel + C·channel²</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>已加入道 %1，请填入它的能量</source>
        <translation>Channel %1 added: please enter its energy</translation>
    </message>
    <message>
        <source>第 %1 对</source>
        <translation>Pair %1</translation>
    </message>
    <message>
        <source>的道</source>
        <translation> channel</translation>
    </message>
    <message>
        <source>的能量</source>
        <translation> energy</translation>
    </message>
    <message>
        <source>由 %1 对拟合；按“应用”采用</source>
        <translation>Fitted from %1 pairs; press &quot;Apply&quot; to use it</translation>
    </message>
    <message>
        <source>结合能需要光子能量 h·ν（例如 %1 eV）</source>
        <translation>Binding energy needs the photon energy h·ν (for example %1 eV)</translation>
    </message>
    <message>
        <source>，标定未被采用</source>
        <translation>; the calibration is not applied</translation>
    </message>
    <message>
        <source>%1：请填入一个数</source>
        <translation>%1: please enter a number</translation>
    </message>
    <message>
        <source>%1：“%2”不是有效的数</source>
        <translation>%1: &quot;%2&quot; is not a valid number</translation>
    </message>
    <message>
        <source>%1：“%2”超出实数的范围</source>
        <translation>%1: &quot;%2&quot; is beyond the range of real numbers</translation>
    </message>
</context>
<context>
    <name>qkt::ChargeCorrectionDialog</name>
    <message>
        <source>荷电校正</source>
        <translation>Charge correction</translation>
    </message>
    <message>
        <source>此曲线</source>
        <translation>This curve</translation>
    </message>
    <message>
        <source>此文件的全部曲线</source>
        <translation>All this file&apos;s curves</translation>
    </message>
    <message>
        <source>全部曲线</source>
        <translation>All curves</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>取消校正</source>
        <translation>Remove correction</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>参考峰</source>
        <translation>Reference peak</translation>
    </message>
    <message>
        <source>真实能量/eV</source>
        <translation>True energy/eV</translation>
    </message>
    <message>
        <source>区域 %1 的重心</source>
        <translation>Centroid of region %1</translation>
    </message>
    <message>
        <source>拟合分量（尚无）</source>
        <translation>Fit component (none yet)</translation>
    </message>
    <message>
        <source>图上没有带能量的曲线：荷电校正只对其他程序的谱（VAMAS、SPECS、文本）</source>
        <translation>No curve in the picture has energies: charge correction is for other programs&apos; spectra only (VAMAS, SPECS, text)</translation>
    </message>
    <message>
        <source>没有区域：先在参考峰上按住 Shift 拖出一个区域</source>
        <translation>No regions: first drag a region over the reference peak with Shift held</translation>
    </message>
    <message>
        <source>先选一条带能量的曲线</source>
        <translation>First choose a curve with energies</translation>
    </message>
    <message>
        <source>先选参考峰所在的区域</source>
        <translation>First choose the reference peak&apos;s region</translation>
    </message>
    <message>
        <source>“真实能量”不是数：%1</source>
        <translation>&quot;True energy&quot; is not a number: %1</translation>
    </message>
    <message>
        <source>“真实能量”不是有限的数</source>
        <translation>&quot;True energy&quot; is not a finite number</translation>
    </message>
    <message>
        <source>这条曲线在所选区域里没有峰</source>
        <translation>This curve has no peak in the chosen region</translation>
    </message>
    <message>
        <source>已校正 %1 eV</source>
        <translation>Corrected by %1 eV</translation>
    </message>
    <message>
        <source>取消荷电校正</source>
        <translation>Remove charge correction</translation>
    </message>
    <message>
        <source>校正已取消</source>
        <translation>Correction removed</translation>
    </message>
</context>
<context>
    <name>qkt::DeriveDialog</name>
    <message>
        <source>派生谱</source>
        <translation>Derived spectrum</translation>
    </message>
    <message>
        <source>平滑（Savitzky–Golay）</source>
        <translation>Smooth (Savitzky–Golay)</translation>
    </message>
    <message>
        <source>导数（Savitzky–Golay）</source>
        <translation>Derivative (Savitzky–Golay)</translation>
    </message>
    <message>
        <source>归一化</source>
        <translation>Normalise</translation>
    </message>
    <message>
        <source>求和</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>差（第一个 − 第二个）</source>
        <translation>Difference (first − second)</translation>
    </message>
    <message>
        <source>倍数</source>
        <translation>Multiple</translation>
    </message>
    <message>
        <source>扣除本底</source>
        <translation>Subtract background</translation>
    </message>
    <message>
        <source>运算</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>倒转次序</source>
        <translation>Reverse order</translation>
    </message>
    <message>
        <source>输入谱</source>
        <translation>Input spectra</translation>
    </message>
    <message>
        <source>窗口点数</source>
        <translation>Window points</translation>
    </message>
    <message>
        <source>多项式阶数</source>
        <translation>Polynomial order</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>面积</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>每秒计数</source>
        <translation>Counts per second</translation>
    </message>
    <message>
        <source>E 处</source>
        <translation>At E</translation>
    </message>
    <message>
        <source>归一化到</source>
        <translation>Normalise to</translation>
    </message>
    <message>
        <source>能量 E</source>
        <translation>Energy E</translation>
    </message>
    <message>
        <source>输入的倍数</source>
        <translation>Typed factor</translation>
    </message>
    <message>
        <source>拟合于第二个谱（E1–E2）</source>
        <translation>Fitted to the second spectrum (E1–E2)</translation>
    </message>
    <message>
        <source>因子</source>
        <translation>Factor</translation>
    </message>
    <message>
        <source>第二个谱先乘以拟合于第一个谱的倍数（E1–E2）</source>
        <translation>Scale the second spectrum first by its factor fitted to the first (E1–E2)</translation>
    </message>
    <message>
        <source>线性</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>本底</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>（请先在文件列表中选中输入谱）</source>
        <translation>(select the input spectra in the file list first)</translation>
    </message>
    <message>
        <source>输入谱：%1需要在文件列表中选中 %2 个谱，这里选中了 %3 个</source>
        <translation>Input spectra: %1 needs %2 spectra selected in the file list, %3 are selected</translation>
    </message>
    <message>
        <source>E2：范围的两端相同（%1）</source>
        <translation>E2: both ends of the range are the same (%1)</translation>
    </message>
    <message>
        <source>窗口点数：须为奇数，这里是“%1”</source>
        <translation>Window points: must be odd, here “%1”</translation>
    </message>
    <message>
        <source>输入谱：%1需要在文件列表中选中至少 2 个谱，这里选中了 %2 个</source>
        <translation>Input spectra: %1 needs at least 2 spectra selected in the file list, %2 are selected</translation>
    </message>
    <message>
        <source>结果：%1</source>
        <translation>Result: %1</translation>
    </message>
    <message>
        <source>%1：请填入一个数</source>
        <translation>%1: please enter a number</translation>
    </message>
    <message>
        <source>%1：“%2”不是有效的数</source>
        <translation>%1: “%2” is not a valid number</translation>
    </message>
    <message>
        <source>%1：“%2”超出实数的范围</source>
        <translation>%1: “%2” is beyond the range of reals</translation>
    </message>
    <message>
        <source>%1：须为 %2 到 %3 之间的整数，这里是“%4”</source>
        <translation>%1: must be a whole number from %2 to %3, here “%4”</translation>
    </message>
    <message>
        <source>输入谱：%1 不是有效的派生谱</source>
        <translation>Input spectra: %1 is not a valid derived spectrum</translation>
    </message>
    <message>
        <source>输入谱：%1 是多块文件中的一块，派生谱只能取整个文件（它的第一块）</source>
        <translation>Input spectra: %1 is one block of a file of several; a derived spectrum takes a whole file (its first block)</translation>
    </message>
</context>
<context>
    <name>qkt::DerivedEntry</name>
    <message>
        <source>“%1”：%2</source>
        <translation>“%1”: %2</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>无法读取</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>第 %1 个值有格式错误</source>
        <translation>value %1 is badly formatted</translation>
    </message>
</context>
<context>
    <name>qkt::ElementController</name>
    <message>
        <source>识别峰：把指针放在图上的峰上按 I</source>
        <translation>Identify peak: put the pointer on a peak of the picture and press I</translation>
    </message>
    <message>
        <source>识别峰需要能量坐标和光子能量：这张图没有</source>
        <translation>Identifying a peak needs an energy axis and the photon energy: this picture has none</translation>
    </message>
    <message>
        <source>%1 eV 附近 ±%2 eV 内没有谱线</source>
        <translation>No line within ±%2 eV of %1 eV</translation>
    </message>
    <message>
        <source>%1 eV 附近的谱线</source>
        <translation>Lines near %1 eV</translation>
    </message>
    <message>
        <source>标出 %1 谱线</source>
        <translation>Mark %1 lines</translation>
    </message>
</context>
<context>
    <name>qkt::ElementMarks</name>
    <message>
        <source>元素谱线需要能量坐标和光子能量</source>
        <translation>Element lines need an energy axis and the photon energy</translation>
    </message>
</context>
<context>
    <name>qkt::ElementNames</name>
    <message>
        <source>氢（Hydrogen）</source>
        <translation>Hydrogen</translation>
    </message>
    <message>
        <source>氦（Helium）</source>
        <translation>Helium</translation>
    </message>
    <message>
        <source>锂（Lithium）</source>
        <translation>Lithium</translation>
    </message>
    <message>
        <source>铍（Beryllium）</source>
        <translation>Beryllium</translation>
    </message>
    <message>
        <source>硼（Boron）</source>
        <translation>Boron</translation>
    </message>
    <message>
        <source>碳（Carbon）</source>
        <translation>Carbon</translation>
    </message>
    <message>
        <source>氮（Nitrogen）</source>
        <translation>Nitrogen</translation>
    </message>
    <message>
        <source>氧（Oxygen）</source>
        <translation>Oxygen</translation>
    </message>
    <message>
        <source>氟（Fluorine）</source>
        <translation>Fluorine</translation>
    </message>
    <message>
        <source>氖（Neon）</source>
        <translation>Neon</translation>
    </message>
    <message>
        <source>钠（Sodium）</source>
        <translation>Sodium</translation>
    </message>
    <message>
        <source>镁（Magnesium）</source>
        <translation>Magnesium</translation>
    </message>
    <message>
        <source>铝（Aluminium）</source>
        <translation>Aluminium</translation>
    </message>
    <message>
        <source>硅（Silicon）</source>
        <translation>Silicon</translation>
    </message>
    <message>
        <source>磷（Phosphorus）</source>
        <translation>Phosphorus</translation>
    </message>
    <message>
        <source>硫（Sulfur）</source>
        <translation>Sulfur</translation>
    </message>
    <message>
        <source>氯（Chlorine）</source>
        <translation>Chlorine</translation>
    </message>
    <message>
        <source>氩（Argon）</source>
        <translation>Argon</translation>
    </message>
    <message>
        <source>钾（Potassium）</source>
        <translation>Potassium</translation>
    </message>
    <message>
        <source>钙（Calcium）</source>
        <translation>Calcium</translation>
    </message>
    <message>
        <source>钪（Scandium）</source>
        <translation>Scandium</translation>
    </message>
    <message>
        <source>钛（Titanium）</source>
        <translation>Titanium</translation>
    </message>
    <message>
        <source>钒（Vanadium）</source>
        <translation>Vanadium</translation>
    </message>
    <message>
        <source>铬（Chromium）</source>
        <translation>Chromium</translation>
    </message>
    <message>
        <source>锰（Manganese）</source>
        <translation>Manganese</translation>
    </message>
    <message>
        <source>铁（Iron）</source>
        <translation>Iron</translation>
    </message>
    <message>
        <source>钴（Cobalt）</source>
        <translation>Cobalt</translation>
    </message>
    <message>
        <source>镍（Nickel）</source>
        <translation>Nickel</translation>
    </message>
    <message>
        <source>铜（Copper）</source>
        <translation>Copper</translation>
    </message>
    <message>
        <source>锌（Zinc）</source>
        <translation>Zinc</translation>
    </message>
    <message>
        <source>镓（Gallium）</source>
        <translation>Gallium</translation>
    </message>
    <message>
        <source>锗（Germanium）</source>
        <translation>Germanium</translation>
    </message>
    <message>
        <source>砷（Arsenic）</source>
        <translation>Arsenic</translation>
    </message>
    <message>
        <source>硒（Selenium）</source>
        <translation>Selenium</translation>
    </message>
    <message>
        <source>溴（Bromine）</source>
        <translation>Bromine</translation>
    </message>
    <message>
        <source>氪（Krypton）</source>
        <translation>Krypton</translation>
    </message>
    <message>
        <source>铷（Rubidium）</source>
        <translation>Rubidium</translation>
    </message>
    <message>
        <source>锶（Strontium）</source>
        <translation>Strontium</translation>
    </message>
    <message>
        <source>钇（Yttrium）</source>
        <translation>Yttrium</translation>
    </message>
    <message>
        <source>锆（Zirconium）</source>
        <translation>Zirconium</translation>
    </message>
    <message>
        <source>铌（Niobium）</source>
        <translation>Niobium</translation>
    </message>
    <message>
        <source>钼（Molybdenum）</source>
        <translation>Molybdenum</translation>
    </message>
    <message>
        <source>锝（Technetium）</source>
        <translation>Technetium</translation>
    </message>
    <message>
        <source>钌（Ruthenium）</source>
        <translation>Ruthenium</translation>
    </message>
    <message>
        <source>铑（Rhodium）</source>
        <translation>Rhodium</translation>
    </message>
    <message>
        <source>钯（Palladium）</source>
        <translation>Palladium</translation>
    </message>
    <message>
        <source>银（Silver）</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>镉（Cadmium）</source>
        <translation>Cadmium</translation>
    </message>
    <message>
        <source>铟（Indium）</source>
        <translation>Indium</translation>
    </message>
    <message>
        <source>锡（Tin）</source>
        <translation>Tin</translation>
    </message>
    <message>
        <source>锑（Antimony）</source>
        <translation>Antimony</translation>
    </message>
    <message>
        <source>碲（Tellurium）</source>
        <translation>Tellurium</translation>
    </message>
    <message>
        <source>碘（Iodine）</source>
        <translation>Iodine</translation>
    </message>
    <message>
        <source>氙（Xenon）</source>
        <translation>Xenon</translation>
    </message>
    <message>
        <source>铯（Caesium）</source>
        <translation>Caesium</translation>
    </message>
    <message>
        <source>钡（Barium）</source>
        <translation>Barium</translation>
    </message>
    <message>
        <source>镧（Lanthanum）</source>
        <translation>Lanthanum</translation>
    </message>
    <message>
        <source>铈（Cerium）</source>
        <translation>Cerium</translation>
    </message>
    <message>
        <source>镨（Praseodymium）</source>
        <translation>Praseodymium</translation>
    </message>
    <message>
        <source>钕（Neodymium）</source>
        <translation>Neodymium</translation>
    </message>
    <message>
        <source>钷（Promethium）</source>
        <translation>Promethium</translation>
    </message>
    <message>
        <source>钐（Samarium）</source>
        <translation>Samarium</translation>
    </message>
    <message>
        <source>铕（Europium）</source>
        <translation>Europium</translation>
    </message>
    <message>
        <source>钆（Gadolinium）</source>
        <translation>Gadolinium</translation>
    </message>
    <message>
        <source>铽（Terbium）</source>
        <translation>Terbium</translation>
    </message>
    <message>
        <source>镝（Dysprosium）</source>
        <translation>Dysprosium</translation>
    </message>
    <message>
        <source>钬（Holmium）</source>
        <translation>Holmium</translation>
    </message>
    <message>
        <source>铒（Erbium）</source>
        <translation>Erbium</translation>
    </message>
    <message>
        <source>铥（Thulium）</source>
        <translation>Thulium</translation>
    </message>
    <message>
        <source>镱（Ytterbium）</source>
        <translation>Ytterbium</translation>
    </message>
    <message>
        <source>镥（Lutetium）</source>
        <translation>Lutetium</translation>
    </message>
    <message>
        <source>铪（Hafnium）</source>
        <translation>Hafnium</translation>
    </message>
    <message>
        <source>钽（Tantalum）</source>
        <translation>Tantalum</translation>
    </message>
    <message>
        <source>钨（Tungsten）</source>
        <translation>Tungsten</translation>
    </message>
    <message>
        <source>铼（Rhenium）</source>
        <translation>Rhenium</translation>
    </message>
    <message>
        <source>锇（Osmium）</source>
        <translation>Osmium</translation>
    </message>
    <message>
        <source>铱（Iridium）</source>
        <translation>Iridium</translation>
    </message>
    <message>
        <source>铂（Platinum）</source>
        <translation>Platinum</translation>
    </message>
    <message>
        <source>金（Gold）</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>汞（Mercury）</source>
        <translation>Mercury</translation>
    </message>
    <message>
        <source>铊（Thallium）</source>
        <translation>Thallium</translation>
    </message>
    <message>
        <source>铅（Lead）</source>
        <translation>Lead</translation>
    </message>
    <message>
        <source>铋（Bismuth）</source>
        <translation>Bismuth</translation>
    </message>
    <message>
        <source>钋（Polonium）</source>
        <translation>Polonium</translation>
    </message>
    <message>
        <source>砹（Astatine）</source>
        <translation>Astatine</translation>
    </message>
    <message>
        <source>氡（Radon）</source>
        <translation>Radon</translation>
    </message>
    <message>
        <source>钫（Francium）</source>
        <translation>Francium</translation>
    </message>
    <message>
        <source>镭（Radium）</source>
        <translation>Radium</translation>
    </message>
    <message>
        <source>锕（Actinium）</source>
        <translation>Actinium</translation>
    </message>
    <message>
        <source>钍（Thorium）</source>
        <translation>Thorium</translation>
    </message>
    <message>
        <source>镤（Protactinium）</source>
        <translation>Protactinium</translation>
    </message>
    <message>
        <source>铀（Uranium）</source>
        <translation>Uranium</translation>
    </message>
</context>
<context>
    <name>qkt::EnergyAxis</name>
    <message>
        <source>结合能</source>
        <translation>Binding energy</translation>
    </message>
    <message>
        <source>动能</source>
        <translation>Kinetic energy</translation>
    </message>
</context>
<context>
    <name>qkt::FileDialogs</name>
    <message>
        <source>设置文件 %1 无法使用：%2；对话框的文件夹不会被记住</source>
        <translation>The settings file %1 cannot be used: %2; the dialogs&apos; folders are not remembered</translation>
    </message>
    <message>
        <source>设置文件 %1 不是本程序的设置，没有改写它；对话框的文件夹不会被记住</source>
        <translation>The settings file %1 is not this program&apos;s settings and was left unchanged; the dialogs&apos; folders are not remembered</translation>
    </message>
    <message>
        <source>按屏幕大小</source>
        <translation>As on screen</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>× 高</source>
        <translation>× height</translation>
    </message>
    <message>
        <source>毫米</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>qkt::FileError</name>
    <message>
        <source>没有那个文件或文件夹</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>路径中有一段不是文件夹</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>权限不够</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>不允许这样操作</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>文件系统是只读的</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>超出了磁盘配额</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>输入/输出错误</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>符号链接的层数太多</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>打开的文件太多</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>文件正被使用</source>
        <translation>the file is in use</translation>
    </message>
    <message>
        <source>设备或资源忙</source>
        <translation>the device or resource is busy</translation>
    </message>
    <message>
        <source>没有这个设备或地址</source>
        <translation>no such device or address</translation>
    </message>
    <message>
        <source>参数无效</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>系统错误 %1（%2）</source>
        <translation>system error %1 (%2)</translation>
    </message>
    <message>
        <source>这是命名管道，不是普通文件</source>
        <translation>it is a named pipe, not a regular file</translation>
    </message>
    <message>
        <source>这是套接字，不是普通文件</source>
        <translation>it is a socket, not a regular file</translation>
    </message>
    <message>
        <source>这是设备，不是普通文件</source>
        <translation>it is a device, not a regular file</translation>
    </message>
    <message>
        <source>这不是普通文件</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>无法读取文件 %1：%2</source>
        <translation>Cannot read file %1: %2</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>无法创建文件 %1：%2</source>
        <translation>Cannot create file %1: %2</translation>
    </message>
    <message>
        <source>文件是只读的</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>它就是要读的数据文件 %1，写入会毁掉它</source>
        <translation>it is the data file %1, which writing would destroy</translation>
    </message>
</context>
<context>
    <name>qkt::FileListWindow</name>
    <message>
        <source>能量的种类</source>
        <translation>Kind of energy</translation>
    </message>
    <message>
        <source>%1 没有写明第一列是结合能还是动能。
这个文件的能量是：</source>
        <translation>%1 does not say whether its first column is binding or kinetic energy.
The energies of this file are:</translation>
    </message>
    <message>
        <source>结合能</source>
        <translation>Binding energy</translation>
    </message>
    <message>
        <source>动能</source>
        <translation>Kinetic energy</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>把数据文件添加到列表（也可把文件拖到窗口上）</source>
        <translation>Add data files to the list (or drop files on the window)</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>从列表中删除选中的文件（列表中按 Delete）</source>
        <translation>Remove the selected files from the list (Delete in the list)</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>清空文件列表</source>
        <translation>Clear the file list</translation>
    </message>
    <message>
        <source>全绘</source>
        <translation>All</translation>
    </message>
    <message>
        <source>在新图上绘出列表中的全部文件（列表中按 Enter）</source>
        <translation>Plot all the files of the list in a new picture (Enter in the list)</translation>
    </message>
    <message>
        <source>分绘</source>
        <translation>Sel.</translation>
    </message>
    <message>
        <source>在新图上绘出列表中选中的文件</source>
        <translation>Plot the selected files of the list in a new picture</translation>
    </message>
    <message>
        <source>加绘</source>
        <translation>Over</translation>
    </message>
    <message>
        <source>把选中的文件加绘到当前图上（双击列表中的文件）</source>
        <translation>Add the selected files to the current picture (double-click a file in the list)</translation>
    </message>
    <message>
        <source>清图</source>
        <translation>Wipe</translation>
    </message>
    <message>
        <source>清除图像（实时显示随之关闭）</source>
        <translation>Clear the picture (live view stops with it)</translation>
    </message>
    <message>
        <source>存图</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>把图像存为 JPEG、PNG、SVG 或 PDF 文件</source>
        <translation>Save the picture as a JPEG, PNG, SVG or PDF file</translation>
    </message>
    <message>
        <source>查图</source>
        <translation>Geom</translation>
    </message>
    <message>
        <source>查看选中文件的图形相互关系</source>
        <translation>Show the geometry of the selected file</translation>
    </message>
    <message>
        <source>查数</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>用桌面为数据文件设定的程序打开选中的文件</source>
        <translation>Open the selected files with the desktop&apos;s program for data files</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>重绘</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>实时</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>保存会话</source>
        <translation>Save session</translation>
    </message>
    <message>
        <source>打开会话</source>
        <translation>Open session</translation>
    </message>
    <message>
        <source>QKT数据绘图</source>
        <translation>QKT Data Plot</translation>
    </message>
    <message>
        <source>双击直接添加绘图</source>
        <translation>Double-click to add to the plot</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>%1 不是 .dat 文件，没有 F、X、Z、R 的文件头：查图只对 .dat 文件</source>
        <translation>%1 is not a .dat file and has no F, X, Z, R header: the geometry is shown for .dat files only</translation>
    </message>
    <message>
        <source>%1 是派生谱，没有 F、X、Z、R 的文件头：查图只对 .dat 文件</source>
        <translation>%1 is a derived spectrum and has no F, X, Z, R header: the geometry is shown for .dat files only</translation>
    </message>
</context>
<context>
    <name>qkt::FitController</name>
    <message>
        <source>峰拟合</source>
        <translation>Peak fit</translation>
    </message>
    <message>
        <source>拟合模板 (*.json)|*.json</source>
        <translation>Fit templates (*.json)|*.json</translation>
    </message>
    <message>
        <source>峰拟合：这里没有区域（Shift + 拖动划出一个区域）</source>
        <translation>Peak fit: no region here (Shift + drag to mark one)</translation>
    </message>
    <message>
        <source>这个区域已不存在</source>
        <translation>This region no longer exists</translation>
    </message>
    <message>
        <source>图上没有曲线可拟合</source>
        <translation>The picture has no curve to fit</translation>
    </message>
    <message>
        <source>区域 %1：道 %2–%3</source>
        <translation>Region %1: channels %2–%3</translation>
    </message>
    <message>
        <source>这个模型不能拟合：</source>
        <translation>This model cannot be fitted: </translation>
    </message>
    <message>
        <source>单击处没有能量或道</source>
        <translation>The click has no energy or channel</translation>
    </message>
    <message>
        <source>单击处不在这个区域内，没有添加峰</source>
        <translation>The click lies outside this region: no peak added</translation>
    </message>
    <message>
        <source>区域内的点太少，不能估计峰</source>
        <translation>Too few points in the region to estimate a peak</translation>
    </message>
    <message>
        <source>添加峰</source>
        <translation>Add peak</translation>
    </message>
    <message>
        <source>移动峰</source>
        <translation>Move peak</translation>
    </message>
    <message>
        <source>没有峰可拟合：先用“添加峰”在图上添加</source>
        <translation>No peak to fit: add one on the picture with “Add peak” first</translation>
    </message>
    <message>
        <source>拟合失败，数值保持不变：</source>
        <translation>The fit failed; the values are kept: </translation>
    </message>
    <message>
        <source>拟合</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>拟合收敛：χ²/ndf = %1，%2 次迭代</source>
        <translation>Fit converged: χ²/ndf = %1, %2 iterations</translation>
    </message>
    <message>
        <source>模板已存入 %1</source>
        <translation>Template saved to %1</translation>
    </message>
    <message>
        <source>%1：大于 4 MB，不是拟合模板</source>
        <translation>%1: larger than 4 MB, not a fit template</translation>
    </message>
    <message>
        <source>载入模板</source>
        <translation>Load template</translation>
    </message>
    <message>
        <source>峰%1</source>
        <comment>a new component&apos;s name: no spaces or dots</comment>
        <translation>Peak%1</translation>
    </message>
    <message>
        <source>%1：读不出这条曲线</source>
        <translation>%1: this curve cannot be read</translation>
    </message>
    <message>
        <source>区域内没有这条曲线的点</source>
        <translation>The region holds no point of this curve</translation>
    </message>
    <message>
        <source>数值不是计数：以等权拟合，不用 Poisson 权重。</source>
        <translation>The values are not counts: fitted with equal weights, not Poisson weights. </translation>
    </message>
    <message>
        <source>图上没有第 %1 条曲线</source>
        <translation>The picture has no curve %1</translation>
    </message>
    <message>
        <source>拟合曲线</source>
        <translation>Fit curve</translation>
    </message>
    <message>
        <source>逐条拟合：%1 条曲线，%2 条收敛</source>
        <translation>Fit each: %1 curves, %2 converged</translation>
    </message>
    <message>
        <source>；所选曲线的拟合未成功，区域的数值保持不变</source>
        <translation>; the chosen curve&apos;s fit did not succeed, the region&apos;s values are kept</translation>
    </message>
    <message>
        <source>逐条拟合</source>
        <translation>Fit each</translation>
    </message>
    <message>
        <source>区域 %1：%2 %3–%4 %5</source>
        <comment>the region&apos;s number, 结合能 or 动能, its ends, their unit</comment>
        <translation>Region %1: %2 %3–%4 %5</translation>
    </message>
</context>
<context>
    <name>qkt::FitParameterEditor</name>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>半高宽</source>
        <translation>FWHM</translation>
    </message>
    <message>
        <source>面积</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>混合</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>不对称</source>
        <translation>Asymmetry</translation>
    </message>
    <message>
        <source>分裂</source>
        <translation>Splitting</translation>
    </message>
    <message>
        <source>分支比</source>
        <translation>Branching ratio</translation>
    </message>
    <message>
        <source>自由</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>固定</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>范围</source>
        <translation>Bounds</translation>
    </message>
    <message>
        <source>链接</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>在表中选一个参数</source>
        <translation>Select a parameter in the table</translation>
    </message>
    <message>
        <source>%1 的%2</source>
        <translation>%2 of %1</translation>
    </message>
    <message>
        <source>偏移 (0)</source>
        <translation>Offset (0)</translation>
    </message>
    <message>
        <source>比例 (1)</source>
        <translation>Ratio (1)</translation>
    </message>
    <message>
        <source>%1：%2“%3”不是数</source>
        <translation>%1: %2 “%3” is not a number</translation>
    </message>
    <message>
        <source>%1：没有可链接的其他峰</source>
        <translation>%1: no other peak to link to</translation>
    </message>
    <message>
        <source>%1：请填写数值</source>
        <translation>%1: please type a value</translation>
    </message>
    <message>
        <source>数值</source>
        <comment>the field a message names</comment>
        <translation>value</translation>
    </message>
    <message>
        <source>下限</source>
        <comment>the field a message names</comment>
        <translation>minimum</translation>
    </message>
    <message>
        <source>上限</source>
        <comment>the field a message names</comment>
        <translation>maximum</translation>
    </message>
    <message>
        <source>%1：范围需要下限或上限</source>
        <translation>%1: bounds need a minimum or a maximum</translation>
    </message>
</context>
<context>
    <name>qkt::FitWindow</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>线性</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Shirley（随峰）</source>
        <translation>Shirley (active)</translation>
    </message>
    <message>
        <source>自由</source>
        <translation>free</translation>
    </message>
    <message>
        <source>固定</source>
        <translation>fixed</translation>
    </message>
    <message>
        <source>链接</source>
        <translation>linked</translation>
    </message>
    <message>
        <source>（固定）</source>
        <translation>(fixed)</translation>
    </message>
    <message>
        <source>拟合收敛</source>
        <translation>Fit converged</translation>
    </message>
    <message>
        <source>拟合未成功：%1</source>
        <translation>Fit failed: %1</translation>
    </message>
    <message>
        <source>残差平方和</source>
        <translation>Residual sum of squares</translation>
    </message>
    <message>
        <source>自由度</source>
        <translation>Degrees of freedom</translation>
    </message>
    <message>
        <source>%1（%2 点，%3 个自由参数）</source>
        <translation>%1 (%2 points, %3 free parameters)</translation>
    </message>
    <message>
        <source>迭代</source>
        <translation>Iterations</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>值 ± 误差</source>
        <translation>Value ± error</translation>
    </message>
    <message>
        <source>本底</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>（在边界上）</source>
        <translation> (at a bound)</translation>
    </message>
    <message>
        <source>相关矩阵</source>
        <translation>Correlation matrix</translation>
    </message>
    <message>
        <source>峰拟合</source>
        <translation>Peak fit</translation>
    </message>
    <message>
        <source>常数偏移</source>
        <translation>Constant offset</translation>
    </message>
    <message>
        <source>Poisson 权重</source>
        <translation>Poisson weights</translation>
    </message>
    <message>
        <source>等权</source>
        <translation>Equal weights</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>线形</source>
        <translation>Line shape</translation>
    </message>
    <message>
        <source>峰高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>面积占比</source>
        <translation>Area share</translation>
    </message>
    <message>
        <source>添加峰</source>
        <translation>Add peak</translation>
    </message>
    <message>
        <source>然后在图上单击：在那里添加一个峰，峰高和宽度由数据估计</source>
        <translation>Then click on the picture: a peak is added there, its height and width estimated from the data</translation>
    </message>
    <message>
        <source>删除峰</source>
        <translation>Remove peak</translation>
    </message>
    <message>
        <source>二重峰</source>
        <translation>Doublet</translation>
    </message>
    <message>
        <source>分裂（第二条线在位置 + 分裂处）</source>
        <translation>Splitting (the second line lies at the position + the splitting)</translation>
    </message>
    <message>
        <source>分支比（p 0.5，d 0.667，f 0.75）</source>
        <translation>Branching ratio (p 0.5, d 0.667, f 0.75)</translation>
    </message>
    <message>
        <source>分裂</source>
        <translation>Splitting</translation>
    </message>
    <message>
        <source>分支比</source>
        <translation>Branching ratio</translation>
    </message>
    <message>
        <source>拟合</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>复制报告</source>
        <translation>Copy report</translation>
    </message>
    <message>
        <source>存为模板…</source>
        <translation>Save template…</translation>
    </message>
    <message>
        <source>载入模板…</source>
        <translation>Load template…</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>拟合本底</source>
        <translation>Fit background</translation>
    </message>
    <message>
        <source>拟合参数</source>
        <translation>Fit parameter</translation>
    </message>
    <message>
        <source>二重峰：分裂“%1”或分支比“%2”不是数</source>
        <translation>Doublet: the splitting “%1” or the branching ratio “%2” is not a number</translation>
    </message>
    <message>
        <source>本底</source>
        <comment>the background&apos;s parameters in the report</comment>
        <translation>background</translation>
    </message>
    <message>
        <source>收敛</source>
        <translation>converged</translation>
    </message>
    <message>
        <source>未收敛</source>
        <translation>not converged</translation>
    </message>
    <message>
        <source>未拟合</source>
        <translation>not fitted</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>逐条拟合</source>
        <translation>Fit each</translation>
    </message>
    <message>
        <source>把这个模型依次拟合到图上的每条曲线，每条都从模型的初值开始；区域保留所选曲线的拟合</source>
        <translation>Fits this model to each curve of the picture in turn, each from the model&apos;s start values; the region keeps the chosen curve&apos;s fit</translation>
    </message>
    <message>
        <source>峰</source>
        <translation>Component</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>面积</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>复制逐条结果</source>
        <translation>Copy results</translation>
    </message>
</context>
<context>
    <name>qkt::GeometryWindow</name>
    <message>
        <source>图形相互关系</source>
        <translation>Geometry</translation>
    </message>
    <message>
        <source>图形相互关系：</source>
        <translation>Geometry: </translation>
    </message>
</context>
<context>
    <name>qkt::ImportedFile</name>
    <message>
        <source>%1：第 %2 行：%3</source>
        <translation>%1: line %2: %3</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>内存不足，读不下这个文件</source>
        <translation>not enough memory to read this file</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>无法读取：%1</source>
        <translation>cannot be read: %1</translation>
    </message>
    <message>
        <source>是文件夹，不是文件</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>不是普通文件（是管道、设备或套接字），不读</source>
        <translation>it is not a regular file (a pipe, device or socket) and is not read</translation>
    </message>
    <message>
        <source>文件大于 %1 MB，超过导入文件的上限</source>
        <translation>the file is larger than %1 MB, the limit for imported files</translation>
    </message>
    <message>
        <source>无法打开</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>%1：不是 VAMAS、SPECS 的 .xy 或两列数的文本文件</source>
        <translation>%1: not a VAMAS file, a SPECS .xy file or a text file of two columns of numbers</translation>
    </message>
</context>
<context>
    <name>qkt::LiveView</name>
    <message>
        <source>%1 已不存在：图上保留它最后的曲线，直到它再出现</source>
        <translation>%1 no longer exists: the picture keeps its last curve until it appears again</translation>
    </message>
</context>
<context>
    <name>qkt::PeriodicTableWindow</name>
    <message>
        <source>元素谱线</source>
        <translation>Element lines</translation>
    </message>
    <message>
        <source>镧系</source>
        <translation>La–Lu</translation>
    </message>
    <message>
        <source>锕系</source>
        <translation>Ac–Lr</translation>
    </message>
    <message>
        <source>标出 %1 谱线</source>
        <translation>Mark %1 lines</translation>
    </message>
    <message>
        <source>取消 %1 谱线</source>
        <translation>Unmark %1 lines</translation>
    </message>
    <message>
        <source>点击元素：在图上标出它的谱线，再点击取消</source>
        <translation>Click an element to mark its lines on the picture, again to unmark them</translation>
    </message>
    <message>
        <source>：这张图没有能量坐标</source>
        <translation>: this picture has no energy axis</translation>
    </message>
</context>
<context>
    <name>qkt::PicturePrinting</name>
    <message>
        <source>无法打印：打印机没有接受图像</source>
        <translation>Cannot print: the printer did not accept the picture</translation>
    </message>
    <message>
        <source>无法打印到文件 %1</source>
        <translation>Cannot print to the file %1</translation>
    </message>
</context>
<context>
    <name>qkt::PictureSaving</name>
    <message>
        <source>图像尺寸不合适：%1 × %2 毫米、%3 dpi 是 %4 × %5 像素；每边应为 1 到 %6 像素，总共最多 %7 像素</source>
        <translation>Unsuitable picture size: %1 × %2 mm at %3 dpi is %4 × %5 pixels; each side must be 1 to %6 pixels, at most %7 pixels in all</translation>
    </message>
</context>
<context>
    <name>qkt::PlotCommands</name>
    <message>
        <source>文件不存在：</source>
        <translation>The file does not exist: </translation>
    </message>
    <message>
        <source>没有打开此文件的程序：</source>
        <translation>No program opens this file: </translation>
    </message>
</context>
<context>
    <name>qkt::PlotRendering</name>
    <message>
        <source>出错文件为：%1，位置在第%2行
是否在继续进行的同时还查看这个文件?</source>
        <translation>The file in error is %1, at line %2
View this file while going on?</translation>
    </message>
    <message>
        <source>数据格式错误</source>
        <translation>Data format error</translation>
    </message>
    <message>
        <source>派生谱“%1”无法计算：%2</source>
        <translation>The derived spectrum “%1” cannot be computed: %2</translation>
    </message>
    <message>
        <source>派生谱错误</source>
        <translation>Derived spectrum error</translation>
    </message>
</context>
<context>
    <name>qkt::PlotStatusBar</name>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>图像的命令（图像上按 Menu 键或 Shift+右键）</source>
        <translation>The picture&apos;s commands (the Menu key or Shift+right-click over the picture)</translation>
    </message>
</context>
<context>
    <name>qkt::PlotWindow</name>
    <message>
        <source>QKT数据作图</source>
        <translation>QKT Plot</translation>
    </message>
    <message>
        <source>全体绘图</source>
        <translation>Plot all</translation>
    </message>
    <message>
        <source>在新图上绘出列表中的全部文件（列表中按 Enter）</source>
        <translation>Plot all the files of the list in a new picture (Enter in the list)</translation>
    </message>
    <message>
        <source>部分绘图</source>
        <translation>Plot selected</translation>
    </message>
    <message>
        <source>在新图上绘出列表中选中的文件</source>
        <translation>Plot the selected files of the list in a new picture</translation>
    </message>
    <message>
        <source>存储图像</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>把图像存为 JPEG、PNG、SVG 或 PDF 文件</source>
        <translation>Save the picture as a JPEG, PNG, SVG or PDF file</translation>
    </message>
    <message>
        <source>清除图像</source>
        <translation>Clear picture</translation>
    </message>
    <message>
        <source>清除图像（实时显示随之关闭）</source>
        <translation>Clear the picture (live view stops with it)</translation>
    </message>
    <message>
        <source>实时</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>实时显示：绘出的文件改变时自动重绘（Shift+F5；F5 重绘一次）</source>
        <translation>Live view: redraw whenever a plotted file changes (Shift+F5; F5 redraws once)</translation>
    </message>
    <message>
        <source>跟随</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>保持视图</source>
        <translation>Keep the view</translation>
    </message>
    <message>
        <source>峰拟合	F</source>
        <translation>Peak fit	F</translation>
    </message>
    <message>
        <source>元素谱线…</source>
        <translation>Element lines…</translation>
    </message>
    <message>
        <source>识别峰</source>
        <translation>Identify peak</translation>
    </message>
    <message>
        <source>跟随末端（X右移）</source>
        <translation>Follow the end (X shift)</translation>
    </message>
    <message>
        <source>适合计数（Y放大）</source>
        <translation>Fit the counts (Y zoom)</translation>
    </message>
    <message>
        <source>图上没有曲线可适合</source>
        <translation>No curves in the picture to fit to</translation>
    </message>
    <message>
        <source>没有上一视图</source>
        <translation>No previous view</translation>
    </message>
    <message>
        <source>对数纵轴</source>
        <translation>Logarithmic counts</translation>
    </message>
    <message>
        <source>刻度随视图</source>
        <translation>Axes follow the view</translation>
    </message>
    <message>
        <source>阶梯</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>坐标轴标题</source>
        <translation>Axis titles</translation>
    </message>
    <message>
        <source>残差</source>
        <translation>Residuals</translation>
    </message>
    <message>
        <source>图例显示文件名</source>
        <translation>Legend shows file names</translation>
    </message>
    <message>
        <source>重绘</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>复原视图</source>
        <translation>Reset view</translation>
    </message>
    <message>
        <source>适合数据</source>
        <translation>Fit to data</translation>
    </message>
    <message>
        <source>上一视图</source>
        <translation>Previous view</translation>
    </message>
    <message>
        <source>能量标定…</source>
        <translation>Energy calibration…</translation>
    </message>
    <message>
        <source>荷电校正…</source>
        <translation>Charge correction…</translation>
    </message>
    <message>
        <source>导出数据…</source>
        <translation>Export data…</translation>
    </message>
    <message>
        <source>打印…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>删除区域</source>
        <translation>Delete region</translation>
    </message>
    <message>
        <source>区域列表</source>
        <translation>Regions</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>保存会话</source>
        <translation>Save session</translation>
    </message>
    <message>
        <source>打开会话</source>
        <translation>Open session</translation>
    </message>
    <message>
        <source>派生谱…</source>
        <translation>Derived spectrum…</translation>
    </message>
    <message>
        <source>定量…</source>
        <translation>Quantification…</translation>
    </message>
</context>
<context>
    <name>qkt::PointerStatus</name>
    <message>
        <source>能量：</source>
        <translation>Energy: </translation>
    </message>
    <message>
        <source>  电子数：</source>
        <translation>  Counts: </translation>
    </message>
    <message>
        <source>  文件：</source>
        <translation>  File: </translation>
    </message>
    <message>
        <source>  荷电校正：%1 eV</source>
        <translation>  Charge correction: %1 eV</translation>
    </message>
    <message>
        <source>  计数：</source>
        <translation>  Counts: </translation>
    </message>
</context>
<context>
    <name>qkt::PrintDialogs</name>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>qkt::QuantifyController</name>
    <message>
        <source>图上没有曲线</source>
        <translation>the picture has no curve</translation>
    </message>
    <message>
        <source>没有净面积</source>
        <translation>no net area</translation>
    </message>
    <message>
        <source>分量“%1”没有拟合结果</source>
        <translation>component &quot;%1&quot; has no fit result</translation>
    </message>
    <message>
        <source>区域 %1</source>
        <translation>Region %1</translation>
    </message>
    <message>
        <source>净面积</source>
        <translation>net area</translation>
    </message>
    <message>
        <source>%1（无拟合结果）</source>
        <translation>%1 (no fit result)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1：谱线表中没有这条谱线，请另选一条</source>
        <translation>%1: the line table has no such line; choose another</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>定量需要能量坐标和光子能量：这张图没有</source>
        <translation>Quantification needs an energy axis and a photon energy: this picture has none</translation>
    </message>
    <message>
        <source>没有区域：在图上按住 Shift 拖动划出峰的区域</source>
        <translation>No regions: Shift + drag on the picture to mark the peaks&apos; regions</translation>
    </message>
    <message>
        <source>定量：面积取自</source>
        <translation>Quantification: area from</translation>
    </message>
    <message>
        <source>%1：“%2”不是谱线表中的谱线（应如 C 1s、Cu 2p）</source>
        <translation>%1: &quot;%2&quot; is not a line of the line table (such as C 1s, Cu 2p)</translation>
    </message>
    <message>
        <source>定量：指定谱线</source>
        <translation>Quantification: line</translation>
    </message>
    <message>
        <source>%1的 RSF：“%2”不是数</source>
        <translation>RSF of %1: &quot;%2&quot; is not a number</translation>
    </message>
    <message>
        <source>%1的 RSF 应为正数（现为 %2）</source>
        <translation>RSF of %1 must be positive (it is %2)</translation>
    </message>
    <message>
        <source>定量：RSF</source>
        <translation>Quantification: RSF</translation>
    </message>
    <message>
        <source>透射函数指数 x：“%1”不是数</source>
        <translation>Transmission exponent x: &quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>衰减长度指数 m：“%1”不是数</source>
        <translation>Attenuation exponent m: &quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>定量：指数</source>
        <translation>Quantification: exponents</translation>
    </message>
    <message>
        <source>定量表已复制</source>
        <translation>Quantification table copied</translation>
    </message>
    <message>
        <source>CSV 表格 (*.csv)|*.csv</source>
        <translation>CSV table (*.csv)|*.csv</translation>
    </message>
    <message>
        <source>定量表已存入 %1</source>
        <translation>Quantification table saved to %1</translation>
    </message>
</context>
<context>
    <name>qkt::QuantifyWindow</name>
    <message>
        <source>（不计入）</source>
        <translation>(not counted)</translation>
    </message>
    <message>
        <source>定量</source>
        <translation>Quantification</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>面积取自</source>
        <translation>Area from</translation>
    </message>
    <message>
        <source>谱线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>结合能 (eV)</source>
        <translation>Binding energy (eV)</translation>
    </message>
    <message>
        <source>面积</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>RSF</source>
        <translation>RSF</translation>
    </message>
    <message>
        <source>透射函数 T</source>
        <translation>Transmission T</translation>
    </message>
    <message>
        <source>衰减长度 λ</source>
        <translation>Attenuation λ</translation>
    </message>
    <message>
        <source>原子百分比 (%)</source>
        <translation>Atomic %</translation>
    </message>
    <message>
        <source>文件没有给出透射函数时，T = KE^−x（x = 0：T = 1）</source>
        <translation>Where the file gives no transmission, T = KE^−x (x = 0: T = 1)</translation>
    </message>
    <message>
        <source>衰减长度 λ ∝ KE^m（通常 0.5 到 0.8；0：不计衰减长度）</source>
        <translation>Attenuation length λ ∝ KE^m (commonly 0.5 to 0.8; 0: left out)</translation>
    </message>
    <message>
        <source>透射函数指数 x</source>
        <translation>Transmission exponent x</translation>
    </message>
    <message>
        <source>衰减长度指数 m</source>
        <translation>Attenuation exponent m</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>存为CSV…</source>
        <translation>Save as CSV…</translation>
    </message>
</context>
<context>
    <name>qkt::RegionController</name>
    <message>
        <source>删除区域</source>
        <translation>Delete region</translation>
    </message>
    <message>
        <source>新建区域</source>
        <translation>New region</translation>
    </message>
    <message>
        <source>改变区域</source>
        <translation>Change region</translation>
    </message>
</context>
<context>
    <name>qkt::RegionTableWindow</name>
    <message>
        <source>区域列表</source>
        <translation>Regions</translation>
    </message>
    <message>
        <source>线性本底</source>
        <translation>Linear background</translation>
    </message>
    <message>
        <source>Shirley本底</source>
        <translation>Shirley background</translation>
    </message>
    <message>
        <source>存为CSV</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>净计数有正有负，按它们加权的道的平均落在区域之外，故不给重心</source>
        <translation>The net counts are both positive and negative: the channels averaged with them as weights fall outside the region, so no centroid is given</translation>
    </message>
    <message>
        <source>没有区域：在图上按住 Shift 拖动鼠标</source>
        <translation>No regions: drag the mouse over the picture with Shift held</translation>
    </message>
    <message>
        <source>图上没有曲线</source>
        <translation>No curves in the picture</translation>
    </message>
    <message>
        <source>有曲线的值不是计数（计数率或归一化的值）：它们没有泊松误差，误差一栏空着</source>
        <translation>Some curves hold values that are not counts (count rates or normalised values): they have no Poisson error, and the error column stays empty</translation>
    </message>
    <message>
        <source>选择本底</source>
        <translation>Choose background</translation>
    </message>
    <message>
        <source>第 %1 块：%2</source>
        <translation>Block %1: %2</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>position</translation>
    </message>
    <message>
        <source>面积</source>
        <translation>area</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>height</translation>
    </message>
    <message>
        <source>占比</source>
        <translation>share</translation>
    </message>
    <message>
        <source>正负混杂</source>
        <translation>mixed signs</translation>
    </message>
    <message>
        <source>扣去台阶后没有正的净计数，Shirley 本底无从迭代，故不给本底、净面积和重心</source>
        <translation>No net counts are positive above the step, so the Shirley background cannot be iterated: no background, net area or centroid is given</translation>
    </message>
    <message>
        <source>Shirley 本底迭代 %1 次仍未收敛：本底、净面积和重心取自最后一次迭代</source>
        <translation>The Shirley background had not converged after %1 iterations: the background, net area and centroid are the last iteration&apos;s</translation>
    </message>
    <message>
        <source>无峰高出台阶</source>
        <translation>no peak above the step</translation>
    </message>
    <message>
        <source>%1（未收敛）</source>
        <translation>%1 (not converged)</translation>
    </message>
</context>
<context>
    <name>qkt::SessionFile</name>
    <message>
        <source>“%1”应为列表</source>
        <translation>“%1” should be a list</translation>
    </message>
    <message>
        <source>“%1”应为有限的数</source>
        <translation>“%1” should be a finite number</translation>
    </message>
    <message>
        <source>“%1”应为文本</source>
        <translation>“%1” should be text</translation>
    </message>
    <message>
        <source>“%1”应为对象</source>
        <translation>“%1” should be an object</translation>
    </message>
    <message>
        <source>缺少“%1.%2”</source>
        <translation>“%1.%2” is missing</translation>
    </message>
    <message>
        <source>“%1”应为非负整数</source>
        <translation>“%1” should be a non-negative integer</translation>
    </message>
    <message>
        <source>“%1”应为正数</source>
        <translation>“%1” should be a positive number</translation>
    </message>
    <message>
        <source>“%1”的“%2”不是元素符号</source>
        <translation>“%2” in “%1” is not an element symbol</translation>
    </message>
    <message>
        <source>%1应为%2</source>
        <translation>%1 should be %2</translation>
    </message>
    <message>
        <source>缺少%1</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>text</translation>
    </message>
    <message>
        <source>数</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>%1不是有限的数</source>
        <translation>%1 is not a finite number</translation>
    </message>
    <message>
        <source>%1应为 %2 至 %3 之间的整数</source>
        <translation>%1 should be an integer between %2 and %3</translation>
    </message>
    <message>
        <source> true 或 false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>列表</source>
        <translation>a list</translation>
    </message>
    <message>
        <source>对象</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>%1是空的路径</source>
        <translation>%1 is an empty path</translation>
    </message>
    <message>
        <source>%1含有空字符</source>
        <translation>%1 contains a null character</translation>
    </message>
    <message>
        <source>%1不是派生谱的配方：%2</source>
        <translation>%1 is not a derived spectrum&apos;s recipe: %2</translation>
    </message>
    <message>
        <source>%1应为第 %2 位的曲线颜色 %3</source>
        <translation>%1 should be %3, the curve colour of slot %2</translation>
    </message>
    <message>
        <source>%1的终点道 %2 小于起点道 %3</source>
        <translation>the last channel %2 of %1 is less than its first channel %3</translation>
    </message>
    <message>
        <source>%1应为 linear 或 shirley</source>
        <translation>%1 should be linear or shirley</translation>
    </message>
    <message>
        <source>%1的 B 和 C 同为 0</source>
        <translation>B and C of %1 are both 0</translation>
    </message>
    <message>
        <source>超出单精度实数的范围</source>
        <translation>is beyond the range of single-precision real numbers</translation>
    </message>
    <message>
        <source>不是有效的整数</source>
        <translation>is not a valid integer</translation>
    </message>
    <message>
        <source>不是有效的数</source>
        <translation>is not a valid number</translation>
    </message>
    <message>
        <source>不是 JSON 文本（第 %1 个字节处出错）</source>
        <translation>not JSON text (error at byte %1)</translation>
    </message>
    <message>
        <source>最外层应为对象</source>
        <translation>the outermost value should be an object</translation>
    </message>
    <message>
        <source>“format”应为 %1</source>
        <translation>“format” should be %1</translation>
    </message>
    <message>
        <source>%1长于 %2 个字符</source>
        <translation>%1 is longer than %2 characters</translation>
    </message>
    <message>
        <source>%1应为 binding 或 kinetic</source>
        <translation>%1 should be binding or kinetic</translation>
    </message>
    <message>
        <source>会话文件 %1 不是有效的会话：%2</source>
        <translation>The session file %1 is not a valid session: %2</translation>
    </message>
    <message>
        <source>会话文件 %1 的格式版本是 %2，本程序只能读到版本 %3，请用更新的 qktplot 打开</source>
        <translation>The session file %1 has format version %2; this program reads up to version %3. Open it with a newer qktplot</translation>
    </message>
    <message>
        <source>无法读取会话文件 %1：%2</source>
        <translation>Cannot read the session file %1: %2</translation>
    </message>
    <message>
        <source>文件大于 %1 MB</source>
        <translation>the file is larger than %1 MB</translation>
    </message>
    <message>
        <source>%1的“%2”%3</source>
        <translation>“%2” of %1 %3</translation>
    </message>
    <message>
        <source>缺少“%1”</source>
        <translation>“%1” is missing</translation>
    </message>
    <message>
        <source>“%1”应为 true 或 false</source>
        <translation>“%1” should be true or false</translation>
    </message>
    <message>
        <source>“%1”应为两个数：值和误差</source>
        <translation>“%1” should be two numbers: value and error</translation>
    </message>
    <message>
        <source>“%1”应为 free、fixed 或 linked</source>
        <translation>“%1” should be free, fixed or linked</translation>
    </message>
    <message>
        <source>“%1”应有 %2 个数</source>
        <translation>“%1” should have %2 numbers</translation>
    </message>
</context>
<context>
    <name>qkt::SpecsXyReader</name>
    <message>
        <source>应为数，却是%1</source>
        <translation>expected a number, got %1</translation>
    </message>
    <message>
        <source>应有 %1 列数（能量和强度），只有 %2 列：%3</source>
        <translation>expected %1 columns of numbers (energy and intensity), found only %2: %3</translation>
    </message>
    <message>
        <source>文件里没有数据行</source>
        <translation>the file has no data lines</translation>
    </message>
    <message>
        <source>文件在此结束：区域“%1”应有 %2 个点，只有 %3 个（文件不完整？）</source>
        <translation>the file ends here: region “%1” should have %2 points, it has only %3 (an incomplete file?)</translation>
    </message>
</context>
<context>
    <name>qkt::SpectrumFormats</name>
    <message>
        <source>两列文本 (*.txt *.csv)|*.txt;*.csv</source>
        <translation>Two-column text (*.txt *.csv)|*.txt;*.csv</translation>
    </message>
    <message>
        <source>所有谱图 (%1)</source>
        <translation>All spectra (%1)</translation>
    </message>
</context>
<context>
    <name>qkt::SpectrumSummary</name>
    <message>
        <source>%1：没有第 %2 块</source>
        <translation>%1: there is no block %2</translation>
    </message>
    <message>
        <source>%1：无法打开</source>
        <translation>%1: cannot be opened</translation>
    </message>
    <message>
        <source>%1：第 %2 行：数据格式错误</source>
        <translation>%1: line %2: data format error</translation>
    </message>
    <message>
        <source>.dat 计数，按道</source>
        <translation>.dat counts, by channel</translation>
    </message>
    <message>
        <source>，%1 道</source>
        <translation>, %1 channels</translation>
    </message>
    <message>
        <source>结合能</source>
        <translation>binding energy</translation>
    </message>
    <message>
        <source>动能</source>
        <translation>kinetic energy</translation>
    </message>
    <message>
        <source>能量（种类未注明）</source>
        <translation>energy (kind not stated)</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>，%1 点</source>
        <translation>, %1 points</translation>
    </message>
    <message>
        <source>，hν %1 eV</source>
        <translation>, hν %1 eV</translation>
    </message>
    <message>
        <source>，值不是计数</source>
        <translation>, values are not counts</translation>
    </message>
    <message>
        <source>，功函数 %1 eV（不计入）</source>
        <translation>, work function %1 eV (not applied)</translation>
    </message>
</context>
<context>
    <name>qkt::StatusLine</name>
    <message>
        <source>实时  %1  计数 %2  道数 %3  计数率 %4</source>
        <translation>Live  %1  counts %2  channels %3  count rate %4</translation>
    </message>
</context>
<context>
    <name>qkt::TextColumnsReader</name>
    <message>
        <source>应为两列数（能量和强度），却是%1</source>
        <translation>expected two columns of numbers (energy and intensity), got %1</translation>
    </message>
    <message>
        <source>（表头只能有一行，第 %1 行已是表头）</source>
        <translation> (only one header line is allowed; line %1 already is the header)</translation>
    </message>
    <message>
        <source>文件里没有数据行（每行应有能量和强度两个数）</source>
        <translation>the file has no data lines (each line should hold two numbers: energy and intensity)</translation>
    </message>
</context>
<context>
    <name>qkt::VamasReader</name>
    <message>
        <source>文件在此结束，缺少%1</source>
        <translation>the file ends here; missing: %1</translation>
    </message>
    <message>
        <source>%1应为整数，却是%2</source>
        <translation>%1 should be an integer, got %2</translation>
    </message>
    <message>
        <source>%1为 %2，应在 %3 至 %4 之间</source>
        <translation>%1 is %2, should lie between %3 and %4</translation>
    </message>
    <message>
        <source>%1应为数，却是%2</source>
        <translation>%1 should be a number, got %2</translation>
    </message>
    <message>
        <source>文件在此结束，缺少注释行</source>
        <translation>the file ends here; missing comment lines</translation>
    </message>
    <message>
        <source>文件是空的，不是 VAMAS 文件</source>
        <translation>the file is empty, not a VAMAS file</translation>
    </message>
    <message>
        <source>不是 VAMAS 文件：应以“%1 1988 May 4”开始</source>
        <translation>not a VAMAS file: it should begin with “%1 1988 May 4”</translation>
    </message>
    <message>
        <source>机构、仪器型号、操作者和实验的标识</source>
        <translation>the institution, instrument model, operator and experiment identifiers</translation>
    </message>
    <message>
        <source>实验注释的行数</source>
        <translation>the number of experiment comment lines</translation>
    </message>
    <message>
        <source>实验方式</source>
        <translation>the experiment mode</translation>
    </message>
    <message>
        <source>扫描方式</source>
        <translation>the scan mode</translation>
    </message>
    <message>
        <source>MAPPING 扫描方式的块是图像，不是能谱，读不了</source>
        <translation>blocks of the MAPPING scan mode are images, not spectra, and cannot be read</translation>
    </message>
    <message>
        <source>扫描方式%1应为 REGULAR、IRREGULAR 或 MAPPING</source>
        <translation>the scan mode %1 should be REGULAR, IRREGULAR or MAPPING</translation>
    </message>
    <message>
        <source>能谱区域数</source>
        <translation>the number of spectral regions</translation>
    </message>
    <message>
        <source>分析位置数</source>
        <translation>the number of analysis positions</translation>
    </message>
    <message>
        <source>图的 x 坐标数</source>
        <translation>the number of map x coordinates</translation>
    </message>
    <message>
        <source>图的 y 坐标数</source>
        <translation>the number of map y coordinates</translation>
    </message>
    <message>
        <source>实验变量数</source>
        <translation>the number of experimental variables</translation>
    </message>
    <message>
        <source>实验变量的名称和单位</source>
        <translation>the experimental variables&apos; names and units</translation>
    </message>
    <message>
        <source>参数包含表或排除表的项数</source>
        <translation>the number of entries in the parameter inclusion or exclusion list</translation>
    </message>
    <message>
        <source>包含表或排除表中的参数编号</source>
        <translation>a parameter number in the inclusion or exclusion list</translation>
    </message>
    <message>
        <source>手工输入项数</source>
        <translation>the number of manually entered items</translation>
    </message>
    <message>
        <source>手工输入项的参数编号</source>
        <translation>the parameter numbers of the manually entered items</translation>
    </message>
    <message>
        <source>实验的将来扩充项数</source>
        <translation>the number of future upgrade experiment entries</translation>
    </message>
    <message>
        <source>块的将来扩充项数</source>
        <translation>the number of future upgrade block entries</translation>
    </message>
    <message>
        <source>实验的将来扩充项</source>
        <translation>the future upgrade experiment entries</translation>
    </message>
    <message>
        <source>数据块数</source>
        <translation>the number of blocks</translation>
    </message>
    <message>
        <source>文件里没有数据块（块数为 0）</source>
        <translation>the file has no blocks (the number of blocks is 0)</translation>
    </message>
    <message>
        <source>文件在此结束，缺少第 %1 块（共 %2 块）</source>
        <translation>the file ends here; block %1 (of %2) is missing</translation>
    </message>
    <message>
        <source>实验在第 %1 块之前结束，而实验头说有 %2 块</source>
        <translation>the experiment ends before block %1, while its header says there are %2 blocks</translation>
    </message>
    <message>
        <source>样品标识</source>
        <translation>the sample identifier</translation>
    </message>
    <message>
        <source>年</source>
        <translation>the year</translation>
    </message>
    <message>
        <source>月</source>
        <translation>the month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>the day</translation>
    </message>
    <message>
        <source>时</source>
        <translation>the hours</translation>
    </message>
    <message>
        <source>分</source>
        <translation>the minutes</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>the seconds</translation>
    </message>
    <message>
        <source>与格林尼治时间的时差</source>
        <translation>the number of hours in advance of Greenwich Mean Time</translation>
    </message>
    <message>
        <source>块注释的行数</source>
        <translation>the number of block comment lines</translation>
    </message>
    <message>
        <source>技术</source>
        <translation>the technique</translation>
    </message>
    <message>
        <source>x、y 坐标</source>
        <translation>the x and y coordinates</translation>
    </message>
    <message>
        <source>实验变量的值</source>
        <translation>the values of the experimental variables</translation>
    </message>
    <message>
        <source>激发源名称</source>
        <translation>the analysis source label</translation>
    </message>
    <message>
        <source>溅射离子的原子序数、原子数和电荷</source>
        <translation>the sputtering ion&apos;s atomic number, number of atoms and charge</translation>
    </message>
    <message>
        <source>激发源特征能量</source>
        <translation>the analysis source characteristic energy</translation>
    </message>
    <message>
        <source>激发源强度</source>
        <translation>the analysis source strength</translation>
    </message>
    <message>
        <source>激发束的 x、y 宽度</source>
        <translation>the analysis source beam width in x and y</translation>
    </message>
    <message>
        <source>视场的 x、y</source>
        <translation>the field of view in x and y</translation>
    </message>
    <message>
        <source>线扫描的起止坐标</source>
        <translation>the start and end coordinates of the linescan</translation>
    </message>
    <message>
        <source>激发源入射极角</source>
        <translation>the analysis source polar angle of incidence</translation>
    </message>
    <message>
        <source>激发源方位角</source>
        <translation>the analysis source azimuth</translation>
    </message>
    <message>
        <source>分析器方式</source>
        <translation>the analyser mode</translation>
    </message>
    <message>
        <source>通过能、减速比或质量分辨率</source>
        <translation>the pass energy, retard ratio or mass resolution</translation>
    </message>
    <message>
        <source>微分宽度</source>
        <translation>the differential width</translation>
    </message>
    <message>
        <source>分析器传输透镜的放大率</source>
        <translation>the magnification of the analyser transfer lens</translation>
    </message>
    <message>
        <source>分析器功函数</source>
        <translation>the analyser work function</translation>
    </message>
    <message>
        <source>靶偏压</source>
        <translation>the target bias</translation>
    </message>
    <message>
        <source>分析区域的 x、y 宽度</source>
        <translation>the analysis width in x and y</translation>
    </message>
    <message>
        <source>分析器轴的出射极角和方位角</source>
        <translation>the analyser axis take-off polar angle and azimuth</translation>
    </message>
    <message>
        <source>元素名称</source>
        <translation>the species label</translation>
    </message>
    <message>
        <source>跃迁或电荷态名称</source>
        <translation>the transition or charge state label</translation>
    </message>
    <message>
        <source>探测粒子的电荷</source>
        <translation>the charge of the detected particle</translation>
    </message>
    <message>
        <source>横坐标名称</source>
        <translation>the abscissa label</translation>
    </message>
    <message>
        <source>横坐标单位</source>
        <translation>the abscissa units</translation>
    </message>
    <message>
        <source>横坐标起点</source>
        <translation>the abscissa start</translation>
    </message>
    <message>
        <source>横坐标增量</source>
        <translation>the abscissa increment</translation>
    </message>
    <message>
        <source>对应变量数</source>
        <translation>the number of corresponding variables</translation>
    </message>
    <message>
        <source>对应变量名称</source>
        <translation>a corresponding variable&apos;s label</translation>
    </message>
    <message>
        <source>对应变量单位</source>
        <translation>a corresponding variable&apos;s units</translation>
    </message>
    <message>
        <source>信号方式</source>
        <translation>the signal mode</translation>
    </message>
    <message>
        <source>信号采集时间</source>
        <translation>the signal collection time</translation>
    </message>
    <message>
        <source>扫描次数</source>
        <translation>the number of scans</translation>
    </message>
    <message>
        <source>信号时间修正</source>
        <translation>the signal time correction</translation>
    </message>
    <message>
        <source>溅射源的参数</source>
        <translation>the sputtering source parameters</translation>
    </message>
    <message>
        <source>样品法线的倾角和方位角</source>
        <translation>the sample normal tilt and azimuth</translation>
    </message>
    <message>
        <source>样品转角</source>
        <translation>the sample rotation angle</translation>
    </message>
    <message>
        <source>附加数值参数数</source>
        <translation>the number of additional numerical parameters</translation>
    </message>
    <message>
        <source>附加数值参数</source>
        <translation>the additional numerical parameters</translation>
    </message>
    <message>
        <source>块的将来扩充项</source>
        <translation>the future upgrade block entries</translation>
    </message>
    <message>
        <source>纵坐标值的个数</source>
        <translation>the number of ordinate values</translation>
    </message>
    <message>
        <source>纵坐标值的个数 %1 不是对应变量数 %2 的整数倍</source>
        <translation>the number of ordinate values %1 is not a multiple of the number of corresponding variables %2</translation>
    </message>
    <message>
        <source>纵坐标值的个数 %1 多于文件余下的部分所能容纳的（文件不完整？）</source>
        <translation>the number of ordinate values %1 is more than the rest of the file can hold (an incomplete file?)</translation>
    </message>
    <message>
        <source>块中没有计数变量（只有横坐标或透射率）</source>
        <translation>the block has no counts variable (only the abscissa or transmission)</translation>
    </message>
    <message>
        <source>对应变量的最小值和最大值</source>
        <translation>the minimum and maximum of the corresponding variables</translation>
    </message>
    <message>
        <source>横坐标的起点或增量缺失（1e37）</source>
        <translation>the abscissa start or increment is missing (1e37)</translation>
    </message>
    <message>
        <source>横坐标增量为 0</source>
        <translation>the abscissa increment is 0</translation>
    </message>
    <message>
        <source>文件在此结束：块“%1”应有 %2 个纵坐标值，只有 %3 个</source>
        <translation>the file ends here: block “%1” should have %2 ordinate values, it has only %3</translation>
    </message>
    <message>
        <source>纵坐标值应为数，却是%1</source>
        <translation>an ordinate value should be a number, got %1</translation>
    </message>
</context>
<context>
    <name>qkt::ViewEdits</name>
    <message>
        <source>X右移</source>
        <translation>X shift</translation>
    </message>
    <message>
        <source>X放大</source>
        <translation>X zoom</translation>
    </message>
    <message>
        <source>Y上移</source>
        <translation>Y shift</translation>
    </message>
    <message>
        <source>Y放大</source>
        <translation>Y zoom</translation>
    </message>
</context>
<context>
    <name>qkt::WidgetDesktop</name>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>qkt::WindowSet</name>
    <message>
        <source>QKT会话 (*.qkt)|*.qkt</source>
        <translation>QKT session (*.qkt)|*.qkt</translation>
    </message>
    <message>
        <source>打开会话</source>
        <translation>Open session</translation>
    </message>
    <message>
        <source>保存会话？</source>
        <translation>Save the session?</translation>
    </message>
    <message>
        <source>区域或能量标定尚未保存在会话中。退出前保存会话吗？</source>
        <translation>The regions or the energy calibration are not saved in a session yet. Save the session before quitting?</translation>
    </message>
    <message>
        <source>会话文件 %1 不是有效的会话：%2</source>
        <translation>The session file %1 is not a valid session: %2</translation>
    </message>
    <message>
        <source>
……以及另外 %1 个文件</source>
        <translation>
… and %1 more files</translation>
    </message>
    <message>
        <source>会话 %1 中的这些文件不存在，它们在图中的位置留空：
%2</source>
        <translation>These files of the session %1 do not exist; their places in the picture are left empty:
%2</translation>
    </message>
    <message>
        <source>会话 %1 已打开，但它的图无法按保存的视图画出：%2。改正视图后可重画</source>
        <translation>The session %1 is open, but its picture cannot be drawn with the saved view: %2. Correct the view to redraw it</translation>
    </message>
</context>
</TS>
