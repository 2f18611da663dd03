// The picture's pixel record: each curve's painted rows per column, and what lies under the pointer.
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/render/picture_pixels.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "plot/axes/calibration.h"

namespace qkt {

namespace {

// Legend columns past this one keep the usual pitch: they lie far beyond any picture.
constexpr std::int64_t kMaxLegendColumn = 100000;

}  // namespace

void CurvePixels::AddRun(int x, int top, int bottom) {
  const std::int64_t column = x;
  const std::int64_t size = static_cast<std::int64_t>(spans_.size());
  if (size == 0) {
    first_column_ = column;
    spans_.emplace_back();
  } else if (column < first_column_) {
    spans_.insert(spans_.begin(), static_cast<std::size_t>(first_column_ - column), RowSpan{});
    first_column_ = column;
  } else if (column >= first_column_ + size) {
    spans_.resize(static_cast<std::size_t>(column - first_column_ + 1));
  }
  RowSpan& span = spans_[static_cast<std::size_t>(column - first_column_)];
  span = span.Empty() ? RowSpan{top, bottom} : RowSpan{std::min(span.top, top), std::max(span.bottom, bottom)};
}

RowSpan CurvePixels::Column(int x) const {
  const std::int64_t index = std::int64_t{x} - first_column_;
  if (index < 0 || index >= static_cast<std::int64_t>(spans_.size())) return {};
  return spans_[static_cast<std::size_t>(index)];
}

std::optional<std::int64_t> CurvePixels::DistanceSquared(int x, int y, int radius) const {
  std::optional<std::int64_t> nearest;
  for (std::int64_t dx = -radius; dx <= radius; ++dx) {
    const std::int64_t column = x + dx;
    if (column < std::numeric_limits<int>::min() || column > std::numeric_limits<int>::max()) continue;
    const RowSpan span = Column(static_cast<int>(column));
    if (span.Empty()) continue;
    const std::int64_t dy = y < span.top      ? std::int64_t{span.top} - y
                            : y > span.bottom ? std::int64_t{y} - span.bottom
                                              : 0;
    const std::int64_t distance = dx * dx + dy * dy;
    if (distance <= std::int64_t{radius} * radius && (!nearest || distance < *nearest)) nearest = distance;
  }
  return nearest;
}

void PicturePixels::Follow(const PlotSurface& surface) {
  if (surface_ == &surface) return;
  surface_ = &surface;
  frame_.reset();
  curves_.clear();
  legend_widths_.clear();
  legend_numbers_.reset();
}

void PicturePixels::Blanked(const PlotSurface& surface) {
  surface_ = &surface;
  frame_.reset();
  curves_.clear();
  legend_widths_.clear();
  legend_numbers_.reset();
}

void PicturePixels::FrameDrawn(const PlotSurface& surface, const PlotMapping& mapping) {
  Follow(surface);
  frame_ = mapping;
}

void PicturePixels::LegendLineWritten(const PlotSurface& surface, std::int64_t column, int width) {
  Follow(surface);
  if (column < 0 || column > kMaxLegendColumn) return;
  const auto index = static_cast<std::size_t>(column);
  if (legend_widths_.size() <= index) legend_widths_.resize(index + 1, 0);
  legend_widths_[index] = std::max(legend_widths_[index], width);
}

void PicturePixels::LegendNumbersSet(const PlotSurface& surface, int offset) {
  Follow(surface);
  legend_numbers_ = offset;
}

CurvePixels& PicturePixels::CurveStarted(const PlotSurface& surface, const QString& path) {
  Follow(surface);
  return curves_.emplace_back(path);
}

CurvePixels& PicturePixels::CurveContinued(const PlotSurface& surface, const QString& path) {
  Follow(surface);
  if (!curves_.empty() && curves_.back().Path() == path) return curves_.back();
  return curves_.emplace_back(path);
}

std::optional<std::int32_t> CurvePixels::CountOf(std::int64_t channel) const {
  const auto found = counts_.find(channel);
  if (found == counts_.end()) return std::nullopt;
  return found->second;
}

QString PicturePixels::CurveNear(int x, int y, int radius) const {
  const CurvePixels* curve = CurveRecordNear(x, y, radius);
  return curve == nullptr ? QString() : curve->Path();
}

const CurvePixels* PicturePixels::CurveRecordNear(int x, int y, int radius) const {
  const CurvePixels* found = nullptr;
  std::int64_t found_distance = 0;
  for (const CurvePixels& curve : curves_) {
    const std::optional<std::int64_t> distance = curve.DistanceSquared(x, y, radius);
    if (distance && (found == nullptr || *distance <= found_distance)) {
      found = &curve;
      found_distance = *distance;
    }
  }
  return found;
}

QString PointerStatusText(const PicturePixels& record, int x, int y, const Calibration* calibration,
                          const std::map<QString, double>* shifts) {
  if (!record.Frame()) return {};
  QString text = AxisReadoutTextAt(*record.Frame(), calibration, x, y)
                     .value_or(ReadoutText({record.Frame()->ChannelAt(x), record.Frame()->CountAt(y)}));
  const CurvePixels* curve = record.CurveRecordNear(x, y);
  if (curve == nullptr) return text;
  const QString key = curve->Path();
  const QString name = QFileInfo(FileOfEntry(key)).fileName();
  // A block of a file of several by its file's name and its own, as the list names it less the folder;
  // a derived entry, which names no file, by its caption.
  const QString caption = CaptionOfEntry(key);
  const QString prefix = FileOfEntry(key) + QString::fromUtf16(kBlockCaptionMark);
  text += QCoreApplication::translate("qkt::PointerStatus", "  文件：") +
          (IsDerivedEntry(key)                               ? caption
           : IsBlockEntry(key) && caption.startsWith(prefix) ? BlockCaption(name, caption.mid(prefix.size()))
                                                             : name);
  if (shifts != nullptr) {
    if (const auto shift = shifts->find(key); shift != shifts->end()) {
      text += QCoreApplication::translate("qkt::PointerStatus", "  荷电校正：%1 eV").arg(DecimalText(shift->second, 2));
    }
  }
  // The data under the pointer: the file's count at the column's channel, not the pointer's height.
  if (const std::optional<std::int32_t> count = curve->CountOf(record.Frame()->ChannelAt(x))) {
    text += QCoreApplication::translate("qkt::PointerStatus", "  计数：") + QString::number(*count);
  }
  return text;
}

}  // namespace qkt
