#include "platform/widgets/caption_collation.h"

#include <unicode/ucol.h>
#include <unicode/uscript.h>

namespace qkt {
namespace {

// The Chinese (pinyin) collation with Latin letters placed before Chinese
// characters, as on the program's desktop; digits and punctuation come first.
class CaptionCollator {
 public:
  CaptionCollator() {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open("zh", &status);
    if (U_FAILURE(status)) {
      Close();
      return;
    }
    const int32_t order[] = {USCRIPT_LATIN, USCRIPT_HAN};
    ucol_setReorderCodes(collator_, order, 2, &status);
    ucol_setStrength(collator_, UCOL_TERTIARY);
    if (U_FAILURE(status)) Close();
  }
  ~CaptionCollator() { Close(); }
  CaptionCollator(const CaptionCollator&) = delete;
  CaptionCollator& operator=(const CaptionCollator&) = delete;

  // Sets `order` (negative, zero or positive); false when no collator could be opened.
  bool Compare(const QString& a, const QString& b, int& order) const {
    if (collator_ == nullptr) return false;
    order = ucol_strcoll(collator_, reinterpret_cast<const UChar*>(a.constData()), static_cast<int32_t>(a.size()),
                         reinterpret_cast<const UChar*>(b.constData()), static_cast<int32_t>(b.size()));
    return true;
  }

 private:
  void Close() {
    if (collator_ != nullptr) ucol_close(collator_);
    collator_ = nullptr;
  }

  UCollator* collator_ = nullptr;
};

}  // namespace

int CompareCaptions(const QString& a, const QString& b) {
  static const CaptionCollator collator;
  int order = 0;
  if (!collator.Compare(a, b, order)) {
    // Without collation data: letters first, case only between otherwise equal texts.
    order = QString::compare(a, b, Qt::CaseInsensitive);
    if (order == 0) order = -QString::compare(a, b, Qt::CaseSensitive);
  }
  // Texts the collation holds equal but which differ keep a fixed order.
  return order != 0 ? order : QString::compare(a, b, Qt::CaseSensitive);
}

}  // namespace qkt
