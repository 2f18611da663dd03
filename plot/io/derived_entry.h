#pragma once
// Derived entries: list entries whose spectrum is computed from a recipe
// (plot/analysis/derive_recipe.h) over other spectrum files, not read from a
// file of its own. The entry's key is the block mark (U+0000), "=" and the
// recipe's canonical text, so it never names a file (FileOfEntry gives an
// empty path) and is never taken for a block; the list, the picture's record
// and the session hold the key, hence the recipe, never the values. Opening
// the key (SpectrumOpener) reads the inputs and computes the spectrum anew,
// so a changed input gives the new values at the next drawing.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "plot/analysis/derive_evaluation.h"
#include "plot/analysis/derive_recipe.h"
#include "plot/io/memory_spectrum.h"

namespace qkt {

// Whether `key` names a derived entry.
bool IsDerivedEntry(const QString& key);
// The key of the derived entry of `recipe`.
QString DerivedEntryKey(const analysis::Recipe& recipe);
// The recipe of a derived entry's key; none for any other key (or a text that is no recipe).
std::optional<analysis::Recipe> RecipeOfEntry(const QString& key);
// The canonical recipe text of a derived entry's key (empty for any other key).
QString RecipeTextOfEntry(const QString& key);

// The files an entry reads: a derived entry's inputs (each once), else its own file.
QStringList FilesOfEntry(const QString& key);
// Whether an entry can be drawn: its file exists, or every input of a derived entry does.
bool EntryExists(const QString& key);
// The file a missing entry is missing for its message: its own, or a derived entry's first missing input.
QString MissingFileOfEntry(const QString& key);

// The spectrum of the file at `path` (its first block), as the derivations
// take it: the energies of its points (channels 0, 1, ... for a spectrum
// without energies), its values and whether they are counts; or why not,
// naming the file.
analysis::Derivation ReadDerivationInput(const std::string& path);

// A derived entry's values as a block: its legend line is its caption
// (UTF-8), its points lie at the energies of its inputs (of the first one's
// kind) or at channels. Not opened when the recipe cannot be computed;
// `error` then says why (the evaluation's message with its column).
struct DerivedBlock {
  std::shared_ptr<const SpectrumBlock> block;
  QString error;
};
DerivedBlock ComputeDerivedBlock(const analysis::Recipe& recipe);

// The block finder of derived entries' decoder (spectrum_formats.h).
FoundBlock FindDerivedBlock(const QString& key);
// Why the last computation of the derived entry `key` failed (its recipe's
// refusal, an input that cannot be read), for the message of a drawing that
// could not take it; empty when its last computation succeeded.
QString DerivedEntryProblem(const QString& key);

}  // namespace qkt
