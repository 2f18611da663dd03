// Header texts: UTF-8 when valid, otherwise GB18030 through ICU's converter.
// ICU rather than Qt's named decoder: Qt drops a character cut off at the end
// without a trace, and offers GB18030 only when it was built with ICU.
#include "platform/text_codec.h"

#include <QStringDecoder>
#include <memory>
#include <optional>
#include <unicode/ucnv.h>

namespace qkt {
namespace {

bool IsValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

struct CloseConverter {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// GB18030 with U+FFFD for each faulty sequence, or nothing when ICU cannot
// open the converter (its data missing).
std::optional<QString> DecodeGb18030(const QByteArray& bytes) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UConverter, CloseConverter> converter(ucnv_open("GB18030", &status));
  if (U_FAILURE(status)) return std::nullopt;
  // Substitution is ICU's default; set here because the replacement is the point.
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  // Every byte read gives at most one UTF-16 unit (a four-byte character
  // gives two), so one unit per byte is room enough; the loop grows it anyway
  // should a converter ever give more.
  QString text(bytes.size() + 1, Qt::Uninitialized);
  const char* source = bytes.constData();
  const char* const source_end = source + bytes.size();
  qsizetype written = 0;
  for (;;) {
    auto* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* target = begin + written;
    status = U_ZERO_ERROR;
    // flush: a character cut off by the end is reported, not held back for more input.
    ucnv_toUnicode(converter.get(), &target, begin + text.size(), &source, source_end, nullptr, true, &status);
    written = target - begin;
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    text.resize(text.size() * 2);
  }
  if (U_FAILURE(status)) return std::nullopt;
  text.truncate(written);
  return text;
}

}  // namespace

QString DecodeFileText(const QByteArray& bytes) {
  if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
  if (std::optional<QString> text = DecodeGb18030(bytes)) return *std::move(text);
  return QString::fromLatin1(bytes);
}

}  // namespace qkt
