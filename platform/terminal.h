#pragma once
// The standard streams of console programs and of a program's own answers
// (help, version, usage errors): whether one is attached to a terminal, so
// that progress is shown only to a person watching, and writing text to one.

#include <QByteArray>
#include <QString>

namespace qkt {

enum class StandardStream { Output, Error };

// True when `stream` writes to a terminal (not a file or a pipe).
bool IsTerminal(StandardStream stream);

// Writes `text` to `stream` as UTF-8, as it is (the caller adds line ends),
// and flushes it, so that the lines keep their order with those of others.
void WriteText(StandardStream stream, const QString& text);

// Writes `bytes` to `stream` as they are (a table whose file names keep
// their own bytes), and flushes it.
void WriteBytes(StandardStream stream, const QByteArray& bytes);

}  // namespace qkt
