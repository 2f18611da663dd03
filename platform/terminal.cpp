#include "platform/terminal.h"

#include <unistd.h>

#include <cstdio>

namespace qkt {

bool IsTerminal(StandardStream stream) {
  return ::isatty(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

void WriteText(StandardStream stream, const QString& text) { WriteBytes(stream, text.toUtf8()); }

void WriteBytes(StandardStream stream, const QByteArray& bytes) {
  std::FILE* const file = stream == StandardStream::Output ? stdout : stderr;
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
  std::fflush(file);
}

}  // namespace qkt
