#pragma once
// The language of the windows: Chinese (the program's own texts, and Qt's
// own buttons and dialogs in Chinese) or English (resources/translations/
// qktplot_en.ts, and Qt's own texts as Qt writes them). Chosen with
// --language, kept in the user's settings for the next runs; Chinese when
// neither says otherwise.

#include <QString>
#include <optional>

class QCoreApplication;
class QTranslator;

namespace qkt {

enum class UiLanguage { Chinese, English };

// The language a --language value or a setting names ("zh", "en"); none for other texts.
std::optional<UiLanguage> LanguageNamed(const QString& name);
// The name of `language` as --language and the settings write it.
QString LanguageName(UiLanguage language);

// The language kept in the user's settings ($XDG_CONFIG_HOME/qktplot/qktplot.conf,
// key "language"); none when nothing (or nothing known) is kept there, or
// when the settings files cannot be used (SettingsRefusal: one is not a
// regular file), which are then not read.
std::optional<UiLanguage> StoredLanguage();
// Keeps `language` there for the next runs. Why it was not kept (a settings
// file that is not a regular file, or a file that does not read as
// settings, left unchanged), or nothing.
std::optional<QString> StoreLanguage(UiLanguage language);

// Installs the translations of `language` on `application`, which owns
// them: for Chinese, Qt's own Chinese texts (InstallQtTranslations); for
// English, the program's English texts. Returns the translator installed,
// or nullptr when none could be loaded (the texts then stay as written).
QTranslator* InstallLanguage(QCoreApplication& application, UiLanguage language);

}  // namespace qkt
