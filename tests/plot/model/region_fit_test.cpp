// A region's fit model in the document and the session: the edit that sets
// it is one undo step, the session keeps model and result whole (at format
// version 2, version 1 read as before) with the curve it is fitted to, and the fit over a region takes the
// x the axis shows: channels, or energies with a calibration.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "plot/model/plot_document.h"
#include "plot/model/session_file.h"
#include "plot/render/region_fit.h"
#include "tests/plot/analysis/synthetic_peaks.h"

namespace qkt {
namespace {

using analysis::FitModel;

FitModel OneGaussian() {
  FitModel model;
  model.background.kind = analysis::FitBackgroundKind::Linear;
  analysis::FitComponent peak;
  peak.name = "A";
  peak.position = analysis::GuessedParameter();
  peak.fwhm = analysis::GuessedParameter();
  peak.area = analysis::GuessedParameter();
  model.components.push_back(peak);
  return model;
}

// A Gaussian of area 10⁴ at channel 40, σ 4, on 50 counts a channel.
std::vector<std::int32_t> PeakCounts() {
  analysis::testing::PoissonSource source(7);
  return source.Draw({}, 80);
}

TEST(RegionFit, SettingAFitIsOneUndoStepAndUnsavedWork) {
  PlotDocument document;
  document.SetRegions({RegionOfInterest{{10, 70}}});
  document.MarkSaved();
  EXPECT_FALSE(document.HasUnsavedWork());
  document.EditRegionFit(0, RegionFit{OneGaussian(), std::nullopt}, QStringLiteral("峰拟合模型"));
  ASSERT_TRUE(document.Regions()[0].fit.has_value());
  EXPECT_TRUE(document.HasUnsavedWork());
  document.UndoStack().undo();
  EXPECT_FALSE(document.Regions()[0].fit.has_value());
  EXPECT_FALSE(document.HasUnsavedWork());
  document.UndoStack().redo();
  EXPECT_EQ(document.Regions()[0].fit->model, OneGaussian());
  // No such region, or the same fit again: no step.
  const int steps = document.UndoStack().count();
  document.EditRegionFit(3, RegionFit{}, QStringLiteral("x"));
  document.EditRegionFit(0, document.Regions()[0].fit, QStringLiteral("x"));
  EXPECT_EQ(document.UndoStack().count(), steps);
}

TEST(RegionFit, FittedOverChannelsAndOverEnergies) {
  const std::vector<std::int32_t> counts = PeakCounts();
  const analysis::ChannelCounts held{counts, 0};
  const analysis::FitResult channels = FitRegion(OneGaussian(), held, {10, 70}, PictureAbscissa(std::nullopt));
  ASSERT_TRUE(channels.ok) << channels.message;
  EXPECT_NEAR(channels.model.components[0].position.value, 40.0, 0.3);
  EXPECT_DOUBLE_EQ(channels.model.from, 10.0);
  EXPECT_DOUBLE_EQ(channels.model.to, 70.0);
  // E = 100 + 0.5·ch: the same peak at 120 eV, its FWHM halved.
  const Calibration calibration{100.0, 0.5, 0.0};
  const analysis::FitResult energies = FitRegion(OneGaussian(), held, {10, 70}, PictureAbscissa(calibration));
  ASSERT_TRUE(energies.ok) << energies.message;
  EXPECT_NEAR(energies.model.components[0].position.value, 100.0 + 0.5 * channels.model.components[0].position.value,
              1e-6);
  EXPECT_NEAR(energies.model.components[0].fwhm.value, 0.5 * channels.model.components[0].fwhm.value, 1e-6);
  EXPECT_NEAR(energies.components[0].total_area.value, 0.5 * channels.components[0].total_area.value,
              1e-6 * channels.components[0].total_area.value);
  // Binding energy 1000 − E: descending x, the same peak at 880 eV.
  const Calibration binding{100.0, 0.5, 0.0, QStringLiteral("eV"), true, 1000.0, 0.0};
  const analysis::FitResult shown = FitRegion(OneGaussian(), held, {10, 70}, PictureAbscissa(binding));
  ASSERT_TRUE(shown.ok) << shown.message;
  EXPECT_NEAR(shown.model.components[0].position.value, 1000.0 - energies.model.components[0].position.value, 1e-6);
}

TEST(RegionFit, TheRegionOfAModelsRange) {
  FitModel model;
  model.from = 120.2;
  model.to = 105;
  EXPECT_EQ(RegionOfModel(model, PictureAbscissa(Calibration{100.0, 0.5, 0.0}), 1000), (analysis::Region{10, 40}));
  EXPECT_EQ(RegionOfModel(model, PictureAbscissa(std::nullopt), 110), (analysis::Region{105, 110}));
  EXPECT_EQ(RegionOfModel(model, PictureAbscissa(std::nullopt), 100), std::nullopt);
  model.from = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RegionOfModel(model, PictureAbscissa(std::nullopt), 100), std::nullopt);
}

TEST(RegionFit, ARefusedModelSaysWhereAndKeepsTheModel) {
  const std::vector<std::int32_t> counts = PeakCounts();
  FitModel model = OneGaussian();
  model.components[0].fwhm = analysis::FreeParameter(3.0);
  model.components[0].fwhm.link = "missing";
  const analysis::FitResult result = FitRegion(model, {counts, 0}, {10, 70}, PictureAbscissa(std::nullopt));
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("missing"), std::string::npos) << result.message;
  EXPECT_TRUE(result.parameters.empty());
}

TEST(RegionFit, TheSessionKeepsModelAndResult) {
  const std::vector<std::int32_t> counts = PeakCounts();
  Session session;
  RegionFit fit{OneGaussian(), std::nullopt};
  fit.model = ModelOverRegion(fit.model, {10, 70}, PictureAbscissa(std::nullopt));
  fit.result = FitRegion(fit.model, {counts, 0}, {10, 70}, PictureAbscissa(std::nullopt));
  ASSERT_TRUE(fit.result->ok);
  session.regions = {RegionOfInterest{{10, 70}, analysis::BackgroundKind::Shirley, fit}, RegionOfInterest{{80, 90}}};
  const QString path = QStringLiteral("/data/s.qkt");
  const QByteArray text = SessionText(session, path);
  EXPECT_EQ(QJsonDocument::fromJson(text).object().value(QStringLiteral("version")).toInt(), 2);
  const SessionReading read = ParseSession(text, path);
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_EQ(*read.session, session);

  // Without a model the session is written as version 1, as before.
  session.regions[0].fit.reset();
  EXPECT_EQ(QJsonDocument::fromJson(SessionText(session, path)).object().value(QStringLiteral("version")).toInt(), 1);
}

const std::string kVersion2 = R"({"format":"qktplot-session","version":2,"list":[],"picture":[],)"
                              R"("edits":{"X右移":"0","X放大":"1.0","Y上移":"0","Y放大":"1.0"},"calibration":null,)"
                              R"("regions":[{"from":10,"to":20,"background":"linear","fit":FIT}]})";

std::string WithFit(const std::string& fit) {
  std::string text = kVersion2;
  text.replace(text.find("FIT"), 3, fit);
  return text;
}

TEST(RegionFit, TheSessionKeepsTheCurveAndAnOlderOneTakesTheFirst) {
  Session session;
  session.regions = {RegionOfInterest{{10, 70}, analysis::BackgroundKind::Linear, RegionFit{OneGaussian(), {}, 1}}};
  const QString path = QStringLiteral("/data/s.qkt");
  const QByteArray text = SessionText(session, path);
  const SessionReading read = ParseSession(text, path);
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_EQ(read.session->regions[0].fit->curve, 1u);
  // The first curve is not written: such a session is the one written before curves could be chosen.
  session.regions[0].fit->curve = 0;
  EXPECT_FALSE(SessionText(session, path).contains("\"curve\""));
  const SessionReading older =
      ParseSession(QByteArray::fromStdString(WithFit(R"({"model":{"from":10,"to":20}})")), QStringLiteral("/d/s.qkt"));
  ASSERT_TRUE(older.session.has_value()) << older.error.toStdString();
  EXPECT_EQ(older.session->regions[0].fit->curve, 0u);
}

TEST(RegionFit, AVersionOneSessionIgnoresAFitAsItAlwaysDid) {
  std::string text = WithFit(R"({"model":{"from":"x"}})");
  text.replace(text.find(R"("version":2)"), 11, R"("version":1)");
  const SessionReading read = ParseSession(QByteArray::fromStdString(text), QStringLiteral("/d/s.qkt"));
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_FALSE(read.session->regions[0].fit.has_value());
}

struct BadFit {
  const char* name;
  const char* fit;
  const char* error;  // a part of the message
};

class RegionFitRefusal : public testing::TestWithParam<BadFit> {};

TEST_P(RegionFitRefusal, NamesTheField) {
  const SessionReading read =
      ParseSession(QByteArray::fromStdString(WithFit(GetParam().fit)), QStringLiteral("/d/s.qkt"));
  ASSERT_FALSE(read.session.has_value());
  EXPECT_NE(read.error.toStdString().find(GetParam().error), std::string::npos) << read.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Session, RegionFitRefusal,
    testing::Values(
        BadFit{"NotAnObject", "3", "“regions[0].fit”应为对象"}, BadFit{"NoModel", "{}", "缺少“regions[0].fit.model”"},
        BadFit{"NegativeCurve", R"({"model":{"from":1,"to":2},"curve":-1})", "“regions[0].fit.curve”应为非负整数"},
        BadFit{"FractionalCurve", R"({"model":{"from":1,"to":2},"curve":1.5})", "“regions[0].fit.curve”应为非负整数"},
        BadFit{"CurveAsText", R"({"model":{"from":1,"to":2},"curve":"2"})", "“regions[0].fit.curve”应为有限的数"},
        BadFit{"UnknownKey", R"({"model":{"from":1,"to":2,"colour":3}})", "colour"},
        BadFit{"ResultWithoutChi2", R"({"model":{"from":1,"to":2},"result":{"ok":true}})",
               "缺少“regions[0].fit.result.message”"},
        BadFit{"NullNumber",
               R"({"model":{"from":1,"to":2},"result":{"ok":true,"message":"","model":{"from":1,"to":2},)"
               R"("parameters":[],"correlation":[],"components":[],"chi2":null}})",
               "“regions[0].fit.result.chi2”应为有限的数"},
        BadFit{"CorrelationSize",
               R"({"model":{"from":1,"to":2},"result":{"ok":true,"message":"","model":{"from":1,"to":2},)"
               R"("parameters":[],"correlation":[1],"components":[]}})",
               "“regions[0].fit.result.correlation”应有 0 个数"}),
    [](const testing::TestParamInfo<BadFit>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qkt
