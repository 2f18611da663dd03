// Reading two-column text (energy and intensity a line, split by blanks,
// tabs, commas or semicolons; "#" comment lines; one header row), and
// telling from a file's first bytes which of the imported formats it is.
#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "plot/io/import_text.h"
#include "plot/io/imported_spectrum.h"

namespace qkt {

namespace {

using import_text::Refuse;
using import_text::Trim;

// What splits a line's fields, chosen once a file from its first data line.
enum class Separator { Semicolon, Tab, Comma, Blank };

// The fields of `line`: split at `separator` (at runs of blanks and tabs for
// Blank) and trimmed; empty fields at the end, as a trailing separator
// leaves, are dropped.
void SplitFields(std::string_view line, Separator separator, std::vector<std::string_view>& fields) {
  fields.clear();
  if (separator == Separator::Blank) {
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && import_text::IsBlank(static_cast<unsigned char>(line[i]))) ++i;
      const std::size_t from = i;
      while (i < line.size() && !import_text::IsBlank(static_cast<unsigned char>(line[i]))) ++i;
      if (i > from) fields.push_back(line.substr(from, i - from));
    }
    return;
  }
  const char mark = separator == Separator::Semicolon ? ';' : separator == Separator::Tab ? '\t' : ',';
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = line.find(mark, from);
    fields.push_back(Trim(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from)));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
}

// The energy and intensity of a data line: its first two fields, both
// numbers (a decimal comma too where commas do not split). Further fields are
// not read.
bool ParseRow(std::string_view line, Separator separator, std::vector<std::string_view>& fields, double& energy,
              double& value) {
  SplitFields(line, separator, fields);
  const bool comma_too = separator != Separator::Comma;
  return fields.size() >= 2 && import_text::ParseReal(fields[0], energy, comma_too) &&
         import_text::ParseReal(fields[1], value, comma_too);
}

// The separator a first data line is split with: a semicolon, tab or comma
// where the line has one and splitting there gives two numbers, else blanks.
bool ChooseSeparator(std::string_view line, std::vector<std::string_view>& fields, Separator& separator) {
  double energy = 0.0;
  double value = 0.0;
  for (const auto& [mark, choice] :
       {std::pair{';', Separator::Semicolon}, std::pair{'\t', Separator::Tab}, std::pair{',', Separator::Comma}}) {
    if (line.find(mark) != std::string_view::npos && ParseRow(line, choice, fields, energy, value)) {
      separator = choice;
      return true;
    }
  }
  separator = Separator::Blank;
  return ParseRow(line, separator, fields, energy, value);
}

bool IsComment(std::string_view trimmed) { return !trimmed.empty() && trimmed.front() == '#'; }

QString RowMessage(std::string_view line) {
  return QCoreApplication::translate("qkt::TextColumnsReader", "应为两列数（能量和强度），却是%1")
      .arg(import_text::Quoted(line));
}

std::vector<ImportedBlock> ReadText(QByteArrayView bytes, const QString& path) {
  import_text::Lines lines(bytes);
  std::vector<std::string_view> fields;
  std::string_view line;
  std::string_view header;       // the header row, or the last comment line before the data
  std::int64_t header_line = 0;  // the header row's line, 0 while there is none
  Separator separator = Separator::Blank;
  std::size_t columns = 0;  // the first data row's fields
  ImportedBlock block;
  block.format = QStringLiteral("text");
  block.name = QFileInfo(path).completeBaseName();
  while (lines.Next(line)) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (IsComment(trimmed)) {
      if (header_line == 0 && block.values.empty()) header = Trim(trimmed.substr(1));
      continue;
    }
    double energy = 0.0;
    double value = 0.0;
    if (block.values.empty()) {
      if (!ChooseSeparator(trimmed, fields, separator)) {
        if (header_line != 0) {
          Refuse(lines.Number(),
                 RowMessage(trimmed) +
                     QCoreApplication::translate("qkt::TextColumnsReader", "（表头只能有一行，第 %1 行已是表头）")
                         .arg(header_line));
        }
        header = trimmed;
        header_line = lines.Number();
        continue;
      }
      block.first_line = lines.Number();
      columns = fields.size();
    }
    if (!ParseRow(trimmed, separator, fields, energy, value)) Refuse(lines.Number(), RowMessage(trimmed));
    block.energies.push_back(energy);
    block.values.push_back(value);
  }
  if (block.values.empty()) {
    Refuse(header_line,
           QCoreApplication::translate("qkt::TextColumnsReader", "文件里没有数据行（每行应有能量和强度两个数）"));
  }

  // The header names the columns where it splits as the data do, else it is read whole.
  SplitFields(header, separator, fields);
  const bool split = fields.size() == columns;
  block.abscissa = import_text::KindOfAbscissaLabel(split ? fields[0] : header);
  if (split) {
    block.abscissa_label = import_text::TextOf(fields[0]);
    block.values_label = import_text::TextOf(fields[1]);
    if (import_text::ContainsWord(fields[0], "ev")) block.abscissa_unit = QStringLiteral("eV");
  }
  switch (split ? import_text::KindOfValueLabel(fields[1]) : import_text::ValueKind::Other) {
    case import_text::ValueKind::Counts:
      block.values_are_counts = true;
      break;
    case import_text::ValueKind::Rate:
      block.values_are_counts = false;
      break;
    case import_text::ValueKind::Other:
      // Unnamed values count where all are whole and not negative.
      block.values_are_counts = !block.values_label.isEmpty() ? false : [&] {
        for (const double v : block.values) {
          if (v < 0.0 || v != std::floor(v)) return false;
        }
        return true;
      }();
      break;
  }
  std::vector<ImportedBlock> blocks;
  blocks.push_back(std::move(block));
  return blocks;
}

// Whether the first bytes read as two-column text: at most one header row,
// then data lines that all split as the first one does.
bool LooksLikeColumns(QByteArrayView first_bytes) {
  if (first_bytes.contains('\0')) return false;
  // A last line cut off by the end of the bytes sniffed is not judged.
  if (first_bytes.size() >= kSniffBytes) {
    const qsizetype end = std::max(first_bytes.lastIndexOf('\n'), first_bytes.lastIndexOf('\r'));
    if (end > 0) first_bytes = first_bytes.first(end);
  }
  import_text::Lines lines(first_bytes);
  std::vector<std::string_view> fields;
  std::string_view line;
  bool header = false;
  bool data = false;
  Separator separator = Separator::Blank;
  std::size_t columns = 0;
  while (lines.Next(line)) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || IsComment(trimmed)) continue;
    double energy = 0.0;
    double value = 0.0;
    if (!data) {
      if (!ChooseSeparator(trimmed, fields, separator)) {
        if (header) return false;
        header = true;
        continue;
      }
      data = true;
      columns = fields.size();
      continue;
    }
    if (!ParseRow(trimmed, separator, fields, energy, value) || fields.size() != columns) return false;
  }
  return data;
}

}  // namespace

ImportOutcome ReadTwoColumnText(QByteArrayView bytes, const QString& path) {
  return import_text::Outcome(path, [&] { return ReadText(bytes, path); });
}

ImportedFormat SniffImportedFormat(QByteArrayView first_bytes) {
  import_text::Lines lines(first_bytes);
  std::string_view line;
  bool first = true;
  bool region = false;
  bool column_labels = false;
  while (lines.Next(line)) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (first) {
      if (trimmed.substr(0, import_text::kVamasMagic.size()) == import_text::kVamasMagic) return ImportedFormat::Vamas;
      if (trimmed.substr(0, 1) == "#" && import_text::ContainsNoCase(trimmed, "created by") &&
          import_text::ContainsNoCase(trimmed, "specslab")) {
        return ImportedFormat::SpecsXy;
      }
      first = false;
    }
    if (IsComment(trimmed)) {
      const std::string_view comment = Trim(trimmed.substr(1));
      region = region || comment.substr(0, 7) == "Region:";
      column_labels = column_labels || comment.substr(0, 13) == "ColumnLabels:";
    }
  }
  if (region && column_labels) return ImportedFormat::SpecsXy;
  return LooksLikeColumns(first_bytes) ? ImportedFormat::TwoColumnText : ImportedFormat::None;
}

}  // namespace qkt
