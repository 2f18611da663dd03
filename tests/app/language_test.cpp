// The windows' language: --language, its setting, and the windows read in
// English with the English translations installed, in Chinese without them:
// the two main windows, the fit window with a fitted peak (its table,
// editor, report and messages), the region table's component rows, the
// periodic table and the identification of a peak, with the texts that take
// numbers and names read right in English.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <cmath>
#include <sys/stat.h>

#include "app/command_line.h"
#include "app/language.h"
#include "app/window_set.h"
#include "plot/io/imported_spectrum.h"
#include "plot/model/curve_colours.h"
#include "plot/model/session_file.h"
#include "tests/support/desktop_fakes.h"
#include "tests/support/qtest_main.h"
#include "tests/support/test_files.h"
#include "platform/widgets/exception_report.h"
#include "plot/axes/calibration.h"
#include "plot/model/plot_document.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/element_controller.h"
#include "windows/plot/fit_controller.h"
#include "windows/plot/fit_parameter_editor.h"
#include "windows/plot/fit_window.h"
#include "windows/plot/periodic_table_window.h"
#include "windows/plot/picture_view.h"
#include "windows/plot/plot_window.h"
#include "windows/plot/region_table_window.h"
#include "windows/plot/quantify_controller.h"
#include "windows/plot/quantify_window.h"

namespace qkt {
namespace {

// Every text a person reads on `window` and its controls: titles, captions,
// tooltips, labels, menu items, column headers, box items, tables' cells,
// edits' placeholders, read-only texts. Each with what it belongs to, for
// the failure message.
QStringList VisibleTexts(QWidget& window) {
  QStringList texts;
  const auto add = [&texts](const QObject& owner, const QString& text) {
    if (!text.isEmpty()) texts << owner.objectName() + QStringLiteral(": ") + text;
  };
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* widget : widgets) {
    add(*widget, widget->windowTitle());
    add(*widget, widget->toolTip());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(*button, button->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) add(*label, label->text());
    if (auto* menu = qobject_cast<QMenu*>(widget)) add(*menu, menu->title());
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < box->count(); ++i) add(*box, box->itemText(i));
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
      for (int i = 0; i < tree->columnCount(); ++i) add(*tree, tree->headerItem()->text(i));
    }
    if (auto* table = qobject_cast<QTableWidget*>(widget)) {
      for (int c = 0; c < table->columnCount(); ++c) {
        if (const QTableWidgetItem* head = table->horizontalHeaderItem(c)) add(*table, head->text());
        for (int r = 0; r < table->rowCount(); ++r) {
          if (const QTableWidgetItem* item = table->item(r, c)) {
            add(*table, item->text());
            add(*table, item->toolTip());
          }
        }
      }
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) add(*edit, edit->placeholderText());
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) add(*text, text->toPlainText());
  }
  for (QAction* action : window.findChildren<QAction*>()) {
    add(*action, action->text());
    add(*action, action->toolTip());
  }
  return texts;
}

const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

// Fails on the first of `texts` with Chinese in it, but for the data: texts naming files in `folder`.
void CheckNoChinese(const QStringList& texts, const QString& folder = QString()) {
  for (const QString& text : texts) {
    if (!folder.isEmpty() && text.contains(folder)) continue;
    QVERIFY2(!text.contains(kChinese), qPrintable(text));
  }
}

// A Gaussian (σ 20 channels) 12000 counts high at channel 1150 on a level of
// 300, with a small fixed ripple; 3000 channels, channel (x + 0.5 - 10) × 11.5
// at the picture's column x.
QByteArray PeakSpectrum() {
  QByteArray text = "100 10 -5 4\n";
  for (int k = 0; k < 3000; ++k) {
    const double a = (k - 1150) / 20.0;
    const double y = 300 + 12000 * std::exp(-0.5 * a * a) + (k * 7919) % 13 - 6;
    text += QByteArray::number(static_cast<int>(std::lround(y))) + '\n';
  }
  return text;
}

}  // namespace

class TestLanguage : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    windows_.reset();
    // The other suites of this program read the texts as written.
    if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_);
    delete translator_;
    translator_ = nullptr;
  }

  void commandLineChoosesTheLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("language");  // -1: none chosen
    QTest::addColumn<int>("status");    // -1: the program starts
    QTest::newRow("none") << QStringList{} << -1 << -1;
    QTest::newRow("en") << QStringList{QStringLiteral("--language"), QStringLiteral("en")} << int(UiLanguage::English)
                        << -1;
    QTest::newRow("zh=") << QStringList{QStringLiteral("--language=zh")} << int(UiLanguage::Chinese) << -1;
    QTest::newRow("unknown") << QStringList{QStringLiteral("--language"), QStringLiteral("fr")} << -1
                             << kUsageErrorStatus;
    QTest::newRow("empty") << QStringList{QStringLiteral("--language=")} << -1 << kUsageErrorStatus;
    QTest::newRow("missing value") << QStringList{QStringLiteral("--language")} << -1 << kUsageErrorStatus;
  }
  void commandLineChoosesTheLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, language);
    QFETCH(int, status);
    const CommandLine command_line = ReadCommandLine(QStringList{QStringLiteral("qktplot")} + arguments);
    QCOMPARE(command_line.exit_status.value_or(-1), status);
    QCOMPARE(command_line.language ? int(*command_line.language) : -1, language);
  }

  // The language chosen is kept for the next runs; a settings file that is
  // not a regular file is neither read nor written.
  void settingKeepsTheLanguage() {
    test::ScratchDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.Root());
    const std::unique_ptr<void, void (*)(void*)> restore(&config, [](void*) {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                         QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    });
    QCOMPARE(StoredLanguage(), std::nullopt);
    QCOMPARE(StoreLanguage(UiLanguage::English), std::nullopt);
    QCOMPARE(StoredLanguage(), std::optional(UiLanguage::English));
    QCOMPARE(StoreLanguage(UiLanguage::Chinese), std::nullopt);
    QCOMPARE(StoredLanguage(), std::optional(UiLanguage::Chinese));
    const QString settings_file = config.Path(QStringLiteral("qktplot/qktplot.conf"));
    {
      QSettings settings(settings_file, QSettings::IniFormat);
      settings.setValue(QStringLiteral("language"), QStringLiteral("klingon"));
    }
    QCOMPARE(StoredLanguage(), std::nullopt);  // an unknown value is no choice

    // A file that does not read as settings is left as it is.
    const QByteArray other = "[not settings\n\x01\x02";
    QVERIFY(QFile::remove(settings_file));
    config.Write(QStringLiteral("qktplot/qktplot.conf"), other);
    QVERIFY(StoreLanguage(UiLanguage::English).has_value());
    QCOMPARE(test::ReadAll(settings_file), other);

    // A pipe in its place is never opened: reading it would wait for a writer.
    QVERIFY(QFile::remove(settings_file));
    QCOMPARE(::mkfifo(QFile::encodeName(settings_file).constData(), 0644), 0);
    QVERIFY(StoreLanguage(UiLanguage::English).has_value());
    QCOMPARE(StoredLanguage(), std::nullopt);
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(settings_file).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
  }

  void windowsReadEnglish() {
    translator_ = InstallLanguage(*QCoreApplication::instance(), UiLanguage::English);
    QVERIFY(translator_ != nullptr);
    OpenWindows();
    // Qt's own buttons as Qt writes them: its Chinese translations are not installed.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

    CheckCaptions({
        {"fileListWindow", "QKT Data Plot"},
        {"addFilesButton", "Add"},
        {"plotAllButton", "All"},
        {"viewGeometryButton", "Geom"},
        {"exitAction", "Exit"},
        {"plotAllAction", "All"},
        {"liveViewButton", "Live"},
        {"redrawAction", "Redraw"},
        {"logYAction", "Logarithmic counts"},
        {"calibrationAction", "Energy calibration…"},
        {"deriveAction", "Derived spectrum…"},
        {"followMenu", "Follow"},
        {"keepViewAction", "Keep the view"},
        {"quantifyAction", "Quantification…"},
    });
    QCOMPARE(plot_->windowTitle(), QStringLiteral("QKT Plot"));

    // Nothing the two main windows show is left in Chinese, but for the data:
    // the names of the files listed. The derived spectra's dialog, a child of
    // the plot window, is read with it.
    windows_->OpenDerive();
    for (QWidget* window : {static_cast<QWidget*>(list_), static_cast<QWidget*>(plot_)}) {
      for (const QString& text : VisibleTexts(*window)) {
        if (text.contains(kListedName)) continue;
        QVERIFY2(!text.contains(kChinese), qPrintable(text));
      }
    }
    // The quantification window too, with its columns and its note on a picture without regions.
    plot_->Quantification()->Open();
    QuantifyWindow* quantify = plot_->Quantification()->Window();
    QCOMPARE(quantify->windowTitle(), QStringLiteral("Quantification"));
    QVERIFY(!quantify->messageLabel->text().isEmpty());
    QStringList texts = VisibleTexts(*quantify);
    for (int c = 0; c < quantify->table->columnCount(); ++c) texts << quantify->table->horizontalHeaderItem(c)->text();
    for (const QString& text : texts) QVERIFY2(!text.contains(kChinese), qPrintable(text));
  }

  // The core's refusals read English too, each naming what it refuses: a
  // text file whose third line is no number (read, and plotted through the
  // window), a session file with a field out of range, and one that is no JSON.
  void badFileAndSessionReadEnglish() {
    translator_ = InstallLanguage(*QCoreApplication::instance(), UiLanguage::English);
    QVERIFY(translator_ != nullptr);
    test::ScratchDir dir;
    const QString bad = dir.Write(QStringLiteral("bad.txt"), "1 2\n3 4\nend\n");
    QCOMPARE(ReadImportedFile(bad, ImportedFormat::TwoColumnText).error,
             QStringLiteral("%1: line 3: expected two columns of numbers (energy and intensity), got “end”").arg(bad));

    // A VAMAS file cut short names the header line it lacks.
    const QString cut = dir.Write(QStringLiteral("cut.vms"),
                                  "VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4\nlab\n");
    QCOMPARE(ReadImportedFile(cut, ImportedFormat::Vamas).error,
             QStringLiteral("%1: line 3: the file ends here; missing: the institution, instrument model, operator and "
                            "experiment identifiers")
                 .arg(cut));

    OpenWindows();
    list_->AddPaths({bad});
    list_->findChild<QAbstractButton*>(QStringLiteral("plotAllButton"))->click();
    QVERIFY(!fakes_.desktop.messages.empty());
    QCOMPARE(fakes_.desktop.messages.back().caption, QStringLiteral("Data format error"));
    QCOMPARE(fakes_.desktop.messages.back().text,
             QStringLiteral("The file in error is %1, at line 3\nView this file while going on?").arg(bad));

    Session far;
    far.list = {bad};
    far.picture = {{bad, 2147483647, CurveColourFor(2147483647)}};
    const QString session = dir.Path(QStringLiteral("slot.qkt"));
    WriteSessionFile(far, session);
    QCOMPARE(ReadSessionFile(session).error,
             QStringLiteral("The session file %1 is not a valid session: “picture[0].slot” should be an integer "
                            "between 0 and 2147483646")
                 .arg(session));
    const QString not_json = dir.Write(QStringLiteral("not_json.qkt"), "{\"format\": ");
    QCOMPARE(
        ReadSessionFile(not_json).error,
        QStringLiteral("The session file %1 is not a valid session: not JSON text (error at byte 11)").arg(not_json));
    fakes_.desktop.messages.clear();
    windows_->OpenSessionFile(session);
    QCOMPARE(fakes_.desktop.messages.size(), std::size_t{1});
    QString shown = fakes_.desktop.messages.front().text;
    QVERIFY2(shown.contains(QStringLiteral("“picture[0].slot” should be an integer")), qPrintable(shown));
    // The scratch folder's name is the program's Chinese name: data, not a message.
    QVERIFY(shown.contains(session));
    QVERIFY2(!shown.remove(session).contains(kChinese), qPrintable(shown));
  }

  void windowsReadChineseWithoutTranslations() {
    OpenWindows();
    CheckCaptions({
        {"fileListWindow", "QKT数据绘图"},
        {"addFilesButton", "添加"},
        {"plotAllButton", "全绘"},
        {"viewGeometryButton", "查图"},
        {"exitAction", "退出"},
        {"plotAllAction", "全绘"},
        {"liveViewButton", "实时"},
        {"redrawAction", "重绘"},
        {"logYAction", "对数纵轴"},
        {"calibrationAction", "能量标定…"},
        {"deriveAction", "派生谱…"},
        {"followMenu", "跟随"},
        {"keepViewAction", "保持视图"},
        {"quantifyAction", "定量…"},
    });
    QCOMPARE(plot_->windowTitle(), QStringLiteral("QKT数据作图"));
  }

  // A peak added by a click, fitted, one of its parameters typed wrong: the
  // fit window, its report and messages and the region table read English.
  void fitWindowReadsEnglish() {
    translator_ = InstallLanguage(*QCoreApplication::instance(), UiLanguage::English);
    QVERIFY(translator_ != nullptr);
    test::ScratchDir dir;
    OpenWindows({dir.Write(QStringLiteral("peak.dat"), PeakSpectrum())});
    PlotAll();
    // The region over channels 1000 to 1350, the fit window over it.
    QTest::mousePress(plot_->picture, Qt::LeftButton, Qt::ShiftModifier, QPoint(97, 300));
    QTest::mouseMove(plot_->picture, QPoint(127, 300));
    QTest::mouseRelease(plot_->picture, Qt::LeftButton, Qt::ShiftModifier, QPoint(127, 300));
    QCOMPARE(windows_->Document().Regions().size(), std::size_t{1});
    plot_->Fits()->OpenAt(QPoint(110, 300));
    FitWindow* window = plot_->Fits()->Window();
    QVERIFY(window != nullptr && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Peak fit"));
    QVERIFY2(window->regionLabel->text().startsWith(QStringLiteral("Region 1: channels ")),
             qPrintable(window->regionLabel->text()));

    QTest::mouseClick(window->addButton, Qt::LeftButton);
    QTest::mouseClick(plot_->picture, Qt::LeftButton, Qt::NoModifier, QPoint(110, 400));
    QCOMPARE(windows_->Document().UndoStack().undoText(), QStringLiteral("Add peak"));
    QTest::mouseClick(window->fitButton, Qt::LeftButton);
    QVERIFY(windows_->Document().Regions().at(0).fit->result.has_value());
    // The texts with numbers: the message, the report's lines.
    const QRegularExpression converged(QStringLiteral("^Fit converged: χ²/ndf = [0-9.e+-]+, [0-9]+ iterations$"));
    QVERIFY2(converged.match(window->messageLabel->text()).hasMatch(), qPrintable(window->messageLabel->text()));
    const QString report = window->ReportText();
    QVERIFY2(report.startsWith(QStringLiteral("Fit converged\n")), qPrintable(report));
    QVERIFY2(report.contains(QRegularExpression(
                 QStringLiteral("\nDegrees of freedom\t[0-9]+ \\([0-9]+ points, 3 free parameters\\)\n"))),
             qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("\nPeak1.position\t")), qPrintable(report));

    // The position's lower bound typed wrong: the editor names it, the
    // component and the text in English order.
    window->table->setCurrentCell(0, FitWindow::kParameterColumn);
    FitParameterEditor* editor = window->parameterEditor;
    QCOMPARE(editor->title->text(), QStringLiteral("Position of Peak1"));
    editor->modeBox->setCurrentIndex(FitParameterEditor::Bounded);
    editor->minEdit->setText(QStringLiteral("low"));
    QTest::mouseClick(editor->applyButton, Qt::LeftButton);
    QCOMPARE(window->messageLabel->text(), QStringLiteral("Position of Peak1: minimum “low” is not a number"));
    CheckNoChinese(VisibleTexts(*window));
    if (QTest::currentTestFailed()) return;

    // The region table's component row, labelled in English.
    plot_->findChild<QAction*>(QStringLiteral("regionTableAction"))->trigger();
    auto* regions = plot_->findChild<RegionTableWindow*>();
    QVERIFY(regions != nullptr && regions->isVisible());
    QCOMPARE(regions->table->rowCount(), 2);
    QVERIFY2(regions->table->item(1, 2)->text().startsWith(QStringLiteral("position ")),
             qPrintable(regions->table->item(1, 2)->text()));
    CheckNoChinese(VisibleTexts(*regions), dir.Root());  // the scratch folder is named in Chinese
  }

  // The periodic table, a click on an element and the lines near a peak read English.
  void elementWindowsReadEnglish() {
    translator_ = InstallLanguage(*QCoreApplication::instance(), UiLanguage::English);
    QVERIFY(translator_ != nullptr);
    test::ScratchDir dir;
    const QByteArray survey = test::ReadAll(QStringLiteral(QKT_REFERENCE_DIR "/vamas_regular_survey.vms"));
    QVERIFY2(!survey.isEmpty(), "vamas_regular_survey.vms is missing from " QKT_REFERENCE_DIR);
    OpenWindows({dir.Write(QStringLiteral("survey.vms"), survey)});
    PlotAll();
    const Calibration* axis = windows_->Document().Axis();
    QVERIFY(axis != nullptr && plot_->picture->ShownMapping() != nullptr);

    plot_->findChild<QAction*>(QStringLiteral("elementLinesAction"))->trigger();
    PeriodicTableWindow* table = plot_->Elements()->Table();
    QVERIFY(table != nullptr && table->isVisible());
    QCOMPARE(table->windowTitle(), QStringLiteral("Element lines"));
    QCOMPARE(table->ElementButton(79)->toolTip(), QStringLiteral("79 Au Gold"));
    QTest::mouseClick(table->ElementButton(79), Qt::LeftButton);
    QCOMPARE(windows_->Document().UndoStack().undoText(), QStringLiteral("Mark Au lines"));
    CheckNoChinese(VisibleTexts(*table));
    if (QTest::currentTestFailed()) return;

    // C 1s, 285 eV binding, as the picture's axis shows it: its column.
    const double shown = axis->binding ? 285.0 : 1486.61 - 285.0 - axis->work_function;
    const int column = plot_->picture->ShownMapping()->MapPosition(axis->ChannelOfShown(shown));
    plot_->Elements()->IdentifyAt(QPoint(column, 300));
    QMenu* popup = plot_->Elements()->Popup();
    QVERIFY(popup != nullptr && !popup->actions().isEmpty());
    const QString title = popup->actions().front()->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^Lines near [0-9]+\\.[0-9] eV$")).match(title).hasMatch(),
             qPrintable(title));
    QStringList rows;
    for (const QAction* action : popup->actions()) rows << action->text();
    CheckNoChinese(rows);
    popup->hide();
  }

  // A failure's report is captioned with the program's name in English.
  void exceptionReportReadsEnglish() {
    translator_ = InstallLanguage(*QCoreApplication::instance(), UiLanguage::English);
    QVERIFY(translator_ != nullptr);
    fakes_.desktop.messages.clear();
    ShowExceptionReport(QStringLiteral("out of paper"));
    QCOMPARE(fakes_.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fakes_.desktop.messages.front().caption, QStringLiteral("QKT Data Plot"));
  }

 private:
  // "全绘" in the file list window, and the picture shown.
  void PlotAll() {
    QTest::mouseClick(list_->findChild<QAbstractButton*>(QStringLiteral("plotAllButton")), Qt::LeftButton);
    QVERIFY(plot_->picture->ShownMapping() != nullptr);
  }

  // The windows with `paths` listed (a missing file of a Chinese name without).
  void OpenWindows(const QStringList& paths = {}) {
    windows_ = std::make_unique<WindowSet>(fakes_.desktop, fakes_.dialogs, fakes_.printing);
    list_ = &windows_->FileList();
    plot_ = &windows_->Plot();
    list_->AddPaths(paths.isEmpty() ? QStringList{QStringLiteral("/nowhere/") + kListedName} : paths);
    list_->show();
    plot_->show();
    QVERIFY(QTest::qWaitForWindowExposed(plot_));
  }

  // The caption of each named control (a window's title, a button's or menu
  // item's text, a menu's title) in either main window.
  void CheckCaptions(std::initializer_list<std::pair<const char*, const char*>> captions) {
    for (const auto& [name, caption] : captions) {
      // The file list window's first: both windows have a plotAllButton.
      QString text;
      for (QWidget* window : {static_cast<QWidget*>(plot_), static_cast<QWidget*>(list_)}) {
        if (window->objectName() == QLatin1String(name)) text = window->windowTitle();
        if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(name))) text = button->text();
        if (auto* action = window->findChild<QAction*>(QLatin1String(name))) text = action->text();
        if (auto* menu = window->findChild<QMenu*>(QLatin1String(name))) text = menu->title();
      }
      text = text.section(u'\t', 0, 0);  // a menu item's key, shown after a tab, is no part of its caption
      QVERIFY2(text == QString::fromUtf8(caption), qPrintable(QStringLiteral("%1: %2").arg(name, text)));
    }
  }

  const QString kListedName = QStringLiteral("光谱一.dat");
  test::InstalledFakes fakes_;
  std::unique_ptr<WindowSet> windows_;
  FileListWindow* list_ = nullptr;
  PlotWindow* plot_ = nullptr;
  QTranslator* translator_ = nullptr;
};

QKT_QTEST_SUITE(TestLanguage);

}  // namespace qkt

#include "language_test.moc"
