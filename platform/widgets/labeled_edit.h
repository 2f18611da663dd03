#pragma once
// A single-line edit with a label to its left, and a key-press hook that sees
// every typed character and may discard it. Only typed characters pass the
// hook: text pasted through the edit's own context menu is taken as it is.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace qkt {

class LabeledEdit final : public QLineEdit {
  Q_OBJECT

 public:
  // Space between the label's right edge and the edit.
  static constexpr int kLabelSpacing = 3;

  // The label is a sibling of the edit in `parent`, kept to the edit's left.
  LabeledEdit(const QString& label_text, QWidget* parent);
  // Takes its label along.
  ~LabeledEdit() override;
  LabeledEdit(const LabeledEdit&) = delete;
  LabeledEdit& operator=(const LabeledEdit&) = delete;

  QLabel* EditLabel() const { return label_; }

 signals:
  // One typed character (a control character for Backspace, Enter, Escape
  // and Ctrl+letter); the receiver sets `key` to a null character to discard it.
  void KeyPress(QChar& key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The characters that pass the hook, in order.
  QString Filtered(const QString& typed);
  void PlaceLabel();

  QPointer<QLabel> label_;  // a sibling: its parent may delete it first
};

}  // namespace qkt
