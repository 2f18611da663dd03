// Other programs' spectra in the real windows: a file of several blocks
// listed as one entry each (added by the dialog, dropped, given to the
// command line), "部分绘图", delete and sorting per block, each entry's
// tooltip, the question of a text file's kind, "查图"'s note, the charge
// correction's dialog and its undo, and a session of blocks and shifts.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "plot/axes/calibration.h"
#include "plot/io/spectrum_entry.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/charge_correction.h"
#include "windows/plot/plot_window.h"

namespace qkt {

using test::Document;
using test::GeometryView;
using test::ListWindow;
using test::PlotAction;
using test::PlotWin;

class TestImportedEntries : public test::WindowTest {
  Q_OBJECT

  // The shared reference data's real files (QKT_REFERENCE_DIR, beside the
  // project), copied into the scratch folder under short names; a missing
  // file gives an empty copy, which the tests then fail on.
  QString Copy(const char* name, const char* as) {
    const QByteArray bytes = test::ReadAll(QStringLiteral(QKT_REFERENCE_DIR "/") + QLatin1String(name));
    if (bytes.isEmpty()) qWarning("%s is missing from " QKT_REFERENCE_DIR, name);
    return fixture_->dir.Write(QLatin1String(as), bytes);
  }
  QString Specs() { return Copy("specs_MgFe2O4_small.xy", "s.xy"); }
  QString Vamas() { return Copy("vamas_regular_survey.vms", "v.vms"); }
  QTreeWidget* List() { return ListWindow()->fileList; }

 private slots:
  void aFileOfBlocksIsOneEntryABlock() {
    fixture_->Add({Specs(), Vamas(), fixture_->Spectrum(QStringLiteral("a.dat"))});
    QCOMPARE(fixture_->Listed(), (QStringList{"a.dat", "s.xy ▸ Fe2p", "s.xy ▸ Survey", "v.vms"}));
    // Each block's key names its file and its block; the tooltip its kind and energies.
    const QTreeWidgetItem* fe2p = fixture_->Item(1);
    QCOMPARE(FileOfEntry(EntryKeyOf(fe2p)), fixture_->dir.Path(QStringLiteral("s.xy")));
    QCOMPARE(BlockOfEntry(EntryKeyOf(fe2p)), std::optional<int>(1));
    QVERIFY2(fe2p->toolTip(0).contains(QStringLiteral("SPECS，结合能 750 – 695 eV，56 点")),
             qPrintable(fe2p->toolTip(0)));
    QVERIFY(fixture_->Item(3)->toolTip(0).contains(QStringLiteral("VAMAS，动能 136.61 – 1486.61 eV，1351 点")));
    QVERIFY(fixture_->Item(0)->toolTip(0).isEmpty());  // a ".dat" file keeps the list's tooltip
  }

  void plotSelectedAndDeletePerBlock() {
    fixture_->Add({Specs()});
    fixture_->Select({0});  // Fe2p
    fixture_->Trigger(QStringLiteral("plotSelectedButton"));
    QCOMPARE(Document().Picture().files.size(), std::size_t{1});
    QCOMPARE(Document().Picture().files[0].path, BlockEntryKey(fixture_->dir.Path(QStringLiteral("s.xy")), 1));
    QVERIFY(Document().AxisCalibration().has_value());
    QVERIFY(Document().AxisCalibration().value_or(Calibration{}).binding);
    fixture_->Select({1});
    fixture_->Trigger(QStringLiteral("deleteFilesButton"));
    QCOMPARE(fixture_->Listed(), (QStringList{"s.xy ▸ Fe2p"}));
  }

  void aDroppedFileOfBlocks() {
    const QString specs = Specs();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(specs), QUrl::fromLocalFile(Vamas())});
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ListWindow(), &enter);
    QCoreApplication::sendEvent(ListWindow(), &drop);
    QCOMPARE(fixture_->Listed(), (QStringList{"s.xy ▸ Fe2p", "s.xy ▸ Survey", "v.vms"}));
  }

  void aTextFileOfNoKindIsAskedOnce() {
    const QString text = fixture_->dir.Write(QStringLiteral("t.txt"), "280 10\n281 12\n282 30\n");
    fixture_->fakes.desktop.answers.push_back(MessageAnswer::Cancel);  // "动能"
    fixture_->Add({text});
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    const MessageRequest& asked = fixture_->fakes.desktop.messages[0];
    QCOMPARE(asked.ok_text, QStringLiteral("结合能"));
    QCOMPARE(asked.cancel_text, QStringLiteral("动能"));
    QVERIFY(asked.text.contains(text));
    QCOMPARE(Document().AxisKinds().at(text), AbscissaKind::KineticEnergy);
    fixture_->Add({text});  // remembered: not asked again
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    QVERIFY(Document().AxisCalibration().has_value());
    QVERIFY(!Document().AxisCalibration().value_or(Calibration{}).binding);
  }

  // Live view follows a text file as it follows a ".dat" file: rewritten, it is read again whole.
  void liveViewReadsAChangedFileAgainWhole() {
    const auto text = [](int level) {
      QByteArray bytes = "Binding Energy,Counts\n";
      for (int i = 0; i < 300; ++i)
        bytes += QByteArray::number(300.0 - 0.1 * i, 'f', 1) + ',' + QByteArray::number(level) + '\n';
      return bytes;
    };
    const QString path = fixture_->dir.Write(QStringLiteral("live.txt"), text(1400));
    fixture_->Add({path});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    QVERIFY(PlotWin()->live.IsOn());
    const auto top = [] {
      const auto& curves = test::Drawing().Pixels.Curves();
      return curves.empty() ? -1 : curves.back().Column(15).top;
    };
    const int before = top();
    QCOMPARE(before, 625 - 1400 / 140);
    fixture_->dir.Write(QStringLiteral("live.txt"), text(4200));
    QTRY_COMPARE_WITH_TIMEOUT(top(), 625 - 4200 / 140, 20000);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
  }

  void theGeometryViewLeavesANote() {
    fixture_->Add({Vamas()});
    fixture_->Select({0});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    fixture_->Select({0});
    fixture_->Trigger(QStringLiteral("viewGeometryButton"));
    QVERIFY(!GeometryView()->isVisible());
    QVERIFY(
        test::PlotControl<QLabel>(QStringLiteral("statusRight"))->text().contains(QStringLiteral("不是 .dat 文件")));
  }

  void chargeCorrectionMovesThePeakAndIsUndone() {
    fixture_->Add({Specs(), Vamas()});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    const Calibration axis = Document().AxisCalibration().value_or(Calibration{});
    const double a = axis.ChannelOfShown(312.0);
    const double b = axis.ChannelOfShown(300.0);
    Document().SetRegions(
        {RegionOfInterest{{static_cast<std::int64_t>(std::min(a, b)), static_cast<std::int64_t>(std::max(a, b))}}});
    PlotAction(QStringLiteral("chargeCorrectionAction"))->trigger();
    ChargeCorrectionDialog* dialog = PlotWin()->ChargeCorrection();
    QVERIFY(dialog != nullptr && dialog->isVisible());
    QCOMPARE(dialog->energyEdit->text(), DecimalText(284.8, 1));
    QCOMPARE(dialog->curveBox->count(), 3);  // Fe2p, Survey, the VAMAS survey
    dialog->curveBox->setCurrentIndex(1);    // the SPECS survey
    dialog->energyEdit->setText(DecimalText(300.0, 1));
    dialog->fileButton->setChecked(true);  // both blocks of its file
    dialog->applyButton->click();
    const QString survey = BlockEntryKey(fixture_->dir.Path(QStringLiteral("s.xy")), 0);
    const QString fe2p = BlockEntryKey(fixture_->dir.Path(QStringLiteral("s.xy")), 1);
    QVERIFY2(Document().EnergyShifts().count(survey) == 1, qPrintable(dialog->messageLabel->text()));
    const double shift = Document().EnergyShifts().at(survey);
    QVERIFY(std::abs(shift + 5.86) < 0.1);  // 305.86 eV to 300
    QCOMPARE(Document().EnergyShifts().at(fe2p), shift);
    QCOMPARE(Document().EnergyShifts().size(), std::size_t{2});  // not the VAMAS survey
    PlotAction(QStringLiteral("undoAction"))->trigger();
    QVERIFY(Document().EnergyShifts().empty());
    PlotAction(QStringLiteral("redoAction"))->trigger();
    QCOMPARE(Document().EnergyShifts().size(), std::size_t{2});
    // A session keeps the blocks and the shifts.
    const Session saved = fixture_->Windows().CurrentSession();
    QCOMPARE(saved.energy_shifts, Document().EnergyShifts());
    QCOMPARE(saved.block_names.at(survey), QStringLiteral("Survey"));
    QVERIFY(saved.energy_axis.has_value());
    const QString path = fixture_->dir.Path(QStringLiteral("xps.qkt"));
    WriteSessionFile(saved, path);
    fixture_->Trigger(QStringLiteral("clearListButton"));
    Document().SetEnergyShifts({});
    QVERIFY(fixture_->Windows().OpenSessionFile(path));
    QCOMPARE(fixture_->Listed(), (QStringList{"s.xy ▸ Fe2p", "s.xy ▸ Survey", "v.vms"}));
    QCOMPARE(Document().EnergyShifts().at(survey), shift);
    QCOMPARE(Document().Picture().energy_axis, saved.energy_axis);
  }
};

QKT_QTEST_SUITE(TestImportedEntries);

}  // namespace qkt

#include "imported_entries_test.moc"
