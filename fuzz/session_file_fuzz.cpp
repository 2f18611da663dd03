// Fuzzes the session file reader (ParseSession) with arbitrary bytes, which
// must give a whole session or a message, never a crash, a hang or a leak.
// A session it gives must be one the program could have written: written
// back and read again it is the same session, and its values lie within the
// ranges the reader promises.
//
// Input: the bytes of a session file, as they are.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "plot/model/session_file.h"
#include "plot/render/plot_rendering.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "the session reader gave %s\n", what);
  std::abort();
}

const QString kSessionPath = QStringLiteral("/fuzz/work/s.qkt");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qkt::SessionReading read = qkt::ParseSession(text, kSessionPath);
  if (!read.session) {
    if (!read.error.contains(kSessionPath)) Fail("a refusal that does not name the file");
    return 0;
  }
  if (!read.error.isEmpty()) Fail("a session and a message");
  const qkt::Session& session = *read.session;
  for (const QString& path : session.list) {
    if (!path.startsWith(QLatin1Char('/'))) Fail("a list path that is not absolute");
  }
  for (const qkt::SessionEntry& entry : session.picture) {
    if (!entry.path.startsWith(QLatin1Char('/'))) Fail("a picture path that is not absolute");
    if (!(entry.colour == qkt::CurveColourFor(entry.slot))) Fail("a colour that is not its slot's");
    if (entry.slot < 0 || entry.slot > qkt::kLastSessionSlot) Fail("a slot the plot count cannot reach");
  }
  for (const qkt::SessionRegion& region : session.regions) {
    if (region.channels.from < 0 || region.channels.to < region.channels.from) Fail("a region out of range");
  }
  const qkt::SessionReading again = qkt::ParseSession(qkt::SessionText(session, kSessionPath), kSessionPath);
  if (!again.session) {
    std::fprintf(stderr, "%s\n", again.error.toStdString().c_str());
    Fail("a session whose own file it refuses");
  }
  if (!(*again.session == session)) Fail("a session that changes when written and read again");
  return 0;
}
