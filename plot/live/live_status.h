#pragma once
// What live view's part of the status line says about the picture's
// last-drawn file: its total counts, its channels and its counting rate.
//
// The file is read once whole, and after that only what was appended since
// the last look, so that the status of a file of many megabytes costs no more
// per update than the update's own drawing. A file that was replaced (another
// file under its path), cut, or rewritten (its bytes before the last look's
// end differ) is read afresh, and its counting rate starts again. Reading
// takes complete lines only, as live view's drawing does: a last count still
// being written is counted once its line ends. A file of a format that cannot
// read on from a point (Spectrum::Continuation) is read again whole at each look.

#include <QByteArray>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "plot/io/spectrum.h"
#include "plot/live/counting_rate.h"
#include "plot/live/monotonic_clock.h"
#include "plot/live/status_line.h"
#include "plot/model/picture_record.h"

namespace qkt {

struct FileTotals {
  std::int64_t total = 0;     // the sum of the counts read
  std::int64_t channels = 0;  // how many counts were read (up to the end or a format error)
  std::int32_t highest = 0;   // the highest of them; 0 without counts
  bool operator==(const FileTotals&) const = default;
};

// The totals of one file at a time, kept up to date by reading what was appended.
class FileTally {
 public:
  struct Reading {
    FileTotals totals;
    // Read from the start: a first look, another path, or a file replaced, cut or rewritten.
    bool restarted = false;
  };
  Reading Read(const QString& path);
  void Clear() { *this = FileTally(); }

 private:
  // Adds the values from the next one on to the totals; returns what ended them.
  SampleResult Count(Spectrum& spectrum);

  QString path_;
  FileIdentity file_;
  // Of an entry read again whole: the files it reads (a derived entry's
  // inputs), each the same file from one look to the next while it keeps
  // its counting rate.
  std::vector<FileIdentity> read_files_;
  std::int64_t text_end_ = 0;  // where the counting stopped, just after a line end
  QByteArray signature_;       // the bytes before text_end_ (SignatureBefore)
  bool closed_ = false;        // a format error or a Ctrl-Z ended the counts: nothing later counts
  bool whole_ = false;         // of a format read again whole at each look (no continuation point)
  FileTotals totals_;
};

// The picture's last-drawn file: its last entry whose file exists, as a
// redraw draws them; empty when none does.
QString LastDrawnFile(const PictureRecord& record);

// Live view's status after each update, with the rate on a clock given from outside.
class LiveStatusKeeper {
 public:
  explicit LiveStatusKeeper(MonotonicClock clock);
  // Looks at the picture's last-drawn file again; `updated` is the wall
  // clock's time of the update, which the status shows.
  LiveStatus Update(const PictureRecord& record, QTime updated);
  // The status of the last update with its rate worked out again at the
  // clock's present time, without reading the file: while nothing arrives
  // the rate falls, to 0 once the last 5 seconds hold nothing new. Nothing
  // before the first update and after Clear.
  std::optional<LiveStatus> Current() const;
  // Forgets the file and its rate (live view switched off).
  void Clear();
  // The last-drawn file's totals at the last update.
  const FileTotals& Totals() const { return totals_; }

 private:
  MonotonicClock clock_;
  FileTotals totals_;
  FileTally tally_;
  CountingRate rate_;
  std::optional<LiveStatus> last_;
};

}  // namespace qkt
