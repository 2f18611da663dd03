// Random command sequences on the real windows, with commands started from
// inside the events that running plot commands let through (queued events and
// the data-format message box). After each step: the list is sorted and holds
// exactly what was added and not deleted, PlotCount is at most where it stood
// plus the items the step's plot commands could visit (those listed when each
// started and those added while it ran), the picture has a size that its
// control has had (each new picture takes the control's size). A run is fixed
// by its seed and its step count alone (QKT_STRESS_SEED, QKT_STRESS_STEPS): no
// clock decides how far it goes, so a seed that fails once fails every time.
// The ctest entries run the seeds listed in stress_seeds.txt;
// scripts/stress_hunt.sh tries random ones. Without QKT_STRESS_SEED a random
// seed is drawn and printed. With QKT_STRESS_PICTURE_COMMANDS=1, redraw (F5)
// and live view's switch (Shift+F5, "实时") join the commands, and after each
// step the live view button must show whether live view is on (off from a
// clear of the picture until it is switched on again); the seeds of the other
// runs keep their sequences without them.
#include <QElapsedTimer>
#include <QMetaObject>
#include <QMimeData>
#include <QAction>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/caption_collation.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/commands/plot_commands.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"
#include "windows/geometry/geometry_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

constexpr int kMaxDepth = 3;    // commands nested in commands nested in a command
constexpr int kMaxListed = 60;  // adds stop growing the list beyond this

quint32 EnvNumber(const char* name, quint32 fallback) {
  bool ok = false;
  const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
  return ok ? value : fallback;
}

class Stress;

// The desktop while the stress runs: records through the fixture's fake and
// lets a command run while a message box is open, as a real modal box does.
class ReentrantDesktop final : public Desktop {
 public:
  explicit ReentrantDesktop(Stress& stress) : stress_(stress) {}
  MessageAnswer ShowMessage(const MessageRequest& request) override;
  using Desktop::OpenDocument;
  void OpenDocument(const QString& path, OpenFailed failed) override;

 private:
  Stress& stress_;
};

// The open-file dialog while the stress runs: answers with random paths and
// tells the model, whoever asked (the Add command or an empty-list plot).
class RandomDialogs final : public FileDialogs {
 public:
  explicit RandomDialogs(Stress& stress) : stress_(stress) {}
  std::optional<QStringList> OpenFiles(QWidget* owner, const OpenFileRequest& request) override;
  // Saving is not among the random commands; a stray save dialog is cancelled.
  std::optional<QString> SavePicture(QWidget*, const SavePictureRequest&) override { return std::nullopt; }

 private:
  Stress& stress_;
};

class Stress {
 public:
  // The windows of the stress run on its own desktop (which shows the exception reports too) and dialogs.
  Stress(quint32 seed, bool picture_commands)
      : fixture_(desktop_, dialogs_), random_(seed), picture_commands_(picture_commands) {
    pool_ = QStringList{fixture_.Spectrum("a.dat", 1400),
                        fixture_.Spectrum("B.dat", 2800),
                        fixture_.Spectrum("b.dat", 4200),
                        fixture_.Spectrum("c.DAT", 5600),
                        fixture_.Spectrum(QStringLiteral("数据.dat"), 7000),
                        fixture_.Spectrum("f.Dat", 2100),
                        fixture_.dir.Write("bad.dat", "100 10 -5 4\n1400\n12x\n1400\n"),
                        fixture_.dir.Write("bad2.DAT", "100 10\n"),
                        fixture_.Missing("missing.dat"),
                        fixture_.Missing("Zz.DAT"),
                        fixture_.Spectrum("e.txt")};
    previous_report_desktop_ = SetReportDesktop(&desktop_);
  }
  ~Stress() { SetReportDesktop(previous_report_desktop_); }
  Stress(const Stress&) = delete;
  Stress& operator=(const Stress&) = delete;

  // One top-level step: a random command, then whatever it queued, then the checks.
  void Step() {
    actions_in_step_ = 0;
    reports_in_step_ = 0;
    menu_used_ = false;
    const std::size_t listed_before = model_.size();
    const std::int32_t count_before = ListWindow()->PlotCount;
    step_visits_ = 0;
    const int selected_before = static_cast<int>(ListWindow()->fileList->selectedItems().size());
    const bool pending_before = test::Drawing().AddToPlotPending;
    const int kind = RunRandomAction();
    // Commands queued by a command that let no events run start now.
    while (queued_ > 0) QCoreApplication::processEvents();
    // Every command of the step has ended. A reset only lowers PlotCount, and
    // each visit adds one, so it is at most where it stood plus the visits.
    visit_bound_ = static_cast<std::int32_t>(std::min<qint64>(qint64{count_before} + step_visits_, 1 << 30));
    CheckInvariants();
    // Undisturbed plot commands have exact counts.
    // (A right-click that opens the menu may select the item under it.)
    if (actions_in_step_ == 1 && reports_in_step_ == 0 && !menu_used_ && listed_before > 0) {
      if (kind == kPlotAll) QCOMPARE(ListWindow()->PlotCount, static_cast<std::int32_t>(listed_before));
      if (kind == kPlotSelected && !pending_before && selected_before > 0) {
        QCOMPARE(ListWindow()->PlotCount, selected_before);
      }
    }
  }

  void CheckInvariants() {
    QTreeWidget* list = ListWindow()->fileList;
    QStringList listed;
    for (int row = 0; row < list->topLevelItemCount(); ++row) listed << list->topLevelItem(row)->text(0);
    for (int row = 1; row < listed.size(); ++row) {
      QVERIFY2(CompareCaptions(listed[row - 1], listed[row]) <= 0,
               qPrintable(QStringLiteral("list out of order at row %1").arg(row)));
    }
    QStringList expected(model_.begin(), model_.end());
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, expected);
    QVERIFY2(ListWindow()->PlotCount >= 0 && ListWindow()->PlotCount <= visit_bound_,
             qPrintable(QStringLiteral("PlotCount %1 outside [0, %2]").arg(ListWindow()->PlotCount).arg(visit_bound_)));
    QCOMPARE(test::PlotControl<QPushButton>("liveViewButton")->isChecked(), PlotWin()->live.IsOn());
    if (live_off_expected_) QVERIFY(!PlotWin()->live.IsOn());
    const PlotSurface& surface = PlotWin()->picture->Surface();
    if (surface.HasBitmap()) {
      QVERIFY2(std::find(control_sizes_.begin(), control_sizes_.end(), surface.Bitmap().size()) != control_sizes_.end(),
               qPrintable(QStringLiteral("a picture of %1 x %2, a size the control never had")
                              .arg(surface.Bitmap().width())
                              .arg(surface.Bitmap().height())));
    }
  }

  void RunMaybeNested() {
    if (depth_ < kMaxDepth && Chance(35)) RunRandomAction();
  }
  void Reported() { ++reports_in_step_; }
  std::vector<QString>& Model() { return model_; }
  QStringList RandomPaths() {
    QStringList paths;
    const int count = model_.size() >= kMaxListed ? 0 : Below(5);
    for (int i = 0; i < count; ++i) paths << pool_[Below(static_cast<int>(pool_.size()))];
    return paths;
  }
  int actions() const { return actions_total_; }
  int nested() const { return nested_total_; }

 private:
  enum Kind {
    kAdd,
    kDrop,
    kDelete,
    kClear,
    kSelect,
    kPlotAll,
    kPlotSelected,
    kAddToPlot,
    kClearPlot,
    kType,
    kResize,
    kClose,
    kViewData,
    kKinds,
    // With the picture commands only.
    kRedraw = kKinds,
    kLiveView,
    kAllKinds
  };

  int Below(int bound) { return static_cast<int>(random_.bounded(bound)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T>
  const T& Pick(std::initializer_list<T> choices) {
    return choices.begin()[Below(static_cast<int>(choices.size()))];
  }

  // Queues up to three commands for the next time events run.
  void InjectIntoEvents() {
    if (depth_ >= kMaxDepth) return;
    const int count = Below(4);
    for (int i = 0; i < count; ++i) {
      ++queued_;
      QMetaObject::invokeMethod(
          ListWindow(),
          [this] {
            --queued_;
            RunRandomAction();
          },
          Qt::QueuedConnection);
    }
  }

  // Carries out a command by button or key, or now and then through the
  // context menu. The menu is used only by a command started on its own: a
  // user cannot start one while the menu is open, nor open a second menu over
  // it. Commands queued for a running plot command start while the menu is
  // closed.
  void Trigger(const char* direct, const char* menu, bool inject = false) {
    const bool use_menu = depth_ == 1 && queued_ == 0 && Chance(25);
    menu_used_ = menu_used_ || use_menu;
    if (inject && !use_menu) InjectIntoEvents();
    const QString how = QString::fromUtf8(use_menu ? menu : direct);
    if (how.startsWith(QLatin1String("plot.")) && how.endsWith(QLatin1String("Button"))) {
      // Shown without waiting for it: a wait lets queued commands run before this one.
      PlotWin()->show();
      QPushButton* button = fixture_.PlotButton(how.mid(5));
      QVERIFY(button != nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      fixture_.Trigger(how);
    }
  }

  // The most items a plot command can visit: those listed when it starts and
  // those added while it runs, since plot-all reads the item count afresh on
  // every pass and plot-selected walks on to items inserted after its place.
  // Called when the command has ended, as rows added by commands nested in it
  // count for it too.
  void CountPlotCommand(qint64 listed_at_start, qint64 added_at_start) {
    step_visits_ += listed_at_start + (added_total_ - added_at_start);
  }

  int RunRandomAction() {
    ++depth_;
    ++actions_in_step_;
    ++actions_total_;
    if (depth_ > 1) ++nested_total_;
    const int kind = Below(picture_commands_ ? kAllKinds : kKinds);
    if (qEnvironmentVariableIsSet("QKT_STRESS_TRACE")) qInfo("%*s%d", depth_ * 2, "", kind);
    QTreeWidget* list = ListWindow()->fileList;
    const qint64 listed_at_start = list->topLevelItemCount();
    const qint64 added_at_start = added_total_;
    switch (kind) {
      case kAdd:
        Trigger("addFilesButton", "addFilesAction");
        break;
      case kDrop: {
        const QStringList paths = RandomPaths();
        QList<QUrl> urls;
        for (const QString& path : paths) {
          urls << QUrl::fromLocalFile(path);
          if (path.endsWith(QLatin1String(".dat")) || path.endsWith(QLatin1String(".DAT"))) Added(path);
        }
        if (urls.isEmpty()) break;
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ListWindow(), &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ListWindow(), &drop);
        break;
      }
      case kDelete:
        // The selection is what a delete takes, so it is read just before.
        for (const QTreeWidgetItem* item : list->selectedItems()) Removed(item->text(0));
        fixture_.Trigger(Pick({"deleteFilesButton", "Delete", "Shift+Delete"}));
        break;
      case kClear:
        if (!Chance(30)) break;  // rarer, so that the list grows
        model_.clear();
        Trigger("clearListButton", "clearListAction");
        break;
      case kSelect: {
        const int rows = list->topLevelItemCount();
        if (rows == 0) break;
        if (Chance(50)) {
          list->clearSelection();
          for (int row = 0; row < rows; ++row) {
            if (Chance(40)) list->topLevelItem(row)->setSelected(true);
          }
        } else {
          const QRect rect = list->visualItemRect(list->topLevelItem(Below(rows)));
          if (list->viewport()->rect().contains(rect.center())) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Chance(50) ? Qt::ControlModifier : Qt::NoModifier,
                              rect.center());
          }
        }
        break;
      }
      case kPlotAll:
        Trigger(Pick({"plotAllButton", "Return", "plot.plotAllButton"}), "plotAllAction", true);
        break;
      case kPlotSelected:
        Trigger(Pick({"plotSelectedButton", "plot.plotSelectedButton"}), "plotSelectedAction", true);
        break;
      case kAddToPlot: {
        const int rows = list->topLevelItemCount();
        if (rows > 0 && Chance(30)) {
          const QRect rect = list->visualItemRect(list->topLevelItem(Below(rows)));
          InjectIntoEvents();
          if (list->viewport()->rect().contains(rect.center())) test::DoubleClick(list->viewport(), rect.center());
        } else {
          Trigger("addToPlotButton", "addToPlotAction", true);
        }
        break;
      }
      case kClearPlot:
        Trigger(Pick({"clearPlotButton", "plot.clearPlotButton"}), "clearPlotAction");
        live_off_expected_ = true;
        break;
      case kType: {
        LabeledEdit* edit =
            Pick({test::PlotControl<LabeledEdit>("xShiftEdit"), test::PlotControl<LabeledEdit>("xZoomEdit"),
                  test::PlotControl<LabeledEdit>("yShiftEdit"), test::PlotControl<LabeledEdit>("yZoomEdit")});
        const bool zoom =
            edit == test::PlotControl<LabeledEdit>("xZoomEdit") || edit == test::PlotControl<LabeledEdit>("yZoomEdit");
        // Mostly texts that convert; sometimes ones the conversion rejects or the filter drops.
        const char* text = zoom ? Pick({"1.0", "1", "2", "1.5", "3", "1..5", "x", "0.5"})
                                : Pick({"0", "10", "-20", "+5", "1-2", "", "a"});
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        break;
      }
      case kResize:
        // From below the window's minimum size (which it keeps) to larger than at start.
        PlotWin()->resize(Pick({300, 900, 929, 1200}), Pick({100, 175, 400, 670, 900}));
        // The picture fills the window between the 25-pixel panel and the
        // 20-pixel status line (laid out when a hidden window is next shown).
        control_sizes_.push_back(PlotWin()->size() - QSize(0, 25 + 20));
        break;
      case kClose:
        Pick<QWidget*>({PlotWin(), GeometryView()})->close();
        break;
      case kViewData:
        fixture_.Trigger("viewDataButton");
        break;
      case kRedraw:  // F5 of either window
        Pick<QAction*>({ListWindow()->redrawAction, test::PlotAction("redrawAction")})->trigger();
        break;
      case kLiveView:  // Shift+F5 of either window, or the button
        if (Chance(50)) {
          test::PlotControl<QPushButton>("liveViewButton")->click();
        } else {
          Pick<QAction*>({ListWindow()->liveViewAction, test::PlotAction("liveViewAction")})->trigger();
        }
        live_off_expected_ = false;
        break;
      default:
        break;
    }
    if (kind == kPlotAll || kind == kPlotSelected || kind == kAddToPlot) {
      CountPlotCommand(listed_at_start, added_at_start);
    }
    --depth_;
    return kind;
  }

  void Added(const QString& path) {
    model_.push_back(path);
    ++added_total_;
  }
  void Removed(const QString& path) {
    const auto found = std::find(model_.begin(), model_.end(), path);
    QVERIFY(found != model_.end());
    model_.erase(found);
  }
  friend class RandomDialogs;

  ReentrantDesktop desktop_{*this};
  RandomDialogs dialogs_{*this};
  Desktop* previous_report_desktop_ = nullptr;
  WindowFixture fixture_;
  QRandomGenerator random_;
  bool picture_commands_;
  // Off at start, and after a clear of the picture until live view is switched again.
  bool live_off_expected_ = true;
  QStringList pool_;
  std::vector<QString> model_;  // captions expected in the list, in any order
  qint64 added_total_ = 0;
  qint64 step_visits_ = 0;                             // items the plot commands of this step may visit
  std::int32_t visit_bound_ = 0;                       // the most PlotCount can be after this step
  std::vector<QSize> control_sizes_{QSize(913, 645)};  // the sizes the picture control has had
  int depth_ = 0;
  int queued_ = 0;
  int actions_in_step_ = 0;
  int reports_in_step_ = 0;
  bool menu_used_ = false;
  int actions_total_ = 0;
  int nested_total_ = 0;
};

MessageAnswer ReentrantDesktop::ShowMessage(const MessageRequest& request) {
  stress_.Reported();
  // A modal box runs the event loop: a command may start while it is open.
  stress_.RunMaybeNested();
  return request.buttons == MessageButtons::OkCancel && request.text.size() % 2 == 0 ? MessageAnswer::Ok
                                                                                     : MessageAnswer::Cancel;
}

void ReentrantDesktop::OpenDocument(const QString& path, OpenFailed) { QVERIFY(FileExists(path)); }

std::optional<QStringList> RandomDialogs::OpenFiles(QWidget*, const OpenFileRequest&) {
  const QStringList paths = stress_.RandomPaths();
  if (paths.isEmpty()) return std::nullopt;
  for (const QString& path : paths) stress_.Added(path);
  return paths;
}

}  // namespace

class TestPlotCommandStress : public QObject {
  Q_OBJECT

 private slots:
  void randomCommandsKeepTheWindowsConsistent() {
    const quint32 seed = EnvNumber("QKT_STRESS_SEED", QRandomGenerator::global()->generate() % 100000);
    const quint32 max_steps = EnvNumber("QKT_STRESS_STEPS", 5000);
    qInfo("stress seed %u, %u steps (QKT_STRESS_SEED=%u QKT_STRESS_STEPS=%u repeats this run)", seed, max_steps, seed,
          max_steps);
    Stress stress(seed, EnvNumber("QKT_STRESS_PICTURE_COMMANDS", 0) != 0);
    QElapsedTimer clock;  // only reported, never a reason to stop
    clock.start();
    quint32 steps = 0;
    while (steps < max_steps) {
      stress.Step();
      if (QTest::currentTestFailed()) {
        qWarning("failed at step %u of seed %u", steps, seed);
        return;
      }
      ++steps;
    }
    qInfo("stress: %u steps, %d commands, %d of them inside another, %lld ms, seed %u", steps, stress.actions(),
          stress.nested(), static_cast<long long>(clock.elapsed()), seed);
    QVERIFY(steps > 0);
  }
};

QKT_QTEST_SUITE(TestPlotCommandStress);

}  // namespace qkt

#include "plot_command_stress_test.moc"
