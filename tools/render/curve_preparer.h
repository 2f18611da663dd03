#pragma once
// The curves of a run's files, worked out on a thread of their own in list
// order, from before Qt has started: while the drawing thread starts Qt and
// its fonts and draws the frame, this one reads and parses the files. The plot
// command asks it first (it is the CurveSource of the run's plot session) and paints what it
// worked out; the picture, the messages and their order are those of reading
// each file at its turn.

#include <QSize>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "plot/axes/view_parameters.h"
#include "plot/render/prepared_curve.h"
#include "tools/render/render_options.h"

namespace qkt::render {

class CurvePreparer final : public CurveSource {
 public:
  // Starts on the files of `options` (a plot-all run). Works out nothing when
  // the edit texts do not convert: the run ends with that error before it
  // draws a file.
  explicit CurvePreparer(const RenderOptions& options);
  // Stops after the file in hand.
  ~CurvePreparer() override;
  CurvePreparer(const CurvePreparer&) = delete;
  CurvePreparer& operator=(const CurvePreparer&) = delete;

  // The next file's curve, once worked out, when `path` is that file (files
  // the command skipped are passed over) and the parameters and sizes are
  // the ones it was worked out for; otherwise none, and the plot command reads the file.
  std::optional<PreparedCurve> Take(const QString& path, const TViewParameters& parameters, QSize control,
                                    QSize bitmap) override;

 private:
  struct Entry {
    QString path;
    std::optional<PreparedCurve> curve;  // none: not worked out (missing, or a failure)
  };
  void Work();

  const QStringList files_;
  TViewParameters parameters_;
  std::vector<analysis::Region> regions_;  // whose counts are gathered with the curves
  // The picture's size: its bitmap's, which its curves map with too.
  QSize picture_;
  bool usable_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Entry> ready_;  // worked out, not yet taken
  std::int64_t ready_runs_ = 0;
  bool finished_ = false;  // every file worked out (or the work stopped)
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace qkt::render
