// Line fits over entries with energies of their own: the points fitted are
// the entry's own, at its energies as the axis shows them (its charge shift
// in), whatever the file's kind; values that are not counts are fitted
// without Poisson weights. On the real files of the shared reference data.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <optional>
#include <vector>

#include "plot/analysis/fit_template.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_entry.h"
#include "plot/model/plot_document.h"
#include "plot/render/energy_entries.h"
#include "plot/render/entry_fit_points.h"
#include "tests/plot/io/reference_files.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::ReferenceFile;

analysis::FitModel Model(const char* json) {
  const analysis::FitTemplateReading reading = analysis::ReadFitTemplate(json, "model.json");
  EXPECT_TRUE(reading.model.has_value()) << reading.error;
  return reading.model.value_or(analysis::FitModel{});
}

struct EntryFit {
  std::optional<analysis::Region> region;
  RegionFitPoints points;
  analysis::FitResult result;
};

// What the renderer's --fit does with one entry.
EntryFit FitEntry(const EntryFitPoints& entry, analysis::FitModel model) {
  EntryFit fit;
  WeightsForValues(model, entry.counts);
  fit.region = RegionOfModel(model, entry.abscissa, static_cast<std::int64_t>(entry.values.size()) - 1);
  if (!fit.region) return fit;
  fit.points = RegionPoints(entry.values, *fit.region, entry.abscissa);
  fit.result = analysis::FitSpectrum(ModelOverRegion(model, *fit.region, entry.abscissa), fit.points.Data());
  return fit;
}

const char kMgAuger[] = R"({"from": 296, "to": 316, "background": {"kind": "linear"},
    "components": [{"name": "Mg KLL", "shape": "gaussian"}]})";

// The VAMAS survey's kinetic energies on a binding-energy axis (hν 1486.61 eV:
// binding energies 1350 down to 0 in steps of 1 eV) fit the same points as
// the same values written as binding energies in two-column text.
TEST(EntryFit, AVamasBlockFitsAsItsValuesInTwoColumnText) {
  const QString vamas = ReferenceFile("vamas_regular_survey.vms");
  const std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(vamas);
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(block->counts);
  QByteArray text = "Binding Energy,Counts\n";
  for (std::size_t i = 0; i < block->values.size(); ++i) {
    const double binding = *block->abscissa.photon_energy - block->abscissa.energies[i];
    text += QByteArray::number(binding, 'g', 17) + ',' + QByteArray::number(block->values[i], 'g', 17) + '\n';
  }
  test::ScratchDir dir;
  const QString columns = dir.Write("survey.csv", text);

  PlotDocument document;
  const std::vector<QString> keys{vamas, columns};
  const std::optional<Calibration> axis = EnergyAxisOfEntries(document, keys);
  ASSERT_TRUE(axis && axis->binding);
  const EntryFitPoints own = ReadEntryFitPoints(document, vamas, axis);
  const EntryFitPoints written = ReadEntryFitPoints(document, columns, axis);
  ASSERT_TRUE(own.own_energies && written.own_energies);
  EXPECT_TRUE(own.counts);
  EXPECT_TRUE(written.counts);

  const EntryFit a = FitEntry(own, Model(kMgAuger));
  const EntryFit b = FitEntry(written, Model(kMgAuger));
  // Binding energies 316 .. 296: points 1034 .. 1054 of 1351, 21 of them.
  ASSERT_TRUE(a.region.has_value());
  EXPECT_EQ(*a.region, (analysis::Region{1034, 1054}));
  EXPECT_EQ(a.points.x.size(), 21u);
  EXPECT_EQ(a.points.scale, analysis::XScale::BindingEnergy);
  EXPECT_DOUBLE_EQ(a.points.x.front(), 316.0);
  EXPECT_EQ(a.points.y.front(), block->values[1034]);
  ASSERT_TRUE(a.result.ok) << a.result.message;
  ASSERT_TRUE(b.result.ok) << b.result.message;
  EXPECT_EQ(a.region, b.region);
  EXPECT_EQ(a.points.x, b.points.x);
  EXPECT_EQ(a.points.y, b.points.y);
  EXPECT_EQ(a.result.model.weights, analysis::FitWeights::Poisson);
  ASSERT_EQ(a.result.parameters.size(), b.result.parameters.size());
  for (std::size_t i = 0; i < a.result.parameters.size(); ++i) {
    const auto& p = a.result.parameters[i];
    const auto& q = b.result.parameters[i];
    EXPECT_NEAR(p.fitted.value, q.fitted.value, 1e-9 * std::max(1.0, std::abs(q.fitted.value))) << p.name;
    EXPECT_NEAR(p.fitted.error, q.fitted.error, 1e-9 * std::max(1.0, std::abs(q.fitted.error))) << p.name;
  }
  EXPECT_NEAR(a.result.chi2, b.result.chi2, 1e-9 * b.result.chi2);
  // The Mg KLL line of the survey, near 306 eV binding.
  const analysis::FitParameterResult* position = nullptr;
  for (const auto& p : a.result.parameters) {
    if (p.name == "position") position = &p;
  }
  ASSERT_NE(position, nullptr);
  EXPECT_NEAR(position->fitted.value, 306.0, 2.0);

  // A charge shift moves the entry's binding energies, and the fit's points with them.
  document.SetEnergyShifts({{vamas, 2.0}});
  const EntryFitPoints shifted = ReadEntryFitPoints(document, vamas, axis);
  const EntryFit c = FitEntry(shifted, Model(kMgAuger));
  ASSERT_TRUE(c.region.has_value());
  EXPECT_EQ(*c.region, (analysis::Region{1036, 1056}));
  EXPECT_DOUBLE_EQ(c.points.x.front(), 316.0);
  EXPECT_EQ(c.points.y.front(), block->values[1036]);

  // On a kinetic-energy axis the same points lie at their kinetic energies.
  const EntryFitPoints kinetic = ReadEntryFitPoints(PlotDocument{}, vamas, std::nullopt);
  EXPECT_EQ(kinetic.abscissa.Scale(), analysis::XScale::KineticEnergy);
  EXPECT_DOUBLE_EQ(kinetic.abscissa.XOfChannel(0.0), block->abscissa.energies[0]);
}

// The SpecsLab Fe 2p block holds counts per second: fitted with no weights
// (a note says so), which a model asking for none keeps without a note.
TEST(EntryFit, RatesAreFittedWithoutPoissonWeights) {
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const std::vector<ListedEntry> entries = EntriesOfFile(specs);
  ASSERT_EQ(entries.size(), 2u);
  PlotDocument document;
  const std::vector<QString> keys{entries[1].key};
  const EntryFitPoints fe2p = ReadEntryFitPoints(document, entries[1].key, EnergyAxisOfEntries(document, keys));
  EXPECT_FALSE(fe2p.counts);
  EXPECT_EQ(fe2p.values.size(), 56u);

  analysis::FitModel model = Model(R"({"from": 700, "to": 720, "background": {"kind": "linear"},
      "components": [{"name": "Fe 2p3/2", "shape": "gaussian"}]})");
  EXPECT_EQ(model.weights, analysis::FitWeights::Poisson);
  analysis::FitModel none = model;
  none.weights = analysis::FitWeights::None;
  EXPECT_FALSE(WeightsForValues(none, false).has_value());
  analysis::FitModel counts = model;
  EXPECT_FALSE(WeightsForValues(counts, true).has_value());
  EXPECT_EQ(counts.weights, analysis::FitWeights::Poisson);

  const EntryFit fit = FitEntry(fe2p, model);
  ASSERT_TRUE(fit.result.ok) << fit.result.message;
  EXPECT_EQ(fit.result.model.weights, analysis::FitWeights::None);
  EXPECT_EQ(fit.points.x.size(), 21u);
  for (const double y : fit.points.y) EXPECT_NE(y, std::round(y));  // the rates themselves, not rounded
  for (const auto& p : fit.result.parameters) {
    EXPECT_TRUE(std::isfinite(p.fitted.value) && std::isfinite(p.fitted.error)) << p.name;
    if (p.name == "position") {
      EXPECT_NEAR(p.fitted.value, 711.0, 3.0);
    }
  }
  EXPECT_TRUE(WeightsForValues(model, false).has_value());
  EXPECT_EQ(model.weights, analysis::FitWeights::None);
}

// Between points an entry's x is linear, beyond them there is none; a point the axis cannot show is passed over.
TEST(EntryFit, OwnEnergiesAbscissa) {
  EntryAbscissa abscissa;
  abscissa.energies = {10.0, 9.0, std::nan(""), 7.0, 6.0};
  abscissa.binding = true;
  EXPECT_EQ(abscissa.Scale(), analysis::XScale::BindingEnergy);
  EXPECT_DOUBLE_EQ(abscissa.XOfChannel(0.5), 9.5);
  EXPECT_TRUE(std::isnan(abscissa.XOfChannel(-0.5)));
  EXPECT_TRUE(std::isnan(abscissa.XOfChannel(4.5)));
  EXPECT_DOUBLE_EQ(abscissa.ChannelOfX(9.25), 0.75);
  EXPECT_DOUBLE_EQ(abscissa.ChannelOfX(6.5), 3.5);
  EXPECT_TRUE(std::isnan(abscissa.ChannelOfX(8.0)));
  EXPECT_TRUE(std::isnan(abscissa.ChannelOfX(11.0)));
  const std::vector<double> values{1.0, 2.0, 3.0, 4.0, 5.0};
  const RegionFitPoints points = RegionPoints(values, {0, 9}, abscissa);
  EXPECT_EQ(points.x, (std::vector<double>{10.0, 9.0, 7.0, 6.0}));
  EXPECT_EQ(points.y, (std::vector<double>{1.0, 2.0, 4.0, 5.0}));
}

}  // namespace
}  // namespace qkt
