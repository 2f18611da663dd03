// The language of the windows, its setting and its translations.
#include "app/language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

#include "app/qt_translations.h"
#include "platform/file_names.h"
#include "platform/widgets/file_dialogs.h"

// The English translations, compiled into the program (the build's
// qktplot_translations.qrc); a static library's resources are registered by hand.
static void RegisterTranslationResources() { Q_INIT_RESOURCE(qktplot_translations); }

namespace qkt {
namespace {

constexpr QLatin1String kSettingsName("qktplot");
const QString kLanguageKey = QStringLiteral("language");

}  // namespace

std::optional<UiLanguage> LanguageNamed(const QString& name) {
  if (name == QLatin1String("zh")) return UiLanguage::Chinese;
  if (name == QLatin1String("en")) return UiLanguage::English;
  return std::nullopt;
}

QString LanguageName(UiLanguage language) {
  return language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("zh");
}

std::optional<UiLanguage> StoredLanguage() {
  // As for the dialogs' folders: a pipe in the settings' place would stop the start.
  if (SettingsRefusal()) return std::nullopt;
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kSettingsName, kSettingsName);
  return LanguageNamed(settings.value(kLanguageKey).toString());
}

std::optional<QString> StoreLanguage(UiLanguage language) {
  if (SettingsRefusal()) {
    return QStringLiteral("a settings file is not a regular file; the language is not kept");
  }
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kSettingsName, kSettingsName);
  // A file that does not read as settings is some other file: writing would replace its text.
  (void)settings.allKeys();
  if (settings.status() == QSettings::FormatError) {
    return QStringLiteral("the settings file %1 is not qktplot's settings; the language is not kept")
        .arg(ReadablePath(settings.fileName()));
  }
  if (StoredLanguage() == language) return std::nullopt;  // unchanged: the file is left as it is
  settings.setValue(kLanguageKey, LanguageName(language));
  return std::nullopt;
}

QTranslator* InstallLanguage(QCoreApplication& application, UiLanguage language) {
  if (language == UiLanguage::Chinese) return InstallQtTranslations(application);
  RegisterTranslationResources();
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral(":/translations/qktplot_en.qm"))) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}

}  // namespace qkt
