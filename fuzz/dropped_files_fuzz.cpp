// Fuzzes the rule that picks dropped paths for the file list (ListedDropPath, the format registry's)
// with arbitrary paths, against a byte-by-byte reading of the same rule.
//
// Input: one byte that picks how the rest becomes a path (bit 0: as UTF-16
// code units, else as bytes decoded the way file names are; bit 1: each byte
// through a small alphabet of "/", ".", "d", "a", "t", "D", "A", "T", so that
// most paths come near the rule's edges).
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "plot/io/spectrum_formats.h"

namespace {

// The rule read off the text from its end: skip trailing "/" (keeping a lone
// one); then the extension is what follows the last "." before any "/", and
// it must be one of a format's, exactly as written.
std::optional<std::u16string> Reference(std::u16string path) {
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
  for (std::size_t i = path.size(); i-- > 0;) {
    if (path[i] == u'/') return std::nullopt;
    if (path[i] == u'.') {
      const std::u16string extension = path.substr(i);
      for (const qkt::SpectrumFormat& format : qkt::SpectrumFormats()) {
        for (const QString& listed : format.extensions) {
          if (extension == listed.toStdU16String()) return path;
        }
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  QString path;
  if ((mode & 2) != 0) {
    static constexpr char16_t kAlphabet[] = u"/.datDAT x\u00e9\uff0e";
    for (std::size_t i = 1; i < size; ++i) path += QChar(kAlphabet[data[i] % (sizeof(kAlphabet) / 2 - 1)]);
  } else if ((mode & 1) != 0) {
    for (std::size_t i = 1; i + 1 < size; i += 2) path += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    path = QFile::decodeName(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
  }
  const std::optional<QString> got = qkt::ListedDropPath(path);
  const std::optional<std::u16string> want = Reference(path.toStdU16String());
  if (got.has_value() != want.has_value() || (got && got->toStdU16String() != *want)) {
    std::fprintf(stderr, "drop rule disagrees with the reference on \"%s\"\n", path.toUtf8().constData());
    std::abort();
  }
  return 0;
}
