#include "platform/dropped_files.h"

#include <QLatin1String>

namespace qkt {

QString ExtensionOf(const QString& path) {
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot);
}

std::optional<QString> ListedDropPath(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  const QString extension = ExtensionOf(path);
  if (extension == QLatin1String(".dat") || extension == QLatin1String(".DAT")) return path;
  return std::nullopt;
}

}  // namespace qkt
