#pragma once
// The native format's decoder: the ".dat" spectrum file (a header line, then
// one count per channel), read by SpectrumReader with its fast paths. Its
// value source hands the reader's bulk keys and counts to a visitor's loop
// as they are, inline, so the curve's tracing runs the reader's hot loop as
// it did when it took the reader itself.

#include <cstdint>

#include "plot/io/count_keys.h"
#include "plot/io/spectrum.h"
#include "plot/io/spectrum_reader.h"

namespace qkt {

// The native counts as a value source (see ValueVisitor), keys as the reader
// takes them in bulk.
class NativeCountSource {
 public:
  using Key = CountKey;
  explicit NativeCountSource(SpectrumReader& reader) : reader_(reader) {}

  std::size_t Take(Key* keys, std::size_t capacity, Key& smallest, Key& largest) {
    return reader_.TakeCountKeys(keys, capacity, smallest, largest);
  }
  bool Next(std::int64_t ordinal, Key& key, SampleResult& stop) {
    const SampleResult sample = reader_.NextSample(ordinal);
    if (sample.kind != SampleResult::Kind::Sample) {
      stop = sample;
      return false;
    }
    key = KeyOfCount(sample.value);
    return true;
  }
  // The next value as it is, for readers that want values rather than keys.
  bool NextValue(std::int64_t ordinal, double& value, SampleResult& stop) {
    const SampleResult sample = reader_.NextSample(ordinal);
    if (sample.kind != SampleResult::Kind::Sample) {
      stop = sample;
      return false;
    }
    value = sample.value;
    return true;
  }
  SampleResult Skip(std::int64_t ordinal, std::int64_t& read, Key& last) {
    std::int32_t value = CountOfKey(last);
    const SampleResult stop = reader_.SkipSamples(ordinal, read, value);
    if (read > 0) last = KeyOfCount(value);
    return stop;
  }
  // The reader itself, for readers of counts one by one.
  SpectrumReader& Reader() { return reader_; }

 private:
  SpectrumReader& reader_;
};

class NativeSpectrum final : public Spectrum {
 public:
  // As SpectrumReader's: the buffer's size and the way of scanning counts.
  explicit NativeSpectrum(std::size_t buffer_size = kReadBufferSize,
                          count_scanning::Variant variant = count_scanning::BestVariant())
      : reader_(buffer_size, variant) {}

  void Open(const QString& path, TextExtent extent = TextExtent::Whole) override { reader_.Open(path, extent); }
  bool OpenAfter(const QString& path, const ContinuationPoint& point) override;
  void Close() override { reader_.Close(); }
  bool TakeHeaderLine(QByteArray& line) override { return reader_.TakeHeaderLine(line); }
  bool Failed() const override { return reader_.Failed(); }
  bool ValuesAreCounts() const override { return true; }
  const SpectrumAbscissa& Abscissa() const override { return abscissa_; }
  void ReadWith(ValueVisitor& visitor) override {
    NativeCountSource source(reader_);
    visitor.Read(source);
  }
  bool Continues() const override { return true; }
  std::optional<ContinuationPoint> Continuation() const override;
  bool MetEndOfText() const override { return reader_.MetEndOfText(); }

  SpectrumReader& Reader() { return reader_; }

 private:
  SpectrumReader reader_;
  const SpectrumAbscissa abscissa_;  // channels
};

}  // namespace qkt
