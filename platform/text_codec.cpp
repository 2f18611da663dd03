#include "text_codec.h"

#include <QStringDecoder>

namespace qkt {
namespace {

bool IsValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

}  // namespace

QString DecodeFileText(const QByteArray& bytes) {
  if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
  QStringDecoder gbk("GB18030");
  if (gbk.isValid()) {
    QString text = gbk.decode(bytes);
    if (!gbk.hasError()) return text;
  }
  return QString::fromLatin1(bytes);
}

}  // namespace qkt
