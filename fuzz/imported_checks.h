#pragma once
// What every outcome of an imported-spectrum reader must hold, whatever the
// bytes: a message naming the file and a line within the text, or blocks
// whose points agree in number, are all finite, and are no more than the
// bytes can hold. A breach aborts, so that libFuzzer keeps the input.

#include <QByteArrayView>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "plot/io/imported_spectrum.h"

namespace qkt::fuzz {

[[noreturn]] inline void Breach(const char* what) {
  std::fprintf(stderr, "imported reader breaks its promise: %s\n", what);
  std::abort();
}

inline void Require(bool condition, const char* what) {
  if (!condition) Breach(what);
}

inline bool AllFinite(const std::vector<double>& values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

inline void CheckOutcome(const ImportOutcome& outcome, QByteArrayView bytes, const QString& path, const char* format) {
  const auto lines = static_cast<std::int64_t>(bytes.count('\n') + bytes.count('\r')) + 1;
  if (!outcome.error.isEmpty()) {
    Require(outcome.blocks.empty(), "blocks beside an error");
    Require(outcome.error.startsWith(path), "an error that does not name the file");
    Require(outcome.error_line >= 0 && outcome.error_line <= lines + 1, "an error line outside the text");
    Require(outcome.error_line == 0 || outcome.error.contains(QStringLiteral("第 %1 行").arg(outcome.error_line)),
            "an error that does not name its line");
    return;
  }
  Require(!outcome.blocks.empty(), "neither blocks nor an error");
  std::size_t points = 0;
  for (const ImportedBlock& block : outcome.blocks) {
    Require(block.format == QLatin1String(format), "a block of another format");
    Require(block.energies.size() == block.values.size(), "energies and values differ in number");
    Require(block.transmission.empty() || block.transmission.size() == block.values.size(),
            "transmission and values differ in number");
    Require(AllFinite(block.energies) && AllFinite(block.values) && AllFinite(block.transmission),
            "a value that is not finite");
    Require(block.first_line >= 1 && block.first_line <= lines, "a block starting outside the text");
    Require(block.dropped_points >= 0, "a negative count of dropped points");
    for (const auto& number :
         {block.excitation_energy, block.work_function, block.dwell_time, block.acquisition_time}) {
      Require(!number || std::isfinite(*number), "metadata that is not finite");
    }
    points += block.values.size();
  }
  Require(points <= static_cast<std::size_t>(bytes.size()) / 2 + 1, "more points than the bytes hold");
}

}  // namespace qkt::fuzz
