// Live view's status: the last-drawn file's totals, read by appends, and its counting rate.
#include "plot/live/live_status.h"

#include <algorithm>
#include <utility>

#include "plot/io/file_signature.h"
#include "plot/io/spectrum_reader.h"

namespace qkt {

FileTally::Reading FileTally::Read(const QString& path) {
  SpectrumReader reader;
  bool appended = false;
  if (path == path_ && text_end_ > 0) {
    reader.OpenAt(path, text_end_, TextExtent::CompleteLines);
    const FileIdentity now = reader.File().Identity();
    appended =
        now.SameFile(file_) && reader.TextEnd() >= text_end_ && SignatureBefore(reader.File(), text_end_) == signature_;
  }
  Reading reading;
  reading.restarted = !appended;
  if (!appended) {
    reader.Close();
    *this = FileTally();
    path_ = path;
    reader.Open(path, TextExtent::CompleteLines);
    QByteArray header;
    if (reader.TextEnd() > 0) reader.TakeHeaderLine(header);
  }
  if (reader.TextEnd() > 0 && !closed_) {
    for (std::int64_t ordinal = totals_.channels + 1;; ++ordinal) {
      const SampleResult sample = reader.NextSample(ordinal);
      if (sample.kind != SampleResult::Kind::Sample) {
        closed_ = sample.kind == SampleResult::Kind::FormatError || reader.MetEndOfText();
        break;
      }
      totals_.total += sample.value;
      totals_.highest = totals_.channels == 0 ? sample.value : std::max(totals_.highest, sample.value);
      ++totals_.channels;
    }
    file_ = reader.File().Identity();
    text_end_ = reader.TextEnd();
    signature_ = SignatureBefore(reader.File(), text_end_);
  }
  reader.Close();
  reading.totals = totals_;
  return reading;
}

QString LastDrawnFile(const PictureRecord& record) {
  for (auto entry = record.files.rbegin(); entry != record.files.rend(); ++entry) {
    if (FileExists(entry->path)) return entry->path;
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
    return status;
  }
  const FileTally::Reading reading = tally_.Read(path);
  totals_ = reading.totals;
  rate_.Add(path, clock_(), static_cast<double>(reading.totals.total),
            static_cast<std::size_t>(reading.totals.channels), reading.restarted);
  status.total = static_cast<double>(reading.totals.total);
  status.channels = static_cast<std::size_t>(reading.totals.channels);
  status.rate = rate_.PerSecond();
  return status;
}

void LiveStatusKeeper::Clear() {
  totals_ = {};
  tally_.Clear();
  rate_.Clear();
}

}  // namespace qkt
