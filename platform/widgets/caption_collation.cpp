#include "platform/widgets/caption_collation.h"

#include <QCollator>
#include <QLocale>

namespace qkt {

int CompareCaptions(const QString& a, const QString& b) {
  // A fixed Chinese collation, whatever the user's locale: the captions keep
  // one order, and the C locale would fall back to comparing code points.
  static const QCollator collator = [] {
    QCollator chinese(QLocale(QLocale::Chinese, QLocale::China));
    chinese.setCaseSensitivity(Qt::CaseSensitive);
    chinese.setNumericMode(false);
    chinese.setIgnorePunctuation(false);
    return chinese;
  }();
  const int order = collator.compare(a, b);
  // Texts the collation holds equal but which differ keep a fixed order.
  return order != 0 ? order : QString::compare(a, b, Qt::CaseSensitive);
}

}  // namespace qkt
