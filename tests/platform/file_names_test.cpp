// File names between the system's bytes and the program's text: every name
// comes back to its bytes, UTF-8 or not, and messages print it readably.
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

struct NameCase {
  const char* name;
  QByteArray native;
  QString readable;  // as a message prints it
};

class FileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNames, ComeBackToTheirBytesAndPrintReadably) {
  const NameCase& c = GetParam();
  const QString path = PathFromNative(c.native);
  EXPECT_EQ(NativePath(path), c.native);
  EXPECT_EQ(ReadablePath(path).toStdString(), c.readable.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileNames,
    ::testing::Values(NameCase{"Ascii", "/data/a.dat", QStringLiteral("/data/a.dat")},
                      NameCase{"Chinese", QStringLiteral("数据.dat").toUtf8(), QStringLiteral("数据.dat")},
                      NameCase{"FourByteCharacter", QStringLiteral("\U0001F600.dat").toUtf8(),
                               QStringLiteral("\U0001F600.dat")},
                      // 数据 in GBK: bytes that are no UTF-8 are kept one by one.
                      NameCase{"Gbk", "\xca\xfd\xbe\xdd.dat", QStringLiteral("\"\\xCA\\xFD\\xBE\\xDD.dat\"")},
                      NameCase{"Latin1", "caf\xe9", QStringLiteral("\"caf\\xE9\"")},
                      // Forms that UTF-8 forbids: an overlong '/', a surrogate, a lead byte cut short, beyond U+10FFFF.
                      NameCase{"Overlong", "a\xc0\xaf", QStringLiteral("\"a\\xC0\\xAF\"")},
                      NameCase{"Surrogate", "\xed\xa0\x80", QStringLiteral("\"\\xED\\xA0\\x80\"")},
                      NameCase{"CutShort", "x\xe6\x95", QStringLiteral("\"x\\xE6\\x95\"")},
                      NameCase{"BeyondUnicode", "\xf4\x90\x80\x80", QStringLiteral("\"\\xF4\\x90\\x80\\x80\"")},
                      NameCase{"LineFeed", "a\nb.png", QStringLiteral("\"a\\nb.png\"")},
                      NameCase{"TabAndReturn", "a\tb\r", QStringLiteral("\"a\\tb\\r\"")},
                      // Once quoted, a backslash and a quote are escaped too, so the name reads one way only.
                      NameCase{"BackslashInEscaped", "a\\\n\"", QStringLiteral("\"a\\\\\\n\\\"\"")},
                      NameCase{"BackslashAlone", "a\\n", QStringLiteral("a\\n")},
                      NameCase{"OtherControls", "\x01\x7f", QStringLiteral("\"\\x01\\x7F\"")},
                      // U+0085 (next line) is UTF-8 C2 85: a character, escaped as one.
                      NameCase{"NextLine", "a\xc2\x85", QStringLiteral("\"a\\u0085\"")}),
    [](const ::testing::TestParamInfo<NameCase>& param_info) { return std::string(param_info.param.name); });

TEST(FileNames, ANameThatIsNotUtf8OpensAsItIs) {
  const test::ScratchDir dir;
  const QByteArray native = QFile::encodeName(dir.Root()) + "/\xca\xfd\xbe\xdd.dat";
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "1 2 3 4\n5\n", 10), 10);
  ::close(fd);
  const QString path = PathFromNative(native);
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(IdentityOf(path).size, 10);
  InputFile file;
  ASSERT_TRUE(file.Open(path));
  char bytes[16] = {};
  EXPECT_EQ(file.Read(bytes, sizeof bytes), 10U);
  // Qt's own decoding loses the bytes: the name it makes is another file's.
  EXPECT_FALSE(FileExists(QFile::decodeName(native)));
}

}  // namespace
}  // namespace qkt
