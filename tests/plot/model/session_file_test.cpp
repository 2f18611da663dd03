// The session file: a session written and read back is the same session,
// relative paths follow a moved folder, and every kind of bad file is refused
// whole with a message naming the file and the problem.
#include "plot/model/session_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <utility>

#include "plot/io/spectrum_entry.h"
#include "plot/render/plot_rendering.h"
#include "tests/support/platform_error.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using analysis::BackgroundKind;

// A session that sets every field away from its default.
Session FullSession(const QString& inside, const QString& outside) {
  Session s;
  s.list = {inside + QStringLiteral("/a.dat"), inside + QStringLiteral("/sub/b c.dat"), outside};
  // Slots from 0 to the largest a session holds, the plot count's own range.
  const std::int32_t big = kLastSessionSlot;
  for (const auto& [path, slot] : {std::pair{s.list[1], 0}, std::pair{outside, 6}, std::pair{s.list[0], 12},
                                   std::pair{s.list[0], big}, std::pair{s.list[2], 13}}) {
    s.picture.push_back({path, slot, CurveColourFor(slot)});
  }
  s.edits = {QStringLiteral("-25"), QStringLiteral("0"), QStringLiteral("能量"), QStringLiteral("1e-3")};
  s.switches.YLog = true;
  s.calibration = Calibration{0.1, 1.0 / 3.0, -2.5e-7, QStringLiteral("keV"), true, 1486.6, 4.5};
  s.calibration_pairs = {{150.29876543210987, 284.8}, {250.0, -1.0e5}, {0.0, 1.0 / 3.0}};
  s.switches.NiceAxes = true;
  s.switches.Steps = true;
  s.switches.LegendNames = true;
  s.regions = {{{0, 0}, BackgroundKind::Linear}, {{100, 9007199254740991}, BackgroundKind::Shirley}};
  return s;
}

TEST(SessionFile, WrittenAndReadBackIsTheSameSession) {
  const test::ScratchDir dir;
  const QString path = dir.Path(QStringLiteral("morning.qkt"));
  const Session written = FullSession(dir.Root(), QStringLiteral("/srv/data/run 7.dat"));
  WriteSessionFile(written, path);
  const SessionReading read = ReadSessionFile(path);
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_TRUE(read.error.isEmpty());
  EXPECT_EQ(*read.session, written);
}

// Version 2's fields: block entries with their names (in the list, the
// picture and a shift), charge shifts, kinds given to text files and the
// picture's energy axis come back; the file says version 2, its blocks as
// {"file", "block", "name"}. A session without them stays version 1.
TEST(SessionFile, BlocksShiftsKindsAndTheEnergyAxisComeBack) {
  const test::ScratchDir dir;
  const QString path = dir.Path(QStringLiteral("xps.qkt"));
  Session written = FullSession(dir.Root(), QStringLiteral("/srv/data/run 7.dat"));
  EXPECT_EQ(SessionVersionFor(written), 1);
  // A path holding the caption's mark, inside the folder.
  const QString vamas = dir.Root() + QStringLiteral("/EX889 ▸ b.vms");
  const QString c1s = BlockEntryKey(vamas, 3);
  const QString o1s = BlockEntryKey(QStringLiteral("/srv/o.vms"), 0);
  written.list.push_back(c1s);
  written.list.push_back(o1s);
  written.picture.push_back({c1s, 5, CurveColourFor(5)});
  written.block_names = {{c1s, QStringLiteral("C 1s")}, {o1s, QStringLiteral("O 1s")}};
  written.energy_shifts = {{c1s, -1.25}, {written.list[0], 0.5}};
  written.axis_kinds = {{dir.Root() + QStringLiteral("/t.txt"), AbscissaKind::KineticEnergy},
                        {QStringLiteral("/srv/u.csv"), AbscissaKind::BindingEnergy}};
  Calibration axis;
  axis.A = 1.5;
  axis.B = 0.05;
  axis.binding = true;
  axis.photon_energy = 1486.6;
  written.energy_axis = axis;
  EXPECT_EQ(SessionVersionFor(written), 2);
  WriteSessionFile(written, path);
  const SessionReading read = ReadSessionFile(path);
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_EQ(*read.session, written);
  const QJsonObject top = QJsonDocument::fromJson(test::ReadAll(path)).object();
  EXPECT_EQ(top.value(QStringLiteral("version")).toInt(), 2);
  const QJsonObject stored = top.value(QStringLiteral("list")).toArray().at(3).toObject();
  EXPECT_EQ(stored.value(QStringLiteral("file")).toString(), QStringLiteral("EX889 ▸ b.vms"));
  EXPECT_EQ(stored.value(QStringLiteral("block")).toInt(), 3);
  EXPECT_EQ(stored.value(QStringLiteral("name")).toString(), QStringLiteral("C 1s"));
  // A file of another program's format alone makes it version 2 too.
  Session vms = FullSession(dir.Root(), QStringLiteral("/srv/x.dat"));
  vms.list.push_back(QStringLiteral("/srv/one block.vms"));
  EXPECT_EQ(SessionVersionFor(vms), 2);
  // Without them the text is version 1's, which older programs read.
  WriteSessionFile(FullSession(dir.Root(), QStringLiteral("/srv/x.dat")), path);
  EXPECT_EQ(QJsonDocument::fromJson(test::ReadAll(path)).object().value(QStringLiteral("version")).toInt(), 1);
}

// The calibration's pairs are an optional field of the calibration: a
// session without them is written as before, and one with them differs only
// by that field, at format version 1, which a reader that predates the pairs
// reads (it takes the fields it knows and leaves the others), and so opens
// such a session whole but for the pairs. Without a calibration no pairs are
// kept; pairs that are not finite are left out.
TEST(SessionFile, TheCalibrationsPairsAreAnOptionalFieldOfVersionOne) {
  const QString path = QStringLiteral("/home/ann/work/s.qkt");
  const Session with = FullSession(QStringLiteral("/home/ann/work"), QStringLiteral("/srv/x.dat"));
  Session without = with;
  without.calibration_pairs.clear();
  QJsonObject top = QJsonDocument::fromJson(SessionText(with, path)).object();
  EXPECT_EQ(top.value(QStringLiteral("version")).toInt(), 1);
  QJsonObject calibration = top.value(QStringLiteral("calibration")).toObject();
  const QJsonArray pairs = calibration.value(QStringLiteral("pairs")).toArray();
  ASSERT_EQ(pairs.size(), 3);
  EXPECT_EQ(pairs[0].toObject(),
            (QJsonObject{{QStringLiteral("channel"), 150.29876543210987}, {QStringLiteral("energy"), 284.8}}));
  calibration.remove(QStringLiteral("pairs"));
  top.insert(QStringLiteral("calibration"), calibration);
  EXPECT_EQ(top, QJsonDocument::fromJson(SessionText(without, path)).object());
  EXPECT_FALSE(SessionText(without, path).contains("pairs"));
  const SessionReading old = ParseSession(SessionText(without, path), path);
  ASSERT_TRUE(old.session.has_value()) << old.error.toStdString();
  EXPECT_TRUE(old.session->calibration_pairs.empty());

  Session uncalibrated = with;
  uncalibrated.calibration.reset();
  const SessionReading read = ParseSession(SessionText(uncalibrated, path), path);
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_TRUE(read.session->calibration_pairs.empty());

  Session odd = with;
  odd.calibration_pairs = {
      {std::numeric_limits<double>::quiet_NaN(), 1.0}, {2.0, 3.0}, {4.0, std::numeric_limits<double>::infinity()}};
  const SessionReading kept = ParseSession(SessionText(odd, path), path);
  ASSERT_TRUE(kept.session.has_value()) << kept.error.toStdString();
  EXPECT_EQ(kept.session->calibration_pairs, (std::vector<CalibrationPair>{{2.0, 3.0}}));
}

TEST(SessionFile, AnUnusedSessionComesBackAsTheDefaults) {
  const test::ScratchDir dir;
  const QString path = dir.Path(QStringLiteral("empty.qkt"));
  WriteSessionFile(Session{}, path);
  const SessionReading read = ReadSessionFile(path);
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_EQ(*read.session, Session{});
  EXPECT_FALSE(read.session->calibration.has_value());
}

TEST(SessionFile, OnlyTheFormatVersionListPictureAndEditsAreRequired) {
  const QByteArray text = R"({"format":"qktplot-session","version":1,"list":[],"picture":[],
      "edits":{"X右移":"0","X放大":"1.0","Y上移":"0","Y放大":"1.0"}})";
  const SessionReading read = ParseSession(text, QStringLiteral("/tmp/s.qkt"));
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_EQ(*read.session, Session{});
}

TEST(SessionFile, PathsInsideTheFolderAreStoredRelativeToItOthersAbsolute) {
  const Session session = FullSession(QStringLiteral("/home/ann/work"), QStringLiteral("/home/ann/other/x.dat"));
  const QJsonObject top =
      QJsonDocument::fromJson(SessionText(session, QStringLiteral("/home/ann/work/s.qkt"))).object();
  const QJsonArray list = top.value(QStringLiteral("list")).toArray();
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0].toString(), QStringLiteral("a.dat"));
  EXPECT_EQ(list[1].toString(), QStringLiteral("sub/b c.dat"));
  EXPECT_EQ(list[2].toString(), QStringLiteral("/home/ann/other/x.dat"));
  // A folder whose name only begins like the session's is outside it.
  Session beside;
  beside.list = {QStringLiteral("/home/ann/workshop/y.dat")};
  const QJsonObject other =
      QJsonDocument::fromJson(SessionText(beside, QStringLiteral("/home/ann/work/s.qkt"))).object();
  EXPECT_EQ(other.value(QStringLiteral("list")).toArray()[0].toString(), QStringLiteral("/home/ann/workshop/y.dat"));
}

TEST(SessionFile, RelativePathsFollowTheFolderWhenItMoves) {
  const test::ScratchDir dir;
  const QString before = dir.Path(QStringLiteral("before"));
  const QString after = dir.Path(QStringLiteral("after/deeper"));
  ASSERT_TRUE(QDir().mkpath(before + QStringLiteral("/sub")));
  ASSERT_TRUE(QDir().mkpath(dir.Path(QStringLiteral("after"))));
  const QString outside = dir.Path(QStringLiteral("outside.dat"));
  WriteSessionFile(FullSession(before, outside), before + QStringLiteral("/s.qkt"));
  ASSERT_TRUE(QDir().rename(before, after));

  const SessionReading read = ReadSessionFile(after + QStringLiteral("/s.qkt"));
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_EQ(*read.session, FullSession(after, outside));
}

// A valid session file, compact, that the refusal cases below each break in one place.
const std::string kValid =
    R"({"format":"qktplot-session","version":1,"list":["a.dat"],)"
    R"("picture":[{"file":"a.dat","slot":0,"colour":"#008000"}],)"
    R"("edits":{"X右移":"0","X放大":"1.0","Y上移":"0","Y放大":"1.0"},"log_axis":false,)"
    R"("calibration":{"A":0.5,"B":2,"C":0,"unit":"eV","binding":false,"photon_energy":0,"work_function":0},)"
    R"("axes_follow_view":false,"steps":false,"legend_names":false,)"
    R"("regions":[{"from":10,"to":20,"background":"linear"}]})";

// The switches' keys are those sessions have been written with: a file
// written before the switch table keeps its switches, and each is written
// under its key again.
TEST(SessionFile, TheSwitchesKeepTheirKeys) {
  std::string text = kValid;
  for (const char* key : {"log_axis", "axes_follow_view", "steps", "legend_names"}) {
    const std::string off = std::string("\"") + key + "\":false";
    text.replace(text.find(off), off.size(), std::string("\"") + key + "\":true");
  }
  const SessionReading read = ParseSession(QByteArray::fromStdString(text), QStringLiteral("/data/s.qkt"));
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  TViewParameters expected;
  expected.YLog = expected.NiceAxes = expected.Steps = expected.LegendNames = true;
  EXPECT_EQ(read.session->switches, expected);
  EXPECT_EQ(SessionView(*read.session), expected);
  const QJsonObject written =
      QJsonDocument::fromJson(SessionText(*read.session, QStringLiteral("/data/s.qkt"))).object();
  for (const char* key : {"log_axis", "axes_follow_view", "steps", "legend_names"}) {
    EXPECT_EQ(written.value(QLatin1String(key)), QJsonValue(true)) << key;
  }
}

// The session path has %-sequences, which must come out as they are.
const QString kBadPath = QStringLiteral("/data/bad %1 %2.qkt");

TEST(SessionFile, TheValidFixtureIsValid) {
  const SessionReading read = ParseSession(QByteArray::fromStdString(kValid), kBadPath);
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_EQ(read.session->list, std::vector<QString>{QStringLiteral("/data/a.dat")});
  EXPECT_EQ(read.session->regions.size(), 1U);
}

// Version 1 takes no block objects: its list holds paths only.
TEST(SessionFile, AVersionOneListHoldsPathsOnly) {
  std::string text = kValid;
  text.replace(text.find(R"(["a.dat"])"), 9, R"([{"file":"a.vms","block":1}])");
  const SessionReading read = ParseSession(QByteArray::fromStdString(text), kBadPath);
  EXPECT_FALSE(read.session.has_value());
  EXPECT_NE(read.error.indexOf(QStringLiteral("list[0]")), -1) << read.error.toStdString();
  text.replace(text.find(R"("version":1)"), 11, R"("version":2)");
  const SessionReading two = ParseSession(QByteArray::fromStdString(text), kBadPath);
  ASSERT_TRUE(two.session.has_value()) << two.error.toStdString();
  EXPECT_EQ(two.session->list.front(), BlockEntryKey(QStringLiteral("/data/a.vms"), 1));
}

TEST(SessionFile, APathIsAbsoluteOnlyWhenItBeginsWithASlash) {
  std::string text = kValid;
  text.replace(text.find(R"(["a.dat"])"), 9, R"([":/a.dat","/b//./c/../d.dat","../e.dat"])");
  const SessionReading read = ParseSession(QByteArray::fromStdString(text), QStringLiteral("/data/in/s.qkt"));
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_EQ(read.session->list, (std::vector<QString>{QStringLiteral("/data/in/:/a.dat"), QStringLiteral("/b/d.dat"),
                                                      QStringLiteral("/data/e.dat")}));
}

struct RefusalCase {
  const char* name;
  std::string from;  // the first occurrence of this in kValid
  std::string to;    // becomes this
  const char* problem;
};

class SessionRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(SessionRefusal, IsRefusedWholeNamingTheFileAndTheProblem) {
  const RefusalCase& c = GetParam();
  std::string text = kValid;
  const std::size_t at = text.find(c.from);
  ASSERT_NE(at, std::string::npos) << c.from;
  text.replace(at, c.from.size(), c.to);
  const SessionReading read = ParseSession(QByteArray::fromStdString(text), kBadPath);
  EXPECT_FALSE(read.session.has_value());
  EXPECT_EQ(read.error.toStdString(), "会话文件 /data/bad %1 %2.qkt 不是有效的会话：" + std::string(c.problem));
}

const std::string kLongEdit(32768, '9');

INSTANTIATE_TEST_SUITE_P(
    Table, SessionRefusal,
    testing::Values(
        RefusalCase{"NotJson", R"("version":1,)", R"("version":1,,)", "不是 JSON 文本（第 41 个字节处出错）"},
        RefusalCase{"Empty", kValid, "", "不是 JSON 文本（第 1 个字节处出错）"},
        RefusalCase{"TopIsAList", kValid, "[" + kValid + "]", "最外层应为对象"},
        RefusalCase{"NoFormat", R"("format":"qktplot-session",)", "", "缺少“format”"},
        RefusalCase{"OtherFormat", "qktplot-session", "qktplot-sessions", "“format”应为 qktplot-session"},
        RefusalCase{"VersionText", R"("version":1)", R"("version":"1")", "“version”应为数"},
        RefusalCase{"VersionZero", R"("version":1)", R"("version":0)", "“version”应为 1 至 2147483647 之间的整数"},
        RefusalCase{"VersionFraction", R"("version":1)", R"("version":1.5)",
                    "“version”应为 1 至 2147483647 之间的整数"},
        RefusalCase{"NoList", R"("list":["a.dat"],)", "", "缺少“list”"},
        RefusalCase{"ListNotAList", R"(["a.dat"])", R"("a.dat")", "“list”应为列表"},
        RefusalCase{"PathNotText", R"(["a.dat"])", "[7]", "“list[0]”应为文本"},
        RefusalCase{"EmptyPath", R"(["a.dat"])", R"([""])", "“list[0]”是空的路径"},
        RefusalCase{"PathWithNul", R"(["a.dat"])", R"(["a\u0000.dat"])", "“list[0]”含有空字符"},
        RefusalCase{"EntryNotObject", R"([{"file")", R"([3,{"file")", "“picture[0]”应为对象"},
        RefusalCase{"EntryFileNull", R"("file":"a.dat")", R"("file":null)", "“picture[0].file”应为文本"},
        RefusalCase{"NoSlot", R"("slot":0,)", "", "缺少“picture[0].slot”"},
        // A slot is a plot count the windows reach, with room for the PlotCount after it.
        RefusalCase{"SlotBeyondInt32", R"("slot":0)", R"("slot":2147483648)",
                    "“picture[0].slot”应为 0 至 2147483646 之间的整数"},
        RefusalCase{"SlotLargestInt32", R"("slot":0)", R"("slot":2147483647)",
                    "“picture[0].slot”应为 0 至 2147483646 之间的整数"},
        RefusalCase{"SlotNegative", R"("slot":0)", R"("slot":-1)", "“picture[0].slot”应为 0 至 2147483646 之间的整数"},
        RefusalCase{"SlotFraction", R"("slot":0)", R"("slot":0.5)", "“picture[0].slot”应为 0 至 2147483646 之间的整数"},
        RefusalCase{"ColourOfAnotherSlot", "#008000", "#808000", "“picture[0].colour”应为第 0 位的曲线颜色 #008000"},
        RefusalCase{"ColourNoColour", "#008000", "green", "“picture[0].colour”应为第 0 位的曲线颜色 #008000"},
        RefusalCase{"ColourNumber", R"("#008000")", "32768", "“picture[0].colour”应为文本"},
        RefusalCase{"NoEdits", R"("edits":{"X右移":"0","X放大":"1.0","Y上移":"0","Y放大":"1.0"},)", "", "缺少“edits”"},
        RefusalCase{"EditsAList", R"({"X右移":"0","X放大":"1.0","Y上移":"0","Y放大":"1.0"})", R"(["0"])",
                    "“edits”应为对象"},
        RefusalCase{"EditNumber", R"("X放大":"1.0")", R"("X放大":1.0)", "“edits.X放大”应为文本"},
        RefusalCase{"NoEdit", R"("Y上移":"0",)", "", "缺少“edits.Y上移”"},
        RefusalCase{"EditTooLong", R"("Y放大":"1.0")", R"("Y放大":")" + kLongEdit + "\"",
                    "“edits.Y放大”长于 32767 个字符"},
        RefusalCase{"LogAxisNumber", R"("log_axis":false)", R"("log_axis":0)", "“log_axis”应为 true 或 false"},
        RefusalCase{"StepsNull", R"("steps":false)", R"("steps":null)", "“steps”应为 true 或 false"},
        RefusalCase{"CalibrationNotObject", R"("calibration":{"A")", R"("calibration":true,"x":{"A")",
                    "“calibration”应为对象"},
        RefusalCase{"NumberBeyondDouble", R"("A":0.5)", R"("A":1e999)", "不是 JSON 文本（第 225 个字节处出错）"},
        RefusalCase{"CalibrationFlat", R"("B":2)", R"("B":0)", "“calibration”的 B 和 C 同为 0"},
        RefusalCase{"CalibrationNoUnit", R"("unit":"eV",)", "", "缺少“calibration.unit”"},
        RefusalCase{"PhotonEnergyText", R"("photon_energy":0)", R"("photon_energy":"0")",
                    "“calibration.photon_energy”应为数"},
        RefusalCase{"PairsNotAList", R"("work_function":0})", R"("work_function":0,"pairs":{}})",
                    "“calibration.pairs”应为列表"},
        RefusalCase{"PairNotAnObject", R"("work_function":0})", R"("work_function":0,"pairs":[[1,2]]})",
                    "“calibration.pairs[0]”应为对象"},
        RefusalCase{"PairChannelText", R"("work_function":0})",
                    R"("work_function":0,"pairs":[{"channel":1,"energy":2},{"channel":"3","energy":4}]})",
                    "“calibration.pairs[1].channel”应为数"},
        RefusalCase{"PairWithoutEnergy", R"("work_function":0})", R"("work_function":0,"pairs":[{"channel":1}]})",
                    "缺少“calibration.pairs[0].energy”"},
        RefusalCase{"RegionsNotAList", R"([{"from":10,"to":20,"background":"linear"}])", "{}", "“regions”应为列表"},
        RefusalCase{"RegionNegative", R"("from":10)", R"("from":-1)",
                    "“regions[0].from”应为 0 至 9007199254740991 之间的整数"},
        RefusalCase{"RegionBeyondExact", R"("to":20)", R"("to":9007199254740992)",
                    "“regions[0].to”应为 0 至 9007199254740991 之间的整数"},
        RefusalCase{"RegionBackwards", R"("to":20)", R"("to":9)", "“regions[0]”的终点道 9 小于起点道 10"},
        RefusalCase{"RegionBackground", "linear", "cubic", "“regions[0].background”应为 linear 或 shirley"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

TEST(SessionFile, ANewerFormatVersionIsRefusedAsSuch) {
  std::string text = kValid;
  text.replace(text.find(R"("version":1)"), 11, R"("version":3)");
  // Its other fields may mean something this program does not know: they are not judged.
  text.replace(text.find(R"("slot":0)"), 8, R"("slot":"first")");
  const SessionReading read = ParseSession(QByteArray::fromStdString(text), kBadPath);
  EXPECT_FALSE(read.session.has_value());
  EXPECT_EQ(read.error.toStdString(),
            "会话文件 /data/bad %1 %2.qkt 的格式版本是 3，本程序只能读到版本 2，请用更新的 qktplot 打开");
}

// With the reason: a pipe or a device is refused at once, without waiting
// for a writer or reading for ever.
TEST(SessionFile, AFileThatCannotBeReadIsRefusedNamingIt) {
  const test::ScratchDir dir;
  const QString fifo = dir.Path(QStringLiteral("f.qkt"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const std::pair<QString, const char*> cases[] = {{dir.Path(QStringLiteral("missing %1.qkt")), "没有那个文件或文件夹"},
                                                   {dir.Root(), "这是一个文件夹"},
                                                   {fifo, "这是命名管道，不是普通文件"},
                                                   {QStringLiteral("/dev/zero"), "这是设备，不是普通文件"}};
  for (const auto& [path, reason] : cases) {
    const SessionReading read = ReadSessionFile(path);
    EXPECT_FALSE(read.session.has_value());
    EXPECT_EQ(read.error.toStdString(),
              QStringLiteral("无法读取会话文件 %1：%2").arg(path, QString::fromUtf8(reason)).toStdString());
  }
}

TEST(SessionFile, AFileBeyondTheLimitIsRefusedUnparsed) {
  const test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("huge.qkt"), QByteArray(kSessionFileLimit + 1, ' '));
  const SessionReading read = ReadSessionFile(path);
  EXPECT_FALSE(read.session.has_value());
  EXPECT_EQ(read.error, QStringLiteral("会话文件 %1 不是有效的会话：文件大于 16 MB").arg(path));
}

TEST(SessionFile, WritingOverASessionReplacesItWhole) {
  const test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("s.qkt"), QByteArray(100000, 'x'));
  Session session;
  session.switches.Steps = true;
  WriteSessionFile(session, path);
  EXPECT_EQ(test::ReadAll(path), SessionText(session, path));
}

TEST(SessionFile, ASessionThatCannotBeWrittenSaysSoAndLeavesNoFile) {
  const test::ScratchDir dir;
  const QString path = dir.Path(QStringLiteral("no such folder/s.qkt"));
  EXPECT_EQ(test::ErrorOf([&] { WriteSessionFile(Session{}, path); }),
            "Cannot create file " + path.toStdString() + ": No such file or directory");
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace qkt
