// The four edits of the view, their key filters and what gestures write into them.
#include "windows/plot/view_edits.h"

#include <QWidget>

#include "platform/errors.h"
#include "platform/widgets/labeled_edit.h"

namespace qkt {

namespace {

// Digits, signs and Backspace: the characters of a whole number being typed.
bool IsShiftCharacter(QChar key) {
  return (key >= u'0' && key <= u'9') || key == u'+' || key == u'-' || key == QChar(0x08);
}

void IntegerKeyFilter(QChar& key) {
  if (!IsShiftCharacter(key)) key = QChar();
}

void RealKeyFilter(QChar& key) {
  if (!IsShiftCharacter(key) && key != u'.') key = QChar();
}

// Whether edit `field` (0 to 3: X shift, X zoom, Y shift, Y zoom) converts to that field of `view`.
bool HoldsValue(const QString& text, std::size_t field, const TViewParameters& view) {
  if (text.isEmpty()) return false;  // an empty edit shows no value
  std::array<QString, 4> texts;
  texts[field] = text;
  TViewParameters taken = view;
  try {
    TakeViewParameters(taken, texts[0], texts[1], texts[2], texts[3]);
  } catch (const PlatformError&) {
    return false;
  }
  return taken == view;
}

// A text written into an edit shows its beginning (a narrow edit shows the number's beginning).
void WriteEdit(LabeledEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setCursorPosition(0);
}

}  // namespace

ViewEdits::ViewEdits(QWidget* panel) : QObject(panel) {
  struct EditRow {
    const char* name;
    const char* label;
    void (*key_filter)(QChar&);
  };
  const EditRow rows[] = {
      {"xShiftEdit", QT_TR_NOOP("X右移"), &IntegerKeyFilter},
      {"xZoomEdit", QT_TR_NOOP("X放大"), &RealKeyFilter},
      {"yShiftEdit", QT_TR_NOOP("Y上移"), &IntegerKeyFilter},
      {"yZoomEdit", QT_TR_NOOP("Y放大"), &RealKeyFilter},
  };
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    LabeledEdit* edit = new LabeledEdit(tr(rows[i].label), panel);
    edit->setObjectName(QLatin1String(rows[i].name));
    edit->setText(QString::fromUtf8(kInitialViewTexts[i]));
    connect(edit, &LabeledEdit::KeyPress, this, rows[i].key_filter);
    edits_[i] = edit;
  }
}

std::array<QString, 4> ViewEdits::Texts() const {
  return {edits_[0]->text(), edits_[1]->text(), edits_[2]->text(), edits_[3]->text()};
}

void ViewEdits::Write(const std::array<QString, 4>& texts) {
  for (std::size_t i = 0; i < edits_.size(); ++i) WriteEdit(edits_[i], texts[i]);
}

void ViewEdits::Show(const TViewParameters& view, const std::array<QString, 4>& texts) {
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    if (!HoldsValue(edits_[i]->text(), i, view)) WriteEdit(edits_[i], texts[i]);
  }
}

}  // namespace qkt
