// The renderer's worker thread: the run's curves worked out in list order while Qt starts.
#include "tools/render/curve_preparer.h"

#include <exception>
#include <utility>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/region_counts.h"

namespace qkt::render {
namespace {

// How far the work may run ahead of the drawing: curves waiting, and their
// runs in all (12 bytes each; a curve has about one per column).
constexpr std::size_t kMostCurvesAhead = 64;
constexpr std::int64_t kMostRunsAhead = std::int64_t{1} << 20;

}  // namespace

CurvePreparer::CurvePreparer(const RenderOptions& options)
    : files_(options.files),
      regions_(RegionRanges(options.regions)),
      picture_(PlotSurface::BitmapSizeFor(options.size)) {
  // A fitted view is known only once the files are measured: the drawing reads them itself.
  // The counts in view are written without drawing a curve.
  if (options.kind != PictureKind::PlotAll || files_.isEmpty() || options.fit_view || options.output_data) return;
  try {
    // As the run's plot command converts them, from the start values.
    TakeViewParameters(parameters_, options.x_shift, options.x_zoom, options.y_shift, options.y_zoom);
    ApplyDrawingSwitches(options, parameters_);
  } catch (const PlatformError&) {
    return;
  }
  usable_ = true;
  thread_ = std::thread([this] { Work(); });
}

CurvePreparer::~CurvePreparer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CurvePreparer::Work() {
  SpectrumOpener spectra;  // one buffer for every file
  for (const QString& path : files_) {
    Entry entry{path, std::nullopt};
    try {
      if (FileExists(path)) entry.curve = PrepareCurve(spectra, path, parameters_, picture_, picture_, regions_);
    } catch (const std::exception&) {
      // Out of memory, say: the drawing reads the file itself.
    }
    const auto runs = static_cast<std::int64_t>(entry.curve ? entry.curve->runs.size() : 0);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] {
      return stopping_ || ready_.empty() || (ready_.size() < kMostCurvesAhead && ready_runs_ < kMostRunsAhead);
    });
    if (stopping_) break;
    ready_.push_back(std::move(entry));
    ready_runs_ += runs;
    lock.unlock();
    changed_.notify_all();
  }
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

std::optional<PreparedCurve> CurvePreparer::Take(const QString& path, const TViewParameters& parameters, QSize control,
                                                 QSize bitmap) {
  if (!usable_ || parameters != parameters_ || control != picture_ || bitmap != picture_) {
    return std::nullopt;
  }
  std::unique_lock lock(mutex_);
  for (;;) {
    while (!ready_.empty()) {
      Entry entry = std::move(ready_.front());
      ready_.pop_front();
      ready_runs_ -= static_cast<std::int64_t>(entry.curve ? entry.curve->runs.size() : 0);
      changed_.notify_all();
      if (entry.path == path) return std::move(entry.curve);
    }
    if (finished_) return std::nullopt;
    changed_.wait(lock);
  }
}

}  // namespace qkt::render
