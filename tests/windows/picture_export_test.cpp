// Saving the plot window's picture: when the dialog is offered, what it is
// asked for, and the JPEG file written from every place the command is
// reached, at the picture's own size, with errors reported.
#include <QDir>
#include <QFile>
#include <QImage>

#include "platform/errors.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

// The picture a JPEG file holds, or a null image when the file does not hold JPEG data.
QImage JpegIn(const QString& path) {
  const QByteArray bytes = test::ReadAll(path);
  if (!bytes.startsWith("\xFF\xD8\xFF")) return {};
  return QImage::fromData(bytes, "JPEG");
}

// The mean difference per channel between two pictures of the same size.
double MeanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB888);
  const QImage y = b.convertToFormat(QImage::Format_RGB888);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const uchar* p = x.constScanLine(row);
    const uchar* q = y.constScanLine(row);
    for (int i = 0; i < x.width() * 3; ++i) sum += std::abs(int(p[i]) - int(q[i]));
  }
  return sum / (double(x.width()) * x.height() * 3);
}

}  // namespace

class TestPictureExport : public test::WindowTest {
  Q_OBJECT

 private slots:

  void nothingWhileThePlotWindowIsHidden_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("plotted_then_closed");
    QTest::newRow("存图, never plotted") << "savePictureButton" << false;
    QTest::newRow("menu 存图, never plotted") << "savePictureAction" << false;
    QTest::newRow("存图, plot window closed") << "savePictureButton" << true;
    QTest::newRow("menu 存图, plot window closed") << "savePictureAction" << true;
  }
  void nothingWhileThePlotWindowIsHidden() {
    QFETCH(QString, trigger);
    QFETCH(bool, plotted_then_closed);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    if (plotted_then_closed) {
      fixture_->Trigger("plotAllButton");
      QVERIFY(PlotWin()->isVisible());
      PlotWin()->close();
      QVERIFY(!PlotWin()->isVisible());
    }
    fixture_->fakes.dialogs.save_answers.push_back(fixture_->dir.Path("plot.jpg"));
    fixture_->Trigger(trigger);
    QVERIFY(fixture_->fakes.dialogs.save_requests.empty());
    QVERIFY(!QFile::exists(fixture_->dir.Path("plot.jpg")));
    QVERIFY(!PlotWin()->isVisible());
  }

  void theDialogAsked() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    fixture_->Trigger("savePictureButton");
    QCOMPARE(fixture_->fakes.dialogs.save_requests.size(), std::size_t{1});
    const SavePictureRequest& request = fixture_->fakes.dialogs.save_requests.front();
    QCOMPARE(request.filter, QStringLiteral("JPEG Image File (*.jpg)|*.jpg|PNG Image File (*.png)|*.png|"
                                            "SVG Image File (*.svg)|*.svg|PDF Document (*.pdf)|*.pdf"));
    QCOMPARE(request.default_extension, QStringLiteral("jpg"));
    QVERIFY(request.confirm_overwrite);
    QVERIFY(request.remembered_folder.isEmpty());  // it starts where it always did
    QCOMPARE(fixture_->fakes.dialogs.save_owners.front(), static_cast<QWidget*>(ListWindow()));
  }

  void cancellingWritesNothing() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    const QStringList before = QDir(fixture_->dir.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    fixture_->fakes.dialogs.save_answers.push_back(std::nullopt);
    fixture_->Trigger("plot.savePictureButton");
    QCOMPARE(fixture_->fakes.dialogs.save_requests.size(), std::size_t{1});
    QCOMPARE(QDir(fixture_->dir.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
  }

  // The saved picture is the bitmap as it is: the size of the control when
  // the picture was last started afresh, not the size it is shown at now.
  void savesThePictureAtItsOwnSize_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("resized_by");  // how the plot window's size changes after the first plot
    QTest::addColumn<bool>("plotted_again");
    QTest::addColumn<QSize>("picture_size");
    const QSize none(0, 0);
    const QSize initial(913, 645);
    QTest::newRow("存图") << "savePictureButton"
                          << "plot.jpg" << none << false << initial;
    QTest::newRow("menu 存图 over the list") << "savePictureAction"
                                             << "plot.jpg" << none << false << initial;
    QTest::newRow("存储图像") << "plot.savePictureButton"
                              << "plot.jpg" << none << false << initial;
    QTest::newRow("menu 存图 over the picture") << "plot.savePictureAction"
                                                << "plot.jpg" << none << false << initial;
    QTest::newRow("enlarged, not plotted since") << "plot.savePictureButton"
                                                 << "plot.jpg" << QSize(300, 200) << false << initial;
    QTest::newRow("enlarged and plotted again") << "plot.savePictureButton"
                                                << "plot.jpg" << QSize(300, 200) << true << QSize(913 + 300, 645 + 200);
    QTest::newRow("shrunk and plotted again") << "savePictureButton"
                                              << "plot.jpg" << QSize(-13, -245) << true << QSize(900, 400);
    QTest::newRow("another extension is kept, the data is JPEG") << "savePictureButton"
                                                                 << "plot.bmp" << none << false << initial;
  }
  void savesThePictureAtItsOwnSize() {
    QFETCH(QString, trigger);
    QFETCH(QString, name);
    QFETCH(QSize, resized_by);
    QFETCH(bool, plotted_again);
    QFETCH(QSize, picture_size);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    PlotWin()->resize(PlotWin()->size() + resized_by);
    QCOMPARE(PlotWin()->picture->size(), QSize(913, 645) + resized_by);
    if (plotted_again) fixture_->Trigger("plotAllButton");  // a new picture, at the control's new size
    const QImage picture = fixture_->Picture();
    QCOMPARE(picture.size(), picture_size);
    const QString path = fixture_->dir.Path(name);
    fixture_->fakes.dialogs.save_answers.push_back(path);
    fixture_->Trigger(trigger);
    QCOMPARE(fixture_->fakes.dialogs.save_requests.size(), std::size_t{1});
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    const QImage saved = JpegIn(path);
    QVERIFY2(!saved.isNull(), "the file holds no JPEG data");
    QCOMPARE(saved.size(), picture.size());
    QVERIFY(MeanDifference(saved, picture) < 2.0);
    // Saving leaves the picture as it was.
    QCOMPARE(fixture_->Picture(), picture);
  }

  // The plot window on show before anything was drawn on its picture (the
  // commands always draw when they show it; here it is shown by hand).
  void aPictureNeverDrawnIsSavedBlankAtTheControlSize() {
    fixture_->fakes.dialogs.save_answers.push_back(fixture_->dir.Path("blank.jpg"));
    fixture_->Trigger("plot.savePictureButton");
    const QImage saved = JpegIn(fixture_->dir.Path("blank.jpg"));
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), PlotWin()->picture->size());
    QImage white(saved.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(MeanDifference(saved, white) < 1.0);
    // The bitmap is still made by the first drawing, at the size the control has then.
    QVERIFY(!PlotWin()->picture->Surface().HasBitmap());
  }

  // The filter chosen decides the format, whatever the name's extension.
  void theChosenFilterDecidesTheFormat_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");  // how the file's bytes begin
    QTest::newRow("JPEG") << 0 << "p.jpg" << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("PNG") << 1 << "p.png" << QByteArray("\x89PNG\r\n\x1A\n");
    QTest::newRow("SVG") << 2 << "p.svg" << QByteArray("<?xml");
    QTest::newRow("PDF") << 3 << "p.pdf" << QByteArray("%PDF-");
    QTest::newRow("PNG named .jpg") << 1 << "p.jpg" << QByteArray("\x89PNG\r\n\x1A\n");
    QTest::newRow("PDF named .bmp") << 3 << "p.bmp" << QByteArray("%PDF-");
  }
  void theChosenFilterDecidesTheFormat() {
    QFETCH(int, filter);
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    const QImage picture = fixture_->Picture();
    const QString path = fixture_->dir.Path(name);
    fixture_->fakes.dialogs.save_answers.push_back(path);
    fixture_->fakes.dialogs.save_filters.push_back(filter);
    fixture_->Trigger("plot.savePictureButton");
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    const QByteArray bytes = test::ReadAll(path);
    QVERIFY2(bytes.startsWith(start), bytes.left(16).toHex().constData());
    if (filter == 1) QCOMPARE(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32), picture);
    if (filter == 2) {
      // At the picture's size, with the legend's text as text.
      QVERIFY(
          bytes.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(picture.width()).arg(picture.height()).toUtf8()));
      QVERIFY(bytes.contains(">100 10 -5 4</text>"));
    }
    QCOMPARE(fixture_->Picture(), picture);  // saving leaves the picture as it was
  }

  // A cleared picture is white in every format.
  void aClearedPictureIsSavedWhite() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    fixture_->Trigger("clearPlotButton");
    fixture_->fakes.dialogs.save_answers.push_back(fixture_->dir.Path("c.svg"));
    fixture_->fakes.dialogs.save_filters.push_back(2);
    fixture_->Trigger("plot.savePictureButton");
    const QByteArray bytes = test::ReadAll(fixture_->dir.Path("c.svg"));
    QVERIFY(bytes.contains("<rect"));
    QVERIFY(!bytes.contains("<path"));
    QVERIFY(!bytes.contains("<text"));
  }

  // The save dialog's size part: offered as on screen, with the picture's
  // own millimetres at 96 dpi (a save that keeps it writes the picture's
  // pixels, as the tests above check); a size chosen in millimetres and dpi
  // draws the picture again at its pixels, the PNG carrying the dpi, the SVG
  // the millimetres; the choice is kept for the next save.
  void aSizeChosenInMillimetres() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    const QImage picture = fixture_->Picture();
    test::FakeFileDialogs& dialogs = fixture_->fakes.dialogs;
    dialogs.save_answers.push_back(fixture_->dir.Path("screen.png"));
    dialogs.save_filters.push_back(1);
    fixture_->Trigger("plot.savePictureButton");
    QVERIFY(dialogs.save_requests.back().size_choice != nullptr);
    const PictureSizeChoice offered = *dialogs.save_requests.back().size_choice;
    QVERIFY(offered.as_shown);
    QCOMPARE(offered.dpi, 96);
    QVERIFY(std::abs(offered.width_mm - picture.width() * 25.4 / 96) < 1e-9);
    QVERIFY(std::abs(offered.height_mm - picture.height() * 25.4 / 96) < 1e-9);
    const QByteArray screen = test::ReadAll(fixture_->dir.Path("screen.png"));
    QCOMPARE(QImage::fromData(screen, "PNG").convertToFormat(QImage::Format_RGB32), picture);
    QVERIFY(!screen.contains("pHYs"));  // as it always was

    dialogs.save_answers.push_back(fixture_->dir.Path("figure.png"));
    dialogs.save_filters.push_back(1);
    dialogs.save_sizes.push_back(PictureSizeChoice{false, 85.0, 60.0, 300});
    fixture_->Trigger("plot.savePictureButton");
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    const QImage figure = QImage::fromData(test::ReadAll(fixture_->dir.Path("figure.png")), "PNG");
    QCOMPARE(figure.size(), QSize(1004, 709));  // 85 / 25.4 × 300 = 1003.9, 60 / 25.4 × 300 = 708.7
    QVERIFY(std::abs(figure.dotsPerMeterX() * 0.0254 - 300.0) < 0.01);
    QCOMPARE(fixture_->Picture(), picture);  // the window's picture stays as it was

    dialogs.save_answers.push_back(fixture_->dir.Path("figure.svg"));
    dialogs.save_filters.push_back(2);
    fixture_->Trigger("plot.savePictureButton");
    const PictureSizeChoice kept = *dialogs.save_requests.back().size_choice;
    QVERIFY(!kept.as_shown);
    QCOMPARE(kept.width_mm, 85.0);
    const QByteArray svg = test::ReadAll(fixture_->dir.Path("figure.svg"));
    QVERIFY2(svg.contains("width=\"85mm\" height=\"60mm\""), svg.left(300).constData());
    QVERIFY(svg.contains("viewBox=\"0 0 1004 709\""));
  }

  void aSizeTooLargeIsRefused() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    fixture_->fakes.dialogs.save_answers.push_back(fixture_->dir.Path("huge.png"));
    fixture_->fakes.dialogs.save_filters.push_back(1);
    fixture_->fakes.dialogs.save_sizes.push_back(PictureSizeChoice{false, 2000.0, 60.0, 600});
    fixture_->Trigger("plot.savePictureButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QVERIFY2(fixture_->fakes.desktop.messages.front().text.contains(QStringLiteral("每边应为 1 到 32767 像素")),
             qPrintable(fixture_->fakes.desktop.messages.front().text));
    QVERIFY(!QFile::exists(fixture_->dir.Path("huge.png")));
  }

  void failuresAreReportedAndKeepTheEarlierFile_data() {
    QTest::addColumn<QString>("target");  // in the scratch folder
    QTest::addColumn<QString>("folder");  // a folder to make there first, or none
    QTest::addColumn<QString>("reason");  // as the report gives it, in the window's language
    QTest::newRow("folder missing") << "missing/plot.jpg"
                                    << ""
                                    << "没有那个文件或文件夹";
    QTest::newRow("target is a folder") << "pictures"
                                        << "pictures"
                                        << "这是一个文件夹";
    QTest::newRow("a file stands for the folder") << "plot.jpg/plot.jpg"
                                                  << ""
                                                  << "路径中有一段不是文件夹";
  }
  void failuresAreReportedAndKeepTheEarlierFile() {
    QFETCH(QString, target);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    if (!folder.isEmpty()) QVERIFY(QDir(fixture_->dir.Root()).mkdir(folder));
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    const QString earlier = fixture_->dir.Path("plot.jpg");
    fixture_->fakes.dialogs.save_answers.push_back(earlier);
    fixture_->Trigger("savePictureButton");
    const QByteArray earlier_bytes = test::ReadAll(earlier);
    QVERIFY(!earlier_bytes.isEmpty());

    const QString path = fixture_->dir.Path(target);
    fixture_->fakes.dialogs.save_answers.push_back(path);
    fixture_->Trigger("savePictureButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    const MessageRequest& report = fixture_->fakes.desktop.messages.front();
    QCOMPARE(report.text, QStringLiteral("无法创建文件 %1：%2.").arg(path, reason));
    QCOMPARE(report.caption, QStringLiteral("QKT数据绘图"));
    QCOMPARE(test::ReadAll(earlier), earlier_bytes);
    QCOMPARE(QDir(fixture_->dir.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
             qsizetype(folder.isEmpty() ? 2 : 3));  // a.dat, plot.jpg and the folder: no leftovers
    // The windows go on: the next save works.
    fixture_->fakes.dialogs.save_answers.push_back(fixture_->dir.Path("again.jpg"));
    fixture_->Trigger("savePictureButton");
    QVERIFY(!JpegIn(fixture_->dir.Path("again.jpg")).isNull());
  }

  // 导出数据…: the counts of the picture's files in view, through the save
  // dialog; nothing while the picture is not on show; errors reported.
  void exportsTheCountsInView() {
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat", 700)});
    fixture_->fakes.dialogs.save_answers.push_back(fixture_->dir.Path("hidden.csv"));
    QVERIFY(!PlotWin()->isVisible());
    test::PlotAction("exportDataAction")->trigger();
    QVERIFY(fixture_->fakes.dialogs.save_requests.empty());
    fixture_->fakes.dialogs.save_answers.clear();

    fixture_->Trigger("plotAllButton");
    const QString path = fixture_->dir.Path("data.csv");
    fixture_->fakes.dialogs.save_answers.push_back(path);
    test::PlotAction("exportDataAction")->trigger();
    QCOMPARE(fixture_->fakes.dialogs.save_requests.size(), std::size_t{1});
    const SavePictureRequest& request = fixture_->fakes.dialogs.save_requests.front();
    QCOMPARE(request.filter, QStringLiteral("CSV File (*.csv)|*.csv"));
    QCOMPARE(request.default_extension, QStringLiteral("csv"));
    QVERIFY(request.confirm_overwrite);
    QCOMPARE(request.remembered_folder, kExportFolder);
    // 300 counts each, all inside the 913-pixel picture at the first view.
    QByteArray expected = "channel,a.dat,b.dat\r\n";
    for (int k = 0; k < 300; ++k) expected += QByteArray::number(k) + ",1400,700\r\n";
    QCOMPARE(test::ReadAll(path), expected);
    QVERIFY(fixture_->fakes.desktop.messages.empty());

    const QString nowhere = fixture_->dir.Path("no folder/data.csv");
    fixture_->fakes.dialogs.save_answers.push_back(nowhere);
    test::PlotAction("exportDataAction")->trigger();
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages.front().text,
             QStringLiteral("无法创建文件 %1：没有那个文件或文件夹.").arg(nowhere));
  }

  // A plot at X放大 0 fails at its frame (every channel maps to one column,
  // whose tick labels divide by zero) before it takes a file. 导出数据… then
  // lists the files that plot was to draw, every channel of them, while
  // PlotCount, the picture's record and redraws stay as that failure leaves them.
  void exportAfterAFrameThatFailedListsTheFilesOfThatPlot() {
    const QString a = fixture_->Spectrum("a.dat");
    const QString b = fixture_->Spectrum("b.dat", 700);
    fixture_->Add({a, b});
    const QString path = fixture_->dir.Path("data.csv");
    const auto exported = [this, &path] {
      fixture_->fakes.dialogs.save_answers.push_back(path);
      test::PlotAction("exportDataAction")->trigger();
      return test::ReadAll(path);
    };
    const auto every_channel = [](const QByteArray& heading, const QByteArray& counts) {
      QByteArray table = heading + "\r\n";
      for (int k = 0; k < 300; ++k) table += QByteArray::number(k) + counts + "\r\n";
      return table;
    };
    const QString failure = QStringLiteral("Floating point division by zero.");
    fixture_->Trigger("plotAllButton");  // the window shown, its picture the control's size
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));

    test::PlotControl<LabeledEdit>("xZoomEdit")->setText(QStringLiteral("0"));
    fixture_->Trigger("plotAllButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages.back().text, failure);
    QCOMPARE(ListWindow()->PlotCount, 0);
    QVERIFY(test::Document().Picture().framed);
    QVERIFY(test::Document().Picture().files.empty());
    QCOMPARE(exported(), every_channel("channel,a.dat,b.dat", ",1400,700"));

    // A redraw in the same view fails again and changes nothing; one in a
    // view that draws shows the record's picture, without curves, as the table does.
    test::PlotAction("redrawAction")->trigger();
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{2});
    QCOMPARE(exported(), every_channel("channel,a.dat,b.dat", ",1400,700"));
    test::PlotControl<LabeledEdit>("xZoomEdit")->setText(QStringLiteral("1.0"));
    test::PlotAction("redrawAction")->trigger();
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{2});
    QVERIFY(test::Document().Picture().files.empty());
    QCOMPARE(exported(), QByteArray("channel\r\n"));

    // Adding to a picture: its files, then the selected ones the failed plot was to add.
    fixture_->Select({0});
    fixture_->Trigger("plotSelectedButton");
    test::PlotControl<LabeledEdit>("xZoomEdit")->setText(QStringLiteral("0"));
    fixture_->Select({1});
    fixture_->Trigger("addToPlotButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{3});
    QCOMPARE(fixture_->fakes.desktop.messages.back().text, failure);
    QCOMPARE(ListWindow()->PlotCount, 1);
    QCOMPARE(test::Document().Picture().files.size(), std::size_t{1});
    QCOMPARE(exported(), every_channel("channel,a.dat,b.dat", ",1400,700"));

    // Clearing the picture ends it.
    fixture_->Trigger("clearPlotButton");
    QCOMPARE(exported(), QByteArray("channel\r\n"));
  }
};

QKT_QTEST_SUITE(TestPictureExport);

}  // namespace qkt

#include "picture_export_test.moc"
