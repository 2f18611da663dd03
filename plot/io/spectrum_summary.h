#pragma once
// What a list entry is, as the list's tooltip and the renderer's --list tell
// it: its file's kind (native, VAMAS, SPECS, text), its abscissa, its first
// and last energy, its points and hν, or why its file cannot be read.

#include <QString>
#include <cstdint>
#include <optional>

#include "plot/io/spectrum.h"
#include "plot/io/spectrum_entry.h"

namespace qkt {

struct EntrySummary {
  QString caption;
  QString kind;  // "native", "VAMAS", "SPECS", "text"
  AbscissaKind abscissa = AbscissaKind::Channel;
  std::optional<double> first_energy, last_energy;  // for energies
  std::int64_t points = -1;                         // -1: not counted (a ".dat" file for the tooltip)
  std::optional<double> photon_energy;
  bool counts = true;
  QString work_function;  // the file's work function as written, shown but never applied; empty where none
  QString error;          // empty when the entry can be read
};

// The summary of `entry`; `count_native` reads a ".dat" file through to count its channels.
EntrySummary SummaryOfEntry(const ListedEntry& entry, bool count_native = false);

// The abscissa's name: "channel", "kinetic", "binding", "energy" (of no kind given).
QString AbscissaName(AbscissaKind kind);

// The tooltip's text: "VAMAS，动能 136.61 – 1486.61 eV，1351 点，hν 1486.61 eV".
QString EntrySummaryText(const EntrySummary& summary);

}  // namespace qkt
