// The desktop service on the screen: message boxes as requested, and
// documents handed to xdg-open as one argument that no character can subvert,
// with its answer told back (a fake xdg-open first on PATH).
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <optional>
#include <tuple>

#include "platform/widgets/widget_desktop.h"
#include "tests/support/fake_xdg_open.h"
#include "tests/support/qtest_main.h"

namespace qkt {

class TestWidgetDesktop : public QObject {
  Q_OBJECT

 private slots:
  void messageBox_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("default_answer");
    QTest::addColumn<int>("pressed");  // a QMessageBox::StandardButton, or 0 for Escape
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("box_buttons");
    QTest::addColumn<int>("box_icon");
    QTest::addColumn<int>("box_default");
    const int ok_cancel = int(QMessageBox::Ok | QMessageBox::Cancel);
    QTest::newRow("format error, OK") << int(MessageButtons::OkCancel) << int(MessageIcon::None)
                                      << int(MessageAnswer::Ok) << int(QMessageBox::Ok) << int(MessageAnswer::Ok)
                                      << ok_cancel << int(QMessageBox::NoIcon) << int(QMessageBox::Ok);
    QTest::newRow("format error, Cancel")
        << int(MessageButtons::OkCancel) << int(MessageIcon::None) << int(MessageAnswer::Ok) << int(QMessageBox::Cancel)
        << int(MessageAnswer::Cancel) << ok_cancel << int(QMessageBox::NoIcon) << int(QMessageBox::Ok);
    QTest::newRow("format error, Escape")
        << int(MessageButtons::OkCancel) << int(MessageIcon::None) << int(MessageAnswer::Ok) << 0
        << int(MessageAnswer::Cancel) << ok_cancel << int(QMessageBox::NoIcon) << int(QMessageBox::Ok);
    QTest::newRow("Cancel as default") << int(MessageButtons::OkCancel) << int(MessageIcon::Warning)
                                       << int(MessageAnswer::Cancel) << int(QMessageBox::Ok) << int(MessageAnswer::Ok)
                                       << ok_cancel << int(QMessageBox::Warning) << int(QMessageBox::Cancel);
    QTest::newRow("error report") << int(MessageButtons::Ok) << int(MessageIcon::Error) << int(MessageAnswer::Ok)
                                  << int(QMessageBox::Ok) << int(MessageAnswer::Ok) << int(QMessageBox::Ok)
                                  << int(QMessageBox::Critical) << int(QMessageBox::Ok);
    const int save_discard_cancel = int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    for (const auto& [name, pressed, answer] :
         {std::tuple{"unsaved work, 保存", int(QMessageBox::Save), int(MessageAnswer::Save)},
          std::tuple{"unsaved work, 不保存", int(QMessageBox::Discard), int(MessageAnswer::Discard)},
          std::tuple{"unsaved work, 取消", int(QMessageBox::Cancel), int(MessageAnswer::Cancel)},
          std::tuple{"unsaved work, Escape", 0, int(MessageAnswer::Cancel)}}) {
      QTest::newRow(name) << int(MessageButtons::SaveDiscardCancel) << int(MessageIcon::Warning)
                          << int(MessageAnswer::Save) << pressed << answer << save_discard_cancel
                          << int(QMessageBox::Warning) << int(QMessageBox::Save);
    }
    QTest::newRow("error report, Escape")
        << int(MessageButtons::Ok) << int(MessageIcon::Error) << int(MessageAnswer::Ok) << 0 << int(MessageAnswer::Ok)
        << int(QMessageBox::Ok) << int(QMessageBox::Critical) << int(QMessageBox::Ok);
  }
  void messageBox() {
    QFETCH(int, buttons);
    QFETCH(int, icon);
    QFETCH(int, default_answer);
    QFETCH(int, pressed);
    QFETCH(int, answer);
    QFETCH(int, box_buttons);
    QFETCH(int, box_icon);
    QFETCH(int, box_default);
    MessageRequest request;
    request.text = QStringLiteral("出错文件为：/d/a.dat，位置在第3行\n是否在继续进行的同时还查看这个文件?");
    request.caption = QStringLiteral("数据格式错误");
    request.buttons = MessageButtons(buttons);
    request.icon = MessageIcon(icon);
    request.default_answer = MessageAnswer(default_answer);
    QString caption;
    QString text;
    int shown_buttons = 0;
    int shown_icon = -1;
    int shown_default = 0;
    QStringList button_texts;
    QObject answering;  // the answer cannot outlive this test
    QTimer::singleShot(0, &answering, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      caption = box->windowTitle();
      text = box->text();
      shown_buttons = int(box->standardButtons());
      shown_icon = int(box->icon());
      shown_default = box->defaultButton() != nullptr ? int(box->standardButton(box->defaultButton())) : 0;
      for (const QMessageBox::StandardButton kind : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel}) {
        if (box->button(kind) != nullptr) button_texts << box->button(kind)->text();
      }
      if (pressed == 0) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else {
        box->button(QMessageBox::StandardButton(pressed))->click();
      }
    });
    WidgetDesktop desktop;
    QCOMPARE(int(desktop.ShowMessage(request)), answer);
    QCOMPARE(caption, request.caption);
    QCOMPARE(text, request.text);
    QCOMPARE(shown_buttons, box_buttons);
    QCOMPARE(shown_icon, box_icon);
    QCOMPARE(shown_default, box_default);
    if (buttons == int(MessageButtons::SaveDiscardCancel)) {
      QCOMPARE(button_texts, QStringList({"保存", "不保存", "取消"}));
    }
  }

  void openDocument_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "/data/a.dat";
    QTest::newRow("blanks") << "/data/my spectra/a b.dat";
    QTest::newRow("looks like an option") << "/data/-rf --help.dat";
    QTest::newRow("shell characters") << "/data/x;rm -rf ~ & $(touch y) `id` | z.dat";
    QTest::newRow("quotes") << "/data/\"quoted\" 'single'.dat";
    QTest::newRow("URL characters") << "/data/a#b?c=%20.dat";
    QTest::newRow("Chinese") << QStringLiteral("/数据/能谱.dat");
  }
  void openDocument() {
    QFETCH(QString, path);
    // Status 3: the desktop has no program for the file, which the caller hears of.
    const test::FakeXdgOpen fake(3);
    WidgetDesktop desktop;
    std::optional<OpenFailure> failure;
    desktop.OpenDocument(path, [&failure](OpenFailure answer) { failure = answer; });
    QVERIFY(!failure);  // not before the opener has ended
    QVERIFY(test::PollEvents([&failure] { return failure.has_value(); }));
    QCOMPARE(int(*failure), int(OpenFailure::NoProgram));
    QCOMPARE(fake.Starts().size(), std::size_t{1});
    QCOMPARE(fake.Starts().front(), QStringList{path});
  }
};

QKT_QTEST_SUITE(TestWidgetDesktop);

}  // namespace qkt

#include "widget_desktop_test.moc"
