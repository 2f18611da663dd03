// Spectra held as arrays: their value source and their opening.
#include "plot/io/memory_spectrum.h"

#include <algorithm>
#include <cmath>

namespace qkt {

std::size_t MemoryValueSource::Take(Key* keys, std::size_t capacity, Key& smallest, Key& largest) {
  const std::size_t taken = std::min(capacity, end_ - next_);
  for (std::size_t i = 0; i < taken; ++i) {
    const double value = values_[next_ + i];
    keys[i] = value;
    smallest = std::min(smallest, value);
    largest = std::max(largest, value);
  }
  next_ += taken;
  return taken;
}

SampleResult MemoryValueSource::Skip(std::int64_t ordinal, std::int64_t& read, Key& last) {
  read = static_cast<std::int64_t>(end_ - next_);
  if (read > 0) last = values_[end_ - 1];
  next_ = end_;
  return Stop(ordinal + read);
}

MemorySpectrum::MemorySpectrum(SpectrumParser parser) : parser_(std::move(parser)) {}

MemorySpectrum::MemorySpectrum(std::shared_ptr<const SpectrumBlock> block) : given_(std::move(block)) {}

void MemorySpectrum::Start(std::shared_ptr<const SpectrumBlock> block, bool complete) {
  block_ = std::move(block);
  const std::vector<double>& values = block_->values;
  end_ = static_cast<std::size_t>(
      std::find_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }) - values.begin());
  error_ = end_ < values.size() || !complete;
}

void MemorySpectrum::Open(const QString& path, TextExtent) {
  Close();
  if (given_ != nullptr) {
    Start(given_, true);
    return;
  }
  DecodedFile decoded = parser_ ? parser_(path) : DecodedFile{};
  if (!decoded.opened) {
    failed_ = error_ = true;  // as a file that cannot be opened: a format error at the first value
    return;
  }
  auto block = std::make_shared<SpectrumBlock>();
  if (!decoded.blocks.empty()) *block = std::move(decoded.blocks.front());
  Start(std::move(block), decoded.complete);
}

bool MemorySpectrum::OpenAfter(const QString&, const ContinuationPoint&) {
  Close();
  return false;
}

void MemorySpectrum::Close() {
  block_.reset();
  next_ = end_ = 0;
  error_ = failed_ = false;
}

bool MemorySpectrum::TakeHeaderLine(QByteArray& line) {
  if (failed_ || block_ == nullptr) return false;
  // As the native header line: its first 99 characters, ending before a NUL.
  QByteArray header = block_->header.left(kHeaderLineCapacity);
  const qsizetype nul = header.indexOf('\0');
  line = nul < 0 ? header : header.first(nul);
  return true;
}

const SpectrumAbscissa& MemorySpectrum::Abscissa() const {
  static const SpectrumAbscissa channels;
  return block_ != nullptr ? block_->abscissa : channels;
}

const std::vector<std::pair<QString, QString>>& MemorySpectrum::Metadata() const {
  static const std::vector<std::pair<QString, QString>> none;
  return block_ != nullptr ? block_->metadata : none;
}

void MemorySpectrum::ReadWith(ValueVisitor& visitor) {
  static const std::vector<double> none;
  MemoryValueSource source(block_ != nullptr ? std::span<const double>(block_->values) : std::span<const double>(none),
                           next_, end_, error_);
  visitor.Read(source);
}

}  // namespace qkt
