#pragma once
// Giving a file new contents without putting its old ones at risk: the new
// bytes go to a temporary file beside it, which takes the file's place only
// once they are all written and on the disk. Where that cannot be done (a
// folder the user may not write to) or should not (a file with other hard
// links), the file is rewritten in place from bytes already all in memory.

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
// allows).
//
// An existing file is replaced by the renamed temporary file when its folder
// lets a new file be made there and the file has no other hard links. It is
// rewritten in place instead when it has other hard links (so that every name
// of it shows the new contents, as saving over a file changes that file), and
// when the folder refuses the temporary file or its renaming while the file
// itself may be written. In place, a file size limit, and a full disk or
// quota where the file system can reserve room, are found out before the file
// is touched; only an error part-way through the writing itself (an I/O
// error, say) can leave it damaged.
//
// Throws PlatformError "Cannot create file <path>" when the file cannot be
// made or opened for writing (missing or unwritable folder for a new file, a
// folder or a device of that name, a read-only file), and "Cannot write file
// <path>: <reason>" when writing fails. No temporary file is left behind, and
// an existing file keeps its bytes except as said above.
void ReplaceFileContents(const QString& path, const QByteArray& contents, const WriteCall& write = {});

}  // namespace qkt
