#include "plot/io/file_signature.h"

#include <algorithm>
#include <cstddef>

#include "platform/file_system.h"

namespace qkt {

QByteArray SignatureBefore(const InputFile& file, std::int64_t end) {
  const std::int64_t start = std::max<std::int64_t>(0, end - kSignatureBytes);
  QByteArray bytes(static_cast<qsizetype>(end - start), Qt::Uninitialized);
  bytes.resize(static_cast<qsizetype>(file.ReadAt(start, bytes.data(), static_cast<std::size_t>(bytes.size()))));
  return bytes;
}

}  // namespace qkt
