/*
 * Puts each typed character, from a key press or an input method, through the KeyPress signal
 * before the line edit sees it, and passes on only what the receivers leave. Both event handlers
 * share Filtered() for this. The label is a sibling widget, so it is placed again whenever the
 * edit moves or changes size.
 */
#include "platform/widgets/labeled_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>

namespace qkt {
namespace {

// The characters a key press types, as the keyboard would deliver them to a
// character handler: control characters for Backspace, Enter, Escape and
// Ctrl+letter; nothing for keys that only move or delete (arrows, Delete...).
QString TypedCharacters(const QKeyEvent& event) {
  const bool control = event.modifiers().testFlag(Qt::ControlModifier);
  const bool alt = event.modifiers().testFlag(Qt::AltModifier);
  const int key = event.key();
  switch (key) {
    case Qt::Key_Backspace:
      return QString(QChar(control ? 0x7f : 0x08));
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QString(QChar(control ? 0x0a : 0x0d));
    case Qt::Key_Escape:
      return QString(QChar(0x1b));
    // Its text could be 0x7f, the same as Ctrl+Backspace, so Delete counts as typing nothing and
    // bypasses the hook.
    case Qt::Key_Delete:
      return {};
    default:
      break;
  }
  // Ctrl+A to Ctrl+Z become 1 to 26, so Ctrl+C gives 3. With Alt also held the event's own text is
  // used, since AltGr can arrive as Ctrl+Alt.
  if (control && !alt && key >= Qt::Key_A && key <= Qt::Key_Z) return QString(QChar(key - Qt::Key_A + 1));
  return event.text();
}

}  // namespace

LabeledEdit::LabeledEdit(const QString& label_text, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(label_text, parent)) {
  label_->setBuddy(this);
  label_->adjustSize();
  // Typed text only: the edit takes no dropped text.
  setAcceptDrops(false);
  PlaceLabel();
}

// The QPointer is null if the parent has already deleted the label, and deleting null does
// nothing.
LabeledEdit::~LabeledEdit() { delete label_; }

QString LabeledEdit::Filtered(const QString& typed) {
  QString kept;
  for (QChar character : typed) {
    // The character goes by reference, so a receiver must be connected directly for its change to
    // be seen here.
    emit KeyPress(character);
    if (!character.isNull()) kept += character;
  }
  return kept;
}

void LabeledEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = TypedCharacters(*event);
  if (typed.isEmpty()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QString kept = Filtered(typed);
  if (kept == typed) {
    QLineEdit::keyPressEvent(event);
  } else if (kept.isEmpty()) {
    // Accepting the event stops a discarded key from going on to the parent, where Enter could
    // press a dialog's default button.
    event->accept();
  } else {
    QKeyEvent narrowed(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat(),
                       static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&narrowed);
  }
}

void LabeledEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  const QString kept = Filtered(committed);
  if (kept == committed) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // Preedit text and the replacement range are carried over, so only the committed characters
  // differ.
  QInputMethodEvent narrowed(event->preeditString(), event->attributes());
  narrowed.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&narrowed);
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
  QLineEdit::moveEvent(event);
  PlaceLabel();
}

void LabeledEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceLabel();
}

void LabeledEdit::PlaceLabel() {
  QLabel* label = label_.data();
  if (label == nullptr) return;
  const QRect edit = geometry();
  // An edit at x = 100 with a label 40 wide puts the label at 100 - 3 - 40 = 57.
  label->move(edit.left() - kLabelSpacing - label->width(), edit.top() + (edit.height() - label->height()) / 2);
}

}  // namespace qkt
