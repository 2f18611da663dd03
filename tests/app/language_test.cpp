// The windows' language: --language, its setting, and the windows read in
// English with the English translations installed, in Chinese without them.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <sys/stat.h>

#include "app/command_line.h"
#include "app/language.h"
#include "app/window_set.h"
#include "tests/support/desktop_fakes.h"
#include "tests/support/qtest_main.h"
#include "tests/support/test_files.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/plot_window.h"
#include "windows/plot/quantify_controller.h"
#include "windows/plot/quantify_window.h"

namespace qkt {
namespace {

// Every text a person reads on `window` and its controls: titles, captions,
// tooltips, labels, menu items, column headers, box items. Each with what it
// belongs to, for the failure message.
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
  }
  for (QAction* action : window.findChildren<QAction*>()) {
    add(*action, action->text());
    add(*action, action->toolTip());
  }
  return texts;
}

const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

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
        {"followMenu", "Follow"},
        {"keepViewAction", "Keep the view"},
        {"quantifyAction", "Quantification…"},
    });
    QCOMPARE(plot_->windowTitle(), QStringLiteral("QKT Plot"));

    // Nothing the two main windows show is left in Chinese, but for the data:
    // the names of the files listed.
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
        {"followMenu", "跟随"},
        {"keepViewAction", "保持视图"},
        {"quantifyAction", "定量…"},
    });
    QCOMPARE(plot_->windowTitle(), QStringLiteral("QKT数据作图"));
  }

 private:
  void OpenWindows() {
    windows_ = std::make_unique<WindowSet>(fakes_.desktop, fakes_.dialogs, fakes_.printing);
    list_ = &windows_->FileList();
    plot_ = &windows_->Plot();
    list_->AddPaths({QStringLiteral("/nowhere/") + kListedName});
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
