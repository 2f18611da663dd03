#pragma once
// A context menu laid out in columns, each new column set off by a vertical
// bar: the toolkit's menus cannot be told where to break into columns. It
// looks like a menu (drawn by the style's menu elements) and acts like one:
// it pops up at a point, highlights the item under the pointer, activates an
// item on a click or with Enter, moves with the arrow keys, and closes on
// Escape or a click outside it.

#include <QWidget>
#include <vector>

class QAction;

namespace qkt {

class ColumnMenu final : public QWidget {
  Q_OBJECT

 public:
  explicit ColumnMenu(QWidget* parent = nullptr);

  // Appends `action` as the next item, at the top of a new column when `new_column` is set.
  void AddItem(QAction* action, bool new_column = false);
  // Shows the menu with its top-left corner at `global_position`, moved as needed to stay on the screen.
  void Popup(const QPoint& global_position);

  // The items in order and where they stand, in the menu's coordinates.
  std::vector<QAction*> Items() const;
  QRect ItemRect(const QAction* action) const;
  int ColumnOf(const QAction* action) const;
  // The highlighted item, or nullptr.
  QAction* ActiveItem() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Item {
    QAction* action = nullptr;
    int column = 0;
    QRect rect;
  };

  void Relayout();
  // Relayout, unless the items are laid out for the present font and style.
  void EnsureLaidOut() const;
  int ItemAt(const QPoint& position) const;
  void SetActive(int index);
  // Closes the menu and then triggers the item.
  void Activate(int index);
  // The index of the item in `column` nearest to row `row` of that column.
  int ItemInColumn(int column, int row) const;
  int RowOf(int index) const;

  std::vector<Item> items_;
  std::vector<int> bar_positions_;  // x of each separating bar
  QSize size_;
  bool laid_out_ = false;
  int active_ = -1;
  bool pressed_inside_ = false;
};

}  // namespace qkt
