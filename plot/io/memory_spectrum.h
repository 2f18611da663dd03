#pragma once
// Spectra held in memory as arrays: what the decoders of other formats make
// of a file (their parsers give blocks of energies, values and metadata) and
// what a spectrum computed from others holds. MemorySpectrum is the Spectrum
// of such a block; for now its points are drawn in channel order, as the
// native format's are (point i at channel i), its energies carried along in
// its abscissa.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "plot/io/spectrum.h"

namespace qkt {

// One spectrum of a file, as a parser gives it.
struct SpectrumBlock {
  QByteArray header;  // the legend's line, in the file's encoding (as the native header line)
  std::vector<std::pair<QString, QString>> metadata;  // name and value, in the file's order
  SpectrumAbscissa abscissa;                          // channels, or an energy per value
  std::vector<double> values;                         // in the order of the points
  bool counts = false;                                // the values are counts (integers)
};

// What a parser made of a file.
struct DecodedFile {
  bool opened = false;  // false: the file could not be read at all
  std::vector<SpectrumBlock> blocks;
  // False when the text stopped being of its format part-way: the values of
  // the first block read up to there, then a format error.
  bool complete = true;
};
using SpectrumParser = std::function<DecodedFile(const QString& path)>;

// The values of a block as a value source (see ValueVisitor).
class MemoryValueSource {
 public:
  using Key = double;
  // Values [next, end) of `values` are still to come; `error` tells whether a
  // format error follows them rather than their end.
  MemoryValueSource(std::span<const double> values, std::size_t& next, std::size_t end, bool error)
      : values_(values), next_(next), end_(end), error_(error) {}

  std::size_t Take(Key* keys, std::size_t capacity, Key& smallest, Key& largest);
  bool Next(std::int64_t ordinal, Key& key, SampleResult& stop) {
    if (next_ < end_) {
      key = values_[next_++];
      return true;
    }
    stop = Stop(ordinal);
    return false;
  }
  bool NextValue(std::int64_t ordinal, double& value, SampleResult& stop) { return Next(ordinal, value, stop); }
  SampleResult Skip(std::int64_t ordinal, std::int64_t& read, Key& last);

 private:
  SampleResult Stop(std::int64_t ordinal) const {
    return error_ ? SampleResult{SampleResult::Kind::FormatError, 0, ordinal} : SampleResult{};
  }

  std::span<const double> values_;
  std::size_t& next_;
  std::size_t end_;
  bool error_;
};

// A spectrum given as a block of arrays: read from a file by `parser` at
// each Open, or one block given once (a computed spectrum), whatever the
// path. The first block of a file is its spectrum. A value that is not
// finite is a format error at its place: the values before it are the curve.
// It is read again whole when its file changes (no continuation point).
class MemorySpectrum final : public Spectrum {
 public:
  explicit MemorySpectrum(SpectrumParser parser);
  explicit MemorySpectrum(std::shared_ptr<const SpectrumBlock> block);

  void Open(const QString& path, TextExtent extent = TextExtent::Whole) override;
  bool OpenAfter(const QString& path, const ContinuationPoint& point) override;
  void Close() override;
  bool TakeHeaderLine(QByteArray& line) override;
  bool Failed() const override { return failed_; }
  bool ValuesAreCounts() const override { return block_ != nullptr && block_->counts; }
  const SpectrumAbscissa& Abscissa() const override;
  void ReadWith(ValueVisitor& visitor) override;
  bool Continues() const override { return false; }
  std::optional<ContinuationPoint> Continuation() const override { return std::nullopt; }
  bool MetEndOfText() const override { return false; }

  // The open block's metadata (none when closed).
  const std::vector<std::pair<QString, QString>>& Metadata() const;

 private:
  void Start(std::shared_ptr<const SpectrumBlock> block, bool complete);

  SpectrumParser parser_;
  std::shared_ptr<const SpectrumBlock> given_;
  std::shared_ptr<const SpectrumBlock> block_;  // the open one
  std::size_t next_ = 0;
  std::size_t end_ = 0;  // the first value not drawn: the first not finite, or the end
  bool error_ = false;   // a format error follows value end_ - 1
  bool failed_ = false;
};

}  // namespace qkt
