#pragma once
// Qt's own texts (the buttons of message boxes and dialogs, the open and save
// dialogs) in Chinese like the program's own texts, whatever the locale.

class QCoreApplication;
class QTranslator;

namespace qkt {

// Loads Qt's Simplified Chinese translations (qtbase_zh_CN.qm in Qt's
// translations folder, from the qt6-translations-l10n package) and installs
// them on `application`, which owns them. Returns the translator, or nullptr
// when the file is missing or does not load: Qt's texts then stay English.
QTranslator* InstallQtTranslations(QCoreApplication& application);

}  // namespace qkt
