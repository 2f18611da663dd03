// The renderer's progress line counts the list entries a run draws: the
// files of the command line, or the picture entries of a session. Run in
// this process with the progress line on from the start, its standard error
// captured.
#include <gtest/gtest.h>

#include <QStringList>

#include "plot/model/session_file.h"
#include "plot/render/plot_rendering.h"
#include "tests/support/test_files.h"
#include "tools/render/console.h"
#include "tools/render/render_job.h"
#include "tools/render/render_options.h"

namespace qkt::render {
namespace {

// Standard error of a run of `arguments` whose progress line shows at once.
QString ProgressOfRun(const QStringList& arguments) {
  const RenderOptions options = ParseRenderArguments(arguments);
  ::testing::internal::CaptureStderr();
  Console console(true, 0);
  RunRender(options, nullptr, console);
  return QString::fromStdString(::testing::internal::GetCapturedStderr());
}

// The progress line as the run leaves it: after its last clearing, before the closing line end.
QString LastProgressLine(const QString& err) {
  const qsizetype start = err.lastIndexOf(QStringLiteral("\r\x1b[K"));
  if (start < 0 || !err.endsWith(u'\n')) return {};
  return err.mid(start + 4).chopped(1);
}

class RenderProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = dir_.Write("a.dat", "1 2 3 4\n10\n20\n30\n");
    b_ = dir_.Write("b.dat", "1 2 3 4\n5\n6\n");
    missing_ = dir_.Path("missing.dat");
  }
  test::ScratchDir dir_;
  QString a_, b_, missing_;
};

TEST_F(RenderProgress, CountsTheFilesOfTheCommandLine) {
  for (const char* out : {"out.png", "out.csv"}) {
    const QString err = ProgressOfRun({"-o", dir_.Path(out), a_, missing_, b_});
    EXPECT_TRUE(LastProgressLine(err).startsWith(QStringLiteral("qktplot-render: 3/3 files, ")))
        << out << ": " << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("qktplot-render: %1: no such file\n").arg(missing_))) << out;
  }
}

TEST_F(RenderProgress, CountsTheEntriesOfASession) {
  Session saved;
  saved.list = {a_};  // the list is not drawn: only the picture's entries count
  saved.picture = {{a_, 0, CurveColourFor(0)},
                   {missing_, 1, CurveColourFor(1)},
                   {b_, 2, CurveColourFor(2)},
                   {a_, 3, CurveColourFor(3)}};
  const QString session = dir_.Path("s.qkt");
  WriteSessionFile(saved, session);
  for (const char* out : {"out.png", "out.csv"}) {
    const QString err = ProgressOfRun({"--session", session, "-o", dir_.Path(out)});
    EXPECT_TRUE(LastProgressLine(err).startsWith(QStringLiteral("qktplot-render: 4/4 files, ")))
        << out << ": " << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("/0 files"))) << out;
  }
}

}  // namespace
}  // namespace qkt::render
