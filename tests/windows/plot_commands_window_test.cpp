// The plot commands as the user starts them, checked on the picture's pixels.
#include <QMetaObject>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/commands/plot_commands.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

using test::CountColour;
using test::LegendColourAt;

namespace {

using OptionalColour = std::optional<Colour>;

// Pixels of `colour` on the flat curve of a file of `level` counts (300 channels wide at zoom 1).
int CurvePixelCount(const QImage& picture, Colour colour, int level) {
  return CountColour(picture, colour, QRect(11, 625 - level / 140, 25, 1));
}

bool IsBlank(const QImage& picture) {
  return CountColour(picture, colours::kWhite, picture.rect()) == picture.width() * picture.height();
}

// Runs `action` the first time the command in progress lets events run.
void WhenEventsRun(std::function<void()> action) {
  QMetaObject::invokeMethod(ListWindow(), std::move(action), Qt::QueuedConnection);
}

}  // namespace

class TestPlotCommandsWindow : public test::WindowTest {
  Q_OBJECT

 private slots:

  void plotAllDrawsGreenOliveAndPurple_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("全绘") << "plotAllButton";
    QTest::newRow("menu 全绘") << "plotAllAction";
    QTest::newRow("Enter in the list") << "Return";
    QTest::newRow("plot window's 全体绘图") << "plot.plotAllButton";
    QTest::newRow("menu 全绘 over the picture") << "plot.plotAllAction";
  }
  void plotAllDrawsGreenOliveAndPurple() {
    QFETCH(QString, trigger);
    fixture_->Add(
        {fixture_->Spectrum("a.dat", 1400), fixture_->Spectrum("b.dat", 2800), fixture_->Spectrum("c.dat", 4200)});
    fixture_->Trigger(trigger);
    QVERIFY(PlotWin()->isVisible());
    QCOMPARE(ListWindow()->PlotCount, 3);
    const QImage picture = fixture_->Picture();
    QCOMPARE(LegendColourAt(picture, 0), OptionalColour(colours::kGreen));
    QCOMPARE(LegendColourAt(picture, 1), OptionalColour(colours::kOlive));
    QCOMPARE(LegendColourAt(picture, 2), OptionalColour(colours::kPurple));
    QCOMPARE(LegendColourAt(picture, 3), OptionalColour());
    QVERIFY(CurvePixelCount(picture, colours::kGreen, 1400) >= 20);
    QVERIFY(CurvePixelCount(picture, colours::kOlive, 2800) >= 20);
    QVERIFY(CurvePixelCount(picture, colours::kPurple, 4200) >= 20);
    // The frame: the baseline from the origin column to the right edge.
    QCOMPARE(CountColour(picture, colours::kBlack, QRect(10, 625, 903, 1)), 903);
  }

  void aMissingFileKeepsItsSlot() {
    fixture_->Add({fixture_->Missing("a.dat"), fixture_->Spectrum("b.dat")});
    fixture_->Trigger("plotAllButton");
    QCOMPARE(ListWindow()->PlotCount, 2);
    const QImage picture = fixture_->Picture();
    QCOMPARE(LegendColourAt(picture, 0), OptionalColour());
    QCOMPARE(LegendColourAt(picture, 1), OptionalColour(colours::kOlive));
    QCOMPARE(CountColour(picture, colours::kGreen, picture.rect()), 0);
  }

  void addToPlotContinuesThePicture_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("加绘") << "addToPlotButton";
    QTest::newRow("menu 加绘") << "addToPlotAction";
    QTest::newRow("double-click") << "double-click";
  }
  void addToPlotContinuesThePicture() {
    QFETCH(QString, trigger);
    fixture_->Add({fixture_->Spectrum("a.dat", 1400), fixture_->Spectrum("b.dat", 2800),
                   fixture_->Spectrum("c.dat", 4200), fixture_->Spectrum("d.dat", 5600)});
    fixture_->Select({0, 1});
    fixture_->Trigger("plotSelectedButton");
    QCOMPARE(ListWindow()->PlotCount, 2);
    if (trigger == "double-click") {
      QTreeWidget* list = ListWindow()->fileList;
      test::DoubleClick(list->viewport(), list->visualItemRect(fixture_->Item(3)).center());
    } else {
      fixture_->Select({3});
      fixture_->Trigger(trigger);
    }
    QCOMPARE(ListWindow()->PlotCount, 3);
    QVERIFY(!test::Drawing().AddToPlotPending);
    const QImage picture = fixture_->Picture();
    QCOMPARE(LegendColourAt(picture, 0), OptionalColour(colours::kGreen));
    QCOMPARE(LegendColourAt(picture, 1), OptionalColour(colours::kOlive));
    QCOMPARE(LegendColourAt(picture, 2), OptionalColour(colours::kPurple));
    QVERIFY(CurvePixelCount(picture, colours::kPurple, 5600) >= 20);
    QVERIFY(CurvePixelCount(picture, colours::kGreen, 1400) >= 20);
  }

  // Add-to-plot after the window was resized draws on the picture as it is,
  // at the size it was drawn at: the new curve lies level with the earlier
  // ones and the frame drawn again covers the old one exactly. Clearing then
  // starts a picture at the new size, which add-to-plot continues.
  void addToPlotAfterAResizeLinesUpWithTheCurves_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("enlarged") << QSize(1213, 870);
    QTest::newRow("shrunk") << QSize(900, 400);
  }
  void addToPlotAfterAResizeLinesUpWithTheCurves() {
    QFETCH(QSize, window);
    fixture_->Add({fixture_->Spectrum("a.dat", 1400), fixture_->Spectrum("b.dat", 2800)});
    fixture_->Select({0});
    fixture_->Trigger("plotSelectedButton");
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
    PlotWin()->resize(window);
    fixture_->Select({1});
    fixture_->Trigger("addToPlotButton");
    QImage picture = fixture_->Picture();
    QCOMPARE(picture.size(), QSize(913, 645));
    QVERIFY(CurvePixelCount(picture, colours::kGreen, 1400) >= 20);  // row 615
    QVERIFY(CurvePixelCount(picture, colours::kOlive, 2800) >= 20);  // row 605
    QCOMPARE(CountColour(picture, colours::kBlack, QRect(0, 625, 913, 1)), 903);
    QCOMPARE(CountColour(picture, colours::kBlack, QRect(0, 626, 913, 1)), 0);

    fixture_->Trigger("clearPlotButton");
    const QSize control = PlotWin()->picture->size();
    QCOMPARE(fixture_->Picture().size(), control);
    fixture_->Trigger("addToPlotButton");
    picture = fixture_->Picture();
    QCOMPARE(picture.size(), control);
    const int h = control.height();
    QVERIFY(CountColour(picture, colours::kGreen, QRect(11, h - 40, 25, 1)) >= 20);  // b.dat from green
    QCOMPARE(CountColour(picture, colours::kBlack, QRect(0, h - 20, control.width(), 1)), control.width() - 10);
  }

  void addToPlotWithNothingSelectedKeepsTheNextPicture() {
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat"), fixture_->Spectrum("c.dat")});
    fixture_->Select({0, 1});
    fixture_->Trigger("plotSelectedButton");
    fixture_->Select({});
    fixture_->Trigger("addToPlotButton");
    QVERIFY(test::Drawing().AddToPlotPending);
    fixture_->Trigger("plotAllButton");  // plot-all neither reads nor clears the flag
    QVERIFY(test::Drawing().AddToPlotPending);
    fixture_->Select({2});
    fixture_->Trigger("plotSelectedAction");
    QVERIFY(!test::Drawing().AddToPlotPending);
    QCOMPARE(ListWindow()->PlotCount, 4);  // after the three of plot-all
    QCOMPARE(LegendColourAt(fixture_->Picture(), 3), OptionalColour(colours::kNavy));
    QCOMPARE(LegendColourAt(fixture_->Picture(), 2), OptionalColour(colours::kPurple));
  }

  void anEmptyListOffersTheOpenDialog_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("全绘") << "plotAllButton";
    QTest::newRow("分绘") << "plotSelectedButton";
    QTest::newRow("menu 分绘") << "plotSelectedAction";
    QTest::newRow("加绘") << "addToPlotButton";
  }
  void anEmptyListOffersTheOpenDialog() {
    QFETCH(QString, trigger);
    fixture_->fakes.dialogs.answers.push_back(QStringList{fixture_->Spectrum("a.dat")});
    fixture_->Trigger(trigger);
    QCOMPARE(fixture_->fakes.dialogs.requests.size(), std::size_t{1});
    QCOMPARE(fixture_->Listed(), QStringList{"a.dat"});
    QVERIFY(!PlotWin()->isVisible());
    QVERIFY(!PlotWin()->picture->Surface().HasBitmap());
  }

  void clearPlotBlanksThePicture_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("清图") << "clearPlotButton";
    QTest::newRow("menu 清图") << "clearPlotAction";
    QTest::newRow("plot window's 清除图像") << "plot.clearPlotButton";
    QTest::newRow("menu 清图 over the picture") << "plot.clearPlotAction";
  }
  void clearPlotBlanksThePicture() {
    QFETCH(QString, trigger);
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat", 2800)});
    fixture_->Trigger("plotAllButton");
    fixture_->Trigger(trigger);
    QVERIFY(IsBlank(fixture_->Picture()));
    QCOMPARE(ListWindow()->PlotCount, 0);
    // Then add-to-plot draws the frame and its curves from green on the blank picture.
    fixture_->Select({1});
    fixture_->Trigger("addToPlotButton");
    const QImage picture = fixture_->Picture();
    QCOMPARE(LegendColourAt(picture, 0), OptionalColour(colours::kGreen));
    QVERIFY(CurvePixelCount(picture, colours::kGreen, 2800) >= 20);
    QCOMPARE(CurvePixelCount(picture, colours::kGreen, 1400), 0);
    QCOMPARE(CountColour(picture, colours::kBlack, QRect(10, 625, 903, 1)), 903);
  }

  void clearPlotNeitherShowsNorFrames() {
    fixture_->Trigger("clearPlotButton");
    QVERIFY(!PlotWin()->isVisible());
    QCOMPARE(fixture_->Picture().size(), QSize(913, 645));
    QVERIFY(IsBlank(fixture_->Picture()));
  }

  void aConversionErrorLeavesThePictureAndPlotCountZero() {
    fixture_->Add(
        {fixture_->Spectrum("a.dat", 1400), fixture_->Spectrum("b.dat", 2800), fixture_->Spectrum("c.dat", 4200)});
    fixture_->Select({0, 1});
    fixture_->Trigger("plotSelectedButton");
    const QImage before = fixture_->Picture();
    test::PlotControl<LabeledEdit>("xShiftEdit")->setText(QStringLiteral("1-2"));
    fixture_->Trigger("plotAllButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages.front().text, QStringLiteral("'1-2' is not a valid integer value."));
    QCOMPARE(ListWindow()->PlotCount, 0);
    QCOMPARE(fixture_->Picture(), before);
    // A following add-to-plot draws from green over the old picture.
    test::PlotControl<LabeledEdit>("xShiftEdit")->setText(QStringLiteral("0"));
    fixture_->Select({2});
    fixture_->Trigger("addToPlotButton");
    const QImage after = fixture_->Picture();
    QVERIFY(CurvePixelCount(after, colours::kGreen, 4200) >= 20);
    QVERIFY(CurvePixelCount(after, colours::kGreen, 1400) >= 20);
    QVERIFY(CurvePixelCount(after, colours::kOlive, 2800) >= 20);
    QCOMPARE(LegendColourAt(after, 1), OptionalColour(colours::kOlive));
  }

  void aFormatErrorAsksToViewTheFileAndGoesOn_data() {
    QTest::addColumn<bool>("view");
    QTest::newRow("OK opens the file") << true;
    QTest::newRow("Cancel") << false;
  }
  void aFormatErrorAsksToViewTheFileAndGoesOn() {
    QFETCH(bool, view);
    const QString bad = fixture_->dir.Write(QStringLiteral("a.dat"), "100 10 -5 4\n1400\n12x\n");
    fixture_->Add({bad, fixture_->Spectrum("b.dat", 2800)});
    fixture_->fakes.desktop.answers.push_back(view ? MessageAnswer::Ok : MessageAnswer::Cancel);
    fixture_->Trigger("plotAllButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    const MessageRequest& message = fixture_->fakes.desktop.messages.front();
    QCOMPARE(message.text, QStringLiteral("出错文件为：") + bad +
                               QStringLiteral("，位置在第3行\n是否在继续进行的同时还查看这个文件?"));
    QCOMPARE(message.caption, QStringLiteral("数据格式错误"));
    QVERIFY(message.buttons == MessageButtons::OkCancel);
    QVERIFY(message.icon == MessageIcon::None);
    QVERIFY(message.default_answer == MessageAnswer::Ok);
    QCOMPARE(fixture_->fakes.desktop.opened, view ? QStringList{bad} : QStringList{});
    QCOMPARE(LegendColourAt(fixture_->Picture(), 1), OptionalColour(colours::kOlive));
    QCOMPARE(ListWindow()->PlotCount, 2);
  }

  // Rows a b c d e with a, b and d selected; plot-selected has drawn a and
  // holds b as its next item when the user acts.
  void plotSelectedWhileTheListChanges_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("plot_count");
    QTest::addColumn<QList<int>>("legends");  // curve numbers drawn at slots 0..4, -1 for none
    QTest::newRow("nothing") << "" << 3 << QList<int>{0, 1, 2, -1, -1};
    QTest::newRow("Delete key deletes the selection, the next item too") << "Delete" << 1 << QList<int>{0, -1, -1};
    QTest::newRow("清空 clears the list") << "clearListButton" << 1 << QList<int>{0, -1, -1};
    QTest::newRow("a click on e selects it alone; b is visited all the same")
        << "click e" << 3 << QList<int>{0, 1, 2, -1};
    QTest::newRow("e added to the selection") << "ctrl-click e" << 4 << QList<int>{0, 1, 2, 3, -1};
  }
  void plotSelectedWhileTheListChanges() {
    QFETCH(QString, action);
    QFETCH(int, plot_count);
    QFETCH(QList<int>, legends);
    for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"}) fixture_->Add({fixture_->Spectrum(name)});
    fixture_->Select({0, 1, 3});
    WindowFixture* fixture = fixture_.get();
    WhenEventsRun([fixture, action] {
      QTreeWidget* list = ListWindow()->fileList;
      const QPoint e = list->visualItemRect(fixture->Item(4)).center();
      if (action == "Delete" || action == "clearListButton") fixture->Trigger(action);
      if (action == "click e") QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, e);
      if (action == "ctrl-click e") QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, e);
    });
    fixture_->Trigger("plotSelectedButton");
    QCOMPARE(ListWindow()->PlotCount, plot_count);
    for (int slot = 0; slot < legends.size(); ++slot) {
      const OptionalColour expected = legends[slot] < 0 ? OptionalColour() : CurveColourFor(legends[slot]);
      QCOMPARE(LegendColourAt(fixture_->Picture(), slot), expected);
    }
  }

  void anErrorInACommandRunMeanwhileEndsOnlyThatCommand() {
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat"), fixture_->Spectrum("c.dat")});
    WindowFixture* fixture = fixture_.get();
    WhenEventsRun([fixture] {
      test::PlotControl<LabeledEdit>("xZoomEdit")->setText(QStringLiteral("x"));
      fixture->Trigger("plot.plotSelectedButton");
    });
    fixture_->Trigger("plotAllButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages.front().text, QStringLiteral("'x' is not a valid floating point value."));
    QCOMPARE(ListWindow()->PlotCount, 3);
    QCOMPARE(LegendColourAt(fixture_->Picture(), 2), OptionalColour(colours::kPurple));
  }
};

QKT_QTEST_SUITE(TestPlotCommandsWindow);

}  // namespace qkt

#include "plot_commands_window_test.moc"
