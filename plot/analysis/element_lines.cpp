// The line table of the elements and the arithmetic of where their lines sit.
// The table itself is generated (element_lines_table.inc, from
// scripts/make_line_table.py) and compiled in as constant data, so a line's
// names are views of string literals that live as long as the program.
#include "plot/analysis/element_lines.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qkt::analysis {
namespace {

#include "plot/analysis/element_lines_table.inc"

constexpr int kElementCount = static_cast<int>(std::size(kElements));

bool Finite(double value) { return std::isfinite(value); }

// The principal quantum number of a core level ("2p3/2" → 2), or of the
// shell an Auger transition starts from ("LMM" → 2); 0 for neither.
int Shell(const Line& line) {
  if (line.level.empty()) return 0;
  const char first = line.level.front();
  if (line.kind == LineKind::Photoelectron) return first >= '1' && first <= '9' ? first - '0' : 0;
  const std::string_view shells = "KLMNO";
  const std::size_t at = shells.find(first);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// A core level's orbital ("2p") and its j written as in the table ("3/2"):
// the level without j ("1s") gives an empty j.
std::string_view Orbital(std::string_view level) { return level.substr(0, std::min<std::size_t>(2, level.size())); }
std::string_view J(std::string_view level) { return level.size() > 2 ? level.substr(2) : std::string_view(); }

// The j = l − ½ and j = l + ½ of a doublet of orbital letter l ("p": "1/2", "3/2").
struct DoubletJs {
  std::string_view lower, upper;
};
std::optional<DoubletJs> DoubletJsOf(char l) {
  switch (l) {
    case 'p':
      return DoubletJs{"1/2", "3/2"};
    case 'd':
      return DoubletJs{"3/2", "5/2"};
    case 'f':
      return DoubletJs{"5/2", "7/2"};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::span<const Element> Elements() { return kElements; }

const Element* ElementOf(int atomic_number) {
  if (atomic_number < 1 || atomic_number > kElementCount) return nullptr;
  return &kElements[atomic_number - 1];
}

const Element* FindElement(std::string_view symbol) {
  for (const Element& element : kElements) {
    if (element.symbol == symbol) return &element;
  }
  return nullptr;
}

std::vector<Line> LinesOf(const Element& element) {
  std::vector<Line> lines(element.core_levels.begin(), element.core_levels.end());
  lines.insert(lines.end(), element.auger_lines.begin(), element.auger_lines.end());
  return lines;
}

double KineticEnergy(const Line& line, double photon_energy) {
  return line.kind == LineKind::Photoelectron ? photon_energy - line.energy : line.energy;
}

double BindingEnergy(const Line& line, double photon_energy) {
  return line.kind == LineKind::Photoelectron ? line.energy : photon_energy - line.energy;
}

bool Excited(const Line& line, double photon_energy) {
  if (!Finite(photon_energy) || photon_energy <= 0.0 || !Finite(line.energy)) return false;
  if (line.kind == LineKind::Photoelectron) return line.energy < photon_energy;
  if (line.energy >= photon_energy) return false;
  const Element* element = ElementOf(line.atomic_number);
  const int shell = Shell(line);
  if (element == nullptr || shell == 0) return false;
  return std::any_of(element->core_levels.begin(), element->core_levels.end(),
                     [&](const Line& level) { return Shell(level) == shell && level.energy < photon_energy; });
}

std::optional<double> LinePosition(const Line& line, const EnergyAxis& axis) {
  if (!Finite(axis.work_function) || !Excited(line, axis.photon_energy)) return std::nullopt;
  if (axis.kind == EnergyAxisKind::Binding) return BindingEnergy(line, axis.photon_energy);
  return KineticEnergy(line, axis.photon_energy) - axis.work_function;
}

std::vector<LineMatch> LinesNear(double energy, const EnergyAxis& axis, double half_width) {
  std::vector<LineMatch> matches;
  if (!Finite(energy) || !Finite(half_width) || half_width < 0.0) return matches;
  for (const Line& line : kLines) {
    const std::optional<double> position = LinePosition(line, axis);
    if (!position) continue;
    const double distance = std::abs(*position - energy);
    if (distance <= half_width) matches.push_back({line, *position, distance});
  }
  // kLines is in the order of atomic number, then the table's: a stable sort
  // by distance keeps that order among equals.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const LineMatch& a, const LineMatch& b) { return a.distance < b.distance; });
  return matches;
}

std::vector<CountedLine> CountedLines(const Element& element) {
  std::vector<CountedLine> counted;
  const std::span<const Line> levels = element.core_levels;
  std::vector<bool> taken(levels.size(), false);
  const auto single = [&](const Line& line) {
    return CountedLine{std::string(line.name), line.energy, line.factor, {line}};
  };
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (taken[i]) continue;
    taken[i] = true;
    const Line& line = levels[i];
    const std::string_view orbital = Orbital(line.level);
    const std::optional<DoubletJs> js = orbital.size() == 2 ? DoubletJsOf(orbital[1]) : std::nullopt;
    const std::string_view j = J(line.level);
    if (!js || (j != js->lower && j != js->upper)) {
      counted.push_back(single(line));
      continue;
    }
    const std::string_view partner_j = j == js->lower ? js->upper : js->lower;
    std::size_t partner = i + 1;
    while (partner < levels.size() &&
           !(Orbital(levels[partner].level) == orbital && J(levels[partner].level) == partner_j)) {
      ++partner;
    }
    if (partner == levels.size() || !line.factor || !levels[partner].factor) {
      counted.push_back(single(line));
      continue;
    }
    taken[partner] = true;
    const Line& lower = j == js->lower ? line : levels[partner];
    const Line& upper = j == js->lower ? levels[partner] : line;
    counted.push_back(CountedLine{std::string(element.symbol) + ' ' + std::string(orbital),
                                  upper.energy,
                                  *lower.factor + *upper.factor,
                                  {lower, upper}});
  }
  return counted;
}

TablePlace PeriodicTablePlace(int atomic_number) {
  // The last atomic number of each period.
  constexpr int kPeriodEnds[] = {2, 10, 18, 36, 54, 86, 118};
  if (atomic_number < 1 || atomic_number > kPeriodEnds[6]) return {};
  int period = 1;
  while (atomic_number > kPeriodEnds[period - 1]) ++period;
  const int start = period == 1 ? 1 : kPeriodEnds[period - 2] + 1;
  const int k = atomic_number - start;  // the place along the period from 0
  int group = 0;
  switch (period) {
    case 1:
      group = k == 0 ? 1 : 18;
      break;
    case 2:
    case 3:
      group = k < 2 ? k + 1 : k + 11;
      break;
    case 4:
    case 5:
      group = k + 1;
      break;
    default:
      if (k >= 2 && k <= 16) return {period, 0, period == 6 ? 9 : 10, k + 1};  // La–Lu, Ac–Lr
      group = k < 2 ? k + 1 : k - 13;
      break;
  }
  return {period, group, period, group};
}

}  // namespace qkt::analysis
