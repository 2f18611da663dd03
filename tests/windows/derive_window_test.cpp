// The "派生谱…" dialog in the real windows: opened from the picture menu
// over the entries selected in the list; a smooth of a real spectrum listed
// with the core's caption and the core's values, and kept drawn; the live
// preview on the picture and its removal by "取消"; parameters refused with
// the field named and nothing added; the entry saved in a session as its
// recipe and listed again from it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "plot/analysis/derive_evaluation.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/model/session_file.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/support/test_files.h"
#include "tests/windows/window_fixture.h"
#include "windows/derive/derive_dialog.h"

namespace qkt {

namespace {

constexpr char kSurvey[] = "vamas_regular_survey.vms";  // a real survey, one block of 1351 counts

analysis::Recipe SmoothOf(const QString& path, int points, int order) {
  return analysis::SmoothRecipe(analysis::InputRecipe(path.toStdString()), {points, order});
}

}  // namespace

class TestDeriveWindow : public test::WindowTest {
  Q_OBJECT

 private:
  // The reference survey, copied into the scratch folder, listed and selected.
  QString ListSurvey() {
    const QString path = fixture_->dir.Write(QString::fromLatin1(kSurvey),
                                             test::ReadAll(QStringLiteral(QKT_REFERENCE_DIR "/") + kSurvey));
    fixture_->Add({path});
    fixture_->Select({0});
    return path;
  }
  DeriveDialog* OpenDialog() {
    test::PlotAction("deriveAction")->trigger();
    DeriveDialog* dialog = fixture_->Windows().Derive();
    if (dialog == nullptr) qFatal("no derived spectra's dialog");
    return dialog;
  }
  static QStringList Drawn() {
    QStringList paths;
    for (const PictureFile& file : test::Document().Picture().files) paths << file.path;
    return paths;
  }

 private slots:
  void theMenuOpensItOverTheSelectedEntries() {
    ListSurvey();
    DeriveDialog* dialog = OpenDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->inputsLabel->text(), QString::fromLatin1(kSurvey));
    QCOMPARE(dialog->messageLabel->text(), QStringLiteral("结果：平滑(SG 11/2) ▸ vamas_regular_survey.vms"));
  }

  void aSmoothIsListedWithTheCoresCaptionAndValues() {
    const QString path = ListSurvey();
    DeriveDialog* dialog = OpenDialog();
    dialog->windowEdit->setText(QStringLiteral("15"));
    dialog->orderEdit->setText(QStringLiteral("3"));
    dialog->okButton->click();
    QVERIFY(!dialog->isVisible());

    const analysis::Recipe recipe = SmoothOf(path, 15, 3);
    const QString key = DerivedEntryKey(recipe);
    QCOMPARE(ListWindow()->fileList->topLevelItemCount(), 2);
    QCOMPARE(ListWindow()->SelectedEntries(), QStringList{key});
    QVERIFY(fixture_->Listed().contains(QStringLiteral("平滑(SG 15/3) ▸ vamas_regular_survey.vms")));
    // The entry's values, as the picture and the regions read them, are the core's evaluation of the recipe.
    const analysis::Evaluation expected =
        analysis::EvaluateRecipe(recipe, ReadDerivationInput, analysis::CountsBackground);
    QVERIFY(expected.spectrum.has_value());
    const FoundBlock found = FindDerivedBlock(key);
    QVERIFY(found.block != nullptr);
    QCOMPARE(found.block->values.size(), std::size_t{1351});
    QVERIFY(found.block->values == expected.spectrum->y);
    QVERIFY(found.block->abscissa.energies == expected.spectrum->x);
    // Kept on the picture in the slot it was previewed in, the first.
    QCOMPARE(Drawn(), QStringList{key});
    QCOMPARE(ListWindow()->PlotCount, 1);
  }

  void thePreviewShowsWhileOpenAndCancelTakesItAway() {
    const QString path = ListSurvey();
    fixture_->Trigger("plotAllButton");
    const QImage before = fixture_->Picture();
    DeriveDialog* dialog = OpenDialog();
    dialog->operationBox->setCurrentIndex(DeriveDialog::kDerivative);
    dialog->windowEdit->setText(QStringLiteral("9"));
    const QString key = DerivedEntryKey(analysis::DerivativeRecipe(analysis::InputRecipe(path.toStdString()), {9, 2}));
    QCOMPARE(Drawn(), QStringList({path, key}));
    QCOMPARE(test::Document().Picture().files.back().n, 1);  // the slot "加绘" would take
    QVERIFY(fixture_->Picture() != before);
    // A parameter that does not do leaves the file's picture alone.
    dialog->windowEdit->setText(QStringLiteral("8"));
    QCOMPARE(Drawn(), QStringList{path});
    QVERIFY(fixture_->Picture() == before);
    dialog->windowEdit->setText(QStringLiteral("9"));
    QCOMPARE(Drawn(), QStringList({path, key}));
    dialog->cancelButton->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(Drawn(), QStringList{path});
    QVERIFY(fixture_->Picture() == before);
    QCOMPARE(ListWindow()->fileList->topLevelItemCount(), 1);
    QCOMPARE(ListWindow()->PlotCount, 1);
  }

  // Typing in the dialog stays in the dialog: each preview redraws the
  // picture without taking the keyboard from the dialog to the plot window
  // (whose edits would get the keys that follow).
  void thePreviewLeavesTheDialogActive() {
    ListSurvey();
    fixture_->Trigger("plotAllButton");
    DeriveDialog* dialog = OpenDialog();
    QCoreApplication::processEvents();  // the plot command's own bringing of the plot window to the front
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), dialog);
    dialog->windowEdit->setFocus();
    dialog->windowEdit->selectAll();
    QTest::keyClicks(dialog->windowEdit, QStringLiteral("13"));
    QCoreApplication::processEvents();  // any activation the preview asked for
    QCOMPARE(dialog->windowEdit->text(), QStringLiteral("13"));
    QCOMPARE(dialog->messageLabel->text(), QStringLiteral("结果：平滑(SG 13/2) ▸ vamas_regular_survey.vms"));
    QCOMPARE(QApplication::activeWindow(), dialog);
    QCOMPARE(QApplication::focusWidget(), dialog->windowEdit);
  }

  void refusedParametersNameTheFieldAndAddNothing_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("even window") << int{DeriveDialog::kSmooth} << "windowEdit"
                                 << "12"
                                 << "窗口点数：须为奇数，这里是“12”";
    QTest::newRow("small window") << int{DeriveDialog::kSmooth} << "windowEdit"
                                  << "3"
                                  << "窗口点数：须为 5 到 51 之间的整数，这里是“3”";
    QTest::newRow("high order") << int{DeriveDialog::kDerivative} << "orderEdit"
                                << "5"
                                << "多项式阶数：须为 2 到 4 之间的整数，这里是“5”";
    QTest::newRow("no factor") << int{DeriveDialog::kScale} << "factorEdit"
                               << ""
                               << "因子：请填入一个数";
    QTest::newRow("factor text") << int{DeriveDialog::kScale} << "factorEdit"
                                 << "abc"
                                 << "因子：“abc”不是有效的数";
    QTest::newRow("no E1") << int{DeriveDialog::kBackground} << "fromEdit"
                           << ""
                           << "E1：请填入一个数";
    QTest::newRow("two inputs") << int{DeriveDialog::kDifference} << "fromEdit"
                                << ""
                                << "输入谱：差（第一个 − 第二个）需要在文件列表中选中 2 个谱，这里选中了 1 个";
  }
  void refusedParametersNameTheFieldAndAddNothing() {
    QFETCH(int, operation);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ListSurvey();
    DeriveDialog* dialog = OpenDialog();
    dialog->operationBox->setCurrentIndex(operation);
    dialog->findChild<QLineEdit*>(edit)->setText(text);
    dialog->okButton->click();
    QCOMPARE(dialog->messageLabel->text(), message);
    QVERIFY(dialog->isVisible());
    QCOMPARE(ListWindow()->fileList->topLevelItemCount(), 1);
    QVERIFY(Drawn().isEmpty());
  }

  void aRefusalOfTheCoreIsShownAndAddsNothing() {
    ListSurvey();
    DeriveDialog* dialog = OpenDialog();
    dialog->operationBox->setCurrentIndex(DeriveDialog::kNormalise);
    dialog->normalisationBox->setCurrentIndex(3);  // E 处
    dialog->energyEdit->setText(QStringLiteral("-5"));
    dialog->okButton->click();
    QVERIFY(dialog->messageLabel->text().contains(QStringLiteral("normalise")));
    QVERIFY(dialog->isVisible());
    QCOMPARE(ListWindow()->fileList->topLevelItemCount(), 1);
  }

  // A reference taken off with its fitted factor: a sample of 2800 counts
  // less twice a reference of 1400 is zero everywhere; the order of the inputs
  // is the list's until reversed.
  void aFittedSubtractionOfTwoEntries() {
    const QString reference = fixture_->Spectrum("a_reference.dat", 1400);
    const QString sample = fixture_->Spectrum("b_sample.dat", 2800);
    fixture_->Add({reference, sample});
    fixture_->Select({0, 1});
    DeriveDialog* dialog = OpenDialog();
    dialog->operationBox->setCurrentIndex(DeriveDialog::kDifference);
    dialog->fittedReferenceBox->setChecked(true);
    dialog->fromEdit->setText(QStringLiteral("10"));
    dialog->toEdit->setText(QStringLiteral("200"));
    QCOMPARE(dialog->messageLabel->text(),
             QStringLiteral("结果：差 ▸ a_reference.dat − [倍数(拟合于 a_reference.dat, 10–200) ▸ b_sample.dat]"));
    dialog->swapButton->click();
    QCOMPARE(dialog->inputsLabel->text(), QStringLiteral("b_sample.dat，a_reference.dat"));
    QCOMPARE(dialog->messageLabel->text(),
             QStringLiteral("结果：差 ▸ b_sample.dat − [倍数(拟合于 b_sample.dat, 10–200) ▸ a_reference.dat]"));
    dialog->okButton->click();
    const analysis::Recipe recipe =
        analysis::DifferenceRecipe(analysis::InputRecipe(sample.toStdString()),
                                   analysis::FittedScaleRecipe(analysis::InputRecipe(reference.toStdString()),
                                                               analysis::InputRecipe(sample.toStdString()), 10, 200));
    const FoundBlock found = FindDerivedBlock(DerivedEntryKey(recipe));
    QVERIFY(found.block != nullptr);
    QCOMPARE(found.block->values.size(), std::size_t{300});
    for (const double value : found.block->values) QCOMPARE(value, 0.0);
    QVERIFY(!found.block->counts);
  }

  // Tougaard's background offered beside linear and Shirley, taken off the
  // survey's O 1s line (kinetic energies) as the core computes it.
  void aTougaardBackgroundOffTheSurvey() {
    const QString path = ListSurvey();
    DeriveDialog* dialog = OpenDialog();
    dialog->operationBox->setCurrentIndex(DeriveDialog::kBackground);
    QCOMPARE(dialog->backgroundBox->count(), 3);
    dialog->backgroundBox->setCurrentIndex(2);
    QCOMPARE(dialog->backgroundBox->currentText(), QStringLiteral("Tougaard"));
    dialog->fromEdit->setText(QStringLiteral("940"));
    dialog->toEdit->setText(QStringLiteral("970"));
    QCOMPARE(dialog->messageLabel->text(), QStringLiteral("结果：扣本底(Tougaard 940–970) ▸ vamas_regular_survey.vms"));
    dialog->okButton->click();
    QVERIFY(!dialog->isVisible());
    const analysis::Recipe recipe = analysis::BackgroundRecipe(analysis::InputRecipe(path.toStdString()),
                                                               analysis::BackgroundModel::Tougaard, 940, 970);
    const analysis::Evaluation expected = analysis::EvaluateRecipe(
        recipe, ReadDerivationInput,
        [](analysis::BackgroundModel model, std::span<const double> x, std::span<const double> y, bool counts) {
          return analysis::SpectrumBackground(model, x, y, counts, analysis::SpectrumAxis::KineticEnergy);
        });
    QVERIFY(expected.spectrum.has_value());
    const FoundBlock found = FindDerivedBlock(DerivedEntryKey(recipe));
    QVERIFY(found.block != nullptr);
    QCOMPARE(found.block->values.size(), std::size_t{30});
    QVERIFY(found.block->values == expected.spectrum->y);
    QCOMPARE(ListWindow()->SelectedEntries(), QStringList{DerivedEntryKey(recipe)});
  }

  void aSessionKeepsTheRecipe() {
    const QString path = ListSurvey();
    OpenDialog()->okButton->click();
    const QString key = DerivedEntryKey(SmoothOf(path, 11, 2));
    const QString session = fixture_->dir.Path(QStringLiteral("derived.qkt"));
    fixture_->fakes.dialogs.save_answers.push_back(session);
    test::PlotAction("saveSessionAction")->trigger();
    const QByteArray text = test::ReadAll(session);
    QVERIFY(text.contains("\"recipe\""));
    QVERIFY(text.contains("smooth("));

    fixture_->Trigger("clearListButton");
    fixture_->Trigger("clearPlotButton");
    fixture_->fakes.dialogs.answers.push_back(QStringList{session});
    test::PlotAction("openSessionAction")->trigger();
    QVERIFY(fixture_->Listed().contains(QStringLiteral("平滑(SG 11/2) ▸ vamas_regular_survey.vms")));
    QCOMPARE(Drawn(), QStringList{key});
    QVERIFY(fixture_->fakes.desktop.messages.empty());

    // Its input gone, the session names the input, and the entry keeps its slot.
    QVERIFY(QFile::remove(path));
    fixture_->fakes.dialogs.answers.push_back(QStringList{session});
    test::PlotAction("openSessionAction")->trigger();
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QVERIFY(fixture_->fakes.desktop.messages[0].text.contains(QString::fromLatin1(kSurvey)));
    QCOMPARE(Drawn(), QStringList{key});
  }
};

QKT_QTEST_SUITE(TestDeriveWindow);

}  // namespace qkt

#include "derive_window_test.moc"
