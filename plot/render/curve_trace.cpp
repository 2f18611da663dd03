#include "plot/render/curve_trace.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>

#include "plot/analysis/count_gatherer.h"
#include "plot/axes/axis_mapping.h"
#include "plot/axes/channel_steps.h"
#include "plot/io/count_keys.h"
#include "plot/io/value_reading.h"

namespace qkt {
namespace {

// Counts taken from the reader at a time.
constexpr std::size_t kBatch = 1024;

// Follows the curve column by column. Points in columns before the picture
// (on the side the curve comes from) are only remembered: the segments
// between them miss the picture. Once a point lies beyond the picture on the
// side the columns run toward, every later one does too, and the curve has
// departed.
//
// A batch of points in the pen's column goes to the raster in summary: the
// span of rows of its points before its trailing stretch on the last point's
// row (CurveRaster::ContinueInColumn). The rows of its least and greatest
// count give the span of all its points at once; that is the span wanted
// when the last point's row lies strictly inside it. Otherwise the batch is
// held back: if a later point leaves that row (another batch, or the segment
// into the next column), the trailing stretch was left too and the span of all
// points is right again. Only a batch still held when the curve ends needs
// its trailing stretch found point by point.
//
// Key is the value source's (see ValueVisitor): the native counts' keys, or
// the reals of a spectrum held in memory.
template <typename Key>
class Tracer {
 public:
  Tracer(const PlotMapping& mapping, CurveRaster& raster, const TraceStart& from, const ColumnCountSink& counts,
         analysis::CountGatherer* regions)
      : mapping_(mapping),
        scale_(mapping, CountAxisOf(mapping.Parameters())),
        steps_(DrawsSteps(mapping.Parameters())),
        raster_(raster),
        direction_(mapping.XDirection()),
        from_(from),
        counts_(counts),
        regions_(regions) {
    pen_x_ = from.pen.x();
    pen_row_ = from.pen.y();
    channels_ = from.channel;
    column_end_ = from.channel;  // the first count opens a column: its segment comes from the pen
  }

  // Counts taken so far, skipped ones included.
  std::int64_t Channels() const { return channels_; }
  bool Departed() const { return departed_; }
  // Where the next counts go: room for kBatch keys, apart from a held batch.
  Key* Buffer() { return buffers_[fill_].data(); }
  // How many counts the next Take may hold: the first count of a column comes
  // alone, the others in batches that stay within their column.
  std::size_t Room() const {
    if (channels_ >= column_end_) return 1;
    return static_cast<std::size_t>(std::min(column_end_ - channels_, static_cast<std::int64_t>(kBatch)));
  }
  // The next `count` counts (at most Room()) in Buffer(), as keys;
  // `smallest` and `largest` are the least and greatest of them.
  void Take(std::size_t count, Key smallest, Key largest);
  // After departure: `skipped` more counts were read, the last of them `last`.
  void Skipped(std::int64_t skipped, Key last) {
    if (skipped <= 0) return;
    channels_ += skipped;
    last_key_ = last;
  }
  // Finishes the raster; returns the last point.
  QPoint Finish();
  // Hands `count` keys of channels `channel` on to the regions' gathering, if
  // some region holds one of them.
  void Gather(std::int64_t channel, const Key* keys, std::size_t count);

 private:
  // Linear or logarithmic, a column's extremes keep their order: a batch
  // costs the rows of its least and greatest count, never one per count.
  int Row(Key key) const {
    if constexpr (std::is_same_v<Key, CountKey>) {
      return scale_.Row(CountOfKey(key));
    } else {
      return scale_.RowOfValue(key);  // the row of Row for every value that is a 32-bit count
    }
  }
  // Beyond the picture on the side the columns run toward (either side for a zoom of 0).
  bool Beyond(std::int32_t x) const {
    return direction_ > 0 ? !raster_.ColumnInside(x) && x >= 0 : direction_ < 0 ? x < 0 : !raster_.ColumnInside(x);
  }
  // Before the picture, on the side the curve comes from.
  bool Before(std::int32_t x) const { return !raster_.ColumnInside(x) && !Beyond(x); }
  // Gives the remembered pen to the raster.
  void Place() {
    if (!placed_) raster_.MoveTo(pen_x_, pen_key_known_ ? Row(pen_key_) : pen_row_);
    placed_ = true;
  }
  // A batch of points in the pen's column.
  void ContinueInColumn(std::size_t count, Key smallest, Key largest);
  // Hands the held batch to the raster: with the span of all its points when
  // a later point has left its last row, else with its trailing stretch found.
  void Release(bool left);

  const PlotMapping& mapping_;
  const CountScale scale_;
  // Each count a step across its channel: a channel is then wider than 3
  // pixels, so every count opens a column of its own.
  const bool steps_;
  CurveRaster& raster_;
  const int direction_;
  const TraceStart from_;
  const ColumnCountSink& counts_;
  analysis::CountGatherer* const regions_;
  std::array<std::int32_t, kBatch> gathered_{};  // a batch's counts for the regions
  std::int64_t channels_ = 0;
  std::int64_t column_end_ = 0;  // the first channel of the next column
  bool departed_ = false;
  // The pen until the raster has it: its column, and its row or its count's key.
  bool placed_ = false;
  std::int32_t pen_x_ = 0;
  int pen_row_ = 0;
  bool pen_key_known_ = false;
  Key pen_key_ = 0;
  Key last_key_ = 0;  // the last point's count
  // Two buffers, so that a held batch stays while the next is read.
  std::array<std::array<Key, kBatch>, 2> buffers_{};
  std::size_t fill_ = 0;  // the buffer the next counts go to
  // The held batch: in the other buffer, its size, its last row and the span of all its rows.
  bool held_ = false;
  std::size_t held_count_ = 0;
  int held_last_ = 0;
  std::int64_t held_lo_ = 0;
  std::int64_t held_hi_ = 0;
};

template <typename Key>
void Tracer<Key>::Gather(std::int64_t channel, const Key* keys, std::size_t count) {
  if (regions_ == nullptr || channel > regions_->LastWanted()) return;
  if (!regions_->Wants(channel, static_cast<std::int64_t>(count))) return;
  for (std::size_t i = 0; i < count; ++i) gathered_[i] = CountOfValueKey(keys[i]);
  regions_->Put(channel, std::span<const std::int32_t>(gathered_.data(), count));
}

template <typename Key>
void Tracer<Key>::Take(std::size_t count, Key smallest, Key largest) {
  const Key* const keys = Buffer();
  const std::int64_t channel = channels_;
  Gather(channel, keys, count);
  channels_ += static_cast<std::int64_t>(count);
  last_key_ = keys[count - 1];
  if (channel < column_end_) {  // more points in the pen's column
    if (placed_) {
      ContinueInColumn(count, smallest, largest);
    } else {
      pen_key_ = last_key_;
      pen_key_known_ = true;
    }
    return;
  }
  // A new column: the segment from the pen's.
  const std::int32_t x = mapping_.MapX(channel);
  column_end_ = mapping_.NextColumnChannel(channel);
  // The first channel beyond the picture is ChannelAt of the columns its segment crosses.
  if (counts_ && (raster_.ColumnInside(x) || Beyond(x))) counts_(channel, CountOfValueKey(keys[0]));
  // With steps the count's point is its step's far end, the next channel's column.
  const std::int32_t end_x = steps_ ? mapping_.MapX(channel + 1) : x;
  if (!placed_ && Before(pen_x_) && Before(end_x)) {  // the segment misses the picture
    pen_x_ = end_x;
    pen_key_ = keys[0];
    pen_key_known_ = true;
    return;
  }
  Place();
  Release(true);
  const int row = Row(keys[0]);
  raster_.LineTo(x, row);
  if (steps_) raster_.LineTo(end_x, row);
  departed_ = Beyond(x);
}

// The rows of the points span the rows of their least and greatest count
// (MapY is monotonic).
template <typename Key>
void Tracer<Key>::ContinueInColumn(std::size_t count, Key smallest, Key largest) {
  const int last = Row(last_key_);
  const int a = Row(smallest);
  const int b = Row(largest);
  const std::int64_t lo = std::min(a, b);
  const std::int64_t hi = std::max(a, b);
  if (lo == hi && last == (held_ ? held_last_ : raster_.PenY())) return;  // all on the pen's row
  Release(true);   // some point of this batch leaves the pen's row
  if (lo == hi) {  // all on one row: the whole batch is its trailing stretch
    raster_.ContinueInColumn(1, 0, last);
  } else if (last > lo && last < hi) {
    raster_.ContinueInColumn(lo, hi, last);
  } else {
    held_ = true;
    held_count_ = count;
    held_last_ = last;
    held_lo_ = lo;
    held_hi_ = hi;
    fill_ = 1 - fill_;
  }
}

template <typename Key>
void Tracer<Key>::Release(bool left) {
  if (!held_) return;
  held_ = false;
  if (left) {
    raster_.ContinueInColumn(held_lo_, held_hi_, held_last_);
    return;
  }
  const Key* const keys = buffers_[1 - fill_].data();
  std::size_t trailing = held_count_ - 1;
  const Key last_key = keys[trailing];
  while (trailing > 0 && (keys[trailing - 1] == last_key || Row(keys[trailing - 1]) == held_last_)) --trailing;
  std::int64_t lo = 1;
  std::int64_t hi = 0;
  if (trailing > 0) {
    const auto [smallest, largest] = std::minmax_element(keys, keys + trailing);
    const int a = Row(*smallest);
    const int b = Row(*largest);
    lo = std::min(a, b);
    hi = std::max(a, b);
  }
  raster_.ContinueInColumn(lo, hi, held_last_);
}

template <typename Key>
QPoint Tracer<Key>::Finish() {
  Release(false);
  raster_.Finish();
  if (channels_ == from_.channel) return from_.pen;  // no count: the pen stays
  return {mapping_.MapX(steps_ ? channels_ : channels_ - 1), Row(last_key_)};
}

// After the curve has departed: reads on, as keys, as far as the regions
// want counts, and gathers them. Returns what ended the file if it ended
// there; otherwise the caller skips the rest.
template <typename Source, typename Key>
std::optional<SampleResult> GatherBeyond(Source& source, Tracer<Key>& tracer, analysis::CountGatherer& regions) {
  std::array<Key, kBatch> keys{};
  while (tracer.Channels() <= regions.LastWanted()) {
    const std::int64_t channel = tracer.Channels();
    const auto room =
        static_cast<std::size_t>(std::min<std::int64_t>(regions.LastWanted() - channel + 1, std::int64_t{kBatch}));
    Key smallest = std::numeric_limits<Key>::max();
    Key largest = std::numeric_limits<Key>::lowest();
    std::size_t taken = source.Take(keys.data(), room, smallest, largest);
    if (taken == 0) {
      SampleResult stop;
      if (!source.Next(channel + 1, keys[0], stop)) return stop;
      taken = 1;
    }
    tracer.Gather(channel, keys.data(), taken);
    tracer.Skipped(static_cast<std::int64_t>(taken), keys[taken - 1]);
  }
  return std::nullopt;
}

// The tracing over one source's values: its bulk keys where it has them,
// one value at a time elsewhere.
template <typename Source>
CurveTrace TraceValues(Source& source, const PlotMapping& mapping, CurveRaster& raster, const TraceStart& from,
                       const ColumnCountSink& counts, analysis::CountGatherer* regions) {
  using Key = typename Source::Key;
  Tracer<Key> tracer(mapping, raster, from, counts, regions);
  SampleResult sample;
  for (;;) {
    Key* const keys = tracer.Buffer();
    Key smallest = std::numeric_limits<Key>::max();
    Key largest = std::numeric_limits<Key>::lowest();
    std::size_t taken = source.Take(keys, tracer.Room(), smallest, largest);
    if (taken == 0) {  // the buffer's end, the file's end, an error or an unusual count
      if (!source.Next(tracer.Channels() + 1, keys[0], sample)) break;
      smallest = largest = keys[0];
      taken = 1;
    }
    tracer.Take(taken, smallest, largest);
    if (tracer.Departed()) {
      // No later segment can show: the counts are only read, for their errors
      // and for the point where the pen stops, and for the regions beyond the picture.
      if (regions != nullptr) {
        if (const std::optional<SampleResult> ended = GatherBeyond(source, tracer, *regions)) {
          sample = *ended;
          break;
        }
      }
      std::int64_t skipped = 0;
      Key last{};
      sample = source.Skip(tracer.Channels() + 1, skipped, last);
      tracer.Skipped(skipped, last);
      break;
    }
  }
  const QPoint pen = tracer.Finish();
  return {sample, pen, tracer.Channels()};
}

}  // namespace

CurveTrace TraceCurve(Spectrum& spectrum, const PlotMapping& mapping, CurveRaster& raster) {
  return TraceCurve(spectrum, mapping, raster, {0, mapping.CurveStart()});
}

CurveTrace TraceCurve(Spectrum& spectrum, const PlotMapping& mapping, CurveRaster& raster, const TraceStart& from,
                      const ColumnCountSink& counts, analysis::CountGatherer* regions) {
  CurveTrace trace;
  ReadValuesWith(spectrum, [&](auto& source) { trace = TraceValues(source, mapping, raster, from, counts, regions); });
  return trace;
}

}  // namespace qkt
