// The renderer's outputs and inputs as files: an output that is an input
// under another name, a pipe or a device in an output's place, a session
// file that is a pipe, names that are not UTF-8 or hold a line feed, a full
// disk, and calibrations whose ticks once never ended.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plot/model/curve_colours.h"
#include "plot/model/session_file.h"
#include "tests/support/test_files.h"
#include "tests/tools/render/render_program_run.h"

namespace qkt::render {
namespace {

using test::ScratchDir;

test::RenderProgramRun RunProgram(const QStringList& arguments) {
  const test::RenderProgramRun run = test::RunRenderProgram(arguments);
  EXPECT_TRUE(run.finished) << "the program did not finish";
  return run;
}

// Runs `script` (bytes, so that it can hold names that are not UTF-8) with
// /bin/sh in `folder`, the renderer as $1; standard output and error as bytes.
struct ShellRun {
  int exit_code = -1;
  QByteArray out, err;
};
ShellRun RunScript(const ScratchDir& folder, const QByteArray& script) {
  const QString path = folder.Write(QStringLiteral("run.sh"), script);
  QProcess process;
  process.setWorkingDirectory(folder.Root());
  process.start(QStringLiteral("/bin/sh"), {path, QStringLiteral(QKT_RENDER_PROGRAM)});
  ShellRun run;
  EXPECT_TRUE(process.waitForFinished(60000)) << "the script did not finish";
  run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  QFile::remove(path);
  return run;
}

QByteArray Spectrum(int channels) {
  QByteArray text = "3   12.5    -4.0    6.25\r\n";
  for (int k = 0; k < channels; ++k) text += QByteArray::number(1000 + (k * 37) % 500) + "\r\n";
  return text;
}

bool IsFifo(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

class RenderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = dir_.Write("a.dat", Spectrum(3000));
    QDir::setCurrent(dir_.Root());
  }
  void TearDown() override { QDir::setCurrent(QDir::tempPath()); }

  ScratchDir dir_;
  QString data_;
};

// However the output names an input (a link, another hard link, a picture
// of --each, a session's file, the session itself), the run is refused
// before anything is read or written, and the input keeps its bytes.
// --derive adds its entries after the FILEs: their counts in view under
// their captions (a multiple of 2 of each count), and a text that is no
// recipe ends the run with status 2 and its column.
TEST_F(RenderFiles, DerivedEntriesAreListedAfterTheFiles) {
  const test::RenderProgramRun run = RunProgram({QStringLiteral("--derive"), QStringLiteral("scale(a.dat, 2)"),
                                                 QStringLiteral("-o"), QStringLiteral("x.csv"), data_});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QByteArray table = test::ReadAll(dir_.Path(QStringLiteral("x.csv")));
  EXPECT_TRUE(table.startsWith("channel,a.dat,倍数(×2) ▸ a.dat\r\n0,1000,2000\r\n1,1037,2074\r\n"))
      << table.left(200).toStdString();
  const test::RenderProgramRun refused = RunProgram({QStringLiteral("--derive"), QStringLiteral("smoth(a.dat, 5, 2)"),
                                                     QStringLiteral("-o"), QStringLiteral("y.png"), data_});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_TRUE(refused.err.contains(QStringLiteral("column 1: 未知的运算“smoth”"))) << refused.err.toStdString();
  EXPECT_FALSE(QFile::exists(dir_.Path(QStringLiteral("y.png"))));
}

// A recipe that reads but cannot be computed over its input (a .dat file has
// no acquisition time; a range outside the spectrum) is named with the
// reason, as a file's format error names the file, and the run reports a
// file problem; the files before it are drawn.
TEST_F(RenderFiles, ADerivedEntryThatCannotBeComputedSaysWhy) {
  const test::RenderProgramRun run = RunProgram({QStringLiteral("--derive"), QStringLiteral("normalise(a.dat, time)"),
                                                 QStringLiteral("-o"), QStringLiteral("z.png"), data_});
  EXPECT_EQ(run.exit_code, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(
      QStringLiteral("派生谱“归一化(每秒计数) ▸ a.dat”无法计算：第 1 列：normalise：输入没有采集时间")))
      << run.err.toStdString();
  EXPECT_FALSE(run.err.contains(QStringLiteral("出错文件为："))) << run.err.toStdString();
  EXPECT_TRUE(QFile::exists(dir_.Path(QStringLiteral("z.png"))));
}

TEST_F(RenderFiles, AnOutputThatIsAnInputIsRefused) {
  const QByteArray bytes = test::ReadAll(data_);
  const QString hard = dir_.Write("d.dat", bytes);
  ASSERT_TRUE(QFile::link(data_, dir_.Path("pic.png")));
  ASSERT_EQ(::link(QFile::encodeName(hard).constData(), QFile::encodeName(dir_.Path("d.csv")).constData()), 0);
  ASSERT_TRUE(QDir(dir_.Root()).mkdir("each"));
  const QString c = dir_.Write("c.dat", bytes);
  ASSERT_TRUE(QFile::link(c, dir_.Path("each/c.jpg")));
  Session saved;
  saved.picture.push_back({data_, 0, CurveColourFor(0)});
  const QString session = dir_.Path("s.qkt");
  WriteSessionFile(saved, session);
  const QByteArray session_text = test::ReadAll(session);
  ASSERT_TRUE(QFile::link(data_, dir_.Path("entry.png")));
  ASSERT_TRUE(QFile::link(session, dir_.Path("itself.csv")));

  const struct {
    QStringList arguments;
    QString message;
  } cases[] = {
      {{"-o", "pic.png", "a.dat"}, "the output pic.png would overwrite the input file a.dat"},
      {{"-o", "d.csv", "d.dat"}, "the output d.csv would overwrite the input file d.dat"},
      {{"--each", "each", "c.dat"}, "the output each/c.jpg would overwrite the input file c.dat"},
      {{"--session", "s.qkt", "-o", "itself.csv"}, "the output itself.csv would overwrite the input file s.qkt"},
      {{"--session", "s.qkt", "-o", "entry.png"},
       QStringLiteral("the output entry.png would overwrite the session's data file %1").arg(data_)},
  };
  for (const auto& c_case : cases) {
    const test::RenderProgramRun run = RunProgram(c_case.arguments);
    EXPECT_EQ(run.exit_code, 2) << c_case.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("qktplot-render: ") + c_case.message + u'\n'))
        << run.err.toStdString();
  }
  EXPECT_EQ(test::ReadAll(data_), bytes);
  EXPECT_EQ(test::ReadAll(hard), bytes);
  EXPECT_EQ(test::ReadAll(c), bytes);
  EXPECT_EQ(test::ReadAll(session), session_text);
}

// A pipe or a device in an output's place stays as it was: the run names it
// and ends with status 2.
TEST_F(RenderFiles, APipeOrADeviceIsNeverWritten) {
  for (const char* name : {"p.csv", "p.png", "p.svg"}) ASSERT_EQ(::mkfifo(name, 0644), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir_.Path("out.csv")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir_.Path("out.jpg")));
  ASSERT_TRUE(QDir(dir_.Root()).mkdir("each"));
  ASSERT_EQ(::mkfifo("each/a.png", 0644), 0);
  const struct {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{"-o", "p.csv", "a.dat"}, "Cannot create file p.csv: it is a named pipe, not a regular file"},
      {{"-o", "p.png", "a.dat"}, "Cannot create file p.png: it is a named pipe, not a regular file"},
      {{"-o", "p.svg", "a.dat"}, "Cannot create file p.svg: it is a named pipe, not a regular file"},
      {{"-o", "out.csv", "a.dat"}, "Cannot create file out.csv: it is a device, not a regular file"},
      {{"-o", "out.jpg", "a.dat"}, "Cannot create file out.jpg: it is a device, not a regular file"},
      {{"--each", "each", "--format", "png", "a.dat"},
       "Cannot create file each/a.png: it is a named pipe, not a regular file"},
  };
  for (const auto& c : cases) {
    const test::RenderProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.exit_code, 2) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(run.err.toStdString(), "qktplot-render: " + std::string(c.message) + "\n");
  }
  EXPECT_TRUE(IsFifo("p.csv") && IsFifo("p.png") && IsFifo("p.svg") && IsFifo("each/a.png"));
  EXPECT_EQ(QFile::symLinkTarget(dir_.Path("out.csv")), QStringLiteral("/dev/null"));
}

// A session file that is a pipe is refused at once: opening it would wait
// for a writer that never comes.
TEST_F(RenderFiles, ASessionThatIsAPipeIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo("f.qkt", 0644), 0);
  const test::RenderProgramRun run = RunProgram({"--session", "f.qkt", "-o", "x.png"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, QStringLiteral("qktplot-render: 无法读取会话文件 f.qkt：这是命名管道，不是普通文件\n"));
  EXPECT_FALSE(QFile::exists(dir_.Path("x.png")));
}

// A name as the system gives it, GBK bytes say: drawn, listed under its own
// bytes, and printed readably when it is missing.
TEST_F(RenderFiles, ANameThatIsNotUtf8IsTakenAsItIs) {
  const QByteArray gbk = "\xca\xfd\xbe\xdd.dat";  // 数据.dat in GBK
  {
    const QByteArray native = QFile::encodeName(dir_.Root()) + '/' + gbk;
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray bytes = test::ReadAll(data_);
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    ::close(fd);
  }
  const ShellRun drawn = RunScript(dir_, "exec \"$1\" -o out.png '" + gbk + "'\n");
  EXPECT_EQ(drawn.exit_code, 0) << drawn.err.toStdString();
  EXPECT_EQ(drawn.err, "");
  EXPECT_FALSE(QImage(dir_.Path("out.png")).isNull());

  const ShellRun table = RunScript(dir_, "exec \"$1\" -o out.csv '" + gbk + "'\n");
  EXPECT_EQ(table.exit_code, 0) << table.err.toStdString();
  EXPECT_TRUE(test::ReadAll(dir_.Path("out.csv")).startsWith("channel," + gbk + "\r\n"));

  const ShellRun regions = RunScript(dir_, "exec \"$1\" --roi 10:40 -o out.png '" + gbk + "'\n");
  EXPECT_EQ(regions.exit_code, 0) << regions.err.toStdString();
  EXPECT_TRUE(regions.out.contains("\r\n" + gbk + ",10,40,")) << regions.out.toStdString();

  const ShellRun missing = RunScript(dir_, "exec \"$1\" -o out.png 'x" + gbk + "'\n");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "qktplot-render: \"x\\xCA\\xFD\\xBE\\xDD.dat\": no such file\n");
}

// A line feed in a name keeps a message on its one line.
TEST_F(RenderFiles, ALineFeedInANameIsPrintedEscaped) {
  const test::RenderProgramRun run = RunProgram({"-o", "no such\nfolder/x.png", "a.dat"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err.toStdString(),
            "qktplot-render: Cannot create file \"no such\\nfolder/x.png\": No such file or directory\n");
  const test::RenderProgramRun missing = RunProgram({"-o", "x.png", "two\nlines.dat"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err.toStdString(), "qktplot-render: \"two\\nlines.dat\": no such file\n");
}

// A table that does not fit gets the system's reason, as a picture does,
// and the earlier file stays whole, with nothing left beside it.
TEST_F(RenderFiles, AFullDiskIsNamedWithItsReason) {
  for (const char* out : {"earlier.csv", "earlier.png"}) {
    dir_.Write(out, "earlier contents");
    // A file size limit of 16 blocks stands in for a full disk; SIGXFSZ ignored, writing fails with EFBIG.
    const ShellRun run = RunScript(dir_, QByteArray("trap '' XFSZ; ulimit -f 16; exec \"$1\" --size 4000x4000 -o ") +
                                             out + " a.dat a.dat a.dat a.dat\n");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err.toStdString(), "qktplot-render: Cannot write file " + std::string(out) + ": File too large\n");
    EXPECT_EQ(test::ReadAll(dir_.Path(out)), "earlier contents");
  }
  EXPECT_EQ(QDir(dir_.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"a.dat", "earlier.csv", "earlier.png"}));
}

// Energies so large that a channel does not change them, and binding
// energies near a double's end: the ticks are placed in bounded time.
TEST_F(RenderFiles, ExtremeCalibrationsAreDrawn) {
  const QStringList cases[] = {{"--calibration", "1e20,1"},
                               {"--calibration", "0,1", "--binding-energy", "1e20"},
                               {"--calibration", "0,1", "--binding-energy", "1486.6,1e308"},
                               {"--calibration", "1e20,1", "--nice-axes", "--x-zoom", "0.001"}};
  for (const QStringList& options : cases) {
    const test::RenderProgramRun run = RunProgram(options + QStringList{"-o", "cal.png", "a.dat"});
    EXPECT_EQ(run.exit_code, 0) << options.join(' ').toStdString() << run.err.toStdString();
    EXPECT_FALSE(QImage(dir_.Path("cal.png")).isNull());
  }
  Session saved;
  saved.picture.push_back({data_, 0, CurveColourFor(0)});
  saved.calibration = Calibration{1e20, 1.0, 0.0};
  WriteSessionFile(saved, dir_.Path("far.qkt"));
  const test::RenderProgramRun run = RunProgram({"--session", "far.qkt", "-o", "far.png"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
}

// A session whose view converts but cannot be drawn names the session; one
// with a slot beyond the plot count's range is refused by its field.
TEST_F(RenderFiles, ASessionThatCannotBeDrawnIsNamed) {
  Session saved;
  saved.picture.push_back({data_, 0, CurveColourFor(0)});
  saved.edits[1] = QStringLiteral("0");
  WriteSessionFile(saved, dir_.Path("zero.qkt"));
  const test::RenderProgramRun run = RunProgram({"--session", "zero.qkt", "-o", "zero.png"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err.toStdString(),
            "qktplot-render: the session zero.qkt cannot be drawn into zero.png: Floating point division by zero\n");
  EXPECT_FALSE(QFile::exists(dir_.Path("zero.png")));

  saved.edits[1] = QStringLiteral("1.0");
  saved.picture = {{data_, 2147483647, CurveColourFor(2147483647)}};
  WriteSessionFile(saved, dir_.Path("slot_max.qkt"));
  const test::RenderProgramRun refused = RunProgram({"--session", "slot_max.qkt", "-o", "max.png"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_EQ(refused.err.toStdString(),
            "qktplot-render: 会话文件 slot_max.qkt 不是有效的会话：“picture[0].slot”应为 0 至 2147483646 之间的整数\n");
}

}  // namespace
}  // namespace qkt::render
