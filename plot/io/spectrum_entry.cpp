// The keys and captions of list entries, and a file's entries.
#include "plot/io/spectrum_entry.h"

#include "plot/io/derived_entry.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_formats.h"

namespace qkt {

QString BlockEntryKey(const QString& path, int block) { return path + QChar(kBlockMark) + QString::number(block); }

QString FileOfEntry(const QString& key) {
  const qsizetype mark = key.indexOf(QChar(kBlockMark));
  return mark < 0 ? key : key.left(mark);
}

bool IsBlockEntry(const QString& key) { return key.contains(QChar(kBlockMark)) && !IsDerivedEntry(key); }

std::optional<int> BlockOfEntry(const QString& key) {
  const qsizetype mark = key.indexOf(QChar(kBlockMark));
  if (mark < 0) return std::nullopt;
  bool ok = false;
  const int block = key.mid(mark + 1).toInt(&ok);
  return ok && block >= 0 ? std::optional<int>(block) : std::nullopt;
}

QString BlockCaption(const QString& path, const QString& name) {
  return path + QString::fromUtf16(kBlockCaptionMark) + name;
}

QString CaptionOfEntry(const QString& key) {
  if (IsDerivedEntry(key)) {
    const std::optional<analysis::Recipe> recipe = RecipeOfEntry(key);
    return recipe ? QString::fromStdString(analysis::RecipeCaption(*recipe)) : RecipeTextOfEntry(key);
  }
  const std::optional<int> block = BlockOfEntry(key);
  if (!block) return FileOfEntry(key);
  const QString path = FileOfEntry(key);
  if (const std::optional<ImportedFormat> imported = ImportedFormatOf(FormatOfFile(path))) {
    const std::shared_ptr<const ImportedBlocks> file = ImportedBlocksOf(path, *imported);
    if (static_cast<std::size_t>(*block) < file->names.size())
      return BlockCaption(path, file->names[static_cast<std::size_t>(*block)]);
  }
  return BlockCaption(path, QString::number(*block + 1));
}

std::vector<ListedEntry> EntriesOfFile(const QString& path) {
  const SpectrumFormat& format = FormatOfFile(path);
  const std::optional<ImportedFormat> imported = ImportedFormatOf(format);
  // Two-column text is one spectrum a file: it is read when drawn, not when listed.
  if (imported && *imported != ImportedFormat::TwoColumnText) {
    const std::shared_ptr<const ImportedBlocks> file = ImportedBlocksOf(path, *imported);
    if (file->blocks.size() > 1) {
      std::vector<ListedEntry> entries;
      entries.reserve(file->blocks.size());
      for (std::size_t i = 0; i < file->blocks.size(); ++i) {
        const int block = static_cast<int>(i);
        entries.push_back({BlockEntryKey(path, block), BlockCaption(path, file->names[i])});
      }
      return entries;
    }
  }
  return {{path, path}};
}

}  // namespace qkt
