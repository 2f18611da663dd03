// The picture menu's items from their rows.
#include "windows/plot/picture_menu.h"

#include <QCoreApplication>
#include <QAction>
#include <QActionGroup>

#include "platform/widgets/exception_report.h"
#include "windows/plot/picture_view.h"

namespace qkt {

PictureMenu::PictureMenu(QWidget* window, PictureView& picture) : QMenu(window), window_(window), picture_(picture) {
  setObjectName(QStringLiteral("pictureMenu"));
}

void PictureMenu::AddCommands(std::initializer_list<PictureCommand> commands) {
  for (const PictureCommand& command : commands) AddCommand(command);
}

QAction* PictureMenu::AddCommand(const PictureCommand& command) {
  if (command.name == nullptr) {
    addSeparator();
    return nullptr;
  }
  QAction* action =
      new QAction(QCoreApplication::translate(window_->metaObject()->className(), command.caption), window_);
  action->setObjectName(QLatin1String(command.name));
  if (!command.keys.isEmpty() && command.scope == KeyScope::Window) {
    action->setShortcut(command.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(action);
  } else if (!command.keys.isEmpty()) {
    // Not a shortcut, which would take the key from the edits: the picture
    // view triggers it while the pointer is over the picture.
    action->setText(action->text() + u'\t' + command.keys.toString(QKeySequence::NativeText));
    picture_.AddKey(command.keys, action);
  }
  if (command.handler) {
    connect(action, &QAction::triggered, this, [handler = command.handler] { RunHandler(handler); });
  }
  addAction(action);
  return action;
}

void PictureMenu::AddSwitches(const std::function<void(const ViewSwitch&)>& toggle) {
  for (std::size_t i = 0; i < kViewSwitches.size(); ++i) {
    const ViewSwitch& row = kViewSwitches[i];
    QAction* action = AddCommand({row.action, row.caption, row.key != 0 ? QKeySequence(row.key) : QKeySequence(),
                                  row.scope, [toggle, &row] { toggle(row); }});
    action->setCheckable(true);
    switches_[i] = action;
  }
}

void PictureMenu::ShowSwitches(const TViewParameters& view) {
  for (std::size_t i = 0; i < kViewSwitches.size(); ++i) {
    if (switches_[i] != nullptr) switches_[i]->setChecked(view.*kViewSwitches[i].field);
  }
}

QActionGroup* PictureMenu::AddFollowMenu(QAction* before, FollowMode checked,
                                         const std::function<void(FollowMode)>& choose) {
  // Translated in the plot window's context, where the menu's other rows are.
  QMenu* follow_menu = new QMenu(QCoreApplication::translate("qkt::PlotWindow", "跟随"), this);
  follow_menu->setObjectName(QStringLiteral("followMenu"));
  auto* group = new QActionGroup(follow_menu);
  struct FollowRow {
    const char* name;
    const char* caption;
    FollowMode mode;
  };
  const FollowRow follow_rows[] = {
      {"keepViewAction", QT_TRANSLATE_NOOP("qkt::PlotWindow", "保持视图"), FollowMode::KeepView},
      {"followEndAction", QT_TRANSLATE_NOOP("qkt::PlotWindow", "跟随末端（X右移）"), FollowMode::FollowEnd},
      {"fitCountsAction", QT_TRANSLATE_NOOP("qkt::PlotWindow", "适合计数（Y放大）"), FollowMode::FitCounts},
  };
  for (const FollowRow& row : follow_rows) {
    QAction* action = follow_menu->addAction(QCoreApplication::translate("qkt::PlotWindow", row.caption));
    action->setObjectName(QLatin1String(row.name));
    action->setCheckable(true);
    action->setChecked(row.mode == checked);
    action->setData(static_cast<int>(row.mode));
    group->addAction(action);
    const FollowMode mode = row.mode;
    connect(action, &QAction::triggered, this, [choose, mode] { choose(mode); });
  }
  insertMenu(before, follow_menu);
  return group;
}

QAction* PictureMenu::Item(const char* name) const {
  return window_->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

}  // namespace qkt
