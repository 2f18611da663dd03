// The renderer's line fits.
#include "tools/render/fit_stage.h"

#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/terminal.h"
#include "plot/analysis/fit_template.h"
#include "plot/render/entry_fit_points.h"
#include "plot/render/region_fit.h"

namespace qkt::render {
namespace {

constexpr QLatin1String kPrefix("qktplot-render: ");
// A template is a few kilobytes; a larger file is no template.
constexpr std::int64_t kTemplateLimit = 4 * 1024 * 1024;

FitRowStatus StatusOf(const analysis::FitResult& result, bool refused) {
  if (result.ok) return FitRowStatus::Ok;
  return refused ? FitRowStatus::Refused : FitRowStatus::NoConvergence;
}

}  // namespace

std::optional<FitStage> RunFits(const QString& model_path, const PlotDocument& document, const QStringList& keys,
                                const QStringList& captions, const std::optional<Calibration>& axis, Console& console) {
  QByteArray text;
  try {
    text = ReadWholeFile(model_path, kTemplateLimit);
  } catch (const FileError& error) {
    console.Message(kPrefix + QStringLiteral("--fit: ") + error.Message());
    return std::nullopt;
  }
  if (text.size() > kTemplateLimit) {
    console.Message(kPrefix +
                    QStringLiteral("--fit %1: larger than 4 MB, not a fit template").arg(ReadablePath(model_path)));
    return std::nullopt;
  }
  const analysis::FitTemplateReading reading =
      analysis::ReadFitTemplate(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                ReadablePath(model_path).toStdString());
  if (!reading.model) {
    console.Message(kPrefix + QStringLiteral("--fit: ") + QString::fromStdString(reading.error));
    return std::nullopt;
  }
  FitStage stage;
  for (qsizetype k = 0; k < keys.size(); ++k) {
    const QString& key = keys[k];
    const QString name = ReadablePath(k < captions.size() ? captions[k] : key);
    FitTableEntry entry;
    entry.file = NativePath(k < captions.size() ? captions[k] : key);
    entry.model = *reading.model;
    entry.result.model = entry.model;
    const EntryFitPoints curve = ReadEntryFitPoints(document, key, axis);
    // A missing file is reported by the drawing (status 1); its rows say it was not fitted.
    if (!curve.opened) {
      stage.entries.push_back(std::move(entry));
      continue;
    }
    if (const std::optional<std::string> note = WeightsForValues(entry.model, curve.counts)) {
      console.Message(kPrefix + QStringLiteral("--fit: %1: %2").arg(name, QString::fromStdString(*note)));
      entry.result.model = entry.model;
    }
    entry.region = RegionOfModel(entry.model, curve.abscissa, static_cast<std::int64_t>(curve.values.size()) - 1);
    bool refused = false;
    if (!entry.region) {
      entry.result.message = "拟合范围内没有这个文件的道";
      refused = true;
    } else {
      const RegionFitPoints points = RegionPoints(curve.values, *entry.region, curve.abscissa);
      entry.model = ModelOverRegion(entry.model, *entry.region, curve.abscissa);
      if (const std::optional<std::string> why = analysis::FitModelRefusal(entry.model, points.Data())) {
        entry.result.model = entry.model;
        entry.result.message = *why;
        refused = true;
      } else {
        entry.result = analysis::FitSpectrum(entry.model, points.Data());
        // The engine's own refusals (too few points for the free parameters, none free) leave no points.
        refused = !entry.result.ok && entry.result.points == 0;
      }
      if (!stage.region) {
        // The picture's region holds the points fitted: for an entry's own energies, where the axis places them.
        stage.region = RegionOfInterest{PictureRegionOfPoints(curve, *entry.region), analysis::BackgroundKind::Linear,
                                        RegionFit{entry.model, entry.result}};
      }
    }
    if (!entry.result.ok) {
      console.Message(kPrefix +
                      QStringLiteral("--fit: %1: %2").arg(name, QString::fromStdString(entry.result.message)));
    }
    entry.status = StatusOf(entry.result, refused);
    stage.refused = stage.refused || refused;
    stage.entries.push_back(std::move(entry));
  }
  return stage;
}

void PrintFits(const FitStage& stage) { WriteBytes(StandardStream::Output, FitCsvText(stage.entries)); }

}  // namespace qkt::render
