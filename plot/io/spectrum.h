#pragma once
// A spectrum as the drawing, the regions, the counts in view and live view
// take it, whatever file format it came from: its legend line, its values
// (integers for counts, reals otherwise) in the order of its points, and its
// abscissa (channel numbers, or energies of its own). Each format's decoder
// is a Spectrum (spectrum_formats.h says which one a file takes); the
// native ".dat" one is NativeSpectrum (native_spectrum.h), one given as arrays
// MemorySpectrum (memory_spectrum.h).
//
// The values are handed over at the granularity of a curve: ReadWith gives
// a ValueVisitor the spectrum's own value source, so that the visitor's loop
// over the values (a template over the source kinds) runs without a virtual
// call per value. ReadValueBlock and SkipValues are the block-wise helpers
// for readers that do not need the bulk keys.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/file_system.h"
#include "plot/io/spectrum_reader.h"

namespace qkt {

class NativeCountSource;
class MemoryValueSource;

// What a spectrum's points lie at across.
enum class AbscissaKind {
  Channel,        // point i at channel i: the native format
  KineticEnergy,  // energies of its own, in eV
  BindingEnergy,
};

struct SpectrumAbscissa {
  AbscissaKind kind = AbscissaKind::Channel;
  // The energy of each point for the energy kinds (as many as the values), empty for channels.
  std::vector<double> energies;
  // The photon energy hν in eV, where the file gives it.
  std::optional<double> photon_energy;
  bool operator==(const SpectrumAbscissa&) const = default;
};

// Where a reading of complete lines (TextExtent::CompleteLines) stopped, for
// reading on from there once the file has grown by appends (live view).
struct ContinuationPoint {
  FileIdentity file;          // the file as it was read
  std::int64_t text_end = 0;  // the bytes read, up to just after a line end: the next reading starts here
  QByteArray signature;       // the last bytes before text_end, to tell an append from a rewrite
  bool end_of_text = false;   // a Ctrl-Z ended the text: nothing written later is ever read
};

// Handed a spectrum's value source by Spectrum::ReadWith. Both sources give
// the values from the next one on, in the order of the points, in the same
// four calls, so one template serves both (Key is the source's value type:
// CountKey, count_keys.h, for the native counts; double for values in memory):
//   std::size_t Take(Key* keys, std::size_t capacity, Key& smallest, Key& largest)
//     up to `capacity` values in bulk, widening [smallest, largest]; 0 where
//     the next value needs Next (or none is left);
//   bool Next(std::int64_t ordinal, Key& key, SampleResult& stop)
//     the next value, `ordinal` its 1-based number; false at the end or a
//     format error, which `stop` then tells;
//   bool NextValue(std::int64_t ordinal, double& value, SampleResult& stop)
//     the same as a value (exactly, for counts), for readers that want values;
//   SampleResult Skip(std::int64_t ordinal, std::int64_t& read, Key& last)
//     reads through the rest: how many, the last of them (unchanged if none),
//     and what ended them.
class ValueVisitor {
 public:
  virtual void Read(NativeCountSource& counts) = 0;
  virtual void Read(MemoryValueSource& values) = 0;

 protected:
  ~ValueVisitor() = default;
};

// One reading of one spectrum, open on its file, reused from file to file
// (one buffer for every file). Open, then TakeHeaderLine, then its values
// through ReadWith (any number of times, each going on where the last
// stopped) until they end; a spectrum that cannot be read answers a format
// error at its first value.
class Spectrum {
 public:
  virtual ~Spectrum() = default;

  // Opens the spectrum of the file at `path`; `extent` as for SpectrumReader.
  virtual void Open(const QString& path, TextExtent extent = TextExtent::Whole) = 0;
  // Opens the file at `path` to read on from `point`, left by an earlier
  // reading of it: the values appended since, the header not again. False
  // (the spectrum closed) when the file is not that one grown by appends
  // (replaced, cut or rewritten), or the format cannot go on from a point:
  // the caller reads it again whole.
  virtual bool OpenAfter(const QString& path, const ContinuationPoint& point) = 0;
  virtual void Close() = 0;

  // The legend's line: the first 99 characters of the header (see
  // SpectrumReader::TakeHeaderLine). False, `line` untouched, when the
  // spectrum could not be opened.
  virtual bool TakeHeaderLine(QByteArray& line) = 0;
  virtual bool Failed() const = 0;
  // Whether the values are counts (integers, the native format's), not reals.
  virtual bool ValuesAreCounts() const = 0;
  virtual const SpectrumAbscissa& Abscissa() const = 0;

  // Hands the value source to `visitor`.
  virtual void ReadWith(ValueVisitor& visitor) = 0;

  // Whether the format reads on from a continuation point (OpenAfter); a
  // spectrum that does not is read again whole when its file changes.
  virtual bool Continues() const = 0;
  // Where this reading has stopped, for OpenAfter: after a reading of
  // complete lines of a format that can go on. None otherwise: such a
  // spectrum is read again whole when its file changes.
  virtual std::optional<ContinuationPoint> Continuation() const = 0;
  // True once the reading met the end of the text for good (a Ctrl-Z):
  // nothing written later is ever read.
  virtual bool MetEndOfText() const = 0;
};

// Up to `values.size()` values from the next one on (the first with
// `ordinal`) into `values`, converted to double (exactly, for counts);
// returns how many. When they end before, `stop` tells how (End or
// FormatError); otherwise it is left alone.
std::size_t ReadValueBlock(Spectrum& spectrum, std::int64_t ordinal, std::span<double> values, SampleResult& stop);

// Reads through the rest of the values, from the one with `ordinal`: how
// many there were, the last of them (unchanged if none), and what ended them.
SampleResult SkipValues(Spectrum& spectrum, std::int64_t ordinal, std::int64_t& read, double& last);

// The nearest 32-bit count of a value (saturated at the range's ends): what
// the regions and the status line take of a real value.
std::int32_t NearestCount(double value);

}  // namespace qkt
