// Live view's status: the last-drawn file's totals, read by appends, and its counting rate.
#include "plot/io/spectrum_entry.h"
#include "plot/io/derived_entry.h"
#include "plot/live/live_status.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "plot/io/spectrum_formats.h"

namespace qkt {

namespace {

// Values taken from the decoder at a time.
constexpr std::size_t kValueBlock = 4096;

// Where a reading of complete lines stopped: -1 where there is no such point.
std::int64_t TextEndOf(const Spectrum& spectrum) {
  const std::optional<ContinuationPoint> point = spectrum.Continuation();
  return point ? point->text_end : -1;
}

}  // namespace

SampleResult FileTally::Count(Spectrum& spectrum) {
  std::vector<double> block(kValueBlock);
  for (;;) {
    SampleResult stop;
    const std::size_t read = ReadValueBlock(spectrum, totals_.channels + 1, block, stop);
    for (std::size_t i = 0; i < read; ++i) {
      const std::int32_t value = NearestCount(block[i]);
      totals_.total += value;
      totals_.highest = totals_.channels == 0 ? value : std::max(totals_.highest, value);
      ++totals_.channels;
    }
    if (read < block.size()) return stop;
  }
}

FileTally::Reading FileTally::Read(const QString& path) {
  SpectrumOpener spectra;
  Spectrum& spectrum = spectra.DecoderOf(FormatOfFile(path));
  Reading reading;
  if (!spectrum.Continues()) {
    // Read again whole at each look; the same file keeps its counting rate.
    std::vector<FileIdentity> now;
    for (const QString& file : FilesOfEntry(path)) now.push_back(IdentityOf(file));
    bool same = path == path_ && whole_ && !now.empty() && now.size() == read_files_.size();
    for (std::size_t i = 0; same && i < now.size(); ++i) same = now[i].exists && now[i].SameFile(read_files_[i]);
    reading.restarted = !same;
    *this = FileTally();
    path_ = path;
    whole_ = true;
    read_files_ = std::move(now);
    spectrum.Open(path, TextExtent::CompleteLines);
    QByteArray header;
    spectrum.TakeHeaderLine(header);
    Count(spectrum);
    spectrum.Close();
    reading.totals = totals_;
    return reading;
  }
  const bool appended =
      path == path_ && text_end_ > 0 && spectrum.OpenAfter(path, {file_, text_end_, signature_, closed_});
  reading.restarted = !appended;
  if (!appended) {
    *this = FileTally();
    path_ = path;
    spectrum.Open(path, TextExtent::CompleteLines);
    QByteArray header;
    if (TextEndOf(spectrum) > 0) spectrum.TakeHeaderLine(header);
  }
  if (TextEndOf(spectrum) > 0 && !closed_) {
    const SampleResult stop = Count(spectrum);
    closed_ = stop.kind == SampleResult::Kind::FormatError || spectrum.MetEndOfText();
    const ContinuationPoint after = spectrum.Continuation().value_or(ContinuationPoint{});
    file_ = after.file;
    text_end_ = after.text_end;
    signature_ = after.signature;
  }
  spectrum.Close();
  reading.totals = totals_;
  return reading;
}

QString LastDrawnFile(const PictureRecord& record) {
  for (auto entry = record.files.rbegin(); entry != record.files.rend(); ++entry) {
    if (EntryExists(entry->path)) return entry->path;
  }
  return {};
}

LiveStatusKeeper::LiveStatusKeeper(MonotonicClock clock) : clock_(std::move(clock)) {}

LiveStatus LiveStatusKeeper::Update(const PictureRecord& record, QTime updated) {
  LiveStatus status;
  status.updated = updated;
  const QString path = LastDrawnFile(record);
  if (path.isEmpty()) {
    Clear();
    last_ = status;
    return status;
  }
  const FileTally::Reading reading = tally_.Read(path);
  totals_ = reading.totals;
  const Milliseconds now = clock_();
  rate_.Add(path, now, static_cast<double>(reading.totals.total), static_cast<std::size_t>(reading.totals.channels),
            reading.restarted);
  status.total = static_cast<double>(reading.totals.total);
  status.channels = static_cast<std::size_t>(reading.totals.channels);
  status.rate = rate_.PerSecond(now);
  last_ = status;
  return status;
}

std::optional<LiveStatus> LiveStatusKeeper::Current() const {
  if (!last_) return std::nullopt;
  LiveStatus status = *last_;
  status.rate = rate_.PerSecond(clock_());
  return status;
}

void LiveStatusKeeper::Clear() {
  totals_ = {};
  tally_.Clear();
  rate_.Clear();
  last_.reset();
}

}  // namespace qkt
