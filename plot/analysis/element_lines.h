#pragma once
// The lines the elements give in a photoelectron spectrum, for marking them
// on a picture, naming the peak under the pointer and quantifying a survey:
// the table of elements H to U (scripts/make_line_table.py makes it from
// xps_lines_alka.csv: core levels with binding energies for Al Kα and RSFs
// after Scofield, C 1s = 1; Auger transitions with kinetic energies), where a
// line sits on an energy axis for a given source, the lines near an energy,
// a core level's doublet counted as one line, and the elements' places in the
// periodic table. Value types and pure functions over a table compiled in.
//
// Where a line sits: a photoelectron line is fixed in binding energy (its
// electrons leave with KE = hν − BE), an Auger line in kinetic energy (at the
// apparent BE = hν − KE), so a change of source moves the Auger lines on a
// binding-energy axis and the photoelectron lines on a kinetic-energy one.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qkt::analysis {

enum class LineKind { Photoelectron, Auger };

struct Line {
  LineKind kind = LineKind::Photoelectron;
  int atomic_number = 0;
  std::string_view name;   // "Au 4f7/2", "C KLL"
  std::string_view level;  // "4f7/2", "KLL"
  // eV: the binding energy of a core level, the kinetic energy of an Auger line.
  double energy = 0.0;
  // A core level's RSF (C 1s = 1); an Auger line's factor, on a scale of its
  // own (Ag MNN = 1), not the core levels'. Empty where the table gives none:
  // a level deeper than Al Kα reaches, an Auger factor not known.
  std::optional<double> factor;
};

struct Element {
  int atomic_number = 0;
  std::string_view symbol;            // "Au"
  std::string_view name;              // "Gold"
  std::string_view chinese_name;      // "金"
  std::span<const Line> core_levels;  // in the table's order: 1s, 2s, 2p1/2, 2p3/2, ...
  std::span<const Line> auger_lines;  // KLL, LMM, ...
};

// Every element of the table, by atomic number (H, 1, first; U, 92, last).
std::span<const Element> Elements();
// The element of that atomic number, or of that symbol ("Au"; as written,
// capital first): nullptr when the table has none.
const Element* ElementOf(int atomic_number);
const Element* FindElement(std::string_view symbol);
// An element's lines: its core levels, then its Auger lines.
std::vector<Line> LinesOf(const Element& element);

// The picture's energy axis: what it shows and the source. A binding-energy
// axis shows hν − E − φ where E is the measured kinetic energy (as the energy
// calibration's binding energy does); a kinetic-energy axis shows E itself.
// The table's energies are referred to the Fermi level, so a line of kinetic
// energy KE is measured at E = KE − φ; φ = 0 takes the axis's kinetic energy
// as the table's.
enum class EnergyAxisKind { Binding, Kinetic };
struct EnergyAxis {
  EnergyAxisKind kind = EnergyAxisKind::Binding;
  double photon_energy = 0.0;  // hν, eV
  double work_function = 0.0;  // φ, eV
};

inline constexpr double kAlKalpha = 1486.6;  // eV
inline constexpr double kMgKalpha = 1253.6;  // eV

// A line's kinetic and binding energy with a source of energy hν: a core
// level's KE = hν − BE, an Auger line's BE = hν − KE.
double KineticEnergy(const Line& line, double photon_energy);
double BindingEnergy(const Line& line, double photon_energy);

// Whether a source of energy hν gives the line: a core level when BE < hν;
// an Auger line when its initial hole can be made, that is a core level of
// the shell its name starts with (K: n = 1, L: 2, M: 3, N: 4, O: 5) lies
// below hν, and its KE is below hν. (Al KLL is not excited by Al Kα, whose
// 1486.6 eV do not reach Al 1s at 1559.6 eV; an unmonochromated source's
// bremsstrahlung may still show it faintly.)
bool Excited(const Line& line, double photon_energy);

// Where the line sits on the axis: on a binding axis BE (a core level) or
// hν − KE (an Auger line); on a kinetic axis hν − BE − φ or KE − φ. Empty when
// the source does not give the line (Excited) or hν is not a positive finite
// number.
std::optional<double> LinePosition(const Line& line, const EnergyAxis& axis);

// A line found near an energy of the axis.
struct LineMatch {
  Line line;
  double position = 0.0;  // on the axis, eV
  double distance = 0.0;  // |position − energy|, eV
};

inline constexpr double kIdentifyHalfWidth = 1.5;  // eV

// The lines of every element whose position lies within ±half_width of
// `energy` on the axis, nearest first (of equal distances the lighter element
// first, then the table's order). Empty when the energy or half_width is not
// finite, or half_width is negative.
std::vector<LineMatch> LinesNear(double energy, const EnergyAxis& axis, double half_width = kIdentifyHalfWidth);

// A core level as a quantification counts it. The table gives the two lines
// of a spin–orbit doublet (2p1/2 and 2p3/2, 3d3/2 and 3d5/2, 4f5/2 and
// 4f7/2) with an RSF each; a peak's area takes both (the caller sums the
// areas), so the doublet counts as one line "Cu 2p" with the sum of the two
// RSFs, at the binding energy of its stronger line (j = l + ½, 2p3/2), which
// names the peak. Scofield's totals are these sums (Cu 2p 8.66 + 16.73 =
// 25.39). A doublet of which one line has no RSF (one lies beyond Al Kα:
// Tm 3d3/2 at 1515 eV) or is missing from the table (Gd 4d3/2) stays two
// single lines. s levels are single.
struct CountedLine {
  std::string name;             // "Cu 2p", "C 1s", "Tm 3d5/2"
  double binding_energy = 0.0;  // eV
  std::optional<double> rsf;
  std::vector<Line> components;  // the doublet's two (j = l − ½ first), or the one line
};
// An element's core levels as counted, in the order of the table's first
// line of each (Auger lines are not counted: their factors are not on the
// RSFs' scale; a row for one takes an RSF typed in).
std::vector<CountedLine> CountedLines(const Element& element);

// An element's place in the periodic table (1 ≤ Z ≤ 118; all zero otherwise).
// The lanthanides La–Lu and actinides Ac–Lr stand on rows of their own below
// the table, as it is usually drawn with 18 columns.
struct TablePlace {
  int period = 0;  // 1..7
  int group = 0;   // 1..18; 0 for the lanthanides and actinides
  int row = 0;     // the drawing's row from 1: the periods 1..7; 9 the lanthanides, 10 the actinides (8 empty)
  int column = 0;  // 1..18: the group; along the lanthanides' or actinides' row, 3..17
  friend bool operator==(const TablePlace&, const TablePlace&) = default;
};
TablePlace PeriodicTablePlace(int atomic_number);

}  // namespace qkt::analysis
