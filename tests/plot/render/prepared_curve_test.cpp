// Curves worked out ahead (PrepareCurve) and painted by PlotFile through the
// session's CurveSource: the same picture, session header line, pen and
// messages, in the same order, as PlotFile reading each file itself; and a
// source that has no curve for a file leaves PlotFile to read it.
#include "plot/render/prepared_curve.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/plot_surface.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/canvas.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::Canvas;
using test::ScratchDir;

// Records the messages, answered Cancel.
class RecordingDesktop final : public Desktop {
 public:
  MessageAnswer ShowMessage(const MessageRequest& request) override {
    messages.push_back(request.text.toStdString());
    return MessageAnswer::Cancel;
  }
  using Desktop::OpenDocument;
  void OpenDocument(const QString&, OpenFailed) override {}
  std::vector<std::string> messages;
};

// Works each curve out when asked, as a worker thread would have, or has none for some files.
class PreparingSource final : public CurveSource {
 public:
  std::optional<PreparedCurve> Take(const QString& path, const TViewParameters& parameters, QSize control,
                                    QSize bitmap) override {
    asked.push_back(path);
    if (path.endsWith(QStringLiteral("unprepared.dat"))) return std::nullopt;
    return PrepareCurve(path, parameters, control, bitmap);
  }
  QStringList asked;
};

// What PlotFile leaves: the picture, the session's header line and the pen after each file, the messages.
struct Outcome {
  QImage picture;
  std::vector<std::string> headers;
  std::vector<QPoint> pens;
  std::vector<std::string> messages;
  std::string error;        // the PlatformError that ended the drawing, if any
  std::string last_header;  // the session's header line at the end
};

Outcome Draw(const QStringList& files, const TViewParameters& view, QSize size, CurveSource* source) {
  RecordingDesktop desktop;
  PlotDocument session_document;
  DrawingContext session(session_document, desktop, source);
  session.HeaderLine = "from before";
  Canvas canvas(size);
  ClearSurface(session, canvas.surface);
  Outcome outcome;
  try {
    for (int n = 0; n < files.size(); ++n) {
      PlotFile(session, canvas.surface, view, files[n], n);
      outcome.headers.push_back(session.HeaderLine.toStdString());
      outcome.pens.push_back(canvas.surface.PenPosition());
    }
  } catch (const PlatformError& error) {
    outcome.error = error.Message().toStdString();
  }
  outcome.picture = canvas.surface.Bitmap();
  outcome.last_header = session.HeaderLine.toStdString();
  outcome.messages = desktop.messages;
  return outcome;
}

class PreparedCurves : public testing::Test {
 protected:
  PreparedCurves() {
    QByteArray peaks = "7 1.5 -2 3\r\n";
    for (int k = 0; k < 30000; ++k) peaks += QByteArray::number(20000 + (k % 997) * 40 + (k % 7) * 300) + "\r\n";
    files_ = {dir_.Write("peaks.dat", peaks),
              dir_.Write("short.dat", "1 2 3 4\n100\n5000\n-300\n"),
              dir_.Write("bad.dat", "2 0 0 0\n4000\n4100\n41,00\n4200\n"),
              QStringLiteral("/dev/zero"),  // exists, but is never read: no header, message for count 1
              dir_.Write("header_only.dat", "only a header"),
              dir_.Write("unprepared.dat", "3 3 3 3\n9000\n1\n9000\n"),
              dir_.Write("long_header.dat", QByteArray(120, 'h') + "\n5\n")};
  }
  ScratchDir dir_;
  QStringList files_;
};

TEST_F(PreparedCurves, PaintTheSameAsReadingEachFile) {
  const TViewParameters views[] = {{}, {-40, 0.0007F, 100, 0.5F}, {800, -3.0F, -30, -1.0F}, {0, 0.0F, 0, 3.0F}};
  for (const TViewParameters& view : views) {
    for (const QSize size : {QSize(913, 645), QSize(120, 60)}) {
      SCOPED_TRACE(testing::Message() << view.XShift << " " << view.XZoom << " " << size.width() << "x"
                                      << size.height());
      const Outcome read = Draw(files_, view, size, nullptr);
      PreparingSource source;
      const Outcome prepared = Draw(files_, view, size, &source);
      EXPECT_EQ(test::FirstDifference(read.picture, prepared.picture), "");
      EXPECT_EQ(prepared.headers, read.headers);
      EXPECT_EQ(prepared.pens, read.pens);
      EXPECT_EQ(prepared.messages, read.messages);
      EXPECT_EQ(prepared.error, read.error);
      EXPECT_EQ(source.asked, files_);
      // The file that cannot be read keeps the header before it, as reading does.
      EXPECT_EQ(prepared.headers[3], prepared.headers[2]);
      EXPECT_EQ(prepared.messages.size(), 3u);  // bad.dat, /dev/zero, long_header.dat
    }
  }
}

TEST_F(PreparedCurves, LegendDivisionByZeroAfterTheHeaderIsTaken) {
  PreparingSource source;
  const Outcome read = Draw(files_, {}, {300, 100}, nullptr);
  const Outcome prepared = Draw(files_, {}, {300, 100}, &source);
  EXPECT_EQ(prepared.error, "Division by zero");
  EXPECT_EQ(prepared.error, read.error);
  EXPECT_EQ(test::FirstDifference(read.picture, prepared.picture), "");
  EXPECT_EQ(prepared.last_header, "7 1.5 -2 3");  // taken before the legend slot failed
  EXPECT_EQ(prepared.last_header, read.last_header);
}

TEST(PreparedCurve, HoldsTheHeaderTheRunsAndTheEnd) {
  ScratchDir dir;
  const QString path = dir.Write("a.dat", "5 1 2 3\n140\n280\n");
  const PreparedCurve curve = PrepareCurve(path, {}, {913, 645}, {913, 645});
  EXPECT_TRUE(curve.header_read);
  EXPECT_EQ(curve.header, "5 1 2 3");
  // From the curve start (10, 595) up to (10, 624) and (10, 623), the last point unpainted.
  ASSERT_EQ(curve.runs.size(), 1u);
  EXPECT_EQ(curve.runs[0].x, 10);
  EXPECT_EQ(curve.runs[0].top, 595);
  EXPECT_EQ(curve.runs[0].bottom, 624);
  EXPECT_EQ(curve.outcome.end.kind, SampleResult::Kind::End);
  EXPECT_EQ(curve.outcome.pen, QPoint(10, 623));
  const PreparedCurve missing = PrepareCurve(dir.Path("missing.dat"), {}, {913, 645}, {913, 645});
  EXPECT_FALSE(missing.header_read);
  EXPECT_TRUE(missing.runs.empty());
  EXPECT_EQ(missing.outcome.end.kind, SampleResult::Kind::FormatError);
  EXPECT_EQ(missing.outcome.end.ordinal, 1);
}

}  // namespace
}  // namespace qkt
