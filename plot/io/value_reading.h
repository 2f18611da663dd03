#pragma once
// Reading a spectrum's values with one generic loop for every source kind:
// ReadValuesWith hands the spectrum's source to `read`, a generic lambda (or
// any callable taking each source), instantiated once per source kind, so
// that the loop inside runs on the source's inline calls (see ValueVisitor).

#include <cstdint>
#include <type_traits>

#include "plot/io/count_keys.h"
#include "plot/io/memory_spectrum.h"
#include "plot/io/native_spectrum.h"
#include "plot/io/spectrum.h"

namespace qkt {

template <typename Reading>
void ReadValuesWith(Spectrum& spectrum, Reading&& read) {
  class Visitor final : public ValueVisitor {
   public:
    explicit Visitor(Reading& read) : read_(read) {}
    void Read(NativeCountSource& counts) override { read_(counts); }
    void Read(MemoryValueSource& values) override { read_(values); }

   private:
    Reading& read_;
  } visitor(read);
  spectrum.ReadWith(visitor);
}

// A key's value, and the count the regions and the status line take of it.
inline double ValueOfKey(CountKey key) { return CountOfKey(key); }
inline double ValueOfKey(double value) { return value; }
inline std::int32_t CountOfValueKey(CountKey key) { return CountOfKey(key); }
inline std::int32_t CountOfValueKey(double value) { return NearestCount(value); }

}  // namespace qkt
