#pragma once
// Spectra that other programs write, read into blocks of points: VAMAS
// (ISO 14976, ".vms", REGULAR and IRREGULAR scans), SPECS SpecsLab ".xy" and
// two-column text (energy and intensity a line). The readers take a file's
// bytes and give every block it holds with the metadata a physicist reads
// (names, hν, the energy axis's kind, dwell time, scans); a file they cannot
// read whole gives no blocks and a Chinese message naming the file and the
// line. They never throw, never read outside the bytes, and never allocate
// for more points than the bytes can hold, whatever counts a file claims.
// Reading rules common to all three (docs/format.md, "Spectra from other
// programs"): line ends are LF, CR LF or a lone CR; a Ctrl-Z ends the text; a
// UTF-8 byte-order mark is skipped; texts are UTF-8, else GBK.

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qkt {

// The energies' kind as the file gives them: the abscissa is never converted.
enum class AbscissaKind { Kinetic, Binding, Unknown };

struct ImportedBlock {
  // The block or region name as a physicist reads it, e.g. "C 1s": VAMAS's
  // block identifier, SPECS's region (with its cycle, curve and scan where the
  // region holds several), for text the file's name without its extension.
  QString name;
  QString format;  // "VAMAS", "SPECS", "text"
  AbscissaKind abscissa = AbscissaKind::Unknown;
  QString abscissa_label, abscissa_unit;  // e.g. "Kinetic Energy", "eV"
  // One per point, as the file gives them (REGULAR VAMAS: start + i * step);
  // every value finite. A point whose count, transmission or energy the file
  // marks as missing (VAMAS's 1e37) is dropped, and counted in dropped_points.
  std::vector<double> energies;
  std::vector<double> values;  // the counts, or counts per second, or other values
  QString values_label;        // what the file calls them, e.g. "counts", "counts/s"
  // False for rates and other values: no Poisson error may be claimed for them.
  bool values_are_counts = true;
  std::vector<double> transmission;  // one per point, or empty where the file has none
  std::int64_t dropped_points = 0;
  std::optional<double> excitation_energy;  // hν in eV
  std::optional<double> work_function;      // in eV: shown, never applied
  QString technique;                        // "XPS", "AES diff", ...
  QString source_label;                     // "Al", "Mg", "XR 50", ...
  QString sample;                           // VAMAS's sample identifier, SPECS's group
  QString comment;                          // the block's comment lines, joined by line feeds
  QString file_comment;                     // the whole file's comment lines (VAMAS's experiment comment)
  QString acquired;                         // when it was measured, as the file writes it
  // The counting time behind each point's value in s: dwell time times scans.
  std::optional<double> acquisition_time;
  std::optional<double> dwell_time;  // s a point in one scan
  std::optional<int> scans;
  // SPECS only: the data run's place in its region (absent where the file does not say).
  std::optional<int> cycle, curve, scan;
  std::int64_t first_line = 0;  // 1-based line where the block starts, for messages
};

struct ImportOutcome {
  std::vector<ImportedBlock> blocks;  // empty when refused
  // Empty when read; otherwise "<file>：第 12 行：<what is wrong>" (the file's
  // native path), or "<file>：<what is wrong>" where no line is to blame.
  QString error;
  std::int64_t error_line = 0;  // the line named in `error`, 0 where none is
};

ImportOutcome ReadVamas(QByteArrayView bytes, const QString& path);
ImportOutcome ReadSpecsXy(QByteArrayView bytes, const QString& path);
ImportOutcome ReadTwoColumnText(QByteArrayView bytes, const QString& path);

// Content sniffing: which of these formats a file's first bytes look like.
// kSniffBytes are enough; fewer are read as the whole file.
enum class ImportedFormat { Vamas, SpecsXy, TwoColumnText, None };
inline constexpr qsizetype kSniffBytes = 4096;
ImportedFormat SniffImportedFormat(QByteArrayView first_bytes);
const char* ImportedFormatName(ImportedFormat format);  // "VAMAS", "SPECS", "text", ""

// The largest file the readers take: 512 MiB. Reading holds the file's bytes
// and then its points (at most about 24 bytes a point), so a file at the
// limit may take a few GB for a moment; larger ones are refused at once.
inline constexpr std::int64_t kImportFileLimit = std::int64_t{512} << 20;

// A file's bytes, read safely: anything that is not a regular file (a folder,
// a pipe, a device, a socket) is refused before it is opened for reading, so
// that nothing blocks; so is a file over `limit`. `error` names the file.
struct ImportFileBytes {
  QByteArray bytes;
  QString error;  // empty when read
};
ImportFileBytes ReadImportFileBytes(const QString& path, std::int64_t limit = kImportFileLimit);

// Reads the file at `path` in `format`; with ImportedFormat::None, in the
// format its first bytes look like (refused when none of these).
ImportOutcome ReadImportedFile(const QString& path, ImportedFormat format = ImportedFormat::None);

}  // namespace qkt
