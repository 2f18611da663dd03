// View parameters, the mapping of channels, counts and legend slots to pixels,
// and the pointer readout.
#include "plot/axes/view_parameters.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/errors.h"
#include "platform/number_conversion.h"
#include "plot/model/view_switches.h"
#include "tests/plot/printers.h"
#include "tests/support/platform_error.h"

namespace qkt {

namespace {

using test::ErrorOf;

constexpr TViewParameters kStart{7, 3.0F, 9, 4.0F};

// The one equality of views: every field counts, the zooms by their bits,
// so that a zoom of -0 is not one of 0 (their texts differ) and a NaN zoom
// equals itself (a redraw of it is no new view).
TEST(ViewEquality, EveryFieldCountsAndZoomsCompareByTheirBits) {
  const float nan = std::nanf("");
  EXPECT_EQ((TViewParameters{0, nan, 0, nan}), (TViewParameters{0, nan, 0, nan}));
  EXPECT_NE((TViewParameters{0, -0.0F, 0, 1.0F}), (TViewParameters{0, 0.0F, 0, 1.0F}));
  EXPECT_NE((TViewParameters{0, 1.0F, 0, -0.0F}), (TViewParameters{0, 1.0F, 0, 0.0F}));
  EXPECT_EQ(kStart, (TViewParameters{7, 3.0F, 9, 4.0F}));
  for (const ViewSwitch& row : kViewSwitches) {
    TViewParameters switched = kStart;
    switched.*row.field = true;
    EXPECT_NE(switched, kStart) << row.option;
  }
  EXPECT_NE((TViewParameters{8, 3.0F, 9, 4.0F}), kStart);
  EXPECT_NE((TViewParameters{7, 3.0F, 8, 4.0F}), kStart);
}

struct TakeCase {
  QString t1, t2, t3, t4;
  TViewParameters expected;
  std::optional<std::string> error;
};

void PrintTo(const TakeCase& c, std::ostream* os) {
  *os << "'" << c.t1.toStdString() << "' '" << c.t2.toStdString() << "' '" << c.t3.toStdString() << "' '"
      << c.t4.toStdString() << "'";
}

class TakeViewParametersCases : public testing::TestWithParam<TakeCase> {};

TEST_P(TakeViewParametersCases, ConvertsInOrder) {
  const TakeCase& c = GetParam();
  TViewParameters parameters = kStart;
  EXPECT_EQ(ErrorOf([&] { TakeViewParameters(parameters, c.t1, c.t2, c.t3, c.t4); }), c.error);
  EXPECT_EQ(parameters, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TakeViewParametersCases,
    testing::Values(
        TakeCase{"", "", "", "", kStart, std::nullopt}, TakeCase{"", "", "-5", "", {7, 3.0F, -5, 4.0F}, std::nullopt},
        TakeCase{"0", "1.0", "0", "1.0", {0, 1.0F, 0, 1.0F}, std::nullopt},
        TakeCase{"+8", "1.", "-0", ".5", {8, 1.0F, 0, 0.5F}, std::nullopt},
        TakeCase{"12", "2.5e1", "3", "1E-1", {12, 25.0F, 3, 0.1F}, std::nullopt},
        TakeCase{" 5", " 2.5 ", "", "", {5, 2.5F, 9, 4.0F}, std::nullopt},
        TakeCase{"2147483647",
                 "3.4028235e38",
                 "-2147483648",
                 "-3.4028235e38",
                 {INT_MAX, FLT_MAX, INT_MIN, -FLT_MAX},
                 std::nullopt},
        TakeCase{"", "16777217", "", "1e-50", {7, 16777216.0F, 9, 0.0F}, std::nullopt},
        TakeCase{"1-2", "2", "3", "4", kStart, "'1-2' is not a valid integer value"},
        TakeCase{"12", "abc", "3", "4", {12, 3.0F, 9, 4.0F}, "'abc' is not a valid floating point value"},
        TakeCase{"12", "2.5", "  ", "4", {12, 2.5F, 9, 4.0F}, "'  ' is not a valid integer value"},
        TakeCase{"12", "2.5", "1", " ", {12, 2.5F, 1, 4.0F}, "' ' is not a valid floating point value"},
        TakeCase{"5 ", "", "", "", kStart, "'5 ' is not a valid integer value"},
        TakeCase{"-", "", "", "", kStart, "'-' is not a valid integer value"},
        TakeCase{"2147483648", "", "", "", kStart, "'2147483648' is not a valid integer value"},
        TakeCase{"-2147483649", "", "", "", kStart, "'-2147483649' is not a valid integer value"},
        TakeCase{"99999999999999999999", "", "", "", kStart, "'99999999999999999999' is not a valid integer value"},
        TakeCase{"%1", "", "", "", kStart, "'%1' is not a valid integer value"},
        TakeCase{"一", "", "", "", kStart, "'一' is not a valid integer value"},
        TakeCase{"1", "1..5", "", "", {1, 3.0F, 9, 4.0F}, "'1..5' is not a valid floating point value"},
        TakeCase{"", ".", "", "", kStart, "'.' is not a valid floating point value"},
        TakeCase{"", "1e", "", "", kStart, "'1e' is not a valid floating point value"},
        TakeCase{"", "e5", "", "", kStart, "'e5' is not a valid floating point value"},
        TakeCase{"", "1,5", "", "", kStart, "'1,5' is not a valid floating point value"},
        TakeCase{"", "inf", "", "", kStart, "'inf' is not a valid floating point value"},
        TakeCase{"1", "1e39", "2", "3", {1, 3.0F, 9, 4.0F}, "Floating point overflow"},
        TakeCase{"1", "2", "3", "-1e39", {1, 2.0F, 3, 4.0F}, "Floating point overflow"},
        TakeCase{"", "1e400", "", "", kStart, "Floating point overflow"},
        TakeCase{"", "3.40282356e38", "", "", {7, FLT_MAX, 9, 4.0F}, std::nullopt},  // rounds down to the largest
        TakeCase{"", "3.4028236e38", "", "", kStart, "Floating point overflow"}));

TEST(TakeViewParameters, DecimalSeparatorOfTheLocale) {
  TViewParameters parameters = kStart;
  const auto with_point = ErrorOf([&] { TakeViewParameters(parameters, "", "", "", "1.5", u','); });
  const auto with_comma = ErrorOf([&] { TakeViewParameters(parameters, "", "2,5", "", "", u','); });
  EXPECT_EQ(with_point, "'1.5' is not a valid floating point value");
  EXPECT_EQ(with_comma, std::nullopt);
  EXPECT_EQ(parameters.XZoom.value, 2.5F);
  EXPECT_EQ(parameters.YZoom.value, 4.0F);
}

struct MapCase {
  const char* name;
  TViewParameters parameters;
  int width, height;
  std::int64_t channel;
  std::int32_t count;
  int x, y;  // MapX(channel), MapY(count)
  QPoint start;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class MappingCases : public testing::TestWithParam<MapCase> {};

TEST_P(MappingCases, ChannelsAndCountsToPixels) {
  const MapCase& c = GetParam();
  const PlotMapping mapping(c.parameters, c.width, c.height);
  EXPECT_EQ(mapping.MapX(c.channel), c.x);
  EXPECT_EQ(mapping.MapY(c.count), c.y);
  EXPECT_EQ(mapping.CurveStart(), c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Points, MappingCases,
    testing::Values(
        MapCase{"origin", {}, 913, 645, 0, 0, 10, 625, {10, 595}},
        MapCase{"channel 1000 count 1470", {}, 913, 645, 1000, 1470, 96, 614, {10, 595}},
        MapCase{"zoom 2.5", {0, 2.5F, 0, 1.0F}, 913, 645, 10, 0, 12, 625, {10, 595}},
        MapCase{"shifts", {100, 1.0F, -5, 1.0F}, 913, 645, 0, 0, 110, 630, {110, 600}},
        MapCase{"vertical zoom", {0, 1.0F, 0, 2.0F}, 913, 645, 0, 1400, 10, 605, {10, 595}},
        MapCase{"negative count", {}, 913, 645, 0, -140, 10, 626, {10, 595}},
        MapCase{"negative zoom truncates toward zero", {0, -1.0F, 0, 1.0F}, 913, 645, 200, 0, -7, 625, {10, 595}},
        MapCase{"negative zoom", {0, -1.0F, 0, 1.0F}, 913, 645, 100, 0, 1, 625, {10, 595}},
        MapCase{"row truncates toward zero", {}, 913, 0, 0, -2730, 10, 0, {10, -50}},
        MapCase{"largest shifts and zooms",
                {INT_MAX, FLT_MAX, INT_MAX, FLT_MAX},
                913,
                645,
                INT64_MAX,
                INT_MAX,
                INT_MAX,
                INT_MIN,
                {INT_MAX, -2147483052}},
        MapCase{"smallest shifts and zooms",
                {INT_MIN, -FLT_MAX, INT_MIN, -FLT_MAX},
                913,
                645,
                INT64_MAX,
                INT_MAX,
                INT_MIN,
                INT_MAX,
                {-2147483638, INT_MAX}},
        MapCase{"smallest count",
                {INT_MIN, FLT_MAX, INT_MIN, FLT_MAX},
                913,
                645,
                0,
                INT_MIN,
                -2147483638,
                INT_MAX,
                {-2147483638, INT_MAX}},
        MapCase{"tiny zooms", {0, FLT_TRUE_MIN, 0, -FLT_TRUE_MIN}, 913, 645, INT64_MAX, INT_MAX, 10, 625, {10, 595}}),
    [](const testing::TestParamInfo<MapCase>& param_info) {
      std::string name;
      for (const char* p = param_info.param.name; *p != '\0'; ++p) name += std::isalnum(*p) != 0 ? *p : '_';
      return name;
    });

// The widths of a font with 7-pixel digits and a 4-pixel minus sign, so that
// these tests do not depend on the fonts installed.
const TickLabelWidths kWidths = MeasureTickLabelWidths([](const QString& text) {
  return 7 * static_cast<int>(text.size()) - (text.startsWith(QLatin1Char('-')) ? 3 : 0);
});

int WidthOf(const QString& label) {
  const bool negative = label.startsWith(QLatin1Char('-'));
  return (negative ? kWidths.negative : kWidths.plain)[static_cast<std::size_t>(label.size() - (negative ? 1 : 0))];
}

TEST(TickLabels, WidthsByForm) {
  EXPECT_EQ(kWidths.plain[1], 7);
  EXPECT_EQ(kWidths.plain[10], 70);
  EXPECT_EQ(kWidths.negative[1], 11);
  EXPECT_EQ(kWidths.negative[10], 74);
}

TEST(TickLabels, DefaultsOnAPicture913Wide) {
  const auto labels = PlotMapping({}, 913, 645).TickLabels(kWidths, 913);
  const int columns[] = {10, 96, 183, 270, 357, 444, 531, 618, 705, 792, 879};
  ASSERT_EQ(labels.size(), std::size(columns));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i].text, QString::number(i * 1000));
    EXPECT_EQ(labels[i].position, QPoint(columns[i], 627));
  }
}

TEST(TickLabels, ShiftsMoveTheRow) {
  const auto labels = PlotMapping({0, 1.0F, -5, 1.0F}, 913, 645).TickLabels(kWidths, 913);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front().position, QPoint(10, 632));
}

TEST(TickLabels, ZoomMinusOneDrawsNone) {
  EXPECT_TRUE(PlotMapping({0, -1.0F, 0, 1.0F}, 913, 645).TickLabels(kWidths, 913).empty());
}

TEST(TickLabels, ZoomZero) {
  EXPECT_EQ(ErrorOf([] {
              PlotMapping({0, 0.0F, 0, 1.0F}, 913, 645).TickLabels(kWidths, 913);
            }),
            "Floating point division by zero");
  EXPECT_EQ(ErrorOf([] {
              PlotMapping({0, -0.0F, 0, 1.0F}, 913, 645).TickLabels(kWidths, 913);
            }),
            "Floating point division by zero");
  // Also when no column can show a label: the rule fails before any is drawn.
  EXPECT_EQ(ErrorOf([] {
              PlotMapping({0, 0.0F, 0, 1.0F}, 913, 645).TickLabels(kWidths, 0);
            }),
            "Floating point division by zero");
  // 0 / 0: no label.
  std::vector<TickLabel> labels{{"x", {}}};
  EXPECT_EQ(ErrorOf([&] {
              labels = PlotMapping({913, 0.0F, 0, 1.0F}, 913, 645).TickLabels(kWidths, 913);
            }),
            std::nullopt);
  EXPECT_TRUE(labels.empty());
}

// The bitmap keeps the width of its first drawing: a label right of a control
// that has shrunk since still shows in the bitmap's columns.
TEST(TickLabels, ColumnsOfTheBitmapNotOfTheControl) {
  const PlotMapping mapping({0, 3.0F, 0, 1.0F}, 913, 645);
  const auto in_control = mapping.TickLabels(kWidths, 913);
  const auto in_bitmap = mapping.TickLabels(kWidths, 1200);
  ASSERT_EQ(in_bitmap.size(), in_control.size() + 1);
  EXPECT_EQ(in_bitmap.back().text, "4000");
  EXPECT_EQ(in_bitmap.back().position.x(), 1053);
}

struct LabelCase {
  std::int32_t x_shift;
  float x_zoom;
  int width;
  // Labels left of this column are not worked out (there are millions); the
  // columns from here plus the widest label's width on are compared.
  int from = INT_MIN;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << "XShift " << c.x_shift << " XZoom " << c.x_zoom << " W " << c.width << " from " << c.from;
}

class TickLabelsAgainstEveryLabel : public testing::TestWithParam<LabelCase> {};

// Every label of the rule is drawn here, each on its box of columns over the
// ones before, noting which label each column shows at the end. The labels
// returned must be labels of the rule, in order, drawn the same way must give
// every column the same label, and each must show in some column.
TEST_P(TickLabelsAgainstEveryLabel, SamePicture) {
  const LabelCase& c = GetParam();
  const TViewParameters parameters{c.x_shift, c.x_zoom, 0, 1.0F};
  const auto labels = PlotMapping(parameters, c.width, 645).TickLabels(kWidths, c.width);

  const double bound = (c.width - static_cast<double>(c.x_shift)) / (static_cast<double>(c.x_zoom) * 100.0) + 1.0;
  const double step = ((1.0 / 11.5) * static_cast<double>(c.x_zoom)) * 1000.0;
  const double x0 = c.x_shift + 10.0;
  const auto column_of = [&](std::int64_t i) { return static_cast<std::int64_t>(step * static_cast<double>(i) + x0); };
  const auto text_of = [](std::int64_t i) {
    return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(i * 1000)));
  };
  std::int64_t i = 0;
  if (c.from != INT_MIN && step > 0) i = std::max<std::int64_t>(0, static_cast<std::int64_t>((c.from - x0) / step) - 2);
  std::vector<std::int64_t> shown_by(static_cast<std::size_t>(c.width), -1);
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> labels_at;  // column -> first and last i
  for (; static_cast<double>(i) <= bound; ++i) {
    const std::int64_t column = column_of(i);
    if (column < c.from) continue;
    const auto at = labels_at.try_emplace(column, i, i).first;
    at->second.second = i;
    const std::int64_t end = std::min<std::int64_t>(column + WidthOf(text_of(i)), c.width);
    for (std::int64_t x = std::max<std::int64_t>(column, 0); x < end; ++x) shown_by[static_cast<std::size_t>(x)] = i;
  }
  // The same drawing with the labels returned only.
  std::optional<std::int64_t> previous;
  std::vector<std::int64_t> returned_shows(static_cast<std::size_t>(c.width), -1);
  std::set<std::int64_t> returned;
  for (const TickLabel& label : labels) {
    const std::int64_t position = label.position.x();
    EXPECT_EQ(label.position.y(), 627);
    const auto at = labels_at.find(position);
    if (c.from != INT_MIN && position < c.from) continue;  // not worked out
    ASSERT_NE(at, labels_at.end()) << "no label at " << position;
    std::int64_t found = at->second.first;
    while (found <= at->second.second && text_of(found) != label.text) ++found;
    ASSERT_LE(found, at->second.second) << label.text.toStdString() << " at " << position;
    if (previous) {
      EXPECT_GT(found, *previous);
    }
    previous = found;
    returned.insert(found);
    const std::int64_t end = std::min<std::int64_t>(position + WidthOf(label.text), c.width);
    for (std::int64_t x = std::max<std::int64_t>(position, 0); x < end; ++x) {
      returned_shows[static_cast<std::size_t>(x)] = found;
    }
  }
  // Columns left of `from` plus the widest label's width may show labels not worked out.
  const std::int64_t compared_from = c.from == INT_MIN ? 0 : std::max(0, c.from + kWidths.negative[10]);
  std::set<std::int64_t> shown;
  for (std::int64_t x = compared_from; x < c.width; ++x) {
    const auto column = static_cast<std::size_t>(x);
    EXPECT_EQ(returned_shows[column], shown_by[column]) << "column " << x;
    shown.insert(returned_shows[column]);
  }
  // None returned in vain: each shows in some column.
  if (c.from == INT_MIN) {
    shown.erase(-1);
    EXPECT_EQ(shown, returned);
  }
  EXPECT_LE(static_cast<std::int64_t>(labels.size()), TickLabelLimit(c.width));
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, TickLabelsAgainstEveryLabel,
    testing::Values(LabelCase{0, 1.0F, 913}, LabelCase{500, 2.5F, 913}, LabelCase{-5000, 0.05F, 913},
                    LabelCase{-3000, 0.3F, 913}, LabelCase{0, 0.00075F, 913}, LabelCase{0, 0.0001F, 913},
                    LabelCase{-100, 0.01F, 600}, LabelCase{0, 0.001F, 50}, LabelCase{5000, -10.0F, 913},
                    LabelCase{2000, -0.01F, 913}, LabelCase{-20, 1.0F, 913}, LabelCase{0, 1.0F, 0},
                    // i x 1000 past 32 bits: the labels of a column are not all as
                    // wide as its last. The row ends just after the labels fall
                    // from 10 digits to 9 ("-1000000296" before "-999999296").
                    LabelCase{0, 2.77075e-06F, 913, 760},
                    // ... and on a wider picture with fewer labels to a column,
                    // with the fall inside the last column but one: to 9 digits,
                    // to 8 digits, and "-296" giving way to "704"; and where the
                    // labels wrap from "2147483000" to "-2147483296", which is wider.
                    LabelCase{-120000, 0.000424889091F, 20000, 1400}, LabelCase{-120000, 0.000333732431F, 20000, 1400},
                    LabelCase{-120000, 0.000325962115F, 20000, 1400}, LabelCase{-120000, 0.000651924638F, 20000, 1400},
                    // ... and with the fall to 9 digits, the wrap and the change of
                    // sign in the middle of the row, every label in the picture.
                    LabelCase{-120000, 0.00042194518F, 20000, -100}, LabelCase{-120000, 0.000645017892F, 20000, -100},
                    LabelCase{-120000, 0.000324226683F, 20000, -100}));

// The labels of a column that wraps are no longer as wide as its last one:
// a label that the later ones do not cover is kept beside it.
TEST(TickLabels, AColumnKeepsWiderLabelsBeforeANarrowerLast) {
  const auto labels = PlotMapping({0, 2.77075e-06F, 0, 1.0F}, 913, 645).TickLabels(kWidths, 913);
  ASSERT_GE(labels.size(), 2U);
  const TickLabel& last = labels.back();
  const TickLabel& before = labels[labels.size() - 2];
  EXPECT_EQ(last.position, before.position);
  EXPECT_EQ(last.text.size(), 10);    // "-999830296"
  EXPECT_EQ(before.text.size(), 11);  // "-1000000296" or so, whose last digit shows past it
  EXPECT_TRUE(before.text.startsWith("-1000"));
}

TEST(TickLabels, ExtremeValuesStayBounded) {
  const TViewParameters cases[] = {
      {INT_MIN, FLT_MAX, 0, 1.0F},       {INT_MAX, -FLT_MAX, 0, 1.0F},
      {0, FLT_TRUE_MIN, 0, 1.0F},        {INT_MIN, FLT_TRUE_MIN, 0, 1.0F},
      {INT_MAX, -FLT_TRUE_MIN, 0, 1.0F}, {0, 1e-6F, INT_MIN, 1.0F},
      {-1000000, 1e-3F, INT_MAX, 1.0F},  {INT_MIN, 1.0F, 0, 1.0F},
      {INT_MAX, 1.0F, 0, 1.0F},          {0, -1e-30F, 0, 1.0F},
      {INT_MAX, 1e-30F, 0, 1.0F},        {0, 1e-9F, 0, 1.0F},
  };
  for (const TViewParameters& parameters : cases) {
    for (const int width : {0, 1, 913, 100000}) {
      SCOPED_TRACE(testing::PrintToString(parameters) + " W " + std::to_string(width));
      const auto labels = PlotMapping(parameters, width, 645).TickLabels(kWidths, width);
      EXPECT_LE(static_cast<std::int64_t>(labels.size()), TickLabelLimit(width));
      // Labels run in drawing order; several may share a column.
      for (std::size_t i = 1; i < labels.size(); ++i) {
        const int step = labels[i].position.x() - labels[i - 1].position.x();
        EXPECT_TRUE(parameters.XZoom > 0 ? step >= 0 : step <= 0);
      }
    }
  }
  // Labels piled on one column, 2^62 of them: the last, "0", and before it
  // the last label of each wider width, each showing past the ones after it.
  const auto piled = PlotMapping({0, FLT_TRUE_MIN, 0, 1.0F}, 913, 645).TickLabels(kWidths, 913);
  ASSERT_GE(piled.size(), 2U);
  EXPECT_EQ(piled.back().text, "0");
  for (std::size_t i = 0; i < piled.size(); ++i) {
    EXPECT_EQ(piled[i].position, QPoint(10, 627));
    if (i > 0) {
      EXPECT_GT(WidthOf(piled[i - 1].text), WidthOf(piled[i].text));
    }
  }
  EXPECT_EQ(piled.front().text.size(), 11);
}

struct SlotCase {
  int height;
  std::int32_t n;
  QPoint slot;
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << "H " << c.height << " n " << c.n; }

class LegendSlotCases : public testing::TestWithParam<SlotCase> {};

TEST_P(LegendSlotCases, TopLeftCorner) {
  const SlotCase& c = GetParam();
  EXPECT_EQ(PlotMapping({}, 913, c.height).LegendSlot(c.n), c.slot);
}

INSTANTIATE_TEST_SUITE_P(Slots, LegendSlotCases,
                         testing::Values(SlotCase{645, 0, {200, 25}}, SlotCase{645, 1, {200, 40}},
                                         SlotCase{645, 2, {200, 55}}, SlotCase{645, 36, {200, 565}},
                                         SlotCase{645, 37, {350, 35}}, SlotCase{60, 3, {50, 30}},
                                         SlotCase{0, 10, {50, 75}}, SlotCase{101, INT_MAX, {INT_MAX, 25}},
                                         SlotCase{99, INT_MIN, {INT_MIN, 25}}, SlotCase{INT_MIN, 1, {200, 40}},
                                         SlotCase{INT_MAX, INT_MAX, {350, 111}}));

TEST(LegendSlot, HeightHundredDividesByZero) {
  EXPECT_EQ(ErrorOf([] { PlotMapping({}, 913, 100).LegendSlot(0); }), "Division by zero");
}

struct ReadoutCase {
  const char* name;
  TReadoutScale scale;
  int height, x, y;
  std::int64_t energy;
  std::int32_t electrons;
  std::optional<std::string> error;
};

void PrintTo(const ReadoutCase& c, std::ostream* os) { *os << c.name; }

class ReadoutCases : public testing::TestWithParam<ReadoutCase> {};

TEST_P(ReadoutCases, EnergyAndElectrons) {
  const ReadoutCase& c = GetParam();
  Readout readout;
  EXPECT_EQ(ErrorOf([&] { readout = ReadoutAt(c.scale, c.height, c.x, c.y); }), c.error);
  if (!c.error) {
    EXPECT_EQ(readout.energy, c.energy);
    EXPECT_EQ(readout.electrons, c.electrons);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Points, ReadoutCases,
    testing::Values(
        ReadoutCase{"origin", {0, 0, 1, 1}, 645, 10, 625, 0, 0, std::nullopt},
        ReadoutCase{"channel 1000", {0, 0, 1, 1}, 645, 97, 615, 1000, 1400, std::nullopt},
        ReadoutCase{"whole zoom 3", {0, 0, 1, 3}, 645, 10, 615, 0, 460, std::nullopt},
        ReadoutCase{"whole zoom -3", {0, 0, 1, -3}, 645, 10, 615, 0, -460, std::nullopt},
        ReadoutCase{"horizontal zoom 2", {0, 0, 2, 1}, 645, 97, 625, 500, 0, std::nullopt},
        ReadoutCase{"horizontal zoom -1", {0, 0, -1, 1}, 645, 20, 625, -115, 0, std::nullopt},
        ReadoutCase{"left of the origin", {0, 0, 1, 1}, 645, 0, 630, -115, -700, std::nullopt},
        ReadoutCase{"shifts", {100, -5, 1, 1}, 645, 110, 630, 0, 0, std::nullopt},
        ReadoutCase{"vertical whole zoom 0", {0, 0, 1, 0}, 645, 97, 615, 0, 0, "Division by zero"},
        ReadoutCase{"both whole zooms 0", {0, 0, 0, 0}, 645, 97, 615, 0, 0, "Division by zero"},
        ReadoutCase{"horizontal whole zoom 0", {0, 0, 0, 1}, 645, 97, 615, 0, 0, "Floating point division by zero"},
        ReadoutCase{"0 / 0 at the origin column", {0, 0, 0, 1}, 645, 10, 615, 0, 0, "Floating point division by zero"},
        ReadoutCase{"extreme shift and pointer",
                    {INT_MIN, INT_MIN, 1, 1},
                    645,
                    INT_MAX,
                    INT_MIN,
                    49392123777,
                    140 * 625,
                    std::nullopt},
        ReadoutCase{"extreme zooms", {0, 0, INT_MIN, INT_MIN}, 645, INT_MIN, 0, 11, 0, std::nullopt},
        ReadoutCase{"electron count wraps", {0, 0, 1, 1}, 645, 10, -19999375, 0, -1494967296, std::nullopt}),
    [](const testing::TestParamInfo<ReadoutCase>& param_info) {
      std::string name;
      for (const char* p = param_info.param.name; *p != '\0'; ++p) name += std::isalnum(*p) != 0 ? *p : '_';
      return name;
    });

TEST(Readout, ScaleTakesWholeZooms) {
  const struct {
    float zoom;
    std::int32_t whole;
  } cases[] = {{1.7F, 1},
               {0.9F, 0},
               {-1.7F, -1},
               {-0.5F, 0},
               {FLT_MAX, INT_MAX},
               {-FLT_MAX, INT_MIN},
               {2147483648.0F, INT_MAX},
               {-2147483648.0F, INT_MIN}};
  for (const auto& c : cases) {
    const TReadoutScale scale = ReadoutScaleOf({3, c.zoom, -4, c.zoom});
    EXPECT_EQ(scale.XZoomWhole, c.whole) << c.zoom;
    EXPECT_EQ(scale.YZoomWhole, c.whole) << c.zoom;
    EXPECT_EQ(scale.XShift, 3);
    EXPECT_EQ(scale.YShift, -4);
  }
}

struct InverseCase {
  const char* name;
  TViewParameters parameters;
  int x, y;
  std::int64_t channel;  // ChannelAt(x)
  std::int32_t count;    // CountAt(y)
};

void PrintTo(const InverseCase& c, std::ostream* os) { *os << c.name; }

class InverseCases : public testing::TestWithParam<InverseCase> {};

TEST_P(InverseCases, ChannelAndCountUnderAPixel) {
  const InverseCase& c = GetParam();
  const PlotMapping mapping(c.parameters, 913, 645);
  EXPECT_EQ(mapping.ChannelAt(c.x), c.channel);
  EXPECT_EQ(mapping.CountAt(c.y), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Points, InverseCases,
    testing::Values(
        // Column 96 holds channels 989 to 1000, column 97 from 1001; row 615 counts 1261 to 1400, row 614 up to 1540.
        InverseCase{"origin", {}, 10, 625, 0, 0}, InverseCase{"column 96 row 615", {}, 96, 615, 989, 1400},
        InverseCase{"column 97 row 614", {}, 97, 614, 1001, 1540},
        InverseCase{"left of the origin, below the baseline", {}, 9, 626, -11, -140},
        InverseCase{"column and row 0 hold two pixels' worth (truncation toward zero)", {}, 0, 0, -126, 87639},
        InverseCase{"zoom 2.5", {0, 2.5F, 0, 2.5F}, 12, 615, 10, 560},
        InverseCase{"zoom 20: a column between two channels", {0, 20.0F, 0, 1.0F}, 12, 625, 2, 0},
        InverseCase{"negative zooms", {0, -1.0F, 0, -1.0F}, 9, 626, 1, 279},
        InverseCase{"shifts", {100, 1.0F, -5, 1.0F}, 110, 630, 0, 0},
        InverseCase{"zero zooms", {0, 0.0F, 0, 0.0F}, 500, 100, 0, 0},
        InverseCase{
            "tiny zooms saturate", {0, FLT_TRUE_MIN, 0, FLT_TRUE_MIN}, 500, 100, std::int64_t{1} << 62, INT_MAX},
        InverseCase{"huge zooms", {0, FLT_MAX, 0, FLT_MAX}, 500, 100, 1, 0}));

// Forward of inverse: with steps of at most a pixel every column and row holds
// a channel and a count, and the inverse lands on it; with larger steps, on the
// first channel (the top count) past it, the one before not yet past.
TEST(Inverse, MapsBackOntoThePixel) {
  const TViewParameters views[] = {{},
                                   {37, 2.5F, -12, 3.0F},
                                   {-400, 0.3F, 200, 0.07F},
                                   {0, 11.0F, 0, 139.0F},
                                   {900, -1.0F, 0, -1.0F},
                                   {0, -7.3F, -300, -45.5F},
                                   {5, 1e-3F, 5, 1e-3F},
                                   {0, 40.0F, 0, 500.0F},
                                   {-3000, -123.0F, 100, -1000.0F}};
  for (const TViewParameters& view : views) {
    const PlotMapping mapping(view, 913, 645);
    const bool every_column = std::fabs(view.XZoom) <= 11.0F;
    const bool every_row = std::fabs(view.YZoom) <= 139.0F;
    const auto reached_x = [&](std::int64_t k, int x) {
      return view.XZoom > 0 ? mapping.MapX(k) >= x : mapping.MapX(k) <= x;
    };
    const auto within_y = [&](std::int32_t v, int y) {
      return view.YZoom > 0 ? mapping.MapY(v) >= y : mapping.MapY(v) <= y;
    };
    for (int x = -100; x <= 1100; ++x) {
      const std::int64_t k = mapping.ChannelAt(x);
      if (every_column) {
        ASSERT_EQ(mapping.MapX(k), x) << testing::PrintToString(view) << " x " << x;
      } else {
        ASSERT_TRUE(reached_x(k, x) && !reached_x(k - 1, x)) << testing::PrintToString(view) << " x " << x;
      }
    }
    for (int y = -100; y <= 800; ++y) {
      const std::int32_t v = mapping.CountAt(y);
      if (every_row) {
        ASSERT_EQ(mapping.MapY(v), y) << testing::PrintToString(view) << " y " << y;
      } else {
        ASSERT_TRUE(within_y(v, y) && !within_y(v + 1, y)) << testing::PrintToString(view) << " y " << y;
      }
    }
  }
}

TEST(Readout, Text) {
  EXPECT_EQ(ReadoutText({1000, 1400}), QStringLiteral("能量：1000  电子数：1400"));
  EXPECT_EQ(ReadoutText({-115, -700}), QStringLiteral("能量：-115  电子数：-700"));
}

}  // namespace
}  // namespace qkt
