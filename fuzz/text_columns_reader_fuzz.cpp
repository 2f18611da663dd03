// Fuzz target: reading two-column text from any bytes keeps the readers' promises
// (imported_checks.h), and sniffing the same bytes ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/imported_checks.h"
#include "plot/io/imported_spectrum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  static const QString path = QStringLiteral("/fuzz/input");
  qkt::fuzz::CheckOutcome(qkt::ReadTwoColumnText(bytes, path), bytes, path, "text");
  qkt::SniffImportedFormat(bytes.first(std::min<qsizetype>(bytes.size(), qkt::kSniffBytes)));
  return 0;
}
