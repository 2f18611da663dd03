// The elements' line table and where its lines sit: the table's shape, its
// energies against published calibration values, lines on binding and
// kinetic axes as the source changes, which lines a source excites, the
// lines near an energy, doublets counted as one line, periodic-table places.
#include "plot/analysis/element_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

namespace qkt::analysis {

void PrintTo(const TablePlace& place, std::ostream* out) {
  *out << "{period " << place.period << ", group " << place.group << ", row " << place.row << ", column "
       << place.column << '}';
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The line of that name ("Au 4f7/2"), which the test expects the table to have.
Line Named(std::string_view name) {
  const std::size_t space = name.find(' ');
  const Element* element = FindElement(name.substr(0, space));
  if (element != nullptr) {
    for (const Line& line : LinesOf(*element)) {
      if (line.name == name) return line;
    }
  }
  ADD_FAILURE() << "no line " << name;
  return {};
}

std::vector<std::string> Names(const std::vector<LineMatch>& matches) {
  std::vector<std::string> names;
  for (const LineMatch& match : matches) names.emplace_back(match.line.name);
  return names;
}

TEST(ElementLines, TableFromHydrogenToUranium) {
  const std::span<const Element> elements = Elements();
  ASSERT_EQ(elements.size(), 92u);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& element = elements[i];
    SCOPED_TRACE(std::string(element.symbol));
    EXPECT_EQ(element.atomic_number, static_cast<int>(i) + 1);
    EXPECT_EQ(ElementOf(element.atomic_number), &element);
    EXPECT_EQ(FindElement(element.symbol), &element);
    EXPECT_FALSE(element.name.empty());
    EXPECT_FALSE(element.chinese_name.empty());
    EXPECT_FALSE(element.core_levels.empty());
    for (const Line& line : LinesOf(element)) {
      EXPECT_EQ(line.atomic_number, element.atomic_number);
      EXPECT_EQ(line.name, std::string(element.symbol) + " " + std::string(line.level));
      EXPECT_TRUE(std::isfinite(line.energy) && line.energy > 0.0) << line.name;
      if (line.factor) {
        EXPECT_TRUE(std::isfinite(*line.factor) && *line.factor > 0.0) << line.name;
      }
    }
    for (const Line& line : element.core_levels) EXPECT_EQ(line.kind, LineKind::Photoelectron);
    for (const Line& line : element.auger_lines) EXPECT_EQ(line.kind, LineKind::Auger);
  }
  EXPECT_EQ(elements.front().symbol, "H");
  EXPECT_EQ(elements.back().symbol, "U");

  const Element* gold = FindElement("Au");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->atomic_number, 79);
  EXPECT_EQ(gold->name, "Gold");
  EXPECT_EQ(gold->chinese_name, "金");
  EXPECT_EQ(FindElement("au"), nullptr);
  EXPECT_EQ(FindElement(""), nullptr);
  EXPECT_EQ(ElementOf(0), nullptr);
  EXPECT_EQ(ElementOf(93), nullptr);

  const Line c1s = Named("C 1s");
  EXPECT_EQ(c1s.kind, LineKind::Photoelectron);
  EXPECT_EQ(c1s.level, "1s");
  EXPECT_EQ(c1s.factor, 1.0);  // the RSFs' reference
  const Line ckll = Named("C KLL");
  EXPECT_EQ(ckll.kind, LineKind::Auger);
  EXPECT_EQ(ckll.energy, 272.0);
  EXPECT_EQ(Named("Ag MNN").factor, 1.0);  // the Auger factors' reference
  // The csv's 0.0001 stands for "no factor": Al 1s (1559.6 eV) lies beyond Al Kα, Cl KLL needs Cl 1s.
  EXPECT_FALSE(Named("Al 1s").factor.has_value());
  EXPECT_FALSE(Named("Cl KLL").factor.has_value());
  EXPECT_EQ(Named("Au 4f7/2").factor, 9.58);
}

// ISO 15472 (the calibration of XPS energy scales) gives for Al Kα 83.96 (Au 4f7/2), 368.21 (Ag 3d5/2) and
// 932.62 eV (Cu 2p3/2); C 1s is referenced at 284.2 to 284.8 eV (graphite to adventitious carbon).
TEST(ElementLines, BindingEnergiesAgreeWithPublishedValues) {
  struct Case {
    const char* line;
    double published;
  };
  for (const Case& c : {Case{"Au 4f7/2", 83.96}, Case{"Ag 3d5/2", 368.21}, Case{"Cu 2p3/2", 932.62}}) {
    EXPECT_NEAR(Named(c.line).energy, c.published, 0.2) << c.line;
  }
  const double c1s = Named("C 1s").energy;
  EXPECT_GE(c1s, 284.2 - 1e-9);
  EXPECT_LE(c1s, 284.8 + 1e-9);
}

// On a binding axis C 1s stays at 284.2 eV whatever the source; C KLL (KE 272 eV) sits at hν − 272:
// 1486.6 − 272 = 1214.6 eV with Al Kα, 1253.6 − 272 = 981.6 eV with Mg Kα. On a kinetic axis it is the
// other way round: C KLL stays at 272 eV, C 1s moves from 1486.6 − 284.2 = 1202.4 to 1253.6 − 284.2 = 969.4 eV.
TEST(ElementLines, AugerLinesMoveWithTheSourcePhotoelectronLinesDoNot) {
  const Line c1s = Named("C 1s");
  const Line ckll = Named("C KLL");
  struct Case {
    EnergyAxisKind kind;
    double hv;
    double c1s, ckll;
  };
  const std::vector<Case> cases = {
      {EnergyAxisKind::Binding, kAlKalpha, 284.2, 1214.6},
      {EnergyAxisKind::Binding, kMgKalpha, 284.2, 981.6},
      {EnergyAxisKind::Kinetic, kAlKalpha, 1202.4, 272.0},
      {EnergyAxisKind::Kinetic, kMgKalpha, 969.4, 272.0},
  };
  for (const Case& c : cases) {
    const EnergyAxis axis{c.kind, c.hv};
    SCOPED_TRACE(c.hv);
    ASSERT_TRUE(LinePosition(c1s, axis).has_value());
    ASSERT_TRUE(LinePosition(ckll, axis).has_value());
    EXPECT_NEAR(*LinePosition(c1s, axis), c.c1s, 1e-9);
    EXPECT_NEAR(*LinePosition(ckll, axis), c.ckll, 1e-9);
  }
  EXPECT_NEAR(KineticEnergy(c1s, kAlKalpha), 1202.4, 1e-9);
  EXPECT_NEAR(BindingEnergy(ckll, kMgKalpha), 981.6, 1e-9);

  // A kinetic axis measured with a work function φ shows everything φ lower; a binding axis does not move.
  EXPECT_NEAR(*LinePosition(c1s, {EnergyAxisKind::Kinetic, kAlKalpha, 4.5}), 1197.9, 1e-9);
  EXPECT_NEAR(*LinePosition(ckll, {EnergyAxisKind::Kinetic, kAlKalpha, 4.5}), 267.5, 1e-9);
  EXPECT_NEAR(*LinePosition(ckll, {EnergyAxisKind::Binding, kAlKalpha, 4.5}), 1214.6, 1e-9);
}

TEST(ElementLines, OnlyTheLinesTheSourceExcites) {
  struct Case {
    const char* line;
    double hv;
    bool excited;
  };
  const std::vector<Case> cases = {
      {"Mg 1s", kAlKalpha, true},                                 // 1303 eV
      {"Mg 1s", kMgKalpha, false},                                // beyond 1253.6
      {"Mg KLL", kAlKalpha, true},                                // the K hole needs Mg 1s
      {"Mg KLL", kMgKalpha, false}, {"Al 1s", kAlKalpha, false},  // 1559.6 eV
      {"Al KLL", kAlKalpha, false},                               // KE 1396 < hν, but no K hole
      {"Al LMM", kAlKalpha, true},                                // Al 2p at 72.55
      {"Au MNN", kAlKalpha, false},                               // KE 2024 eV, Au 3d at 2206
      {"Cu LMM", kMgKalpha, true},                                // Cu 2p3/2 at 932.7
      {"Ca MNN", kAlKalpha, true},                                // Ca 3p
      {"Au 4f7/2", 84.0, false},                                  // exactly at hν: KE 0
      {"Au 4f7/2", 84.1, true},     {"Au 4f7/2", 0.0, false},    {"Au 4f7/2", -1486.6, false},
      {"Au 4f7/2", kNaN, false},    {"C KLL", kInf, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Excited(Named(c.line), c.hv), c.excited) << c.line << " at " << c.hv;
    EXPECT_EQ(LinePosition(Named(c.line), {EnergyAxisKind::Binding, c.hv}).has_value(), c.excited)
        << c.line << " at " << c.hv;
  }
  EXPECT_FALSE(LinePosition(Named("C 1s"), {EnergyAxisKind::Kinetic, kAlKalpha, kNaN}).has_value());
}

// The candidates worked out from the csv: on a binding axis with Al Kα, 285.0 ± 1.5 eV holds C 1s and Ru 3d3/2
// (284.2, 0.8 away), Tb 4p3/2 (284.1, 0.9), Eu 4p1/2 (284, 1.0) and Gd 4p1/2 (286, 1.0); equals lighter first.
TEST(ElementLines, LinesNearAnEnergyNearestFirst) {
  const EnergyAxis al{EnergyAxisKind::Binding, kAlKalpha};
  const std::vector<LineMatch> near = LinesNear(285.0, al);
  EXPECT_EQ(Names(near), (std::vector<std::string>{"C 1s", "Ru 3d3/2", "Tb 4p3/2", "Eu 4p1/2", "Gd 4p1/2"}));
  const std::vector<double> distances = {0.8, 0.8, 0.9, 1.0, 1.0};
  ASSERT_EQ(near.size(), distances.size());
  for (std::size_t i = 0; i < near.size(); ++i) {
    EXPECT_NEAR(near[i].distance, distances[i], 1e-9) << near[i].line.name;
    EXPECT_NEAR(near[i].distance, std::abs(near[i].position - 285.0), 1e-12);
  }
  EXPECT_EQ(near[0].position, 284.2);
  EXPECT_EQ(Names(LinesNear(285.0, al, 0.85)), (std::vector<std::string>{"C 1s", "Ru 3d3/2"}));

  // The window's edges count: Re 5s at 83 eV lies exactly 1.5 from 84.5.
  const std::vector<std::string> gold = Names(LinesNear(84.5, al));
  ASSERT_FALSE(gold.empty());
  EXPECT_EQ(gold.back(), "Re 5s");
  EXPECT_EQ(gold.size(), 8u);  // Os 5s, Au 4f7/2, Sn 4p1/2, Sn 4p3/2, Th 5d5/2, Pb 5p3/2, Hg 5p1/2, Re 5s

  // Auger lines on the binding axis at hν − KE: Ru MNN (1486.6 − 273) and C KLL (1486.6 − 272) near 1214.
  EXPECT_EQ(Names(LinesNear(1214.0, al)), (std::vector<std::string>{"Ru MNN", "C KLL"}));
  // With Mg Kα C KLL is at 981.6 eV: there it is nearest, Ru MNN and Nd 3d5/2 (980.4) follow.
  EXPECT_EQ(Names(LinesNear(981.6, {EnergyAxisKind::Binding, kMgKalpha})),
            (std::vector<std::string>{"C KLL", "Ru MNN", "Nd 3d5/2"}));
  // On a kinetic axis the Auger lines stay at their KE.
  EXPECT_EQ(Names(LinesNear(272.3, {EnergyAxisKind::Kinetic, kAlKalpha})),
            (std::vector<std::string>{"C KLL", "Ru MNN"}));

  EXPECT_TRUE(LinesNear(530.0, al).empty());  // nothing within 1.5 eV there
  EXPECT_TRUE(LinesNear(kNaN, al).empty());
  EXPECT_TRUE(LinesNear(285.0, al, -1.0).empty());
  EXPECT_TRUE(LinesNear(285.0, al, kInf).empty());
  EXPECT_TRUE(LinesNear(285.0, {EnergyAxisKind::Binding, 0.0}).empty());
  EXPECT_EQ(Names(LinesNear(368.3, al, 0.0)), (std::vector<std::string>{"Ag 3d5/2"}));
}

// The csv's RSFs of each doublet's lines, summed by hand: Cu 2p 8.66 + 16.73 = 25.39 at 2p3/2's 932.7 eV;
// Au 4f 7.54 + 9.58 = 17.12 at 84.0; Ag 3d 7.38 + 10.66 = 18.04 at 368.3.
TEST(ElementLines, DoubletsCountAsOneLineWithBothRsfs) {
  struct Case {
    const char* symbol;
    const char* name;
    double binding_energy, rsf;
    const char* lower;
    const char* upper;
  };
  const std::vector<Case> cases = {
      {"Cu", "Cu 2p", 932.7, 8.66 + 16.73, "Cu 2p1/2", "Cu 2p3/2"},
      {"Au", "Au 4f", 84.0, 7.54 + 9.58, "Au 4f5/2", "Au 4f7/2"},
      {"Ag", "Ag 3d", 368.3, 7.38 + 10.66, "Ag 3d3/2", "Ag 3d5/2"},
      {"Pr", "Pr 4d", 115.1, 3.07 + 4.41, "Pr 4d3/2", "Pr 4d5/2"},  // both lines at one energy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CountedLine> lines = CountedLines(*FindElement(c.symbol));
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const CountedLine& l) { return l.name == c.name; });
    ASSERT_NE(found, lines.end());
    EXPECT_EQ(found->binding_energy, c.binding_energy);
    ASSERT_TRUE(found->rsf.has_value());
    EXPECT_NEAR(*found->rsf, c.rsf, 1e-12);
    ASSERT_EQ(found->components.size(), 2u);
    EXPECT_EQ(found->components[0].name, c.lower);
    EXPECT_EQ(found->components[1].name, c.upper);
  }

  std::vector<std::string> carbon;
  for (const CountedLine& line : CountedLines(*FindElement("C"))) carbon.push_back(line.name);
  EXPECT_EQ(carbon, std::vector<std::string>{"C 1s"});  // Auger lines are not counted

  std::vector<std::string> copper;
  for (const CountedLine& line : CountedLines(*FindElement("Cu"))) copper.push_back(line.name);
  EXPECT_EQ(copper, (std::vector<std::string>{"Cu 1s", "Cu 2s", "Cu 2p", "Cu 3s", "Cu 3p"}));

  // Tm 3d3/2 (1515 eV) has no RSF, Gd has no 4d3/2: their partners stay single.
  const std::vector<CountedLine> thulium = CountedLines(*FindElement("Tm"));
  const auto tm = [&](std::string_view name) {
    return std::find_if(thulium.begin(), thulium.end(), [&](const CountedLine& l) { return l.name == name; });
  };
  ASSERT_NE(tm("Tm 3d5/2"), thulium.end());
  EXPECT_EQ(tm("Tm 3d5/2")->rsf, 41.01);
  ASSERT_NE(tm("Tm 3d3/2"), thulium.end());
  EXPECT_FALSE(tm("Tm 3d3/2")->rsf.has_value());
  EXPECT_EQ(tm("Tm 3d"), thulium.end());
  const std::vector<CountedLine> gadolinium = CountedLines(*FindElement("Gd"));
  EXPECT_TRUE(std::any_of(gadolinium.begin(), gadolinium.end(), [](const CountedLine& l) {
    return l.name == "Gd 4d5/2" && l.rsf == 6.14 && l.components.size() == 1;
  }));
}

TEST(ElementLines, PeriodicTablePlaces) {
  struct Case {
    int z;
    TablePlace place;  // period, group, row, column
  };
  const std::vector<Case> cases = {
      {1, {1, 1, 1, 1}},
      {2, {1, 18, 1, 18}},
      {3, {2, 1, 2, 1}},
      {5, {2, 13, 2, 13}},
      {10, {2, 18, 2, 18}},
      {11, {3, 1, 3, 1}},
      {13, {3, 13, 3, 13}},
      {18, {3, 18, 3, 18}},
      {19, {4, 1, 4, 1}},
      {21, {4, 3, 4, 3}},
      {29, {4, 11, 4, 11}},
      {30, {4, 12, 4, 12}},
      {31, {4, 13, 4, 13}},
      {36, {4, 18, 4, 18}},
      {47, {5, 11, 5, 11}},
      {54, {5, 18, 5, 18}},
      {55, {6, 1, 6, 1}},
      {56, {6, 2, 6, 2}},
      {57, {6, 0, 9, 3}},
      {58, {6, 0, 9, 4}},
      {71, {6, 0, 9, 17}},
      {72, {6, 4, 6, 4}},
      {79, {6, 11, 6, 11}},
      {86, {6, 18, 6, 18}},
      {87, {7, 1, 7, 1}},
      {88, {7, 2, 7, 2}},
      {89, {7, 0, 10, 3}},
      {92, {7, 0, 10, 6}},
      {103, {7, 0, 10, 17}},
      {104, {7, 4, 7, 4}},
      {118, {7, 18, 7, 18}},
      {0, {}},
      {119, {}},
      {-3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PeriodicTablePlace(c.z), c.place) << "Z = " << c.z;

  // No two elements share a cell.
  std::vector<std::pair<int, int>> cells;
  for (int z = 1; z <= 118; ++z) cells.emplace_back(PeriodicTablePlace(z).row, PeriodicTablePlace(z).column);
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end());
}

}  // namespace
}  // namespace qkt::analysis
