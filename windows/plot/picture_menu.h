#pragma once
// The plot window's picture menu: the picture's commands with their keys,
// made from rows, and the view's drawing switches, one checkable item for
// each row of kViewSwitches. A key of the window acts wherever the focus is
// in the window (F5); a key over the picture acts while the pointer is over
// it, whatever has the focus (Home), and is shown beside its item. It opens
// from "工具", the Menu key over the picture and Shift+right-click on it.

#include <QKeySequence>
#include <QMenu>
#include <functional>
#include <initializer_list>

#include "plot/live/view_follow.h"
#include "plot/model/view_switches.h"

class QActionGroup;

namespace qkt {

class PictureView;

// One command of the picture menu; a row without a name is a separator.
struct PictureCommand {
  const char* name = nullptr;  // the item's object name
  // Translated in the context of the menu's window (its class's tr()): rows
  // written in the window's functions mark theirs with QT_TR_NOOP.
  const char* caption = nullptr;
  QKeySequence keys;
  KeyScope scope = KeyScope::Window;
  std::function<void()> handler;  // runs inside RunHandler, so that its errors are reported
};

class PictureMenu final : public QMenu {
  Q_OBJECT

 public:
  // Its keys are shortcuts of `window` or keys of `picture`.
  PictureMenu(QWidget* window, PictureView& picture);

  // Adds the commands, in order, after those added before.
  void AddCommands(std::initializer_list<PictureCommand> commands);
  // Adds the switches' items; `toggle` flips a row's switch.
  void AddSwitches(const std::function<void(const ViewSwitch&)>& toggle);
  // The switches' check marks as `view` has them.
  void ShowSwitches(const TViewParameters& view);
  // Live view's following as a submenu "跟随" before `before`: one checkable
  // item for each mode, `checked` checked; `choose` takes the mode chosen.
  QActionGroup* AddFollowMenu(QAction* before, FollowMode checked, const std::function<void(FollowMode)>& choose);
  // The item of that object name.
  QAction* Item(const char* name) const;

 private:
  QAction* AddCommand(const PictureCommand& command);

  QWidget* window_;
  PictureView& picture_;
  std::array<QAction*, kViewSwitches.size()> switches_{};
};

}  // namespace qkt
