#include "platform/file_names.h"

#include <cstring>

namespace qkt {
namespace {

constexpr char16_t kKeptByte = 0xDC00;  // + the byte, 0x80 to 0xFF

bool IsKeptByte(QChar c) { return c.unicode() >= kKeptByte + 0x80 && c.unicode() <= kKeptByte + 0xFF; }

// A backslash, `prefix` and `value` in `digits` upper-case hexadecimal digits: \xCA, \u0085.
QString Escape(char16_t prefix, unsigned value, int digits) {
  return QStringLiteral("\\") + QChar(prefix) + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

// The length of the well-formed UTF-8 sequence at `p` (of `left` bytes), or 0.
int SequenceLength(const unsigned char* p, qsizetype left) {
  const unsigned char lead = p[0];
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (left < length) return 0;
  if (p[1] < low || p[1] > high) return 0;
  for (int i = 2; i < length; ++i) {
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  }
  return length;
}

}  // namespace

QString PathFromNative(const QByteArray& native) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(native.constData());
  const qsizetype size = native.size();
  QString path;
  path.reserve(size);
  qsizetype run = 0;  // the start of the UTF-8 run not yet decoded
  qsizetype i = 0;
  const auto flush = [&](qsizetype end) {
    if (end > run) path += QString::fromUtf8(native.constData() + run, end - run);
  };
  while (i < size) {
    const int length = SequenceLength(bytes + i, size - i);
    if (length > 0) {
      i += length;
      continue;
    }
    flush(i);
    path += QChar(static_cast<char16_t>(kKeptByte + bytes[i]));
    run = ++i;
  }
  flush(size);
  return path;
}

QString PathFromNative(const char* native) {
  return native == nullptr ? QString()
                           : PathFromNative(QByteArray(native, static_cast<qsizetype>(std::strlen(native))));
}

QByteArray NativePath(const QString& path) {
  bool kept = false;
  for (const QChar c : path) kept = kept || IsKeptByte(c);
  if (!kept) return path.toUtf8();
  QByteArray native;
  native.reserve(path.size());
  qsizetype run = 0;
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (!IsKeptByte(path[i])) continue;
    native += QStringView(path).mid(run, i - run).toUtf8();
    native += static_cast<char>(path[i].unicode() - kKeptByte);
    run = i + 1;
  }
  native += QStringView(path).mid(run).toUtf8();
  return native;
}

QString ReadablePath(const QString& path) {
  const auto needs_escape = [](QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || c.isSurrogate();
  };
  bool plain = true;
  for (qsizetype i = 0; i < path.size() && plain; ++i) {
    // A pair of surrogates is one character beyond U+FFFF, written as it is.
    if (path[i].isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    plain = !needs_escape(path[i]);
  }
  if (plain) return path;
  QString text = QStringLiteral("\"");
  for (qsizetype i = 0; i < path.size(); ++i) {
    const QChar c = path[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
      text += c;
      text += path[++i];
    } else if (u == u'\\' || u == u'"') {
      text += u'\\';
      text += c;
    } else if (u == u'\n') {
      text += QStringLiteral("\\n");
    } else if (u == u'\t') {
      text += QStringLiteral("\\t");
    } else if (u == u'\r') {
      text += QStringLiteral("\\r");
    } else if (IsKeptByte(c)) {
      text += Escape(u'x', u - kKeptByte, 2);
    } else if (needs_escape(c)) {
      text += u < 0x80 ? Escape(u'x', u, 2) : Escape(u'u', u, 4);  // \u: a character of more bytes
    } else {
      text += c;
    }
  }
  text += u'"';
  return text;
}

}  // namespace qkt
