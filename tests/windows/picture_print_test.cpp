// Printing the plot window's picture: printed through a PDF printer, the
// page holds the saved PDF's picture, scaled to the printable area at the
// picture's aspect and centred, the rest of the page white (both rasterised
// by pdftoppm, poppler-utils); and "打印…" in the window: its menu row, Ctrl+P
// over the picture, a cancelled dialog, a hidden window, a file printed to
// that is one of the picture's.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>

#include "platform/widgets/labeled_edit.h"
#include "plot/commands/picture_export.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/picture_printing.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

// Peaks on a falling background: curves that cross the picture.
QByteArray PeakSpectrum(double centre, double height) {
  QByteArray text = "100 10 -5 4\n";
  for (int k = 0; k < 9000; ++k) {
    const double x = k;
    const double value = 20000.0 * std::exp(-x / 3000.0) + height * std::exp(-std::pow((x - centre) / 80.0, 2));
    text += QByteArray::number(static_cast<int>(value)) + '\n';
  }
  return text;
}

// Runs pdftoppm with `arguments` and returns the picture it wrote, in RGB32.
QImage Rasterise(const QString& pdf, QStringList arguments, const QString& prefix) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
    qWarning("pdftoppm is not installed (scripts/deps.sh test)");
    return {};
  }
  arguments << QStringLiteral("-singlefile") << QStringLiteral("-png") << pdf << prefix;
  QProcess process;
  process.start(QStringLiteral("pdftoppm"), arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    qWarning("pdftoppm failed: %s", process.readAllStandardError().constData());
    return {};
  }
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Whether two pixels agree within `tolerance` in every channel.
bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The pixels of `from` with no pixel within `tolerance` among the 3 x 3 of `to`
// around them: the two pictures' edges may fall a pixel apart where their
// scales round differently.
int Differing(const QImage& from, const QImage& to, int tolerance) {
  int differing = 0;
  for (int y = 0; y < from.height(); ++y) {
    for (int x = 0; x < from.width(); ++x) {
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy) {
        for (int dx = -1; dx <= 1 && !matched; ++dx) {
          const int px = x + dx;
          const int py = y + dy;
          if (px < 0 || py < 0 || px >= to.width() || py >= to.height()) continue;
          matched = Near(from.pixel(x, y), to.pixel(px, py), tolerance);
        }
      }
      if (!matched) ++differing;
    }
  }
  return differing;
}

// The pixels that are not white (a channel below 240) in `picture`'s `area`.
int Inked(const QImage& picture, const QRect& area) {
  int inked = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      if (qRed(pixel) < 240 || qGreen(pixel) < 240 || qBlue(pixel) < 240) ++inked;
    }
  }
  return inked;
}

// A key over the picture, with the focus in the X zoom edit (the pointer moves there first).
void KeyOverPicture(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::mouseMove(PlotWin()->picture, QPoint(301, 300));
  QTest::mouseMove(PlotWin()->picture, QPoint(300, 300));
  QTest::keyClick(test::PlotControl<LabeledEdit>("xZoomEdit"), key, modifiers);
}

bool IsPdf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

}  // namespace

using test::PlotWin;

class TestPicturePrint : public test::WindowTest {
  Q_OBJECT

 private slots:
  void init() {
    WindowTest::init();
    fixture_->Add({fixture_->dir.Write("a.dat", PeakSpectrum(2000.0, 30000.0)),
                   fixture_->dir.Write("b.dat", PeakSpectrum(6200.0, 18000.0)),
                   fixture_->dir.Write("c.dat", PeakSpectrum(4500.0, 45000.0))});
    fixture_->Trigger("plotAllButton");
  }

  // The page printed holds the picture the PDF export saves, at the
  // picture's aspect, as large as the printable area allows, centred in it.
  void thePageHoldsTheSavedPictureScaledAndCentred_data() {
    QTest::addColumn<bool>("region_and_following_axes");
    QTest::addColumn<int>("orientation");
    QTest::newRow("plain curves, portrait") << false << int(QPageLayout::Portrait);
    QTest::newRow("a region, the axes that follow the view, landscape") << true << int(QPageLayout::Landscape);
  }
  void thePageHoldsTheSavedPictureScaledAndCentred() {
    QFETCH(bool, region_and_following_axes);
    QFETCH(int, orientation);
    if (region_and_following_axes) {
      test::Document().SetRegions({{{4000, 5200}, analysis::BackgroundKind::Linear}});
      test::PlotAction("niceAxesAction")->trigger();  // drawn again with the region, the axes following
      QVERIFY(test::Document().View().NiceAxes);
    }
    const QImage shown = fixture_->Picture();
    const QSize size = shown.size();
    const QString saved_pdf = fixture_->dir.Path("saved.pdf");
    SavePictureFile(test::Drawing(), shown, saved_pdf, PictureFileFormat::Pdf);

    const QString printed_pdf = fixture_->dir.Path("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed_pdf);
    // Margins of four sizes: the picture is centred in the printable area, not on the page.
    QVERIFY(
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), static_cast<QPageLayout::Orientation>(orientation),
                                          QMarginsF(25, 10, 5, 30), QPageLayout::Millimeter)));
    const QRectF area = PrintPicture(test::Drawing(), size, printer);
    QVERIFY(QFile::exists(printed_pdf));

    // The area: the picture's aspect, filling the printable area one way, centred the other.
    const QSizeF printable = printer.pageRect(QPrinter::DevicePixel).size();
    QVERIFY(std::abs(area.width() / area.height() - double(size.width()) / size.height()) < 1e-9);
    QVERIFY(std::abs(area.width() - printable.width()) < 1e-6 || std::abs(area.height() - printable.height()) < 1e-6);
    QVERIFY(std::abs(area.left() - (printable.width() - area.right())) < 1e-6);
    QVERIFY(std::abs(area.top() - (printable.height() - area.bottom())) < 1e-6);

    // The printed page at a resolution that makes the picture about its own pixels.
    const QRectF paint_points = printer.pageLayout().paintRect(QPageLayout::Point);
    const double points_per_device = 72.0 / printer.resolution();
    const double dpi = std::round(72.0 * size.width() / (area.width() * points_per_device));
    const QImage page =
        Rasterise(printed_pdf, {QStringLiteral("-r"), QString::number(dpi)}, fixture_->dir.Path("printed"));
    QVERIFY(!page.isNull());
    const double pixels_per_point = dpi / 72.0;
    const QRectF on_page((paint_points.topLeft() + area.topLeft() * points_per_device) * pixels_per_point,
                         area.size() * points_per_device * pixels_per_point);
    const QRect picture_area = on_page.toAlignedRect();
    QVERIFY(QRect(QPoint(0, 0), page.size()).contains(picture_area));
    const QImage printed = page.copy(picture_area);
    QVERIFY2(std::abs(printed.width() - size.width()) <= 3, qPrintable(QString::number(printed.width())));

    // The saved picture scaled to the printed picture's size.
    const QImage saved = Rasterise(saved_pdf,
                                   {QStringLiteral("-scale-to-x"), QString::number(printed.width()),
                                    QStringLiteral("-scale-to-y"), QString::number(printed.height())},
                                   fixture_->dir.Path("saved"));
    QCOMPARE(saved.size(), printed.size());
    const int pixels = printed.width() * printed.height();
    QVERIFY2(Inked(printed, printed.rect()) > 2500, "the printed picture has its curves");  // three across it
    const int forth = Differing(printed, saved, 48);
    const int back = Differing(saved, printed, 48);
    QVERIFY2(forth <= pixels / 1000,
             qPrintable(QStringLiteral("%1 of %2 printed pixels differ").arg(forth).arg(pixels)));
    QVERIFY2(back <= pixels / 1000, qPrintable(QStringLiteral("%1 of %2 saved pixels differ").arg(back).arg(pixels)));

    // Nothing beside the picture: the page is white around it (a pixel's slack at its edges).
    const QRect slack = picture_area.adjusted(-2, -2, 2, 2);
    int outside = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        if (slack.contains(x, y)) continue;
        if (page.pixel(x, y) != qRgb(255, 255, 255)) ++outside;
      }
    }
    QCOMPARE(outside, 0);
  }

  void theMenuRowAndItsKey() {
    QAction* print = test::PlotAction("printAction");
    QCOMPARE(print->text(), QStringLiteral("打印…\tCtrl+P"));
    QVERIFY(test::PlotControl<QMenu>("pictureMenu")->actions().contains(print));
    // A key over the picture, not a shortcut of the window's, which would take Ctrl+P from the edits.
    QVERIFY(print->shortcut().isEmpty());
  }

  void theMenuRowPrintsThroughTheDialog() {
    const QString path = fixture_->dir.Path("menu.pdf");
    fixture_->fakes.printing.answers.push_back(path);
    test::PlotAction("printAction")->trigger();
    QCOMPARE(fixture_->fakes.printing.owners.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.printing.owners.front(), static_cast<QWidget*>(test::ListWindow()));
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    QVERIFY(IsPdf(path));
  }

  void ctrlPOverThePicturePrints() {
    const QString path = fixture_->dir.Path("key.pdf");
    fixture_->fakes.printing.answers.push_back(path);
    KeyOverPicture(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(fixture_->fakes.printing.owners.size(), std::size_t{1});
    QVERIFY(IsPdf(path));
  }

  void ctrlPAwayFromThePicturePrintsNothing() {
    fixture_->fakes.printing.answers.push_back(fixture_->dir.Path("away.pdf"));
    QTest::mouseMove(test::ListWindow(), QPoint(0, 0));
    QTest::keyClick(test::PlotControl<LabeledEdit>("xZoomEdit"), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(fixture_->fakes.printing.owners.empty());
    QVERIFY(!QFile::exists(fixture_->dir.Path("away.pdf")));
  }

  void aCancelledDialogPrintsNothing() {
    const QStringList before = QDir(fixture_->dir.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    fixture_->fakes.printing.answers.push_back(std::nullopt);
    test::PlotAction("printAction")->trigger();
    QCOMPARE(fixture_->fakes.printing.owners.size(), std::size_t{1});
    QCOMPARE(QDir(fixture_->dir.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
  }

  void aHiddenWindowPrintsNothing() {
    PlotWin()->close();
    fixture_->fakes.printing.answers.push_back(fixture_->dir.Path("hidden.pdf"));
    test::PlotAction("printAction")->trigger();
    QVERIFY(fixture_->fakes.printing.owners.empty());
    QVERIFY(!QFile::exists(fixture_->dir.Path("hidden.pdf")));
  }

  // Printed to a file, the picture never takes the place of its data.
  void aFileOfThePictureIsNotPrintedOver() {
    const QString data = fixture_->dir.Path("a.dat");
    const QByteArray before = test::ReadAll(data);
    fixture_->fakes.printing.answers.push_back(data);
    test::PlotAction("printAction")->trigger();
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(test::ReadAll(data), before);
  }
};

QKT_QTEST_SUITE(TestPicturePrint);

}  // namespace qkt

#include "picture_print_test.moc"
