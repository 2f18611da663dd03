// Reading SpecsLab ".xy" files: "# Key: value" comments, then runs of
// "energy value" lines, one run a block. The comments belong to the scope
// they stand in: the file's export settings before the first region, a
// region's parameters after its "# Region:" line, a cycle's after
// "# Cycle: n", a data run's after "# Cycle: n, Curve: k, Scan: s"; a
// block reads its metadata from the innermost scope that has the key.
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/io/import_text.h"
#include "plot/io/imported_spectrum.h"

namespace qkt {

namespace {

using import_text::Refuse;
using import_text::TextOf;
using import_text::Trim;

using Scope = std::map<std::string, std::string, std::less<>>;

// "Cycle: 0, Curve: 1, Scan: 2" read as the numbers it names.
struct RunPlace {
  std::optional<int> cycle, curve, scan;
};

std::optional<int> SmallInteger(std::string_view text) {
  std::int64_t value = 0;
  if (!import_text::ParseInteger(Trim(text), value) || value < 0 || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// `value` is what follows "Cycle:": "0" or "0, Curve: 0, Scan: 0".
RunPlace PlaceOf(std::string_view value) {
  RunPlace place;
  std::size_t from = 0;
  bool first = true;
  while (from <= value.size()) {
    const std::size_t comma = std::min(value.find(',', from), value.size());
    std::string_view part = Trim(value.substr(from, comma - from));
    if (first) {
      place.cycle = SmallInteger(part);
      first = false;
    } else if (const std::size_t colon = part.find(':'); colon != std::string_view::npos) {
      const std::string_view key = Trim(part.substr(0, colon));
      if (key == "Curve") place.curve = SmallInteger(part.substr(colon + 1));
      if (key == "Scan") place.scan = SmallInteger(part.substr(colon + 1));
    }
    from = comma + 1;
  }
  return place;
}

// The words of a line split at blanks and tabs.
template <typename Visit>
void ForEachField(std::string_view line, Visit&& visit) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && import_text::IsBlank(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t from = i;
    while (i < line.size() && !import_text::IsBlank(static_cast<unsigned char>(line[i]))) ++i;
    if (i > from) visit(line.substr(from, i - from));
  }
}

struct Block {
  ImportedBlock imported;
  std::size_t region = 0;  // which "# Region:" section it stands in
  std::optional<std::int64_t> expected_points;
};

class SpecsParser {
 public:
  explicit SpecsParser(QByteArrayView bytes) : lines_(bytes) {}
  std::vector<ImportedBlock> Read();

 private:
  void TakeComment(std::string_view text);
  const std::string* Find(std::string_view key) const;
  std::optional<double> Number(std::string_view key) const;
  // Starts a block at the data line just read.
  void StartBlock();
  void TakeDataLine(std::string_view line);

  import_text::Lines lines_;
  Scope file_, region_, cycle_, run_;
  Scope* scope_ = &file_;
  std::size_t region_index_ = 0;
  std::int64_t scope_line_ = 0;  // where the innermost scope began
  RunPlace place_;
  ImportedAxis values_in_ = ImportedAxis::Unknown;  // from an older writer's "# values in binding energy"
  std::vector<Block> blocks_;
  bool in_data_ = false;
  std::size_t value_column_ = 1;
  std::optional<std::size_t> transmission_column_;
};

void SpecsParser::TakeComment(std::string_view text) {
  text = Trim(text);
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    if (import_text::ContainsNoCase(text, "values in binding energy")) values_in_ = ImportedAxis::Binding;
    if (import_text::ContainsNoCase(text, "values in kinetic energy")) values_in_ = ImportedAxis::Kinetic;
    return;
  }
  const std::string key(Trim(text.substr(0, colon)));
  const std::string value(Trim(text.substr(colon + 1)));
  if (key == "Group") {
    // A new group: its regions start afresh.
    ++region_index_;
    region_.clear();
    cycle_.clear();
    run_.clear();
    place_ = {};
    file_[key] = value;
    scope_ = &file_;
    scope_line_ = 0;
    return;
  }
  if (key == "Region") {
    ++region_index_;
    region_.clear();
    cycle_.clear();
    run_.clear();
    place_ = {};
    scope_ = &region_;
    scope_line_ = lines_.Number();
  } else if (key == "Cycle") {
    place_ = PlaceOf(value);
    run_.clear();
    if (place_.curve || place_.scan) {
      scope_ = &run_;
    } else {
      cycle_.clear();
      scope_ = &cycle_;
    }
    scope_line_ = lines_.Number();
  }
  (*scope_)[key] = value;
}

const std::string* SpecsParser::Find(std::string_view key) const {
  for (const Scope* scope : {&run_, &cycle_, &region_, &file_}) {
    if (const auto found = scope->find(key); found != scope->end()) return &found->second;
  }
  return nullptr;
}

std::optional<double> SpecsParser::Number(std::string_view key) const {
  const std::string* text = Find(key);
  double value = 0.0;
  if (text == nullptr || !import_text::ParseReal(*text, value)) return std::nullopt;
  return value;
}

void SpecsParser::StartBlock() {
  Block block;
  block.region = region_index_;
  ImportedBlock& b = block.imported;
  b.format = QStringLiteral("SPECS");
  b.first_line = scope_line_ > 0 ? scope_line_ : lines_.Number();
  const std::string* region = Find("Region");
  b.name = region != nullptr ? TextOf(*region) : QString();
  b.cycle = place_.cycle;
  b.curve = place_.curve;
  b.scan = place_.scan;

  const std::string* axis = Find("Energy Axis");
  b.abscissa = axis != nullptr ? import_text::KindOfAbscissaLabel(*axis) : values_in_;
  // The column labels ("energy counts/s") name the value column and any transmission.
  std::vector<std::string_view> labels;
  if (const std::string* column_labels = Find("ColumnLabels")) {
    ForEachField(*column_labels, [&](std::string_view label) { labels.push_back(label); });
  }
  value_column_ = 1;
  transmission_column_.reset();
  for (std::size_t i = 1; i < labels.size(); ++i) {
    if (import_text::ContainsNoCase(labels[i], "transmission")) {
      if (!transmission_column_) transmission_column_ = i;
    }
  }
  if (transmission_column_ == value_column_) value_column_ = 2;
  b.abscissa_label = b.abscissa == ImportedAxis::Binding   ? QStringLiteral("Binding Energy")
                     : b.abscissa == ImportedAxis::Kinetic ? QStringLiteral("Kinetic Energy")
                     : !labels.empty()                     ? TextOf(labels[0])
                                                           : QString();
  b.abscissa_unit = QStringLiteral("eV");
  import_text::ValueKind kind = import_text::ValueKind::Other;
  if (labels.size() > value_column_) {
    b.values_label = TextOf(labels[value_column_]);
    kind = import_text::KindOfValueLabel(labels[value_column_]);
  } else if (const std::string* rate = Find("Count Rate")) {
    kind = import_text::KindOfValueLabel(*rate);
    b.values_label = kind == import_text::ValueKind::Rate ? QStringLiteral("counts/s") : TextOf(*rate);
  }
  b.values_are_counts = kind == import_text::ValueKind::Counts;

  if (const auto energy = Number("Excitation Energy"); energy && *energy > 0.0) b.excitation_energy = energy;
  b.work_function = Number("Eff. Workfunction");
  if (const auto dwell = Number("Dwell Time"); dwell && *dwell > 0.0) b.dwell_time = dwell;
  // A run of one scan holds that scan; otherwise the cycle's scans together.
  if (place_.scan) {
    b.scans = 1;
  } else if (const std::string* scans = Find("Number of Scans")) {
    if (const auto count = SmallInteger(*scans); count && *count > 0) b.scans = count;
  }
  if (b.dwell_time && b.scans) b.acquisition_time = *b.dwell_time * *b.scans;
  const auto text = [this](std::string_view key) {
    const std::string* value = Find(key);
    return value != nullptr ? TextOf(*value) : QString();
  };
  b.technique = text("Analysis Method");
  b.source_label = text("Source");
  b.sample = text("Group");
  b.comment = text("Comment");
  b.acquired = text("Acquisition Date");
  if (const std::string* per_curve = Find("Values/Curve")) {
    std::int64_t count = 0;
    if (import_text::ParseInteger(*per_curve, count)) block.expected_points = count;
  }
  blocks_.push_back(std::move(block));
  in_data_ = true;
}

void SpecsParser::TakeDataLine(std::string_view line) {
  if (!in_data_) StartBlock();
  ImportedBlock& block = blocks_.back().imported;
  double energy = 0.0;
  double value = 0.0;
  double through = 0.0;
  std::size_t column = 0;
  ForEachField(line, [&](std::string_view field) {
    const bool wanted = column == 0 || column == value_column_ || column == transmission_column_;
    double number = 0.0;
    if (wanted && !import_text::ParseReal(field, number)) {
      Refuse(lines_.Number(),
             QCoreApplication::translate("qkt::SpecsXyReader", "应为数，却是%1").arg(import_text::Quoted(field)));
    }
    if (column == 0) energy = number;
    if (column == value_column_) value = number;
    if (column == transmission_column_) through = number;
    ++column;
  });
  const std::size_t needed = std::max(value_column_, transmission_column_.value_or(0)) + 1;
  if (column < needed) {
    Refuse(lines_.Number(),
           QCoreApplication::translate("qkt::SpecsXyReader", "应有 %1 列数（能量和强度），只有 %2 列：%3")
               .arg(QString::number(needed), QString::number(column), import_text::Quoted(line)));
  }
  block.energies.push_back(energy);
  block.values.push_back(value);
  if (transmission_column_) block.transmission.push_back(through);
}

std::vector<ImportedBlock> SpecsParser::Read() {
  std::string_view line;
  while (lines_.Next(line)) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) {
      in_data_ = false;
    } else if (trimmed.front() == '#') {
      in_data_ = false;
      TakeComment(trimmed.substr(1));
    } else {
      TakeDataLine(trimmed);
    }
  }
  if (blocks_.empty()) Refuse(0, QCoreApplication::translate("qkt::SpecsXyReader", "文件里没有数据行"));
  // A file cut short ends in a run with fewer points than its region names.
  const Block& last = blocks_.back();
  if (last.expected_points && static_cast<std::int64_t>(last.imported.values.size()) < *last.expected_points) {
    Refuse(lines_.Number() + 1,
           QCoreApplication::translate("qkt::SpecsXyReader",
                                       "文件在此结束：区域“%1”应有 %2 个点，只有 %3 个（文件不完整？）")
               .arg(last.imported.name, QString::number(*last.expected_points),
                    QString::number(last.imported.values.size())));
  }

  // Regions that hold several runs name each run by what tells it from the others.
  std::vector<ImportedBlock> blocks;
  blocks.reserve(blocks_.size());
  for (std::size_t from = 0; from < blocks_.size();) {
    std::size_t to = from + 1;
    while (to < blocks_.size() && blocks_[to].region == blocks_[from].region) ++to;
    const auto varies = [&](std::optional<int> ImportedBlock::*index) {
      for (std::size_t k = from + 1; k < to; ++k) {
        if (blocks_[k].imported.*index != blocks_[from].imported.*index) return true;
      }
      return false;
    };
    const bool cycles = varies(&ImportedBlock::cycle);
    const bool curves = varies(&ImportedBlock::curve);
    const bool scans = varies(&ImportedBlock::scan);
    for (std::size_t k = from; k < to; ++k) {
      ImportedBlock& block = blocks_[k].imported;
      if (block.name.isEmpty()) {
        block.name = QStringLiteral("第 %1 段数据").arg(k + 1);
      } else if (to - from > 1) {
        QStringList parts;
        if (cycles && block.cycle) parts << QStringLiteral("循环 %1").arg(*block.cycle);
        if (curves && block.curve) parts << QStringLiteral("曲线 %1").arg(*block.curve);
        if (scans && block.scan) parts << QStringLiteral("扫描 %1").arg(*block.scan);
        if (parts.isEmpty()) parts << QStringLiteral("第 %1 段").arg(k - from + 1);
        block.name += QStringLiteral("（%1）").arg(parts.join(QStringLiteral("，")));
      }
      blocks.push_back(std::move(block));
    }
    from = to;
  }
  return blocks;
}

}  // namespace

ImportOutcome ReadSpecsXy(QByteArrayView bytes, const QString& path) {
  return import_text::Outcome(path, [&] { return SpecsParser(bytes).Read(); });
}

}  // namespace qkt
