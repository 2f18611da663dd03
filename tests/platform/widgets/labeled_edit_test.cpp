// The labelled edit: where its label stands, and what its key hook sees.
#include <QInputMethodEvent>
#include <QLabel>

#include "platform/widgets/labeled_edit.h"
#include "tests/support/qtest_main.h"

namespace qkt {

// Drives a LabeledEdit by hand-made events and checks two things: where its label is placed and
// which characters reach its KeyPress signal. That signal hands out each character by reference,
// and the connected lambdas run as direct calls, so what they write back decides what the edit
// inserts. The same kind of hook is tried on key events and on input method commits. Slots ending
// in _data fill a table, and Qt Test runs the slot of the same name once per row.
class TestLabeledEdit : public QObject {
  Q_OBJECT

 private slots:
  void labelStandsLeftOfTheEdit() {
    QWidget panel;
    panel.resize(200, 25);
    auto* edit = new LabeledEdit(QStringLiteral("X右移"), &panel);
    edit->setGeometry(48, 2, 57, 21);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QRect label = edit->EditLabel()->geometry();
    // QRect::right() is the last column inside the label, so adding 1 gives the first free one.
    // From there the spacing must end exactly at 48, the left edge given to the edit.
    QCOMPARE(label.right() + 1 + LabeledEdit::kLabelSpacing, 48);
    // QRect::center() rounds to whole pixels, so labels of odd and even height may differ by one.
    QVERIFY(qAbs(label.center().y() - edit->geometry().center().y()) <= 1);
    QCOMPARE(edit->EditLabel()->text(), QStringLiteral("X右移"));
  }

  void characterOfAKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("seen");
    QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5";
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b";
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "\r";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b";
    // A Ctrl combination is seen as its control character: V is the 22nd letter, hence 0x16, and C
    // the third, hence 0x03.
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03";
    // Editing keys must not reach the hook at all. Even a null character would be appended and
    // make the collected string one long.
    QTest::newRow("Delete types nothing") << int(Qt::Key_Delete) << 0 << "";
    QTest::newRow("Left types nothing") << int(Qt::Key_Left) << 0 << "";
    QTest::newRow("Shift+Insert types nothing") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "";
  }
  void characterOfAKey() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, seen);
    LabeledEdit edit(QStringLiteral("label"), nullptr);
    QString characters;
    QObject::connect(&edit, &LabeledEdit::KeyPress, &edit,
                     [&characters](QChar& character) { characters += character; });
    QTest::keyClick(&edit, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(characters, seen);
  }

  void discardedCharactersLeaveTheText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits kept") << "12"
                                 << "012";
    QTest::newRow("letters discarded") << "1a2b"
                                       << "012";
    QTest::newRow("full-width digits discarded") << QStringLiteral("１２") << "0";
  }
  void discardedCharactersLeaveTheText() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    LabeledEdit edit(QStringLiteral("label"), nullptr);
    edit.setText(QStringLiteral("0"));
    // isDigit() is also true for full-width digits, so the bound of 0x7f is what rejects them.
    // Writing a null QChar drops the character: "1a2b" typed after "0" leaves "012".
    QObject::connect(&edit, &LabeledEdit::KeyPress, &edit, [](QChar& character) {
      if (!character.isDigit() || character.unicode() > 0x7f) character = QChar();
    });
    for (QChar character : typed) {
      // Characters without a key of their own (full-width digits) come with an unknown key.
      const bool ascii = character.unicode() < 0x80;
      // Qt's key codes for letters are the upper-case ASCII codes, so 'a' is sent as Key_A while
      // the text stays "a".
      QTest::sendKeyEvent(QTest::Press, &edit, ascii ? Qt::Key(character.toUpper().unicode()) : Qt::Key_unknown,
                          QString(character), Qt::NoModifier);
    }
    QCOMPARE(edit.text(), text);
  }

  void inputMethodCommitsPassTheHook_data() {
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("text");
    QTest::newRow("full-width digits discarded") << QStringLiteral("１２") << "";
    QTest::newRow("plain digits kept") << "34"
                                       << "34";
    QTest::newRow("mixed") << QStringLiteral("5五6") << "56";
  }
  void inputMethodCommitsPassTheHook() {
    QFETCH(QString, committed);
    QFETCH(QString, text);
    LabeledEdit edit(QStringLiteral("label"), nullptr);
    // A commit delivers a whole string in one event, yet the hook judges it character by
    // character: of "5五6" only the middle one is nulled, leaving "56".
    QObject::connect(&edit, &LabeledEdit::KeyPress, &edit, [](QChar& character) {
      if (character < u'0' || character > u'9') character = QChar();
    });
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QCoreApplication::sendEvent(&edit, &commit);
    QCOMPARE(edit.text(), text);
  }

  void takesNoDroppedText() {
    LabeledEdit edit(QStringLiteral("label"), nullptr);
    // A drop would bring in text by neither of the two ways tested above.
    QVERIFY(!edit.acceptDrops());
  }
};

QKT_QTEST_SUITE(TestLabeledEdit);

}  // namespace qkt

#include "labeled_edit_test.moc"
