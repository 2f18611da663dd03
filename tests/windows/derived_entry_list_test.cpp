// A derived entry among the file list's commands, which names no file of its
// own: "查图" leaves a note naming it, as for another program's file; "查数"
// opens its inputs (each once); a save over one of its inputs, or over the
// file of a listed block, is refused while neither is drawn; a session keeps
// no block name for it.
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

#include "plot/analysis/derive_recipe.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/model/session_file.h"
#include "tests/support/qtest_main.h"
#include "tests/support/test_files.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"

namespace qkt {

using test::ListWindow;

class TestDerivedEntryList : public test::WindowTest {
  Q_OBJECT

 private:
  static QString SmoothKey(const QString& path) {
    return DerivedEntryKey(analysis::SmoothRecipe(analysis::InputRecipe(path.toStdString()), {5, 2}));
  }
  static QString DifferenceKey(const QString& a, const QString& b) {
    return DerivedEntryKey(
        analysis::DifferenceRecipe(analysis::InputRecipe(a.toStdString()), analysis::InputRecipe(b.toStdString())));
  }
  // Lists the derived entry `key` as the dialog lists it, and selects it alone.
  static void ListAndSelect(const QString& key) {
    ListWindow()->AddEntries({{key, CaptionOfEntry(key)}});
    ListWindow()->SelectEntry(key);
  }
  static QString Note() { return test::PlotControl<QLabel>(QStringLiteral("statusRight"))->text(); }

 private slots:
  // It showed nothing, silently (its key names no file).
  void theGeometryViewLeavesANoteNamingIt() {
    const QString key = SmoothKey(fixture_->Spectrum(QStringLiteral("a.dat")));
    ListAndSelect(key);
    test::PlotWin();  // the window whose status line shows the note
    fixture_->Trigger(QStringLiteral("viewGeometryButton"));
    QVERIFY(!test::GeometryView()->isVisible());
    QCOMPARE(Note(), QStringLiteral("平滑(SG 5/2) ▸ a.dat 是派生谱，没有 F、X、Z、R 的文件头：查图只对 .dat 文件"));
  }

  // It opened nothing, silently; a missing input is left out, as a missing file is.
  void viewDataOpensItsInputsEachOnce() {
    const QString a = fixture_->Spectrum(QStringLiteral("a.dat"));
    const QString b = fixture_->Spectrum(QStringLiteral("b.dat"));
    const QString gone = fixture_->Missing(QStringLiteral("gone.dat"));
    const QString first = DifferenceKey(a, b);
    const QString second = DifferenceKey(gone, a);
    ListWindow()->AddEntries({{first, CaptionOfEntry(first)}, {second, CaptionOfEntry(second)}});
    ListWindow()->fileList->selectAll();
    fixture_->Trigger(QStringLiteral("viewDataButton"));
    QStringList opened = fixture_->fakes.desktop.opened;
    opened.sort();
    QCOMPARE(opened, (QStringList{a, b}));
  }

  // The list's files were its captions, which name no file for a block or a
  // derived entry: a save over such a file was let through and destroyed it.
  void savesOverTheFilesOfListedEntriesAreRefused_data() {
    QTest::addColumn<bool>("derived");
    QTest::addColumn<bool>("counts");
    QTest::newRow("picture over a derived entry's input") << true << false;
    QTest::newRow("counts over a derived entry's input") << true << true;
    QTest::newRow("picture over a block's file") << false << false;
    QTest::newRow("counts over a block's file") << false << true;
  }
  void savesOverTheFilesOfListedEntriesAreRefused() {
    QFETCH(bool, derived);
    QFETCH(bool, counts);
    const QString drawn = fixture_->Spectrum(QStringLiteral("a.dat"));
    fixture_->Add({drawn});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    QString data;
    if (derived) {
      data = fixture_->Spectrum(QStringLiteral("b.dat"));
      ListWindow()->AddEntries({{SmoothKey(data), CaptionOfEntry(SmoothKey(data))}});
    } else {
      data = fixture_->dir.Write(QStringLiteral("s.xy"),
                                 test::ReadAll(QStringLiteral(QKT_REFERENCE_DIR "/specs_MgFe2O4_small.xy")));
      ListWindow()->AddPaths({data});
      QVERIFY(ListWindow()->fileList->topLevelItemCount() > 2);  // a file of several blocks
    }
    const QByteArray bytes = test::ReadAll(data);
    QVERIFY(!bytes.isEmpty());
    const QString out = fixture_->dir.Path(QStringLiteral("out.png"));
    QVERIFY(QFile::link(data, out));
    fixture_->fakes.dialogs.save_answers.push_back(out);
    if (counts) {
      test::PlotAction(QStringLiteral("exportDataAction"))->trigger();
    } else {
      fixture_->Trigger(QStringLiteral("savePictureButton"));
    }
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages.front().text,
             QStringLiteral("无法创建文件 %1：它就是要读的数据文件 %2，写入会毁掉它.").arg(out, data));
    QCOMPARE(test::ReadAll(data), bytes);
  }

  // A caption beginning as a block's (" ▸ ") after its empty file was taken for a block's name.
  void aSessionKeepsNoBlockNameForIt() {
    const QString input = fixture_->Spectrum(QStringLiteral(" ▸ a.dat"));
    const QString key = DerivedEntryKey(analysis::InputRecipe(input.toStdString()));
    QVERIFY(CaptionOfEntry(key).startsWith(QString::fromUtf16(kBlockCaptionMark)));
    ListAndSelect(key);
    const Session session = fixture_->Windows().CurrentSession();
    QCOMPARE(session.list, std::vector<QString>{key});
    QVERIFY(session.block_names.empty());
  }
};

QKT_QTEST_SUITE(TestDerivedEntryList);

}  // namespace qkt

#include "derived_entry_list_test.moc"
