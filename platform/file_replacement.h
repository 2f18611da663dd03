#pragma once
// Giving a file new contents without putting its old ones at risk: the new
// bytes go to a temporary file beside it, which takes the file's place only
// once they are all written and on the disk.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace qkt {

// Stands in for ::write(2), so that tests can make writing fail part-way.
using WriteCall = std::function<ssize_t(int descriptor, const void* data, std::size_t size)>;

// Makes `contents` the contents of the file at `path`, creating it if need be.
// A symbolic link stays a link: the file it leads to gets the contents. An
// existing file keeps its permission bits (and its owner, where the system
// allows). Throws PlatformError "Cannot create file <path>" when the file
// cannot be made there (missing or unwritable folder, a folder or a device of
// that name, a read-only file), and "Cannot write file <path>: <reason>" when
// writing fails; in both cases an existing file keeps its bytes and no
// temporary file is left behind.
void ReplaceFileContents(const QString& path, const QByteArray& contents, const WriteCall& write = {});

}  // namespace qkt
