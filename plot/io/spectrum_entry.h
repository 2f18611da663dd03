#pragma once
// What a list entry names: a spectrum file, or one block (region) of a file
// of several. The entry's key is what the list, the picture's record, the
// regions' counts and the session hold: the file's path alone, or the path,
// a U+0000 and the block's number (0-based). No path holds U+0000, so a key
// is never ambiguous whatever its path holds (" ▸ " included), and the file
// system is only ever handed FileOfEntry. The caption the list shows is the
// path, then " ▸ " and the block's name for a block.

#include <QString>
#include <optional>
#include <vector>

namespace qkt {

// What separates a block entry's path from its block number.
inline constexpr char16_t kBlockMark = u'\0';
// What separates a block entry's path from its block's name in its caption.
inline constexpr char16_t kBlockCaptionMark[] = u" ▸ ";

// The key of block `block` of the file at `path`.
QString BlockEntryKey(const QString& path, int block);
// The file of an entry: its key up to the block mark.
QString FileOfEntry(const QString& key);
// The block an entry names; none for a whole file (its first block, where it has several).
std::optional<int> BlockOfEntry(const QString& key);
// Whether the key names one block of a file of several: never a derived
// entry's key (derived_entry.h), which also holds the block mark.
bool IsBlockEntry(const QString& key);

// The caption of a block entry: the path, " ▸ ", the block's name.
QString BlockCaption(const QString& path, const QString& name);

// The caption of the entry `key`: its path, or for a block the path and the
// block's name as its file names it now (its number where the file no longer has it).
QString CaptionOfEntry(const QString& key);

// One entry of the list: its key and its caption.
struct ListedEntry {
  QString key;
  QString caption;
  friend bool operator==(const ListedEntry&, const ListedEntry&) = default;
};

// The entries the list takes for the file at `path`: one per block for a
// file of other programs' spectra with several, else the path itself (a
// ".dat" file always, and any file that cannot be read: its drawing tells why).
std::vector<ListedEntry> EntriesOfFile(const QString& path);

}  // namespace qkt
