// Qt's own dialogs and buttons in Chinese: the translations that start-up
// installs, read through the toolkit's real widgets.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "app/qt_translations.h"
#include "tests/support/qtest_main.h"

namespace qkt {

class TestQtTranslations : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    // The other suites of this program read Qt's English texts.
    if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_);
    delete translator_;
    translator_ = nullptr;
  }

  void standardButtonsAndFileDialogsReadChinese() {
    QDialogButtonBox before(QDialogButtonBox::Cancel);
    QCOMPARE(before.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

    translator_ = InstallQtTranslations(*QCoreApplication::instance());
    QVERIFY(translator_ != nullptr);
    QCOMPARE(translator_->parent(), QCoreApplication::instance());  // the application owns it

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("是(&Y)"));
    QCOMPARE(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("否(&N)"));

    // The message boxes of the data-format error (OK and Cancel).
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("数据格式错误"), QString(),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));

    // The toolkit's own open and save dialogs, as the program shows them.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("打开"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("另存为"));
  }

 private:
  QTranslator* translator_ = nullptr;
};

QKT_QTEST_SUITE(TestQtTranslations);

}  // namespace qkt

#include "qt_translations_test.moc"
