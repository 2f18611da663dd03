#pragma once
// Decoding of 8-bit texts read from data files.

#include <QByteArray>
#include <QString>

namespace qkt {

// `bytes` as UTF-8 when they are valid UTF-8, otherwise as GBK, the code page
// in which older data files were written.
QString DecodeFileText(const QByteArray& bytes);

}  // namespace qkt
