#pragma once
// What tells an append from a rewrite: the last bytes before the end of the
// text read from a file, compared when the file has grown.

#include <QByteArray>
#include <cstdint>

namespace qkt {

class InputFile;

// The bytes before the end of the text read that must be unchanged for a
// grown file to count as appended to: a file rewritten with other bytes, or
// cut and written again, almost surely differs there.
inline constexpr std::int64_t kSignatureBytes = 64;
// The last kSignatureBytes (or fewer, near the start) before byte `end` of `file`.
QByteArray SignatureBefore(const InputFile& file, std::int64_t end);

}  // namespace qkt
