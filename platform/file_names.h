#pragma once
// File names between the system and the program: the system's names are
// bytes, not always UTF-8 (a GBK name from an older machine), while the
// program holds them as text. A name is decoded as UTF-8 where it is, each
// byte that is not being kept as a character of its own (U+DC80 + the byte,
// a lone surrogate no real text holds), so that every name comes back to the
// very bytes it was; and it is written readably in messages.

#include <QByteArray>
#include <QString>

namespace qkt {

// The name as text: UTF-8 decoded, other bytes kept as U+DC80 + byte.
QString PathFromNative(const QByteArray& native);
QString PathFromNative(const char* native);

// The bytes the system knows the name by: the inverse of PathFromNative
// (for text without kept bytes, its UTF-8).
QByteArray NativePath(const QString& path);

// The name as a message prints it: as it is, unless it holds a control
// character (a line feed, say) or a byte that is not UTF-8; then in double
// quotes with C's escapes ("\n", "\t", "\xCA", and "\\" and "\"" for
// themselves), so that the message stays on its line and says which name.
QString ReadablePath(const QString& path);

}  // namespace qkt
