#pragma once
// Atomic percentages from the areas of a survey's peaks: each area divided
// by its line's sensitivity factor, the analyser's transmission and the
// electrons' attenuation length at the line's kinetic energy, normalised to
// 100 %, with the error of each percentage propagated from the areas'; the
// table as CSV and as tab-separated text. Pure arithmetic over rows the
// caller fills in (the areas from its peaks, the lines from element_lines).
//
// For row i of area I_i, RSF S_i and kinetic energy KE_i = hν − BE_i:
//
//   T_i = the row's transmission where the file gives one, else KE_i^−x
//   λ_i = KE_i^m          (the attenuation length, up to a constant that cancels)
//   c_i = I_i / (S_i·T_i·λ_i),   C = Σ_j c_j
//   x_i = 100 · c_i / C   (atomic %)
//
// The error: the areas are independent with standard errors σ_j; S, T and λ
// are taken as exact. Every x_i depends on every area through C, so with
// u_j = σ_j / (S_j·T_j·λ_j) (the error of c_j) and ∂x_i/∂I_j =
// 100·(δ_ij·C − c_i) / (C²·S_j·T_j·λ_j),
//
//   σ(x_i)² = Σ_j (∂x_i/∂I_j · σ_j)²
//           = (100/C)² · [ (1 − f_i)²·u_i² + f_i²·Σ_{j≠i} u_j² ],   f_i = c_i/C
//
// (first order in the σ's: the area's own error counts with 1 − f_i, less
// than alone, because it also raises the total; every other area's error
// counts with f_i through the total). One row gives 100 % ± 0. The
// percentages sum to 100, so their errors are correlated; each is given alone.
//
// A doublet's peak (Cu 2p: 2p1/2 and 2p3/2) counts both lines: the caller
// sums their areas and takes the sum of their RSFs (CountedLines does).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/analysis/element_lines.h"

namespace qkt::analysis {

struct QuantificationRow {
  std::string line;                    // the line the peak is assigned to: "Cu 2p"
  double binding_energy = 0.0;         // BE_i, eV (an Auger line's hν − KE)
  double area = 0.0;                   // I_i, not negative
  std::optional<double> area_error;    // σ_i; without one, no percentage has an error
  double rsf = 0.0;                    // S_i, positive (editable: the table's is a start)
  std::optional<double> transmission;  // T_i where the file gives one, positive
};

struct QuantificationSettings {
  double photon_energy = kAlKalpha;    // hν, eV
  double transmission_exponent = 0.0;  // x of T = KE^−x for rows without their own T; 0: T = 1
  double attenuation_exponent = 0.6;   // m of λ ∝ KE^m; 0 leaves λ out
};

struct QuantifiedRow {
  QuantificationRow row;
  double kinetic_energy = 0.0;  // KE_i = hν − BE_i
  double transmission = 0.0;    // T_i
  double attenuation = 0.0;     // λ_i = KE_i^m
  double corrected_area = 0.0;  // c_i = I_i / (S_i·T_i·λ_i)
  double atomic_percent = 0.0;
  std::optional<double> atomic_percent_error;
};

// The rows quantified, in their order; or, when refused, no rows and a
// refusal (Chinese, naming the row and its line, or the setting): no rows;
// hν or an exponent not a finite number (hν not positive); a row whose
// area is negative or not finite, whose area error is negative or not
// finite, whose RSF or given transmission is not a positive finite number,
// whose line lies at or above hν (KE ≤ 0), or whose T or λ leaves the
// numbers' range; areas that are all zero (nothing to share out) or too
// large to add. No field of a quantified row is NaN or infinite.
struct QuantificationOutcome {
  std::vector<QuantifiedRow> rows;
  std::string refusal;  // empty exactly when quantified
};
QuantificationOutcome Quantify(std::span<const QuantificationRow> rows, const QuantificationSettings& settings);

// A row for a counted line: its name, its binding energy, its RSF (0 where
// the table gives none, so that Quantify asks for one), the peak's area and
// error.
QuantificationRow RowFor(const CountedLine& line, double area, std::optional<double> area_error);

// The counted line of that name ("C 1s", "Au 4f", "Tm 3d5/2": an element's
// symbol, a space, a name CountedLines gives it), or nothing.
std::optional<CountedLine> FindCountedLine(std::string_view name);

// The table as text. Columns, in this order:
//   line,energy,area,area_error,rsf,transmission,attenuation,atomic_percent,atomic_percent_error
// (energy: the binding energy, eV). Numbers as %.10g in the C locale; a value
// that does not exist is an empty field.
std::vector<std::string> QuantificationColumns();
std::vector<std::string> QuantificationFields(const QuantifiedRow& row);
// CSV by RFC 4180: the header, then a line per row, each ended by CR LF.
std::string QuantificationCsv(std::span<const QuantifiedRow> rows);
// Tab-separated for the clipboard, each line ended by LF; a field holding a
// tab, a line end or a double quote is quoted, its quotes doubled.
std::string QuantificationTabText(std::span<const QuantifiedRow> rows);

}  // namespace qkt::analysis
