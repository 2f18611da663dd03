// Decoding of header texts: UTF-8 when valid, GBK otherwise, with U+FFFD in
// place of each sequence that is not GBK so that the Chinese around it stays
// readable.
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
      {"\xE6\x95\xB0\xE6\x8D\xAE 1", QStringLiteral("数据 1")},  // UTF-8
      {"\xC3\xA9", QStringLiteral("é")},                         // UTF-8 first, though GBK reads it too
      {"\xCA\xFD\xBE\xDD 1", QStringLiteral("数据 1")},          // GBK
      {"\xB5\xE7\xD7\xD3\xCA\xFD", QStringLiteral("电子数")},    // GBK that is not UTF-8
      {"\xA2\xE3", QStringLiteral("€")},                         // GBK double-byte
      {"\x81\x39\xEE\x39", QStringLiteral("㐀")},                // GB18030 four-byte, BMP
      {"\x95\x32\x82\x36", QStringLiteral("𠀀")},                // GB18030 four-byte, beyond the BMP
      {QByteArray("a\0b", 3), QString::fromLatin1("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

// Where the replacement character goes: one per faulty sequence, in its place.
TEST(DecodeFileText, WhatIsNotGbkBecomesOneReplacementEach) {
  const struct {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"\xD6\xD0\xCE\xC4\xFF", QStringLiteral("中文\uFFFD")},  // a byte that starts nothing, at the end
      {"\xFF\xD6\xD0", QStringLiteral("\uFFFD中")},            // ... at the start
      {"\xD6\xD0\x80\xCE\xC4", QStringLiteral("中\uFFFD文")},  // ... in the middle (0x80 is no GB18030 byte)
      {"\xFF\xFF\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD")},
      {"ab\xCA", QStringLiteral("ab\uFFFD")},  // a lone lead byte at the end
      {"\xD6\xD0\xCE", QStringLiteral("中\uFFFD")},
      {"\xD6 10", QStringLiteral("\uFFFD 10")},  // a lead byte before ASCII: the ASCII stays
      {"\xD6\x7F\xD6\xD0", QStringLiteral("\uFFFD\x7F中")},
      {"\xD6\xFF\xD6\xD0", QStringLiteral("\uFFFD中")},  // a lead byte and a byte no character has
      {"\xD6\x31\x41", QStringLiteral("\uFFFD1A")},      // a four-byte start that does not go on
      {"\x81\x30\xFF", QStringLiteral("\uFFFD0\uFFFD")},
      {"\xD6\xD0\x81\x30", QStringLiteral("中\uFFFD")},  // a four-byte character cut off by the end
      {"\xD6\xD0\x81\x30\x81", QStringLiteral("中\uFFFD")},
      {"\x84\x31\xA5\x30\xD6\xD0", QStringLiteral("\uFFFD中")},  // a four-byte form that names no character
      {QByteArray("\xD6\xD0\0\xFF", 4), QStringLiteral("中") + QChar(0) + QChar(0xFFFD)},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(DecodeFileText, AnyBytesGiveSomeText) {
  QByteArray every_byte;
  for (int b = 0; b < 256; ++b) every_byte.append(static_cast<char>(b));
  // The ASCII half reads as itself whatever follows.
  EXPECT_TRUE(DecodeFileText(every_byte).startsWith(QString::fromLatin1(every_byte.first(128))));
  // A long text needs no more room than one unit per byte.
  const QByteArray long_text = QByteArray("\xD6\xD0\xFF").repeated(100000);
  EXPECT_EQ(DecodeFileText(long_text), QStringLiteral("中\uFFFD").repeated(100000));
}

}  // namespace
}  // namespace qkt
