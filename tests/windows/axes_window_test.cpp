// The plot window's energy calibration dialog driven as a user drives it
// (peaks clicked on the picture, energies typed, the fit, "应用", refusals,
// the binding energy), the readouts on the log axis and with a calibration,
// "适合数据" (key A) and the way back (Alt+Left).
//
// The fixture's spectrum: 300 channels of 100 counts under three Gaussian
// peaks (sigma 4 channels) of 2000 at channel 80, 5000 at 150.3 and 3000 at
// 250. At the defaults a column opens channel ceil((x - 10) x 11.5) and count
// v lies at row trunc(625 - v / 140).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/number_conversion.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "platform/plot_surface.h"
#include "plot/axes/axis_ticks.h"
#include "plot/axes/calibration.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/calibration_dialog.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

std::vector<int> PeakCounts() {
  std::vector<int> counts;
  for (int k = 0; k < 300; ++k) {
    const auto peak = [k](double centre, double height) {
      const double z = (k - centre) / 4.0;
      return static_cast<int>(std::lround(height * std::exp(-z * z / 2.0)));
    };
    counts.push_back(100 + peak(80.0, 2000.0) + peak(150.3, 5000.0) + peak(250.0, 3000.0));
  }
  return counts;
}

QString PeakSpectrum(WindowFixture& fixture) {
  QByteArray text = "100 10 -5 4\n";
  for (const int count : PeakCounts()) text += QByteArray::number(count) + '\n';
  return fixture.dir.Write(QStringLiteral("peaks.dat"), text);
}

// The top of the parabola through three neighbouring counts around channel
// `middle`, by the textbook formula (not the divided differences of the core).
double ThreePointVertex(std::size_t middle) {
  const std::vector<int> c = PeakCounts();
  const double left = c[middle - 1];
  const double top = c[middle];
  const double right = c[middle + 1];
  return static_cast<double>(middle) + 0.5 * (left - right) / (left - 2.0 * top + right);
}

QStringList EditTexts() {
  QStringList texts;
  for (int number = 1; number <= 4; ++number) texts << test::ViewEdit(number)->text();
  return texts;
}

PictureControl* Picture() { return PlotWin()->picture; }
CalibrationDialog* Dialog() { return PlotWin()->findChild<CalibrationDialog*>(); }

void Click(const QPoint& at) { QTest::mouseClick(Picture(), Qt::LeftButton, Qt::NoModifier, at); }

// A key over the picture, with the focus in the X zoom edit (the pointer moves there first).
void KeyOverPicture(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::mouseMove(Picture(), QPoint(301, 300));
  QTest::mouseMove(Picture(), QPoint(300, 300));
  QTest::keyClick(test::PlotControl<LabeledEdit>("xZoomEdit"), key, modifiers);
}

double Number(const QString& text) { return StrToFloat(text); }

void SetEnergy(int row, const char* energy) { Dialog()->pairsTable->item(row, 1)->setText(QString::fromUtf8(energy)); }

}  // namespace

class TestAxesWindow : public test::WindowTest {
  Q_OBJECT

 private slots:
  void init() {
    WindowTest::init();
    fixture_->Add({PeakSpectrum(*fixture_)});
    fixture_->Trigger("plotAllButton");
  }

  void commandsInThePictureMenu() {
    QCOMPARE(test::PlotAction("calibrationAction")->text(), QStringLiteral("能量标定…"));
    QCOMPARE(test::PlotAction("fitViewAction")->text(), QStringLiteral("适合数据\tA"));
    QCOMPARE(test::PlotAction("previousViewAction")->text(), QStringLiteral("上一视图\tAlt+Left"));
    for (QAction* action : {test::PlotAction("calibrationAction"), test::PlotAction("fitViewAction"),
                            test::PlotAction("previousViewAction")}) {
      QVERIFY(test::PlotControl<QMenu>("pictureMenu")->actions().contains(action));
    }
  }

  // Not modal, owned by the plot window; a click on a peak while it shows
  // adds the peak's channel; a click away from the curves adds nothing.
  void clickedPeaksBecomePairs() {
    QVERIFY(Dialog() == nullptr);
    test::PlotAction("calibrationAction")->trigger();
    QVERIFY(Dialog() != nullptr);
    QVERIFY(Dialog()->isVisible());
    QVERIFY(!Dialog()->isModal());
    QCOMPARE(Dialog()->parent(), PlotWin());
    QCOMPARE(Dialog()->unitEdit->text(), QStringLiteral("eV"));
    QCOMPARE(Dialog()->workFunctionEdit->text(), QStringLiteral("0"));

    Click(QPoint(23, 590));  // channel 150's column; its 5086 counts at row 588
    Click(QPoint(31, 604));  // channel 250: 3100 counts at row 602
    Click(QPoint(16, 612));  // channel 80: 2100 counts at row 610
    QCOMPARE(Dialog()->pairsTable->rowCount(), 3);
    QCOMPARE(Dialog()->pairsTable->item(0, 0)->text(), DecimalText(ThreePointVertex(150), 2));
    QCOMPARE(Dialog()->pairsTable->item(0, 0)->text(), QStringLiteral("150.30"));
    QCOMPARE(Dialog()->pairsTable->item(1, 0)->text(), QStringLiteral("250.00"));
    QCOMPARE(Dialog()->pairsTable->item(2, 0)->text(), QStringLiteral("80.00"));
    // The readout of each click shows as always meanwhile.
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：69  电子数：1820"));

    Click(QPoint(500, 100));
    QCOMPARE(Dialog()->pairsTable->rowCount(), 3);
    QCOMPARE(Dialog()->messageLabel->text(), QStringLiteral("单击处 5 像素内没有曲线"));
    // Closed, the dialog takes no clicks.
    QTest::mouseClick(Dialog()->closeButton, Qt::LeftButton);
    QVERIFY(!Dialog()->isVisible());
    Click(QPoint(23, 590));
    QCOMPARE(Dialog()->pairsTable->rowCount(), 3);
    // A pair can go again.
    test::PlotAction("calibrationAction")->trigger();
    Dialog()->pairsTable->selectRow(1);
    QTest::mouseClick(Dialog()->removePairButton, Qt::LeftButton);
    QCOMPARE(Dialog()->pairsTable->rowCount(), 2);
    QCOMPARE(Dialog()->pairsTable->item(1, 0)->text(), QStringLiteral("80.00"));
  }

  // Two pairs: the line through them. Applied, the readouts read energy.
  void linearFitAppliedToTheReadouts() {
    test::PlotAction("calibrationAction")->trigger();
    Click(QPoint(23, 590));
    Click(QPoint(31, 604));
    SetEnergy(0, "300");
    SetEnergy(1, "400");
    QTest::mouseClick(Dialog()->fitButton, Qt::LeftButton);
    const double b = 100.0 / (250.0 - 150.30);
    const double a = 300.0 - 150.30 * b;
    QVERIFY(std::fabs(Number(Dialog()->bEdit->text()) - b) < 1e-12);
    QVERIFY(std::fabs(Number(Dialog()->aEdit->text()) - a) < 1e-10);
    QCOMPARE(Dialog()->cEdit->text(), QStringLiteral("0"));
    for (int row = 0; row < 2; ++row) QCOMPARE(Dialog()->pairsTable->item(row, 2)->text(), QStringLiteral("0.000"));
    QVERIFY(!test::Document().Calibration());  // not before "应用"

    QTest::mouseClick(Dialog()->applyButton, Qt::LeftButton);
    QVERIFY(test::Document().Calibration());
    QCOMPARE(test::Document().Calibration()->B, Number(Dialog()->bEdit->text()));
    QCOMPARE(test::Document().Calibration()->unit, QStringLiteral("eV"));
    QCOMPARE(Dialog()->messageLabel->text(), QStringLiteral("标定已应用"));
    QTest::mouseClick(Dialog()->closeButton, Qt::LeftButton);

    // Channel 230: 300 + 79.7 × 1.00301 = 379.94, no decimals at a slope near 1.
    Click(QPoint(30, 615));
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：380 eV  道：230  电子数：1400"));
    QTest::mouseMove(Picture(), QPoint(30, 615));
    // Near the curve: its file and its count there too, as always.
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(),
             QStringLiteral("能量：380 eV  道：230  电子数：1400  文件：peaks.dat  计数：100"));
    // A zoom below 1 reads at the real zoom, without the old readout's error.
    test::ViewEdit(2)->setText(QStringLiteral("0.5"));
    test::ViewEdit(4)->setText(QStringLiteral("0.5"));
    test::PlotAction("redrawAction")->trigger();
    Click(QPoint(110, 615));
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{0});
    QCOMPARE(Picture()->toolTip().section(QStringLiteral("  "), 1), QStringLiteral("道：2300  电子数：2800"));

    // "取消标定": the readouts read as always again.
    test::PlotAction("calibrationAction")->trigger();
    QTest::mouseClick(Dialog()->removeCalibrationButton, Qt::LeftButton);
    QVERIFY(!test::Document().Calibration());
    test::ViewEdit(2)->setText(QStringLiteral("1.0"));
    test::ViewEdit(4)->setText(QStringLiteral("1.0"));
    test::PlotAction("redrawAction")->trigger();
    Click(QPoint(30, 615));
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：230  电子数：1400"));
  }

  // "应用" and "取消标定" are steps of the document's undo stack: "撤销"
  // takes the calibration back and the picture and readouts with it,
  // "重做" brings it again.
  void calibrationAppliedAndUndone() {
    const QImage plain = fixture_->Picture().copy();
    test::PlotAction("calibrationAction")->trigger();
    Dialog()->aEdit->setText(QStringLiteral("100"));
    Dialog()->bEdit->setText(QStringLiteral("2"));
    QTest::mouseClick(Dialog()->applyButton, Qt::LeftButton);
    QVERIFY(test::Document().Calibration());
    const QImage calibrated = fixture_->Picture().copy();
    QVERIFY(calibrated != plain);  // the axis in energy
    Click(QPoint(30, 615));
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：560 eV  道：230  电子数：1400"));

    test::PlotAction("undoAction")->trigger();
    QVERIFY(!test::Document().Calibration());
    QCOMPARE(fixture_->Picture(), plain);
    Click(QPoint(30, 615));
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：230  电子数：1400"));
    test::PlotAction("redoAction")->trigger();
    QCOMPARE(test::Document().Calibration()->A, 100.0);
    QCOMPARE(fixture_->Picture(), calibrated);

    QTest::mouseClick(Dialog()->removeCalibrationButton, Qt::LeftButton);
    QVERIFY(!test::Document().Calibration());
    QCOMPARE(fixture_->Picture(), plain);
    test::PlotAction("undoAction")->trigger();
    QCOMPARE(test::Document().Calibration()->B, 2.0);
    QCOMPARE(fixture_->Picture(), calibrated);
    QCOMPARE(test::Document().UndoStack().count(), 2);
  }

  // Three pairs on E = 10 + 2 ch + 0.001 ch²: the quadratic fit finds it; the
  // straight line leaves the residuals of its own least squares.
  void quadraticAndLinearFitsOfThreePairs() {
    test::PlotAction("calibrationAction")->trigger();
    Click(QPoint(16, 612));
    Click(QPoint(23, 590));
    Click(QPoint(31, 604));
    const double channels[] = {80.0, 150.30, 250.0};
    double energies[3];
    for (int row = 0; row < 3; ++row) {
      energies[row] = 10.0 + 2.0 * channels[row] + 0.001 * channels[row] * channels[row];
      Dialog()->pairsTable->item(row, 1)->setText(QString::number(energies[row], 'f', 6));
    }
    Dialog()->degreeBox->setCurrentIndex(1);
    QCOMPARE(Dialog()->degreeBox->currentText(), QStringLiteral("二次"));
    QTest::mouseClick(Dialog()->fitButton, Qt::LeftButton);
    QVERIFY(std::fabs(Number(Dialog()->aEdit->text()) - 10.0) < 1e-6);
    QVERIFY(std::fabs(Number(Dialog()->bEdit->text()) - 2.0) < 1e-8);
    QVERIFY(std::fabs(Number(Dialog()->cEdit->text()) - 0.001) < 1e-10);

    Dialog()->degreeBox->setCurrentIndex(0);
    QTest::mouseClick(Dialog()->fitButton, Qt::LeftButton);
    // The least-squares line by its closed form.
    double mean_x = 0, mean_y = 0;
    for (int i = 0; i < 3; ++i) {
      mean_x += channels[i] / 3;
      mean_y += energies[i] / 3;
    }
    double sxy = 0, sxx = 0;
    for (int i = 0; i < 3; ++i) {
      sxy += (channels[i] - mean_x) * (energies[i] - mean_y);
      sxx += (channels[i] - mean_x) * (channels[i] - mean_x);
    }
    const double b = sxy / sxx;
    const double a = mean_y - b * mean_x;
    QVERIFY(std::fabs(Number(Dialog()->bEdit->text()) - b) < 1e-9);
    QVERIFY(std::fabs(Number(Dialog()->aEdit->text()) - a) < 1e-7);
    QCOMPARE(Dialog()->cEdit->text(), QStringLiteral("0"));
    for (int i = 0; i < 3; ++i) {
      // Three decimals past the energy's none (slope about 2.3).
      QCOMPARE(Dialog()->pairsTable->item(i, 2)->text(), DecimalText(energies[i] - (a + b * channels[i]), 3));
    }
    QVERIFY(Dialog()->pairsTable->item(1, 2)->text() != QStringLiteral("0.000"));
    // Typed coefficients: the residuals follow them.
    Dialog()->aEdit->setText(QStringLiteral("10"));
    Dialog()->bEdit->setText(QStringLiteral("2"));
    Dialog()->cEdit->setText(QStringLiteral("0.001"));
    for (int i = 0; i < 3; ++i) QCOMPARE(Dialog()->pairsTable->item(i, 2)->text(), QStringLiteral("0.000"));
    // Too few pairs for the degree.
    Dialog()->pairsTable->item(2, 1)->setText(QString());
    Dialog()->degreeBox->setCurrentIndex(1);
    QTest::mouseClick(Dialog()->fitButton, Qt::LeftButton);
    QCOMPARE(Dialog()->messageLabel->text(), QStringLiteral("二次标定至少需要三对（道，能量）"));
    QCOMPARE(Dialog()->cEdit->text(), QStringLiteral("0.001"));
    Dialog()->pairsTable->item(1, 1)->setText(QStringLiteral("3x"));
    QTest::mouseClick(Dialog()->fitButton, Qt::LeftButton);
    QCOMPARE(Dialog()->messageLabel->text(), QStringLiteral("第 2 对的能量：“3x”不是有效的数"));
    Dialog()->pairsTable->item(1, 1)->setText(QStringLiteral("400"));
    Dialog()->pairsTable->item(0, 0)->setText(QStringLiteral("1e999"));
    QTest::mouseClick(Dialog()->fitButton, Qt::LeftButton);
    QCOMPARE(Dialog()->messageLabel->text(), QStringLiteral("第 1 对的道：“1e999”超出实数的范围"));
  }

  // A refused calibration shows its reason and the one before stays.
  void refusalsKeepThePreviousCalibration() {
    test::PlotAction("calibrationAction")->trigger();
    Dialog()->aEdit->setText(QStringLiteral("100"));
    Dialog()->bEdit->setText(QStringLiteral("0.5"));
    QTest::mouseClick(Dialog()->applyButton, Qt::LeftButton);
    const Calibration applied{100.0, 0.5, 0.0};
    QCOMPARE(*test::Document().Calibration(), applied);
    QSignalSpy changed(&test::Document(), &PlotDocument::CalibrationChanged);

    const struct {
      const char* a;
      const char* b;
      const char* c;
      const char* message;
    } refused[] = {
        // The slope 1 − 0.01 × 2 ch turns at channel 50, inside 0 .. 299.
        {"0", "1", "-0.01", "能量在道 0 至 299 之间不是严格单调的，标定未被采用"},
        {"7", "0", "0", "B 和 C 不能同时为 0（能量不随道变化），标定未被采用"},
        {"7", "1e308", "1e308", "能量在道 299 超出实数的范围，标定未被采用"},
        {"abc", "1", "0", "A：“abc”不是有效的数，标定未被采用"},
        {"0", "", "0", "B：请填入一个数，标定未被采用"},
        {"0", "1", "1e999", "C：“1e999”超出实数的范围，标定未被采用"},
    };
    for (const auto& r : refused) {
      Dialog()->aEdit->setText(QString::fromUtf8(r.a));
      Dialog()->bEdit->setText(QString::fromUtf8(r.b));
      Dialog()->cEdit->setText(QString::fromUtf8(r.c));
      QTest::mouseClick(Dialog()->applyButton, Qt::LeftButton);
      QCOMPARE(Dialog()->messageLabel->text(), QString::fromUtf8(r.message));
      QCOMPARE(*test::Document().Calibration(), applied);
    }
    QCOMPARE(changed.count(), 0);
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{0});
    // The reopened dialog shows the calibration in force.
    QTest::mouseClick(Dialog()->closeButton, Qt::LeftButton);
    test::PlotAction("calibrationAction")->trigger();
    QCOMPARE(Dialog()->aEdit->text(), QStringLiteral("100"));
    QCOMPARE(Dialog()->bEdit->text(), QStringLiteral("0.5"));
    QCOMPARE(Dialog()->cEdit->text(), QStringLiteral("0"));
  }

  // h·ν − E − φ, read as "结合能："; h·ν is needed, φ defaults to 0.
  void bindingEnergy() {
    test::PlotAction("calibrationAction")->trigger();
    QVERIFY(!Dialog()->photonEnergyEdit->isEnabled());
    Dialog()->aEdit->setText(QStringLiteral("0"));
    Dialog()->bEdit->setText(QStringLiteral("1"));
    Dialog()->unitEdit->setText(QStringLiteral("eV"));
    // On its box, at the left end (the check box is as wide as the dialog).
    QTest::mouseClick(Dialog()->bindingBox, Qt::LeftButton, Qt::NoModifier,
                      QPoint(6, Dialog()->bindingBox->height() / 2));
    QVERIFY(Dialog()->bindingBox->isChecked());
    QVERIFY(Dialog()->photonEnergyEdit->isEnabled());
    QTest::mouseClick(Dialog()->applyButton, Qt::LeftButton);
    QVERIFY(Dialog()->messageLabel->text().startsWith(QStringLiteral("结合能需要光子能量 h·ν")));
    QVERIFY(!test::Document().Calibration());
    // Each number names its field, in Chinese.
    const struct {
      QLineEdit* edit;
      const char* text;
      const char* message;
    } wrong[] = {
        {Dialog()->photonEnergyEdit, "1e999", "h·ν：“1e999”超出实数的范围，标定未被采用"},
        {Dialog()->photonEnergyEdit, "x", "h·ν：“x”不是有效的数，标定未被采用"},
    };
    for (const auto& w : wrong) {
      w.edit->setText(QString::fromUtf8(w.text));
      QTest::mouseClick(Dialog()->applyButton, Qt::LeftButton);
      QCOMPARE(Dialog()->messageLabel->text(), QString::fromUtf8(w.message));
      QVERIFY(!test::Document().Calibration());
    }
    Dialog()->photonEnergyEdit->setText(QStringLiteral("1486.6"));
    Dialog()->workFunctionEdit->setText(QStringLiteral("-1e400"));
    QTest::mouseClick(Dialog()->applyButton, Qt::LeftButton);
    QCOMPARE(Dialog()->messageLabel->text(), QStringLiteral("φ：“-1e400”超出实数的范围，标定未被采用"));
    Dialog()->workFunctionEdit->setText(QStringLiteral("4.5"));
    QTest::mouseClick(Dialog()->applyButton, Qt::LeftButton);
    QVERIFY(test::Document().Calibration());
    QVERIFY(test::Document().Calibration()->binding);
    QTest::mouseClick(Dialog()->closeButton, Qt::LeftButton);
    Click(QPoint(30, 615));  // 1486.6 − 230 − 4.5
    QCOMPARE(Picture()->toolTip(), QStringLiteral("结合能：1252 eV  道：230  电子数：1400"));
    test::PlotAction("calibrationAction")->trigger();
    Dialog()->workFunctionEdit->clear();
    QTest::mouseClick(Dialog()->applyButton, Qt::LeftButton);
    QCOMPARE(test::Document().Calibration()->work_function, 0.0);
    QTest::mouseClick(Dialog()->closeButton, Qt::LeftButton);
    Click(QPoint(30, 615));  // 1256.6
    QCOMPARE(Picture()->toolTip(), QStringLiteral("结合能：1257 eV  道：230  电子数：1400"));
  }

  // The log axis: count = trunc(10^((625 − y) / 100)), 0 below the baseline,
  // in the tooltip and the status line alike; no error box below zoom 1.
  void logAxisReadouts() {
    TViewParameters view = test::Document().View();
    view.YLog = true;
    test::Document().SetView(view);
    test::PlotAction("redrawAction")->trigger();
    Click(QPoint(20, 425));
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：115  电子数：100"));
    Click(QPoint(20, 630));
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：115  电子数：0"));
    QTest::mouseMove(Picture(), QPoint(20, 25));
    QVERIFY(test::PlotControl<QLabel>("statusLine")->text().startsWith(QStringLiteral("能量：115  电子数：1000000")));
    test::ViewEdit(4)->setText(QStringLiteral("0.5"));
    test::PlotAction("redrawAction")->trigger();
    Click(QPoint(20, 525));
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：115  电子数：100"));
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{0});
  }

  // "刻度随视图" with a binding-energy calibration: a rectangle dragged above
  // the baseline leaves Y上移 below −20, the baseline below the picture; the
  // energies across stay whole at the picture's bottom edge, and the PNG
  // saved from that view holds them (each pixel a label paints alone is
  // painted), as the SVG and PDF do (tests/plot/commands/vector_picture_test).
  void energyLabelsStayAtTheBottomEdgeAfterARectangleZoom() {
    Calibration binding;
    binding.B = 0.19;
    binding.binding = true;
    binding.photon_energy = 1486.6;
    test::Document().SetCalibration(binding);
    KeyOverPicture(Qt::Key_T);
    QVERIFY(test::Document().View().NiceAxes);
    QTest::mousePress(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 400));
    QTest::mouseMove(Picture(), QPoint(110, 510));
    QTest::mouseMove(Picture(), QPoint(200, 620));
    QTest::mouseRelease(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 620));
    QVERIFY2(test::ViewEdit(3)->text().toInt() < -20, qPrintable(test::ViewEdit(3)->text()));
    const PlotMapping mapping = *test::Drawing().Pixels.Frame();
    QVERIFY(mapping.MapY(0) >= mapping.Height());
    const QImage picture = fixture_->Picture().convertToFormat(QImage::Format_RGB32);
    const QSize size = picture.size();
    PlotSurface alone([size] { return size; });
    const int top = size.height() - alone.TextHeight();
    int labels = 0;
    for (const AxisTick& tick : ChannelAxisTicks(mapping, &binding, size.width(),
                                                 [&alone](const QString& text) { return alone.TextWidth(text); })) {
      if (tick.text_left < 0 || tick.text_left + alone.TextWidth(tick.text) > size.width()) continue;
      alone.TextOverPicture(tick.text_left, top, tick.text);
      ++labels;
    }
    QVERIFY(labels >= 3);
    const auto missing_in = [&alone](const QImage& image) {
      int missing = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (alone.Bitmap().pixel(x, y) != qRgb(255, 255, 255) && image.pixel(x, y) == qRgb(255, 255, 255)) ++missing;
        }
      }
      return missing;
    };
    QCOMPARE(missing_in(picture), 0);
    const QString png = fixture_->dir.Path(QStringLiteral("zoomed.png"));
    fixture_->fakes.dialogs.save_answers.push_back(png);
    fixture_->fakes.dialogs.save_filters.push_back(1);
    fixture_->Trigger("plot.savePictureButton");
    QCOMPARE(missing_in(QImage(png).convertToFormat(QImage::Format_RGB32)), 0);
  }

  // A over the picture: 300 channels across 902 columns (34.69230...), the
  // highest count 5086 under the legend's one line (rows 25 to 39), 5 % below
  // the top of the 585 rows from row 40 to the baseline (0.95 × 585 × 140 /
  // 5086 = 15.29787...), both rounded down to 7 digits; the picture drawn
  // with them, no curve pixel in the legend's rows.
  void fitToDataWithTheKey() {
    const std::vector<int> counts = PeakCounts();
    QCOMPARE(*std::max_element(counts.begin(), counts.end()), 5086);
    KeyOverPicture(Qt::Key_A);
    QCOMPARE(EditTexts(), QStringList({"0", "34.6923", "0", "15.29787"}));
    QCOMPARE(test::Drawing().Pixels.Frame()->Parameters().XZoom.value, 34.6923F);
    QCOMPARE(test::Drawing().Pixels.Frame()->Parameters().YZoom.value, 15.29787F);
    // The highest count near the top tenth under the legend, the last channel at the right edge.
    QCOMPARE(test::Drawing().Pixels.Frame()->MapY(5086), 69);
    QCOMPARE(test::Drawing().Pixels.Frame()->MapX(299), 911);
    const QImage picture = fixture_->Picture();
    int green_above = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 280; x < picture.width(); ++x) green_above += picture.pixel(x, y) == qRgb(0, 128, 0) ? 1 : 0;
    }
    QCOMPARE(green_above, 0);  // right of the legend's line, nothing of the curve in its rows
    // The menu's row does the same; the fit of a fitted picture changes nothing.
    test::PlotAction("fitViewAction")->trigger();
    QCOMPARE(EditTexts(), QStringList({"0", "34.6923", "0", "15.29787"}));
  }

  void fitToAnEmptyFileKeepsTheInitialZooms() {
    fixture_->Trigger("clearListButton");
    fixture_->Add({fixture_->dir.Write(QStringLiteral("empty.dat"), "1 2 3 4\n")});
    test::ViewEdit(2)->setText(QStringLiteral("3"));
    fixture_->Trigger("plotAllButton");
    QCOMPARE(test::Document().Picture().files.size(), std::size_t{1});
    KeyOverPicture(Qt::Key_A);
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
  }

  // Alt+Left goes back through the pictures of gestures, fits and typed
  // changes, as far as 20; going back is not itself remembered.
  void theWayBack() {
    QSignalSpy notes(&test::Drawing(), &DrawingContext::NoteShown);
    KeyOverPicture(Qt::Key_A);
    KeyOverPicture(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    QCOMPARE(test::Drawing().Pixels.Frame()->Parameters().XZoom.value, 1.0F);
    KeyOverPicture(Qt::Key_Left, Qt::AltModifier);  // nothing before
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    QCOMPARE(notes.count(), 1);
    QCOMPARE(notes.front().front().toString(), QStringLiteral("没有上一视图"));

    // A typed change drawn by F5, then a redraw with the same texts (no new view).
    test::ViewEdit(2)->setText(QStringLiteral("2"));
    test::PlotAction("redrawAction")->trigger();
    test::PlotAction("redrawAction")->trigger();
    test::PlotAction("previousViewAction")->trigger();
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));

    // 25 new views by the wheel; 20 come back, in turn.
    QList<QStringList> seen;
    for (int turn = 0; turn < 25; ++turn) {
      seen.append(EditTexts());
      QWheelEvent wheel(QPointF(300, 300), Picture()->mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(Picture(), &wheel);
    }
    QCOMPARE(PlotWin()->history.Size(), std::size_t{20});
    for (int back = 0; back < 20; ++back) {
      KeyOverPicture(Qt::Key_Left, Qt::AltModifier);
      QCOMPARE(EditTexts(), seen[24 - back]);
    }
    const QStringList oldest = EditTexts();
    KeyOverPicture(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(EditTexts(), oldest);
  }
};

QKT_QTEST_SUITE(TestAxesWindow);

}  // namespace qkt

#include "axes_window_test.moc"
