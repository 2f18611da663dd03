// Atomic percentages with their propagated errors, and their table as text.
// Every input is checked before any arithmetic, and every number made along
// the way is checked for range, so that extreme inputs (huge areas, large
// exponents) end in a refusal instead of an infinity or a NaN in the table.
#include "plot/analysis/quantification.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "plot/analysis/region_table.h"

namespace qkt::analysis {
namespace {

bool Finite(double value) { return std::isfinite(value); }

// "第 2 行（Cu 2p）" or, for a row without a line, "第 2 行".
std::string RowName(std::size_t index, const QuantificationRow& row) {
  std::string name = "第 " + std::to_string(index + 1) + " 行";
  if (!row.line.empty()) name += "（" + row.line + "）";
  return name;
}

QuantificationOutcome Refusal(std::string text) { return {{}, std::move(text)}; }

// Why row i cannot be quantified, or nothing.
std::optional<std::string> RowRefusal(std::size_t i, const QuantificationRow& row, double photon_energy) {
  const std::string who = RowName(i, row);
  if (!Finite(row.area)) return who + "：面积不是有限数。";
  if (row.area < 0.0) return who + "：面积 " + FormatNumber(row.area) + " 为负。";
  if (row.area_error && (!Finite(*row.area_error) || *row.area_error < 0.0)) {
    return who + "：面积误差不是非负的有限数。";
  }
  if (!Finite(row.rsf) || row.rsf <= 0.0) {
    std::string text = who + "：灵敏度因子 RSF 不是正数";
    if (Finite(row.rsf)) text += "（现为 " + FormatNumber(row.rsf) + "）";
    return text + "，请填入这条谱线的 RSF。";
  }
  if (!Finite(row.binding_energy)) return who + "：结合能不是有限数。";
  if (photon_energy - row.binding_energy <= 0.0) {
    return who + "：结合能 " + FormatNumber(row.binding_energy) + " eV 不低于激发能 " + FormatNumber(photon_energy) +
           " eV，动能不为正（谱线在 hν 之上）。";
  }
  if (row.transmission && (!Finite(*row.transmission) || *row.transmission <= 0.0)) {
    return who + "：透射函数值不是正的有限数。";
  }
  return std::nullopt;
}

}  // namespace

QuantificationOutcome Quantify(std::span<const QuantificationRow> rows, const QuantificationSettings& settings) {
  if (rows.empty()) return Refusal("没有要定量的行：请先为峰指定谱线。");
  const double hv = settings.photon_energy;
  if (!Finite(hv) || hv <= 0.0) return Refusal("激发能 hν 不是正的有限数。");
  if (!Finite(settings.transmission_exponent)) return Refusal("透射函数的指数 x 不是有限数。");
  if (!Finite(settings.attenuation_exponent)) return Refusal("衰减长度的指数 m 不是有限数。");

  std::vector<QuantifiedRow> out;
  out.reserve(rows.size());
  std::vector<double> errors;  // u_j, the errors of the corrected areas
  bool every_error = true;
  double total = 0.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QuantificationRow& row = rows[i];
    if (std::optional<std::string> refusal = RowRefusal(i, row, hv)) return Refusal(std::move(*refusal));
    QuantifiedRow q;
    q.row = row;
    q.kinetic_energy = hv - row.binding_energy;
    q.transmission = row.transmission ? *row.transmission : std::pow(q.kinetic_energy, -settings.transmission_exponent);
    q.attenuation = std::pow(q.kinetic_energy, settings.attenuation_exponent);
    const std::string who = RowName(i, row);
    if (!Finite(q.transmission) || q.transmission <= 0.0 || !Finite(q.attenuation) || q.attenuation <= 0.0) {
      return Refusal(who + "：动能 " + FormatNumber(q.kinetic_energy) +
                     " eV 处的透射函数或衰减长度超出数值范围，请减小指数。");
    }
    // Divided one factor at a time: their product may leave the range where the quotient does not.
    q.corrected_area = row.area / row.rsf / q.transmission / q.attenuation;
    const double error = row.area_error ? *row.area_error / row.rsf / q.transmission / q.attenuation : 0.0;
    if (!Finite(q.corrected_area) || !Finite(error)) return Refusal(who + "：换算后的面积超出数值范围。");
    every_error = every_error && row.area_error.has_value();
    errors.push_back(error);
    total += q.corrected_area;
    out.push_back(std::move(q));
  }
  if (!Finite(total)) return Refusal("各行换算后的面积之和超出数值范围。");
  if (total <= 0.0) return Refusal("各行面积都为零：没有可换算的峰。");

  for (std::size_t i = 0; i < out.size(); ++i) {
    QuantifiedRow& q = out[i];
    const double f = q.corrected_area / total;
    q.atomic_percent = 100.0 * f;
    if (!every_error) continue;
    // (100/C)²·[(1 − f_i)²·u_i² + f_i²·Σ_{j≠i} u_j²], each u over C first so that no square leaves the range
    // where the error itself does not; the sum over j ≠ i is summed, not subtracted, so it cannot go negative.
    const double own = (1.0 - f) * (errors[i] / total);
    double others = 0.0;
    for (std::size_t j = 0; j < out.size(); ++j) {
      if (j == i) continue;
      const double u = errors[j] / total;
      others += u * u;
    }
    const double error = 100.0 * std::sqrt(own * own + f * f * others);
    if (!Finite(error)) return Refusal(RowName(i, q.row) + "：原子百分比的误差超出数值范围。");
    q.atomic_percent_error = error;
  }
  return {std::move(out), {}};
}

QuantificationRow RowFor(const CountedLine& line, double area, std::optional<double> area_error) {
  QuantificationRow row;
  row.line = line.name;
  row.binding_energy = line.binding_energy;
  row.area = area;
  row.area_error = area_error;
  row.rsf = line.rsf.value_or(0.0);
  return row;
}

std::optional<CountedLine> FindCountedLine(std::string_view name) {
  const std::size_t space = name.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const Element* element = FindElement(name.substr(0, space));
  if (element == nullptr) return std::nullopt;
  for (CountedLine& line : CountedLines(*element)) {
    if (line.name == name) return std::move(line);
  }
  return std::nullopt;
}

std::vector<std::string> QuantificationColumns() {
  return {"line",         "energy",      "area",           "area_error",          "rsf",
          "transmission", "attenuation", "atomic_percent", "atomic_percent_error"};
}

std::vector<std::string> QuantificationFields(const QuantifiedRow& q) {
  const auto optional = [](const std::optional<double>& value) { return value ? FormatNumber(*value) : std::string(); };
  return {q.row.line,
          FormatNumber(q.row.binding_energy),
          FormatNumber(q.row.area),
          optional(q.row.area_error),
          FormatNumber(q.row.rsf),
          FormatNumber(q.transmission),
          FormatNumber(q.attenuation),
          FormatNumber(q.atomic_percent),
          optional(q.atomic_percent_error)};
}

namespace {

// One line of fields, each passed through `field`, joined by `separator`.
template <typename Field>
std::string Joined(const std::vector<std::string>& fields, char separator, Field field, std::string_view end) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += separator;
    line += field(fields[i]);
  }
  line += end;
  return line;
}

std::string TabField(std::string_view text) {
  if (text.find_first_of("\t\r\n\"") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

template <typename Field>
std::string Table(std::span<const QuantifiedRow> rows, char separator, Field field, std::string_view end) {
  std::string text = Joined(QuantificationColumns(), separator, field, end);
  for (const QuantifiedRow& row : rows) text += Joined(QuantificationFields(row), separator, field, end);
  return text;
}

}  // namespace

std::string QuantificationCsv(std::span<const QuantifiedRow> rows) { return Table(rows, ',', CsvField, "\r\n"); }

std::string QuantificationTabText(std::span<const QuantifiedRow> rows) { return Table(rows, '\t', TabField, "\n"); }

}  // namespace qkt::analysis
