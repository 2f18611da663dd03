// The native spectrum's continuation: reading on after the complete lines read before.
#include "plot/io/native_spectrum.h"

#include "plot/io/file_signature.h"

namespace qkt {

bool NativeSpectrum::OpenAfter(const QString& path, const ContinuationPoint& point) {
  reader_.OpenAt(path, point.text_end, TextExtent::CompleteLines);
  const bool appended = reader_.File().Identity().SameFile(point.file) && reader_.TextEnd() >= point.text_end &&
                        SignatureBefore(reader_.File(), point.text_end) == point.signature;
  if (!appended) reader_.Close();
  return appended;
}

std::optional<ContinuationPoint> NativeSpectrum::Continuation() const {
  if (reader_.TextEnd() < 0) return std::nullopt;  // a reading of the whole text
  const std::int64_t end = reader_.TextEnd();
  return ContinuationPoint{reader_.File().Identity(), end, SignatureBefore(reader_.File(), end),
                           reader_.MetEndOfText()};
}

}  // namespace qkt
