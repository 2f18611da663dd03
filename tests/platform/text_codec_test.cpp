// Decoding of header texts: UTF-8 when valid, GBK otherwise.
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace qkt {
namespace {

TEST(DecodeFileText, Utf8OrGbk) {
  const struct {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"", ""},
      {"100 10 -5 4", "100 10 -5 4"},
      {"\xE6\x95\xB0\xE6\x8D\xAE 1", QStringLiteral("数据 1")},       // UTF-8
      {"\xCA\xFD\xBE\xDD 1", QStringLiteral("数据 1")},               // GBK
      {"\xB5\xE7\xD7\xD3\xCA\xFD", QStringLiteral("电子数")},         // GBK that is not UTF-8
      {QByteArray("a\0b", 3), QString::fromLatin1("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(DecodeFileText, AnyBytesGiveSomeText) {
  QByteArray every_byte;
  for (int b = 0; b < 256; ++b) every_byte.append(static_cast<char>(b));
  EXPECT_FALSE(DecodeFileText(every_byte).isEmpty());
  EXPECT_FALSE(DecodeFileText("\xFF\xFF\x80").isEmpty());
  EXPECT_FALSE(DecodeFileText("ab\xCA").isEmpty());  // a cut double-byte character
}

}  // namespace
}  // namespace qkt
