#pragma once
// Decoding of 8-bit texts read from data files.

#include <QByteArray>
#include <QString>

namespace qkt {

// `bytes` as UTF-8 when they are valid UTF-8, otherwise as GBK (read as
// GB18030, its superset), the code page in which older data files were
// written. What is not GBK shows as one U+FFFD per faulty sequence, in its
// place, and the rest stays readable: a byte that cannot start a character,
// a lead byte whose following byte does not complete a character (that byte
// is then read afresh, so an ASCII byte after a stray lead byte is kept), a
// four-byte sequence that names no character, and a character cut off by the
// end of the text.
QString DecodeFileText(const QByteArray& bytes);

}  // namespace qkt
