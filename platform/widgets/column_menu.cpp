/*
 * Lays menu items out in columns, draws them with the style's menu elements and turns pointer and
 * key events into a highlighted index and a triggered action. AddItem only appends and marks the
 * layout stale; Relayout then fills in the rectangles, bar positions and size that painting and
 * hit testing read. Pointer and key handlers share active_, an index into items_ or -1, and both
 * choose through Activate. Hiding the menu clears the highlight and the press flag, so neither
 * carries over to the next Popup.
 */
#include "platform/widgets/column_menu.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace qkt {
namespace {

// Width of the gap that holds a column's separating bar.
constexpr int kBarGap = 6;

}  // namespace

ColumnMenu::ColumnMenu(QWidget* parent) : QWidget(parent, Qt::Popup) {
  setAttribute(Qt::WA_X11NetWmWindowTypePopupMenu);
  // Without tracking, move events come only while a button is held, and the highlight would not
  // follow a free pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void ColumnMenu::AddItem(QAction* action, bool new_column) {
  // Column numbers start at 0 and rise by at most one per item, so a column is one unbroken run in
  // items_; Relayout and RowOf rely on this. The first item ignores new_column, which keeps column
  // 0 from being empty.
  const int column = items_.empty() ? 0 : items_.back().column + (new_column ? 1 : 0);
  items_.push_back({action, column, {}});
  // Laid out when first needed: measuring the captions loads fonts, which
  // the window that owns the menu need not wait for before it shows.
  laid_out_ = false;
}

void ColumnMenu::EnsureLaidOut() const {
  // The layout is a cache of what the items and the font give.
  if (!laid_out_) const_cast<ColumnMenu*>(this)->Relayout();
}

std::vector<QAction*> ColumnMenu::Items() const {
  std::vector<QAction*> actions;
  for (const Item& item : items_) actions.push_back(item.action);
  return actions;
}

QRect ColumnMenu::ItemRect(const QAction* action) const {
  EnsureLaidOut();
  for (const Item& item : items_) {
    if (item.action == action) return item.rect;
  }
  return {};
}

int ColumnMenu::ColumnOf(const QAction* action) const {
  for (const Item& item : items_) {
    if (item.action == action) return item.column;
  }
  return -1;
}

QAction* ColumnMenu::ActiveItem() const {
  return active_ >= 0 ? items_[static_cast<std::size_t>(active_)].action : nullptr;
}

QSize ColumnMenu::sizeHint() const {
  EnsureLaidOut();
  return size_;
}

void ColumnMenu::Relayout() {
  const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
  const int h_margin = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
  const int v_margin = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
  const QFontMetrics metrics = fontMetrics();
  bar_positions_.clear();
  int x = frame + h_margin;
  int bottom = 0;
  std::size_t first = 0;
  while (first < items_.size()) {
    const int column = items_[first].column;
    std::size_t end = first;
    int width = 0;
    std::vector<QSize> sizes;
    // Measures the whole column, items first to end - 1, before placing it, because its items all
    // get the width of the widest.
    for (; end < items_.size() && items_[end].column == column; ++end) {
      QStyleOptionMenuItem option;
      option.initFrom(this);
      option.menuItemType = QStyleOptionMenuItem::Normal;
      option.checkType = QStyleOptionMenuItem::NotCheckable;
      option.text = items_[end].action->text();
      const QSize content(metrics.horizontalAdvance(option.text), metrics.height());
      sizes.push_back(style()->sizeFromContents(QStyle::CT_MenuItem, &option, content, this));
      width = std::max(width, sizes.back().width());
    }
    // The gap goes before every column but the first. If a column ends so that x is 81, the bar is
    // noted at 84 and the next column starts at 87.
    if (first > 0) {
      bar_positions_.push_back(x + kBarGap / 2);
      x += kBarGap;
    }
    int y = frame + v_margin;
    for (std::size_t i = first; i < end; ++i) {
      const int height = sizes[i - first].height();
      items_[i].rect = QRect(x, y, width, height);
      y += height;
    }
    bottom = std::max(bottom, y);
    x += width;
    first = end;
  }
  size_ = QSize(x + h_margin + frame, bottom + v_margin + frame);
  // Set before resize(), so that anything asking for the layout during the resize finds it done
  // instead of starting another.
  laid_out_ = true;
  resize(size_);
  update();
}

void ColumnMenu::Popup(const QPoint& global_position) {
  // Laid out afresh even when laid_out_ is set: a changed caption or style metric of an action
  // does not clear that flag here.
  Relayout();
  const QScreen* screen = QGuiApplication::screenAt(global_position);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  // Moves the window so that `outer` lies on the screen, where it fits.
  const auto keep_on_screen = [this, &area](const QRect& outer) {
    if (area.isEmpty()) return;
    // The inner min pulls the menu left when it sticks out on the right, and the outer max stops
    // that at the left edge. On a screen from 0 to 1919, a menu from 1900 to 2099 moves by -180;
    // one from 100 to 2599 moves only by -100, so its left side stays visible.
    const int dx = std::max(area.left() - outer.left(), std::min(0, area.right() - outer.right()));
    const int dy = std::max(area.top() - outer.top(), std::min(0, area.bottom() - outer.bottom()));
    if (dx != 0 || dy != 0) move(pos() + QPoint(dx, dy));
  };
  SetActive(-1);
  pressed_inside_ = false;
  move(global_position);
  keep_on_screen(QRect(global_position, size_));
  show();
  keep_on_screen(frameGeometry());  // a frame, if the platform draws one, is known only now
  setFocus(Qt::PopupFocusReason);
}

int ColumnMenu::ItemAt(const QPoint& position) const {
  EnsureLaidOut();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Disabled items count as no item for the pointer, just like the bars and margins.
    if (items_[i].rect.contains(position) && items_[i].action->isEnabled()) return static_cast<int>(i);
  }
  return -1;
}

void ColumnMenu::SetActive(int index) {
  if (index == active_) return;
  active_ = index;
  update();
}

void ColumnMenu::Activate(int index) {
  if (index < 0) return;
  // Fetched before hiding, since hideEvent resets active_; index is a copy and stays as it was.
  QAction* action = items_[static_cast<std::size_t>(index)].action;
  // As a menu does: first close, then carry out the command.
  hide();
  action->trigger();
}

// Counts the neighbours before the item that share its column, so the top item has row 0.
int ColumnMenu::RowOf(int index) const {
  int row = 0;
  for (int i = index - 1;
       i >= 0 && items_[static_cast<std::size_t>(i)].column == items_[static_cast<std::size_t>(index)].column; --i) {
    ++row;
  }
  return row;
}

// Remembers the latest item seen in the column, so a row past its end gives the last item: row 3
// in a column of two gives the second. The result is -1 only for a column without items.
int ColumnMenu::ItemInColumn(int column, int row) const {
  int found = -1;
  int seen = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].column != column) continue;
    found = static_cast<int>(i);
    if (seen++ == row) break;
  }
  return found;
}

void ColumnMenu::paintEvent(QPaintEvent*) {
  EnsureLaidOut();
  QPainter painter(this);
  const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
  QStyleOption panel;
  panel.initFrom(this);
  panel.state = QStyle::State_None;
  style()->drawPrimitive(QStyle::PE_PanelMenu, &panel, &painter, this);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.text = item.action->text();
    option.rect = item.rect;
    option.menuRect = rect();
    option.maxIconWidth = 0;
    option.reservedShortcutWidth = 0;
    // Drops the widget's own state that initFrom copied, so enabled and selected come from this
    // item alone.
    option.state = QStyle::State_None;
    if (item.action->isEnabled()) option.state |= QStyle::State_Enabled;
    if (static_cast<int>(i) == active_) option.state |= QStyle::State_Selected;
    style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
  }
  const int top = frame + 2;
  const int bottom = height() - frame - 3;
  // Each bar is a dark line beside a light one, on the middle two pixels of the gap: for a gap
  // from 81 to 86 the bar position is 84 and the lines stand at 83 and 84.
  for (int x : bar_positions_) {
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(x - 1, top, x - 1, bottom);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(x, top, x, bottom);
  }
  // Drawn last, so that the frame lies over the panel and the items.
  if (frame > 0) {
    QStyleOptionFrame border;
    border.initFrom(this);
    border.state = QStyle::State_None;
    border.lineWidth = frame;
    border.midLineWidth = 0;
    style()->drawPrimitive(QStyle::PE_FrameMenu, &border, &painter, this);
  }
}

void ColumnMenu::mouseMoveEvent(QMouseEvent* event) { SetActive(ItemAt(event->position().toPoint())); }

void ColumnMenu::mousePressEvent(QMouseEvent* event) {
  if (!rect().contains(event->position().toPoint())) {
    QWidget::mousePressEvent(event);  // a popup closes on a click outside it
    return;
  }
  // Remembered even when the press hits no item: the pointer may be dragged to one before the
  // release.
  pressed_inside_ = true;
  SetActive(ItemAt(event->position().toPoint()));
}

void ColumnMenu::mouseReleaseEvent(QMouseEvent* event) {
  const int index = ItemAt(event->position().toPoint());
  // The release of the click that opened the menu chooses nothing.
  const bool chosen = pressed_inside_ && index >= 0;
  pressed_inside_ = false;
  if (chosen) Activate(index);
}

void ColumnMenu::keyPressEvent(QKeyEvent* event) {
  const int count = static_cast<int>(items_.size());
  if (count == 0) {
    if (event->key() == Qt::Key_Escape) close();
    return;
  }
  const int column = active_ >= 0 ? items_[static_cast<std::size_t>(active_)].column : 0;
  const int last_column = items_.back().column;
  switch (event->key()) {
    case Qt::Key_Down:
      SetActive(active_ < 0 ? 0 : (active_ + 1) % count);
      break;
    case Qt::Key_Up:
      // Adding count - 1 instead of subtracting 1 keeps the remainder from going negative: with
      // five items, 0 goes to 4. Up and Down run through all columns in item order.
      SetActive(active_ < 0 ? count - 1 : (active_ + count - 1) % count);
      break;
    case Qt::Key_Right:
      // Keeps the row where the next column is long enough and wraps from the last column to the
      // first. With items 0 to 3 in column 0 and 4 to 5 in column 1, Right from item 3 lands on 5.
      SetActive(active_ < 0 ? 0 : ItemInColumn(column == last_column ? 0 : column + 1, RowOf(active_)));
      break;
    case Qt::Key_Left:
      SetActive(active_ < 0 ? 0 : ItemInColumn(column == 0 ? last_column : column - 1, RowOf(active_)));
      break;
    case Qt::Key_Home:
      SetActive(0);
      break;
    case Qt::Key_End:
      SetActive(count - 1);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      Activate(active_);
      break;
    case Qt::Key_Escape:
      close();
      break;
    default:
      break;
  }
}

void ColumnMenu::leaveEvent(QEvent* event) {
  SetActive(-1);
  QWidget::leaveEvent(event);
}

void ColumnMenu::hideEvent(QHideEvent* event) {
  active_ = -1;
  pressed_inside_ = false;
  QWidget::hideEvent(event);
}

void ColumnMenu::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    // A hidden menu is only marked stale and measured at next need; a visible one must change its
    // size at once.
    laid_out_ = false;
    if (isVisible()) Relayout();
  }
  QWidget::changeEvent(event);
}

}  // namespace qkt
