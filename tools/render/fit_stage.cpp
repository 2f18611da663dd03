// The renderer's line fits.
#include "tools/render/fit_stage.h"

#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/terminal.h"
#include "plot/analysis/fit_template.h"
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

std::optional<FitStage> RunFits(const QString& model_path, const QStringList& files,
                                const std::optional<Calibration>& calibration, Console& console) {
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
  const EntryAbscissa abscissa = PictureAbscissa(calibration);
  FitStage stage;
  for (const QString& file : files) {
    FitTableEntry entry;
    entry.file = NativePath(file);
    entry.model = *reading.model;
    entry.result.model = entry.model;
    const CurveCounts curve = ReadCurveCounts(file);
    // A missing file is reported by the drawing (status 1); its rows say it was not fitted.
    if (!curve.opened) {
      stage.entries.push_back(std::move(entry));
      continue;
    }
    entry.region = RegionOfModel(entry.model, abscissa, static_cast<std::int64_t>(curve.counts.size()) - 1);
    bool refused = false;
    if (!entry.region) {
      entry.result.message = "拟合范围内没有这个文件的道";
      refused = true;
    } else {
      const analysis::ChannelCounts counts{curve.counts, 0};
      const RegionFitPoints points = RegionPoints(counts, *entry.region, abscissa);
      entry.model = ModelOverRegion(entry.model, *entry.region, abscissa);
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
        stage.region =
            RegionOfInterest{*entry.region, analysis::BackgroundKind::Linear, RegionFit{entry.model, entry.result}};
      }
    }
    if (!entry.result.ok) {
      console.Message(
          kPrefix +
          QStringLiteral("--fit: %1: %2").arg(ReadablePath(file), QString::fromStdString(entry.result.message)));
    }
    entry.status = StatusOf(entry.result, refused);
    stage.refused = stage.refused || refused;
    stage.entries.push_back(std::move(entry));
  }
  return stage;
}

void PrintFits(const FitStage& stage) { WriteBytes(StandardStream::Output, FitCsvText(stage.entries)); }

}  // namespace qkt::render
