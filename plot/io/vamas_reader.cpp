// Reading VAMAS files (ISO 14976): the experiment header, then every block,
// REGULAR or IRREGULAR, one value a line. Which of a block's lines are there
// follows from the experiment mode, the technique, the scan mode, the counts
// of experimental and corresponding variables, and for the second and later
// blocks the header's parameter inclusion or exclusion list: a parameter a
// later block leaves out keeps the first block's value.
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "plot/io/import_text.h"
#include "plot/io/imported_spectrum.h"

namespace qkt {

namespace {

using import_text::Refuse;
using import_text::TextOf;

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

// The block parameters by their prefix numbers, as the inclusion list names them.
enum Parameter {
  kYear = 1,
  kMonth,
  kDay,
  kHours,
  kMinutes,
  kSeconds,
  kGmtOffset,
  kComment,
  kTechnique,
  kCoordinates,
  kExperimentValues,
  kSourceLabel,
  kSputteringIon,
  kSourceEnergy,
  kSourceStrength,
  kBeamWidth,
  kFieldOfView,
  kLinescan,
  kIncidence,
  kSourceAzimuth,
  kAnalyserMode,
  kPassEnergy,
  kDifferentialWidth,
  kMagnification,
  kWorkFunction,
  kTargetBias,
  kAnalysisWidth,
  kTakeOff,
  kSpecies,
  kTransition,
  kAbscissa,
  kVariables,
  kSignalMode,
  kCollectionTime,
  kScans,
  kTimeCorrection,
  kSputteringSource,
  kTilt,
  kRotation,
  kAdditional,
  kParameterCount = kAdditional
};

bool OneOf(std::string_view value, std::initializer_list<std::string_view> choices) {
  return std::find(choices.begin(), choices.end(), value) != choices.end();
}

// The techniques whose blocks give the sputtering ion: the mass and ion
// scattering spectrometries, and the energy spectra of the first three, which
// the format names by the technique, " energy " and "spectrum" cut to its
// first four letters.
bool IsSputteringTechnique(std::string_view technique) {
  if (technique == "ISS") return true;
  const std::string energy_spectrum = " energy " + std::string(std::string_view("spectrum").substr(0, 4));
  for (const std::string_view base : {"FABMS", "SIMS", "SNMS"}) {
    if (technique == base || technique == std::string(base) + energy_spectrum) return true;
  }
  return false;
}

struct Variable {
  std::string label, unit;
};

// A block's parameters that the reading keeps: what a later block that
// leaves one out takes from the first block.
struct BlockHeader {
  std::array<std::string, 6> date;  // year, month, day, hours, minutes, seconds
  QString comment;
  std::string technique;
  std::string source_label;
  double source_energy = 1e37;
  double work_function = 1e37;
  std::string species, transition;
  std::string abscissa_label, abscissa_unit;
  double start = 0.0;
  double step = 0.0;
  std::int64_t start_line = 0;
  std::vector<Variable> variables;
  double collection_time = 1e37;
  std::int64_t scans = 0;
};

// "YYYY-MM-DD hh:mm:ss" from the date's six integers, empty where they give no date.
QString DateText(const std::array<std::string, 6>& date) {
  std::array<std::int64_t, 6> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!import_text::ParseInteger(date[i], parts[i])) return {};
  }
  if (parts[0] < 1 || parts[0] > 9999 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 ||
      parts[3] < 0 || parts[3] > 24 || parts[4] < 0 || parts[4] > 59 || parts[5] < 0 || parts[5] > 60) {
    return {};
  }
  return QStringLiteral("%1-%2-%3 %4:%5:%6")
      .arg(parts[0], 4, 10, QLatin1Char('0'))
      .arg(parts[1], 2, 10, QLatin1Char('0'))
      .arg(parts[2], 2, 10, QLatin1Char('0'))
      .arg(parts[3], 2, 10, QLatin1Char('0'))
      .arg(parts[4], 2, 10, QLatin1Char('0'))
      .arg(parts[5], 2, 10, QLatin1Char('0'));
}

class VamasParser {
 public:
  explicit VamasParser(QByteArrayView bytes) : lines_(bytes) {}
  std::vector<ImportedBlock> Read();

 private:
  // The next line, trimmed; refused at the end of the text. `what` names
  // what the line should hold, for the message.
  std::string_view Line(const char* what);
  std::int64_t Integer(const char* what, std::int64_t low, std::int64_t high);
  double Real(const char* what);
  void Skip(std::int64_t count, const char* what);
  QString CommentLines(const char* what);
  // Whether the block being read holds parameter `p`.
  bool Has(Parameter p) const { return block_index_ == 0 || included_[static_cast<std::size_t>(p - 1)]; }
  bool ModeIs(std::initializer_list<std::string_view> modes) const { return OneOf(mode_, modes); }
  ImportedBlock ReadBlock(std::int64_t count);
  void ReadValues(const BlockHeader& header, ImportedBlock& block);

  import_text::Lines lines_;
  std::string mode_;
  bool regular_ = true;
  std::int64_t experiment_variables_ = 0;
  std::array<bool, kParameterCount> included_{};
  std::int64_t future_block_entries_ = 0;
  QString file_comment_;
  BlockHeader first_;
  std::int64_t block_index_ = 0;
};

std::string_view VamasParser::Line(const char* what) {
  std::string_view line;
  if (!lines_.Next(line)) {
    Refuse(lines_.Number() + 1, QCoreApplication::translate("qkt::VamasReader", "文件在此结束，缺少%1")
                                    .arg(QCoreApplication::translate("qkt::VamasReader", what)));
  }
  return import_text::Trim(line);
}

std::int64_t VamasParser::Integer(const char* what, std::int64_t low, std::int64_t high) {
  const std::string_view line = Line(what);
  std::int64_t value = 0;
  if (!import_text::ParseInteger(line, value)) {
    Refuse(lines_.Number(), QCoreApplication::translate("qkt::VamasReader", "%1应为整数，却是%2")
                                .arg(QCoreApplication::translate("qkt::VamasReader", what), import_text::Quoted(line)));
  }
  if (value < low || value > high) {
    Refuse(lines_.Number(),
           QCoreApplication::translate("qkt::VamasReader", "%1为 %2，应在 %3 至 %4 之间")
               .arg(QCoreApplication::translate("qkt::VamasReader", what), QString::number(value), QString::number(low),
                    high == kMost ? QStringLiteral("∞") : QString::number(high)));
  }
  return value;
}

double VamasParser::Real(const char* what) {
  const std::string_view line = Line(what);
  double value = 0.0;
  if (!import_text::ParseReal(line, value)) {
    Refuse(lines_.Number(), QCoreApplication::translate("qkt::VamasReader", "%1应为数，却是%2")
                                .arg(QCoreApplication::translate("qkt::VamasReader", what), import_text::Quoted(line)));
  }
  return value;
}

void VamasParser::Skip(std::int64_t count, const char* what) {
  for (std::int64_t i = 0; i < count; ++i) Line(what);
}

QString VamasParser::CommentLines(const char* what) {
  const std::int64_t count = Integer(what, 0, kMost);
  QStringList lines;
  for (std::int64_t i = 0; i < count; ++i) {
    std::string_view line;
    if (!lines_.Next(line))
      Refuse(lines_.Number() + 1, QCoreApplication::translate("qkt::VamasReader", "文件在此结束，缺少注释行"));
    lines.append(TextOf(line));
  }
  return lines.join(QLatin1Char('\n'));
}

std::vector<ImportedBlock> VamasParser::Read() {
  std::string_view line;
  do {  // blank lines before the format identifier are passed over
    if (!lines_.Next(line)) Refuse(0, QCoreApplication::translate("qkt::VamasReader", "文件是空的，不是 VAMAS 文件"));
    line = import_text::Trim(line);
  } while (line.empty());
  if (line.substr(0, import_text::kVamasMagic.size()) != import_text::kVamasMagic) {
    Refuse(lines_.Number(), QCoreApplication::translate("qkt::VamasReader", "不是 VAMAS 文件：应以“%1 1988 May 4”开始")
                                .arg(QString::fromLatin1(import_text::kVamasMagic.data(),
                                                         static_cast<qsizetype>(import_text::kVamasMagic.size()))));
  }
  Skip(4, QT_TRANSLATE_NOOP("qkt::VamasReader", "机构、仪器型号、操作者和实验的标识"));
  file_comment_ = CommentLines(QT_TRANSLATE_NOOP("qkt::VamasReader", "实验注释的行数"));

  mode_ = std::string(Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "实验方式")));
  if (!ModeIs({"MAP", "MAPDP", "MAPSV", "MAPSVDP", "NORM", "SDP", "SDPSV", "SEM", "NOEXP"})) {
    Refuse(lines_.Number(),
           QCoreApplication::translate(
               "qkt::VamasReader",
               "实验方式%1不是 ISO 14976 的方式（MAP、MAPDP、MAPSV、MAPSVDP、NORM、SDP、" QT_TRANSLATE_NOOP(
                   "qkt::VamasReader", "SDPSV、SEM、NOEXP）"))
               .arg(import_text::Quoted(mode_)));
  }
  const std::string_view scan = Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "扫描方式"));
  if (scan == "MAPPING") {
    Refuse(lines_.Number(),
           QCoreApplication::translate("qkt::VamasReader", "MAPPING 扫描方式的块是图像，不是能谱，读不了"));
  }
  if (scan != "REGULAR" && scan != "IRREGULAR") {
    Refuse(lines_.Number(),
           QCoreApplication::translate("qkt::VamasReader", "扫描方式%1应为 REGULAR、IRREGULAR 或 MAPPING")
               .arg(import_text::Quoted(scan)));
  }
  regular_ = scan == "REGULAR";
  if (ModeIs({"MAP", "MAPDP", "NORM", "SDP"})) Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "能谱区域数"), 0, kMost);
  if (ModeIs({"MAP", "MAPDP"})) {
    Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "分析位置数"), 0, kMost);
    Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "图的 x 坐标数"), 0, kMost);
    Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "图的 y 坐标数"), 0, kMost);
  }
  experiment_variables_ = Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "实验变量数"), 0, kMost / 2);
  Skip(2 * experiment_variables_, QT_TRANSLATE_NOOP("qkt::VamasReader", "实验变量的名称和单位"));

  // Positive: the parameters listed are the ones later blocks hold; negative:
  // the ones they leave out; 0: they hold them all.
  const std::int64_t listed =
      Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "参数包含表或排除表的项数"), -kParameterCount, kParameterCount);
  included_.fill(listed <= 0);
  for (std::int64_t i = 0; i < std::abs(listed); ++i) {
    const std::int64_t parameter =
        Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "包含表或排除表中的参数编号"), 1, kParameterCount);
    included_[static_cast<std::size_t>(parameter - 1)] = listed > 0;
  }
  Skip(Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "手工输入项数"), 0, kMost),
       QT_TRANSLATE_NOOP("qkt::VamasReader", "手工输入项的参数编号"));
  const std::int64_t future_experiment_entries =
      Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "实验的将来扩充项数"), 0, kMost);
  future_block_entries_ = Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "块的将来扩充项数"), 0, kMost);
  Skip(future_experiment_entries, QT_TRANSLATE_NOOP("qkt::VamasReader", "实验的将来扩充项"));
  const std::int64_t count = Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "数据块数"), 0, kMost);
  if (count == 0)
    Refuse(lines_.Number(), QCoreApplication::translate("qkt::VamasReader", "文件里没有数据块（块数为 0）"));

  std::vector<ImportedBlock> blocks;
  for (block_index_ = 0; block_index_ < count; ++block_index_) blocks.push_back(ReadBlock(count));
  return blocks;
}

ImportedBlock VamasParser::ReadBlock(std::int64_t count) {
  ImportedBlock block;
  block.format = QStringLiteral("VAMAS");
  std::string_view line;
  if (!lines_.Next(line)) {
    Refuse(lines_.Number() + 1,
           QCoreApplication::translate("qkt::VamasReader", "文件在此结束，缺少第 %1 块（共 %2 块）")
               .arg(QString::number(block_index_ + 1), QString::number(count)));
  }
  block.first_line = lines_.Number();
  const std::string identifier(import_text::Trim(line));
  if (identifier == "end of experiment") {
    Refuse(lines_.Number(),
           QCoreApplication::translate("qkt::VamasReader", "实验在第 %1 块之前结束，而实验头说有 %2 块")
               .arg(QString::number(block_index_ + 1), QString::number(count)));
  }
  block.sample = TextOf(Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "样品标识")));

  // A later block starts from the first block's parameters and reads those it holds.
  BlockHeader header = block_index_ == 0 ? BlockHeader{} : first_;
  constexpr std::array<const char*, 6> kDateParts = {
      QT_TRANSLATE_NOOP("qkt::VamasReader", "年"), QT_TRANSLATE_NOOP("qkt::VamasReader", "月"),
      QT_TRANSLATE_NOOP("qkt::VamasReader", "日"), QT_TRANSLATE_NOOP("qkt::VamasReader", "时"),
      QT_TRANSLATE_NOOP("qkt::VamasReader", "分"), QT_TRANSLATE_NOOP("qkt::VamasReader", "秒")};
  for (std::size_t i = 0; i < header.date.size(); ++i) {
    if (Has(static_cast<Parameter>(kYear + static_cast<int>(i)))) header.date[i] = Line(kDateParts[i]);
  }
  if (Has(kGmtOffset)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "与格林尼治时间的时差"));
  if (Has(kComment)) header.comment = CommentLines(QT_TRANSLATE_NOOP("qkt::VamasReader", "块注释的行数"));
  if (Has(kTechnique)) header.technique = Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "技术"));
  const std::string& technique = header.technique;
  if (Has(kCoordinates) && ModeIs({"MAP", "MAPDP"})) Skip(2, QT_TRANSLATE_NOOP("qkt::VamasReader", "x、y 坐标"));
  if (Has(kExperimentValues)) Skip(experiment_variables_, QT_TRANSLATE_NOOP("qkt::VamasReader", "实验变量的值"));
  if (Has(kSourceLabel)) header.source_label = Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "激发源名称"));
  if (Has(kSputteringIon) && (ModeIs({"MAPDP", "MAPSVDP", "SDP", "SDPSV"}) || IsSputteringTechnique(technique))) {
    Skip(3, QT_TRANSLATE_NOOP("qkt::VamasReader", "溅射离子的原子序数、原子数和电荷"));
  }
  if (Has(kSourceEnergy)) header.source_energy = Real(QT_TRANSLATE_NOOP("qkt::VamasReader", "激发源特征能量"));
  if (Has(kSourceStrength)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "激发源强度"));
  if (Has(kBeamWidth)) Skip(2, QT_TRANSLATE_NOOP("qkt::VamasReader", "激发束的 x、y 宽度"));
  if (Has(kFieldOfView) && ModeIs({"MAP", "MAPDP", "MAPSV", "MAPSVDP", "SEM"}))
    Skip(2, QT_TRANSLATE_NOOP("qkt::VamasReader", "视场的 x、y"));
  if (Has(kLinescan) && ModeIs({"MAPSV", "MAPSVDP", "SEM"}))
    Skip(6, QT_TRANSLATE_NOOP("qkt::VamasReader", "线扫描的起止坐标"));
  if (Has(kIncidence)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "激发源入射极角"));
  if (Has(kSourceAzimuth)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "激发源方位角"));
  if (Has(kAnalyserMode)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "分析器方式"));
  if (Has(kPassEnergy)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "通过能、减速比或质量分辨率"));
  if (Has(kDifferentialWidth) && technique == "AES diff") Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "微分宽度"));
  if (Has(kMagnification)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "分析器传输透镜的放大率"));
  if (Has(kWorkFunction)) header.work_function = Real(QT_TRANSLATE_NOOP("qkt::VamasReader", "分析器功函数"));
  if (Has(kTargetBias)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "靶偏压"));
  if (Has(kAnalysisWidth)) Skip(2, QT_TRANSLATE_NOOP("qkt::VamasReader", "分析区域的 x、y 宽度"));
  if (Has(kTakeOff)) Skip(2, QT_TRANSLATE_NOOP("qkt::VamasReader", "分析器轴的出射极角和方位角"));
  if (Has(kSpecies)) header.species = Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "元素名称"));
  if (Has(kTransition)) {
    header.transition = Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "跃迁或电荷态名称"));
    Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "探测粒子的电荷"));
  }
  if (Has(kAbscissa) && regular_) {
    header.abscissa_label = Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "横坐标名称"));
    header.abscissa_unit = Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "横坐标单位"));
    header.start = Real(QT_TRANSLATE_NOOP("qkt::VamasReader", "横坐标起点"));
    header.start_line = lines_.Number();
    header.step = Real(QT_TRANSLATE_NOOP("qkt::VamasReader", "横坐标增量"));
  }
  if (Has(kVariables)) {
    const std::int64_t variables =
        Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "对应变量数"), regular_ ? 1 : 2, kMost);
    header.variables.clear();
    for (std::int64_t i = 0; i < variables; ++i) {
      Variable variable;
      variable.label = Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "对应变量名称"));
      variable.unit = Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "对应变量单位"));
      header.variables.push_back(std::move(variable));
    }
  }
  if (Has(kSignalMode)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "信号方式"));
  if (Has(kCollectionTime)) header.collection_time = Real(QT_TRANSLATE_NOOP("qkt::VamasReader", "信号采集时间"));
  if (Has(kScans))
    header.scans =
        Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "扫描次数"), std::numeric_limits<std::int64_t>::min(), kMost);
  if (Has(kTimeCorrection)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "信号时间修正"));
  if (Has(kSputteringSource) && ModeIs({"MAPDP", "MAPSVDP", "SDP", "SDPSV"}) &&
      OneOf(technique, {"AES diff", "AES dir", "EDX", "ELS", "UPS", "XPS", "XRF"})) {
    Skip(7, QT_TRANSLATE_NOOP("qkt::VamasReader", "溅射源的参数"));
  }
  if (Has(kTilt)) Skip(2, QT_TRANSLATE_NOOP("qkt::VamasReader", "样品法线的倾角和方位角"));
  if (Has(kRotation)) Line(QT_TRANSLATE_NOOP("qkt::VamasReader", "样品转角"));
  if (Has(kAdditional))
    Skip(3 * Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "附加数值参数数"), 0, kMost / 3),
         QT_TRANSLATE_NOOP("qkt::VamasReader", "附加数值参数"));
  Skip(future_block_entries_, QT_TRANSLATE_NOOP("qkt::VamasReader", "块的将来扩充项"));
  if (block_index_ == 0) first_ = header;

  block.name = TextOf(identifier);
  if (block.name.isEmpty())
    block.name = (TextOf(header.species) + QLatin1Char(' ') + TextOf(header.transition)).trimmed();
  block.comment = header.comment;
  block.file_comment = file_comment_;
  block.acquired = DateText(header.date);
  block.technique = TextOf(header.technique);
  block.source_label = TextOf(header.source_label);
  if (!import_text::IsMissing(header.source_energy) && header.source_energy > 0.0) {
    block.excitation_energy = header.source_energy;
  }
  if (!import_text::IsMissing(header.work_function)) block.work_function = header.work_function;
  if (!import_text::IsMissing(header.collection_time) && header.collection_time > 0.0) {
    block.dwell_time = header.collection_time;
  }
  if (header.scans > 0 && header.scans <= std::numeric_limits<int>::max()) block.scans = static_cast<int>(header.scans);
  if (block.dwell_time && block.scans) block.acquisition_time = *block.dwell_time * *block.scans;
  ReadValues(header, block);
  return block;
}

void VamasParser::ReadValues(const BlockHeader& header, ImportedBlock& block) {
  const auto variables = static_cast<std::int64_t>(header.variables.size());
  // IRREGULAR blocks give each point's abscissa as their first corresponding variable.
  const std::int64_t abscissa = regular_ ? -1 : 0;
  std::int64_t counts = -1;
  std::int64_t transmission = -1;
  for (std::int64_t i = 0; i < variables; ++i) {
    if (i == abscissa) continue;
    const bool is_transmission =
        import_text::ContainsNoCase(header.variables[static_cast<std::size_t>(i)].label, "transmission");
    if (is_transmission && transmission < 0) transmission = i;
    if (!is_transmission && counts < 0) counts = i;
  }
  const std::int64_t values = Integer(QT_TRANSLATE_NOOP("qkt::VamasReader", "纵坐标值的个数"), 0, kMost);
  const std::int64_t values_line = lines_.Number();
  if (values % variables != 0) {
    Refuse(values_line, QCoreApplication::translate("qkt::VamasReader", "纵坐标值的个数 %1 不是对应变量数 %2 的整数倍")
                            .arg(QString::number(values), QString::number(variables)));
  }
  // Each value takes a line of at least two bytes (the last one perhaps one).
  const auto room = static_cast<std::int64_t>(lines_.RemainingBytes() / 2 + 1);
  if (values > room - 2 * variables) {
    Refuse(values_line, QCoreApplication::translate("qkt::VamasReader",
                                                    "纵坐标值的个数 %1 多于文件余下的部分所能容纳的（文件不完整？）")
                            .arg(QString::number(values)));
  }
  if (counts < 0)
    Refuse(values_line, QCoreApplication::translate("qkt::VamasReader", "块中没有计数变量（只有横坐标或透射率）"));
  Skip(2 * variables, QT_TRANSLATE_NOOP("qkt::VamasReader", "对应变量的最小值和最大值"));

  const std::int64_t points = values / variables;
  if (regular_) {
    if (import_text::IsMissing(header.start) || import_text::IsMissing(header.step)) {
      Refuse(header.start_line, QCoreApplication::translate("qkt::VamasReader", "横坐标的起点或增量缺失（1e37）"));
    }
    // Both below 1e37, so that no energy of at most 2^63 steps leaves the double range.
    if (points > 1 && header.step == 0.0)
      Refuse(header.start_line + 1, QCoreApplication::translate("qkt::VamasReader", "横坐标增量为 0"));
  }
  const Variable& counts_variable = header.variables[static_cast<std::size_t>(counts)];
  const Variable& abscissa_variable = header.variables.front();
  block.abscissa_label = TextOf(regular_ ? header.abscissa_label : abscissa_variable.label);
  block.abscissa_unit = TextOf(regular_ ? header.abscissa_unit : abscissa_variable.unit);
  block.abscissa = import_text::KindOfAbscissaLabel(regular_ ? header.abscissa_label : abscissa_variable.label);
  block.values_label = TextOf(counts_variable.label);
  const auto label_kind = import_text::KindOfValueLabel(counts_variable.label);
  const auto unit_kind = import_text::KindOfValueLabel(counts_variable.unit);
  block.values_are_counts =
      (label_kind == import_text::ValueKind::Counts || unit_kind == import_text::ValueKind::Counts) &&
      label_kind != import_text::ValueKind::Rate && unit_kind != import_text::ValueKind::Rate;

  const auto reserved = static_cast<std::size_t>(points);
  block.energies.reserve(reserved);
  block.values.reserve(reserved);
  if (transmission >= 0) block.transmission.reserve(reserved);
  std::string_view line;
  for (std::int64_t p = 0; p < points; ++p) {
    double energy = header.start + static_cast<double>(p) * header.step;
    double count = 0.0;
    double through = 1.0;
    for (std::int64_t v = 0; v < variables; ++v) {
      if (!lines_.Next(line)) {
        Refuse(lines_.Number() + 1,
               QCoreApplication::translate("qkt::VamasReader", "文件在此结束：块“%1”应有 %2 个纵坐标值，只有 %3 个")
                   .arg(block.name, QString::number(values), QString::number(p * variables + v)));
      }
      double value = 0.0;
      if (!import_text::ParseReal(import_text::Trim(line), value)) {
        Refuse(
            lines_.Number(),
            QCoreApplication::translate("qkt::VamasReader", "纵坐标值应为数，却是%1").arg(import_text::Quoted(line)));
      }
      if (v == counts) {
        count = value;
      } else if (v == transmission) {
        through = value;
      } else if (v == abscissa) {
        energy = value;
      }
    }
    if (import_text::IsMissing(count) || import_text::IsMissing(through) || import_text::IsMissing(energy)) {
      ++block.dropped_points;
      continue;
    }
    block.energies.push_back(energy);
    block.values.push_back(count);
    if (transmission >= 0) block.transmission.push_back(through);
  }
}

}  // namespace

ImportOutcome ReadVamas(QByteArrayView bytes, const QString& path) {
  return import_text::Outcome(path, [&] { return VamasParser(bytes).Read(); });
}

}  // namespace qkt
