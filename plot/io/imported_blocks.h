#pragma once
// Other programs' spectra (imported_spectrum.h) as the drawing takes them:
// each file's blocks made SpectrumBlocks (energies, values, hν, whether the
// values are counts, the metadata a physicist reads), read once and kept
// while the file is unchanged, so that the entries of a file of a thousand
// blocks open in turn without reading it a thousand times; and their formats'
// decoders, claims by content and names, for the format registry.

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "plot/io/imported_spectrum.h"
#include "plot/io/memory_spectrum.h"

namespace qkt {

struct SpectrumFormat;

// A file of other programs' spectra, read.
struct ImportedBlocks {
  ImportedFormat format = ImportedFormat::None;
  // Empty when read; otherwise the reader's refusal, naming the file and the line.
  QString error;
  std::int64_t error_line = 0;
  std::vector<std::shared_ptr<const SpectrumBlock>> blocks;
  std::vector<QString> names;  // each block's name, e.g. "C 1s"
};

// The blocks of the file at `path` read as `format`: kept from the last
// reading while the file's identity, size and times are those it had.
std::shared_ptr<const ImportedBlocks> ImportedBlocksOf(const QString& path, ImportedFormat format);

// Forgets every file kept: the next reading of each reads it again (for
// measurements of a first reading).
void ForgetImportedBlocks();

// The drawing's block of an imported one: the legend line its name, energies
// of the kind the file gives (unknown kinds as AbscissaKind::Energy), hν, the
// values and whether they are counts; points whose energies do not run one
// way are put in the order of their energies.
SpectrumBlock SpectrumBlockOf(const ImportedBlock& block);

// The decoder of `format`'s files: a MemorySpectrum that opens an entry's
// key (a file, or one block of it, spectrum_entry.h) on the kept blocks. A
// refused file is a format error at the line its reader named.
std::unique_ptr<Spectrum> NewImportedSpectrum(ImportedFormat format);

// Which of these formats a registry entry is (by its name), if one of them.
std::optional<ImportedFormat> ImportedFormatOf(const SpectrumFormat& format);

// Content claims for the registry: the file's first bytes sniffed as `format`.
bool ClaimsVamas(QByteArrayView head);
bool ClaimsSpecsXy(QByteArrayView head);
bool ClaimsTwoColumnText(QByteArrayView head);

}  // namespace qkt
