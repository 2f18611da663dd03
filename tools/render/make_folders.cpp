// Making the --each folder, one level at a time.
#include "tools/render/make_folders.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/file_names.h"

namespace qkt::render {

void MakeFolders(const QString& path) {
  const std::string native = NativePath(path).toStdString();
  for (std::size_t end = native.find('/', 1);; end = native.find('/', end + 1)) {
    const std::string folder = native.substr(0, end);
    struct stat info {};
    if (!folder.empty() && ::stat(folder.c_str(), &info) != 0 && ::mkdir(folder.c_str(), 0777) != 0 &&
        errno != EEXIST) {
      throw PlatformError(
          QStringLiteral("cannot create the folder %1: %2")
              .arg(ReadablePath(PathFromNative(QByteArray::fromStdString(folder))), qt_error_string(errno)));
    }
    if (end == std::string::npos) break;
  }
  struct stat info {};
  if (::stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    throw PlatformError(QStringLiteral("cannot create the folder %1: %2")
                            .arg(ReadablePath(path), qt_error_string(S_ISDIR(info.st_mode) ? errno : ENOTDIR)));
  }
}

}  // namespace qkt::render
