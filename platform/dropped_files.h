#pragma once
// Which dropped paths the file list takes: the rule kept apart from the window
// so that it can be tested on any text.

#include <QString>
#include <optional>

namespace qkt {

// The extension of the file name in `path`: the text from the last "." of the
// name (after the last "/") on, or empty when the name has no ".".
QString ExtensionOf(const QString& path);

// The path to list for a dropped local path, or nothing: trailing "/" (a
// folder's URL may end in one) are dropped, all but a lone "/", and the path
// is listed when its extension is exactly ".dat" or exactly ".DAT". Nothing
// else is tested: a folder named x.dat is listed.
std::optional<QString> ListedDropPath(QString path);

}  // namespace qkt
