// The plot window's live view: its switch, its updates and their status,
// and the ways its picture follows the data (the picture menu's "跟随").
#include "windows/plot/plot_window.h"

#include <QAction>
#include <QActionGroup>
#include <QAbstractButton>
#include <QMenu>
#include <QTime>
#include <QTimer>

#include "platform/plot_surface.h"
#include "platform/widgets/handlers.h"
#include "plot/commands/picture_redraw.h"
#include "plot/render/drawing_context.h"
#include "windows/plot/picture_menu.h"
#include "windows/plot/picture_view.h"
#include "windows/plot/plot_status_bar.h"

namespace qkt {

void PlotWindow::ConnectLiveView() {
  connect(&live, &LiveView::Switched, live_view_button_, &QAbstractButton::setChecked);
  connect(&live, &LiveView::Switched, this, [this](bool on) {
    if (!on) RefreshLiveStatus();
  });
  live_rate_timer_ = new QTimer(this);
  live_rate_timer_->setObjectName(QStringLiteral("liveRateTimer"));
  live_rate_timer_->setInterval(1000);
  connect(live_rate_timer_, &QTimer::timeout, this, &PlotWindow::RefreshLiveRate);
  connect(&live, &LiveView::Switched, live_rate_timer_,
          [this](bool on) { on ? live_rate_timer_->start() : live_rate_timer_->stop(); });
  live.SetUpdate([this](const QSet<QString>& changed) { return UpdateLiveView(changed); });
}

void PlotWindow::SwitchLiveView(bool on) {
  live.SetOn(on);
  // The button shows the state, whatever a click made of its check.
  live_view_button_->setChecked(live.IsOn());
  if (!on) return;
  try {
    RedrawPlot(drawing_, *this);
    live.PictureRedrawn();
  } catch (...) {
    live.SetOn(false);
    throw;
  }
  UpdateStatus();
  RefreshLiveStatus();
}

void PlotWindow::ToggleLiveView() { SwitchLiveView(!live.IsOn()); }

void PlotWindow::ToggleDrawingSwitch(const ViewSwitch& row) {
  // The item's check mark follows the view whatever happens below: the
  // trigger has flipped it already.
  const auto show_checks = qScopeGuard([this] { menu_->ShowSwitches(drawing_.Document().View()); });
  // The edits first, as a redraw reads them (one that does not convert is
  // reported and nothing flips): then they hold the view shown, and a value
  // typed but not yet drawn is drawn, not written over.
  TakeEdits(drawing_, *this);
  TViewParameters view = drawing_.Document().View();
  view.*row.field = !(view.*row.field);
  // The edits hold the view's values already: none is rewritten (a typed zoom
  // of many digits keeps them). With no picture yet, the first one draws with it.
  drawing_.Document().SetView(view);
  DrawAgain();
}

bool PlotWindow::UpdateLiveView(const QSet<QString>& changed) {
  LiveUpdate result = LiveUpdate::Nothing;
  RunHandler([&] {
    try {
      if (follow_mode_ != FollowMode::KeepView) FollowTheData();
      result = UpdateLivePlot(drawing_, *this, changed, live.Missing());
      UpdateStatus();
      // A kept curve's file is gone: the status keeps what it said of it.
      if (result != LiveUpdate::Busy && result != LiveUpdate::Kept) RefreshLiveStatus();
    } catch (...) {
      live.SetOn(false);  // not the same message again at every change
      throw;
    }
  });
  return result != LiveUpdate::Busy;
}

void PlotWindow::RefreshLiveStatus() {
  if (!live.IsOn()) {
    liveStatus.Clear();
    status_bar_->SetLive(std::nullopt);
    return;
  }
  status_bar_->SetLive(liveStatus.Update(drawing_.Document().Picture(), QTime::currentTime()));
}

void PlotWindow::RefreshLiveRate() {
  if (!live.IsOn()) return;
  if (std::optional<LiveStatus> status = liveStatus.Current()) status_bar_->SetLive(std::move(status));
}

void PlotWindow::SetFollowMode(FollowMode mode) {
  follow_mode_ = mode;
  for (QAction* action : follow_group_->actions()) {
    if (action->data().toInt() == static_cast<int>(mode)) action->setChecked(true);
  }
}

void PlotWindow::FollowTheData() {
  // The update waits for a redraw that runs; kept curves keep the view they were drawn with.
  if (drawing_.Redrawing || !live.Missing().isEmpty()) return;
  TakeEdits(drawing_, *this);  // what was typed since counts, as in the update itself
  RefreshLiveStatus();
  const PlotSurface& surface = picture->Surface();
  const TViewParameters follow = FollowingView(follow_mode_, drawing_.Document().View(), liveStatus.Totals(),
                                               surface.ControlWidth(), surface.ControlHeight());
  if (!(follow == drawing_.Document().View())) TakeGestureView(follow);
}

}  // namespace qkt
