<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
</context>
<context>
    <name>qkt::FitController</name>
    <message>
        <source>峰拟合</source>
        <translation>Peak fit</translation>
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
        <source>定量…</source>
        <translation>Quantification…</translation>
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
        <translation>component "%1" has no fit result</translation>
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
        <translation>No regions: Shift + drag on the picture to mark the peaks' regions</translation>
    </message>
    <message>
        <source>定量：面积取自</source>
        <translation>Quantification: area from</translation>
    </message>
    <message>
        <source>%1：“%2”不是谱线表中的谱线（应如 C 1s、Cu 2p）</source>
        <translation>%1: "%2" is not a line of the line table (such as C 1s, Cu 2p)</translation>
    </message>
    <message>
        <source>定量：指定谱线</source>
        <translation>Quantification: line</translation>
    </message>
    <message>
        <source>%1的 RSF：“%2”不是数</source>
        <translation>RSF of %1: "%2" is not a number</translation>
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
        <translation>Transmission exponent x: "%1" is not a number</translation>
    </message>
    <message>
        <source>衰减长度指数 m：“%1”不是数</source>
        <translation>Attenuation exponent m: "%1" is not a number</translation>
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
