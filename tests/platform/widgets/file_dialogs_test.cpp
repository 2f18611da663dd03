// The file dialog service: filters as the toolkit shows them, the open
// dialog's settings, the names it answers with, typed or chosen, and the
// folders it keeps between runs.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <sys/stat.h>

#include "platform/widgets/file_dialogs.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/qtest_main.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

const OpenFileRequest kDataFiles{QStringLiteral("(*.dat)|*.dat"), true, false};
const SavePictureRequest kJpegPicture{QStringLiteral("JPEG Image File (*.jpg)|*.jpg"), QStringLiteral("jpg"), true};

QLineEdit* NameBox(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Types `text` into the dialog's name box and presses Return.
void TypeAndConfirm(QFileDialog& dialog, const QString& text) {
  QLineEdit* box = NameBox(dialog);
  QVERIFY(box != nullptr);
  box->setFocus();
  box->clear();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

class TestFileDialogs : public QObject {
  Q_OBJECT

 private slots:
  void nameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("description is the pattern") << "(*.dat)|*.dat" << QStringList{"(*.dat)"};
    QTest::newRow("description ending with the pattern")
        << "JPEG Image File (*.jpg)|*.jpg" << QStringList{"JPEG Image File (*.jpg)"};
    QTest::newRow("description without the pattern") << "Data|*.dat" << QStringList{"Data (*.dat)"};
    QTest::newRow("several masks") << "Data|*.dat;*.DAT" << QStringList{"Data (*.dat *.DAT)"};
    QTest::newRow("several filters") << "Data|*.dat|All|*" << QStringList{"Data (*.dat)", "All (*)"};
    QTest::newRow("none") << "" << QStringList{};
  }
  void nameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    QCOMPARE(QtNameFilters(filter), shown);
  }

  void openDialogSettings_data() {
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<bool>("must_exist");
    QTest::addColumn<int>("file_mode");
    QTest::addColumn<int>("selection");
    QTest::newRow("several, new names allowed")
        << true << false << int(QFileDialog::AnyFile) << int(QAbstractItemView::ExtendedSelection);
    QTest::newRow("several existing") << true << true << int(QFileDialog::ExistingFiles)
                                      << int(QAbstractItemView::ExtendedSelection);
    QTest::newRow("one existing") << false << true << int(QFileDialog::ExistingFile)
                                  << int(QAbstractItemView::SingleSelection);
    QTest::newRow("one, new name allowed")
        << false << false << int(QFileDialog::AnyFile) << int(QAbstractItemView::SingleSelection);
  }
  void openDialogSettings() {
    QFETCH(bool, multiple);
    QFETCH(bool, must_exist);
    QFETCH(int, file_mode);
    QFETCH(int, selection);
    const auto dialog = MakeOpenFileDialog(nullptr, {QStringLiteral("(*.dat)|*.dat"), multiple, must_exist});
    QCOMPARE(int(dialog->fileMode()), file_mode);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->nameFilters(), QStringList{"(*.dat)"});
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QVERIFY(list != nullptr);
    QCOMPARE(int(list->selectionMode()), selection);
  }

  void typedNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("chosen");  // relative to the dialog's folder, or absolute
    QTest::newRow("one existing") << "a.dat" << QStringList{"a.dat"};
    QTest::newRow("one missing, any extension") << "new.txt" << QStringList{"new.txt"};
    QTest::newRow("several, existing and missing, in the order typed")
        << R"("b.dat" "missing.dat" "a.dat")" << QStringList{"b.dat", "missing.dat", "a.dat"};
    QTest::newRow("an absolute name among them")
        << R"("/nowhere/x.dat" "a.dat")" << QStringList{"/nowhere/x.dat", "a.dat"};
  }
  void typedNames() {
    QFETCH(QString, typed);
    QFETCH(QStringList, chosen);
    test::ScratchDir folder;
    folder.Write(QStringLiteral("a.dat"), "1 2 3 4\n");
    folder.Write(QStringLiteral("b.dat"), "1 2 3 4\n");
    const auto dialog = MakeOpenFileDialog(nullptr, kDataFiles);
    dialog->setDirectory(folder.Root());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    TypeAndConfirm(*dialog, typed);
    QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
    QStringList expected;
    for (const QString& name : chosen) expected << (name.startsWith(u'/') ? name : QDir(folder.Root()).filePath(name));
    QCOMPARE(ChosenFiles(*dialog), expected);
  }

  void aTypedFolderOpensIt() {
    test::ScratchDir folder;
    QVERIFY(QDir(folder.Root()).mkdir(QStringLiteral("spectra.dat")));
    const auto dialog = MakeOpenFileDialog(nullptr, kDataFiles);
    dialog->setDirectory(folder.Root());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    TypeAndConfirm(*dialog, QStringLiteral("spectra.dat"));
    QTRY_COMPARE(dialog->directory().absolutePath(), QDir(folder.Root()).filePath(QStringLiteral("spectra.dat")));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
  }

  void savePictureDialogSettings() {
    const auto dialog = MakeSavePictureDialog(nullptr, kJpegPicture);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(dialog->nameFilters(), QStringList{"JPEG Image File (*.jpg)"});
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("jpg"));
    QVERIFY(dialog->isSizeGripEnabled());
    QVERIFY(PicturePreview(*dialog) != nullptr);
    QVERIFY(PicturePreview(*MakeOpenFileDialog(nullptr, kDataFiles)) == nullptr);
    const auto unconfirmed = MakeSavePictureDialog(nullptr, {kJpegPicture.filter, QStringLiteral("jpg"), false});
    QVERIFY(unconfirmed->testOption(QFileDialog::DontConfirmOverwrite));
  }

  // The size part: only where the request has a size choice, showing it;
  // its boxes are off while "按屏幕大小" is checked, and what is set there is
  // the choice read back.
  void savePictureDialogSizePart() {
    QVERIFY(!ChosenPictureSize(*MakeSavePictureDialog(nullptr, kJpegPicture)));
    PictureSizeChoice choice{true, 241.6, 170.7, 96};
    SavePictureRequest request = kJpegPicture;
    request.size_choice = &choice;
    const auto dialog = MakeSavePictureDialog(nullptr, request);
    std::optional<PictureSizeChoice> shown = ChosenPictureSize(*dialog);
    QVERIFY(shown);
    QVERIFY(shown->as_shown);
    QCOMPARE(shown->width_mm, 241.6);
    QCOMPARE(shown->dpi, 96);
    auto* width = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("widthMm"));
    auto* height = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("heightMm"));
    auto* dpi = dialog->findChild<QSpinBox*>(QStringLiteral("dpiBox"));
    auto* as_shown = dialog->findChild<QCheckBox*>(QStringLiteral("sizeAsShown"));
    QVERIFY(width && height && dpi && as_shown);
    QVERIFY(!width->isEnabled());
    as_shown->setChecked(false);
    QVERIFY(width->isEnabled() && height->isEnabled() && dpi->isEnabled());
    width->setValue(85.0);
    height->setValue(60.0);
    dpi->setValue(600);
    shown = ChosenPictureSize(*dialog);
    QVERIFY(shown && !shown->as_shown);
    QCOMPARE(shown->width_mm, 85.0);
    QCOMPARE(shown->height_mm, 60.0);
    QCOMPARE(shown->dpi, 600);
  }

  void savedNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");  // relative to the dialog's folder, or absolute
    QTest::newRow("without an extension: .jpg added") << "plot"
                                                      << "plot.jpg";
    QTest::newRow("with .jpg") << "plot.jpg"
                               << "plot.jpg";
    QTest::newRow("another extension kept") << "plot.bmp"
                                            << "plot.bmp";
    QTest::newRow("absolute, in a missing folder") << "/nowhere/plot"
                                                   << "/nowhere/plot.jpg";
    QTest::newRow("in a subfolder") << "sub/plot"
                                    << "sub/plot.jpg";
  }
  void savedNames() {
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    test::ScratchDir folder;
    QVERIFY(QDir(folder.Root()).mkdir(QStringLiteral("sub")));
    // A folder named like the typed name in the working folder changes nothing.
    test::ScratchDir working;
    QVERIFY(QDir(working.Root()).mkdir(QStringLiteral("plot")));
    QDir::setCurrent(working.Root());
    const auto dialog = MakeSavePictureDialog(nullptr, kJpegPicture);
    dialog->setDirectory(folder.Root());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    TypeAndConfirm(*dialog, typed);
    QDir::setCurrent(QDir::tempPath());
    QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
    const QString expected = chosen.startsWith(u'/') ? chosen : QDir(folder.Root()).filePath(chosen);
    QCOMPARE(ChosenFiles(*dialog), QStringList{expected});
  }

  // Choosing an existing file asks first; declining returns to the dialog.
  void overwritingAsksFirst() {
    test::ScratchDir folder;
    const QString existing = folder.Write(QStringLiteral("plot.jpg"), "old");
    QtFileDialogs dialogs;
    QDir::setCurrent(folder.Root());
    int asked = 0;
    bool still_open_after_no = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      // The question is modal too: answered from the event loop it runs.
      const auto answer_next = [&](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [&asked, button] {
          auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          QVERIFY(question != nullptr);
          ++asked;
          question->button(button)->click();
        });
      };
      answer_next(QMessageBox::No);
      TypeAndConfirm(*dialog, QStringLiteral("plot"));  // the default extension makes it plot.jpg
      still_open_after_no = dialog->isVisible() && dialog->result() != QDialog::Accepted;
      answer_next(QMessageBox::Yes);
      TypeAndConfirm(*dialog, QStringLiteral("plot.jpg"));
    });
    const std::optional<QString> chosen = dialogs.SavePicture(nullptr, kJpegPicture);
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(asked, 2);
    QVERIFY(still_open_after_no);
    QCOMPARE(chosen, std::optional<QString>(existing));
    QCOMPARE(test::ReadAll(existing), QByteArray("old"));  // the dialog only chooses
  }

  // With several filters, the one the user picks gives a bare name its
  // extension, and the service says which was picked.
  void theChosenFilterGivesItsExtension() {
    test::ScratchDir folder;
    QDir::setCurrent(folder.Root());
    QtFileDialogs dialogs;
    int chosen_filter = -1;
    SavePictureRequest request{QStringLiteral("JPEG Image File (*.jpg)|*.jpg|PNG Image File (*.png)|*.png|"
                                              "PDF Document (*.pdf)|*.pdf"),
                               QStringLiteral("jpg"), true, &chosen_filter};
    QString suffix_before;
    QString suffix_after;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      suffix_before = dialog->defaultSuffix();
      auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      if (types == nullptr) {
        dialog->reject();
        return;
      }
      types->setCurrentIndex(2);
      emit types->activated(2);  // as the user's choice
      suffix_after = dialog->defaultSuffix();
      TypeAndConfirm(*dialog, QStringLiteral("plot"));
      if (dialog->isVisible()) dialog->reject();  // never left waiting
    });
    const std::optional<QString> chosen = dialogs.SavePicture(nullptr, request);
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(suffix_before, QStringLiteral("jpg"));
    QCOMPARE(suffix_after, QStringLiteral("pdf"));
    QCOMPARE(chosen, std::optional<QString>(folder.Path(QStringLiteral("plot.pdf"))));
    QCOMPARE(chosen_filter, 2);
  }

  void cancellingTheSaveDialogChoosesNothing() {
    QtFileDialogs dialogs;
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      dialog->reject();
    });
    QVERIFY(!dialogs.SavePicture(nullptr, kJpegPicture).has_value());
  }

  void previewShowsTheNamedPicture() {
    test::ScratchDir folder;
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString jpeg = folder.Path(QStringLiteral("blue.jpg"));
    QVERIFY(picture.save(jpeg, "JPEG"));
    folder.Write(QStringLiteral("notes.jpg"), "not a picture");
    const auto dialog = MakeSavePictureDialog(nullptr, kJpegPicture);
    dialog->setDirectory(folder.Root());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QLabel* preview = PicturePreview(*dialog);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->pixmap().isNull());
    // Beside the file view, not over it.
    auto* views = dialog->findChild<QWidget*>(QStringLiteral("splitter"));
    QVERIFY(views != nullptr);
    QVERIFY(preview->mapTo(dialog.get(), QPoint(0, 0)).x() >=
            views->mapTo(dialog.get(), QPoint(views->width(), 0)).x());

    QLineEdit* box = NameBox(*dialog);
    box->setText(QStringLiteral("blue.jpg"));
    QVERIFY(!preview->pixmap().isNull());
    QCOMPARE(preview->pixmap().size(), QSize(160, 120));  // scaled down to fit, in proportion
    QVERIFY(QColor(preview->pixmap().toImage().pixel(80, 60)).blue() > 200);
    box->setText(QStringLiteral("notes.jpg"));
    QVERIFY(preview->pixmap().isNull());
    box->setText(QStringLiteral("blue"));  // the name saving would use: blue.jpg
    QVERIFY(!preview->pixmap().isNull());
    box->setText(QString());
    QVERIFY(preview->pixmap().isNull());
  }

  // Only a dialog that names a remembered folder reads or writes the user's
  // settings; a later run starts it there, while the folder exists.
  void remembersOnlyTheFoldersItIsAskedTo() {
    test::ScratchDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.Root());
    // Afterwards the settings go back to the test folders (the toolkit's dialog keeps its own there).
    const std::unique_ptr<void, void (*)(void*)> restore(&config, [](void*) {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                         QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    });
    const QString settings_file = QDir(config.Root()).filePath(QStringLiteral("qktplot/qktplot.conf"));
    test::ScratchDir work;
    const QDir root(work.Root());
    QVERIFY(root.mkdir(QStringLiteral("sessions")) && root.mkdir(QStringLiteral("data")));
    const QString sessions = root.filePath(QStringLiteral("sessions"));
    QDir::setCurrent(work.Root());

    QObject answering;  // the answers cannot outlive this test
    QString started_in;
    // Answers the next dialog with the texts `typed` (a folder to go to, then
    // a name), or cancels it when `typed` is empty.
    const auto answer = [&](const QStringList& typed) {
      QTimer::singleShot(0, &answering, [&started_in, typed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        started_in = dialog->directory().absolutePath();
        for (const QString& text : typed) {
          // Set rather than typed: the scratch folders' names are not ASCII.
          NameBox(*dialog)->setText(text);
          QTest::keyClick(NameBox(*dialog), Qt::Key_Return);
        }
        if (dialog->isVisible()) dialog->reject();  // never left waiting
      });
    };
    SavePictureRequest session_save{QStringLiteral("QKT (*.qkt)|*.qkt"), QStringLiteral("qkt"), true};
    session_save.remembered_folder = kSessionFolder;
    OpenFileRequest session_open{QStringLiteral("QKT (*.qkt)|*.qkt"), false, true};
    session_open.remembered_folder = kSessionFolder;
    SavePictureRequest export_save{QStringLiteral("CSV (*.csv)|*.csv"), QStringLiteral("csv"), true};
    export_save.remembered_folder = kExportFolder;

    {
      QtFileDialogs dialogs;
      // Dialogs that keep nothing, and a cancelled one that would: nothing written.
      answer({QStringLiteral("data"), QStringLiteral(R"("x.dat" "y.dat")")});
      QVERIFY(dialogs.OpenFiles(nullptr, kDataFiles).has_value());
      answer({QStringLiteral("plot")});
      QVERIFY(dialogs.SavePicture(nullptr, kJpegPicture).has_value());
      answer({});
      QVERIFY(!dialogs.SavePicture(nullptr, session_save).has_value());
      QVERIFY(!QFileInfo::exists(settings_file));
      QVERIFY(!QFileInfo::exists(QDir(config.Root()).filePath(QStringLiteral("qktplot"))));

      // A session saved under a typed folder keeps that folder, not the one the dialog showed.
      answer({sessions + "/morning"});
      QCOMPARE(dialogs.SavePicture(nullptr, session_save), std::optional<QString>(sessions + "/morning.qkt"));
      QVERIFY(QFileInfo::exists(settings_file));
    }
    {
      QtFileDialogs next_run;
      QDir::setCurrent(QDir::tempPath());
      answer({});
      next_run.OpenFiles(nullptr, session_open);
      QCOMPARE(started_in, sessions);
      answer({});
      next_run.SavePicture(nullptr, export_save);  // its own folder: none kept yet
      QCOMPARE(started_in, QDir(QDir::tempPath()).absolutePath());
      answer({});
      next_run.OpenFiles(nullptr, kDataFiles);  // as always: the working folder
      QCOMPARE(started_in, QDir(QDir::tempPath()).absolutePath());
    }
    {
      // A folder since removed: the dialog starts where it otherwise would.
      QVERIFY(QDir(sessions).removeRecursively());
      QtFileDialogs next_run;
      answer({});
      next_run.OpenFiles(nullptr, session_open);
      QCOMPARE(started_in, QDir(QDir::tempPath()).absolutePath());
    }
    // A kept value that is no folder at all is passed over alike.
    {
      QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("qktplot"),
                         QStringLiteral("qktplot"));
      settings.setValue(QStringLiteral("folders/export"), QStringLiteral("relative/\\0 nonsense"));
    }
    QtFileDialogs last_run;
    answer({});
    last_run.SavePicture(nullptr, export_save);
    QCOMPARE(started_in, QDir(QDir::tempPath()).absolutePath());
    QDir::setCurrent(QDir::tempPath());
  }

  // Settings files that are not regular files are neither read nor written:
  // a pipe in the user's settings' place once froze the window at its first
  // session dialog. A user's file that does not read as settings (a link to
  // some other file) is not rewritten. Either is said once a run.
  void settingsOnlyInRegularFiles() {
    test::ScratchDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.Root());
    const std::unique_ptr<void, void (*)(void*)> restore(&config, [](void*) {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                         QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    });
    QVERIFY(QDir(config.Root()).mkdir(QStringLiteral("qktplot")));
    const QString settings_file = QDir(config.Root()).filePath(QStringLiteral("qktplot/qktplot.conf"));
    test::ScratchDir work;
    QObject answering;
    const auto answer = [&](const QString& typed) {
      QTimer::singleShot(0, &answering, [typed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        if (!typed.isEmpty()) {
          NameBox(*dialog)->setText(typed);
          QTest::keyClick(NameBox(*dialog), Qt::Key_Return);
        }
        if (dialog->isVisible()) dialog->reject();
      });
    };
    SavePictureRequest session_save{QStringLiteral("QKT (*.qkt)|*.qkt"), QStringLiteral("qkt"), true};
    session_save.remembered_folder = kSessionFolder;
    OpenFileRequest session_open{QStringLiteral("QKT (*.qkt)|*.qkt"), false, true};
    session_open.remembered_folder = kSessionFolder;

    QCOMPARE(::mkfifo(QFile::encodeName(settings_file).constData(), 0644), 0);
    {
      test::FakeDesktop desktop;
      QtFileDialogs dialogs(&desktop);
      answer(QString());
      QVERIFY(!dialogs.OpenFiles(nullptr, session_open).has_value());  // returns: nothing waits on the pipe
      answer(work.Path(QStringLiteral("morning")));
      QCOMPARE(dialogs.SavePicture(nullptr, session_save), std::optional<QString>(work.Path("morning.qkt")));
      QCOMPARE(desktop.messages.size(), std::size_t{1});  // once a run
      QCOMPARE(desktop.messages.front().text,
               QStringLiteral("设置文件 %1 无法使用：这是命名管道，不是普通文件；对话框的文件夹不会被记住")
                   .arg(settings_file));
      QCOMPARE(desktop.messages.front().icon, MessageIcon::Warning);
      struct stat info {};
      QCOMPARE(::lstat(QFile::encodeName(settings_file).constData(), &info), 0);
      QVERIFY(S_ISFIFO(info.st_mode));
    }
    QVERIFY(QFile::remove(settings_file));

    const QString other = config.Write(QStringLiteral("notes.txt"), "my notes\nsecond line\n");
    QVERIFY(QFile::link(other, settings_file));
    {
      test::FakeDesktop desktop;
      QtFileDialogs dialogs(&desktop);
      answer(work.Path(QStringLiteral("evening")));
      QVERIFY(dialogs.SavePicture(nullptr, session_save).has_value());
      QCOMPARE(test::ReadAll(other), QByteArray("my notes\nsecond line\n"));
      QCOMPARE(desktop.messages.size(), std::size_t{1});
      QVERIFY2(desktop.messages.front().text.contains(QStringLiteral("不是本程序的设置")),
               qPrintable(desktop.messages.front().text));
    }
    // A link to a settings file is followed, and that file written.
    QVERIFY(QFile::remove(settings_file));
    const QString kept = config.Write(QStringLiteral("kept.conf"), "");
    QVERIFY(QFile::link(kept, settings_file));
    {
      test::FakeDesktop desktop;
      QtFileDialogs dialogs(&desktop);
      answer(work.Path(QStringLiteral("night")));
      QVERIFY(dialogs.SavePicture(nullptr, session_save).has_value());
      QVERIFY(desktop.messages.empty());
      QVERIFY(test::ReadAll(kept).contains("session="));
      QVERIFY(QFileInfo(settings_file).isSymLink());
    }
  }

  // The real modal dialog: answered by typing, and the next one starts where the last one ended.
  void modalDialogAnswersAndRemembersItsFolder() {
    test::ScratchDir folder;
    QVERIFY(QDir(folder.Root()).mkdir(QStringLiteral("sub")));
    const QString sub = QDir(folder.Root()).filePath(QStringLiteral("sub"));
    QtFileDialogs dialogs;
    QString started_in;
    QObject answering;  // the answers cannot outlive this test
    const auto answer = [&started_in, &answering](const QString& typed_folder, const QString& typed_names) {
      QTimer::singleShot(0, &answering, [&started_in, typed_folder, typed_names] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        started_in = dialog->directory().absolutePath();
        if (!typed_folder.isEmpty()) TypeAndConfirm(*dialog, typed_folder);
        TypeAndConfirm(*dialog, typed_names);
      });
    };
    QDir::setCurrent(folder.Root());
    answer(QStringLiteral("sub"), QStringLiteral(R"("x.dat" "y.dat")"));
    const std::optional<QStringList> first = dialogs.OpenFiles(nullptr, kDataFiles);
    QCOMPARE(started_in, QDir(folder.Root()).absolutePath());
    QVERIFY(first.has_value());
    QCOMPARE(*first, (QStringList{sub + "/x.dat", sub + "/y.dat"}));

    answer(QString(), QStringLiteral("z.dat"));
    const std::optional<QStringList> second = dialogs.OpenFiles(nullptr, kDataFiles);
    QCOMPARE(started_in, sub);
    QVERIFY(second.has_value());
    QCOMPARE(*second, QStringList{sub + "/z.dat"});
    QDir::setCurrent(QDir::tempPath());
  }
};

QKT_QTEST_SUITE(TestFileDialogs);

}  // namespace qkt

#include "file_dialogs_test.moc"
