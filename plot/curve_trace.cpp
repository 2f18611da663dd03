#include "curve_trace.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace qkt {
namespace {

// Counts taken from the reader at a time.
constexpr std::size_t kBatch = 1024;

// Follows the curve column by column. Points in columns before the picture
// (on the side the curve comes from) are only remembered: the segments
// between them miss the picture. Once a point lies beyond the picture on the
// side the columns run toward, every later one does too, and the curve has
// departed.
class Tracer {
 public:
  Tracer(const PlotMapping& mapping, CurveRaster& raster)
      : mapping_(mapping), raster_(raster), direction_(mapping.XDirection()) {
    const QPoint start = mapping.CurveStart();
    pen_x_ = start.x();
    pen_row_ = start.y();
  }

  // Counts taken so far, skipped ones included.
  std::int64_t Channels() const { return channels_; }
  bool Departed() const { return departed_; }
  // How many counts the next Take may hold: the first count of a column comes
  // alone, the others in batches that stay within their column.
  std::size_t Room() const {
    if (channels_ >= column_end_) return 1;
    return static_cast<std::size_t>(std::min(column_end_ - channels_, static_cast<std::int64_t>(kBatch)));
  }
  // The next `count` counts (at most Room()), as keys; `smallest` and
  // `largest` are the least and greatest of them.
  void Take(const CountKey* keys, std::size_t count, CountKey smallest, CountKey largest);
  // After departure: `skipped` more counts were read, the last of them `last`.
  void Skipped(std::int64_t skipped, CountKey last) {
    if (skipped <= 0) return;
    channels_ += skipped;
    last_key_ = last;
  }
  // Finishes the raster; returns the last point.
  QPoint Finish();

 private:
  int Row(CountKey key) const { return mapping_.MapY(CountOfKey(key)); }
  // Beyond the picture on the side the columns run toward (either side for a zoom of 0).
  bool Beyond(std::int32_t x) const {
    return direction_ > 0 ? !raster_.ColumnInside(x) && x >= 0
           : direction_ < 0 ? x < 0
                            : !raster_.ColumnInside(x);
  }
  // Before the picture, on the side the curve comes from.
  bool Before(std::int32_t x) const { return !raster_.ColumnInside(x) && !Beyond(x); }
  // Gives the remembered pen to the raster.
  void Place() {
    if (!placed_) raster_.MoveTo(pen_x_, pen_key_known_ ? Row(pen_key_) : pen_row_);
    placed_ = true;
  }
  // Points of the pen's column, handed over in summary.
  void ContinueInColumn(const CountKey* keys, std::size_t count, CountKey smallest, CountKey largest);

  const PlotMapping& mapping_;
  CurveRaster& raster_;
  const int direction_;
  std::int64_t channels_ = 0;
  std::int64_t column_end_ = 0;  // the first channel of the next column
  bool departed_ = false;
  // The pen until the raster has it: its column, and its row or its count's key.
  bool placed_ = false;
  std::int32_t pen_x_ = 0;
  int pen_row_ = 0;
  bool pen_key_known_ = false;
  CountKey pen_key_ = 0;
  CountKey last_key_ = 0;  // the last point's count
};

void Tracer::Take(const CountKey* keys, std::size_t count, CountKey smallest, CountKey largest) {
  const std::int64_t channel = channels_;
  channels_ += static_cast<std::int64_t>(count);
  last_key_ = keys[count - 1];
  if (channel < column_end_) {  // more points in the pen's column
    if (placed_) {
      ContinueInColumn(keys, count, smallest, largest);
    } else {
      pen_key_ = last_key_;
      pen_key_known_ = true;
    }
    return;
  }
  // A new column: the segment from the pen's.
  const std::int32_t x = mapping_.MapX(channel);
  column_end_ = mapping_.NextColumnChannel(channel);
  if (!placed_ && Before(pen_x_) && Before(x)) {  // the segment misses the picture
    pen_x_ = x;
    pen_key_ = keys[0];
    pen_key_known_ = true;
    return;
  }
  Place();
  raster_.LineTo(x, Row(keys[0]));
  departed_ = Beyond(x);
}

// The rows of the points before the trailing stretch on the last point's row
// span the rows of their least and greatest count (MapY is monotonic). When
// the last point's row lies strictly between those of the batch's least and
// greatest count, those two come before the stretch and give the span at once.
void Tracer::ContinueInColumn(const CountKey* keys, std::size_t count, CountKey smallest, CountKey largest) {
  const CountKey last_key = keys[count - 1];
  const int last = Row(last_key);
  const int a = Row(smallest);
  const int b = Row(largest);
  std::int64_t lo = std::min(a, b);
  std::int64_t hi = std::max(a, b);
  if (last <= lo || last >= hi) {
    std::size_t trailing = count - 1;
    while (trailing > 0 && (keys[trailing - 1] == last_key || Row(keys[trailing - 1]) == last)) --trailing;
    lo = 1;
    hi = 0;
    if (trailing > 0) {
      smallest = *std::min_element(keys, keys + trailing);
      largest = *std::max_element(keys, keys + trailing);
      const int c = Row(smallest);
      const int d = Row(largest);
      lo = std::min(c, d);
      hi = std::max(c, d);
    }
  }
  raster_.ContinueInColumn(lo, hi, last);
}

QPoint Tracer::Finish() {
  raster_.Finish();
  if (channels_ == 0) return mapping_.CurveStart();
  return {mapping_.MapX(channels_ - 1), Row(last_key_)};
}

}  // namespace

CurveTrace TraceCurve(SpectrumReader& reader, const PlotMapping& mapping, CurveRaster& raster) {
  Tracer tracer(mapping, raster);
  std::array<CountKey, kBatch> keys{};
  SampleResult sample;
  for (;;) {
    CountKey smallest = std::numeric_limits<CountKey>::max();
    CountKey largest = std::numeric_limits<CountKey>::min();
    std::size_t taken = reader.TakeCountKeys(keys.data(), tracer.Room(), smallest, largest);
    if (taken == 0) {  // the buffer's end, the file's end, an error or an unusual count
      sample = reader.NextSample(tracer.Channels() + 1);
      if (sample.kind != SampleResult::Kind::Sample) break;
      keys[0] = smallest = largest = KeyOfCount(sample.value);
      taken = 1;
    }
    tracer.Take(keys.data(), taken, smallest, largest);
    if (tracer.Departed()) {
      // No later segment can show: the counts are only read, for their errors
      // and for the point where the pen stops.
      std::int64_t skipped = 0;
      std::int32_t last = 0;
      sample = reader.SkipSamples(tracer.Channels() + 1, skipped, last);
      tracer.Skipped(skipped, KeyOfCount(last));
      break;
    }
  }
  return {sample, tracer.Finish()};
}

}  // namespace qkt
