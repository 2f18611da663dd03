// Other programs' files as blocks for the drawing, kept while unchanged.
#include "plot/io/imported_blocks.h"

#include <QFile>
#include <algorithm>
#include <mutex>
#include <numeric>
#include <sys/stat.h>

#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"

namespace qkt {
namespace {

// What tells a kept reading from a file changed since.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modified = 0, changed = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOf(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return {true,
          static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

struct Kept {
  QString path;
  ImportedFormat format;
  FileStamp stamp;
  std::shared_ptr<const ImportedBlocks> blocks;
  std::size_t points = 0;
};

// The last few files read, the latest last; bounded by files and by points,
// so that a few large files do not stay in memory.
constexpr std::size_t kKeptFiles = 8;
constexpr std::size_t kKeptPoints = std::size_t{1} << 25;

std::mutex kept_mutex;
std::vector<Kept>& KeptFiles() {
  static std::vector<Kept> kept;
  return kept;
}

std::shared_ptr<const ImportedBlocks> Read(const QString& path, ImportedFormat format) {
  ImportOutcome outcome = ReadImportedFile(path, format);
  auto file = std::make_shared<ImportedBlocks>();
  file->format = format;
  file->error = outcome.error;
  file->error_line = outcome.error_line;
  for (const ImportedBlock& block : outcome.blocks) {
    file->blocks.push_back(std::make_shared<const SpectrumBlock>(SpectrumBlockOf(block)));
    file->names.push_back(block.name);
  }
  return file;
}

AbscissaKind KindOf(ImportedAxis axis) {
  switch (axis) {
    case ImportedAxis::Kinetic:
      return AbscissaKind::KineticEnergy;
    case ImportedAxis::Binding:
      return AbscissaKind::BindingEnergy;
    case ImportedAxis::Unknown:
      break;
  }
  return AbscissaKind::Energy;
}

QString Number(double value) { return QString::number(value, 'g', 10); }

}  // namespace

std::shared_ptr<const ImportedBlocks> ImportedBlocksOf(const QString& path, ImportedFormat format) {
  const FileStamp stamp = StampOf(path);
  {
    const std::lock_guard lock(kept_mutex);
    for (const Kept& kept : KeptFiles()) {
      if (stamp.exists && kept.path == path && kept.format == format && kept.stamp == stamp) return kept.blocks;
    }
  }
  std::shared_ptr<const ImportedBlocks> file = Read(path, format);
  // Kept only when the file was as it is now throughout its reading.
  if (!stamp.exists || StampOf(path) != stamp) return file;
  std::size_t points = 0;
  for (const auto& block : file->blocks) points += block->values.size();
  const std::lock_guard lock(kept_mutex);
  std::vector<Kept>& kept = KeptFiles();
  std::erase_if(kept, [&](const Kept& k) { return k.path == path && k.format == format; });
  kept.push_back({path, format, stamp, file, points});
  std::size_t total = 0;
  for (const Kept& k : kept) total += k.points;
  while (kept.size() > 1 && (kept.size() > kKeptFiles || total > kKeptPoints)) {
    total -= kept.front().points;
    kept.erase(kept.begin());
  }
  return file;
}

void ForgetImportedBlocks() {
  const std::lock_guard lock(kept_mutex);
  KeptFiles().clear();
}

SpectrumBlock SpectrumBlockOf(const ImportedBlock& imported) {
  SpectrumBlock block;
  block.header = imported.name.toUtf8();
  block.abscissa.kind = KindOf(imported.abscissa);
  block.abscissa.photon_energy = imported.excitation_energy;
  block.counts = imported.values_are_counts;
  const std::size_t n = std::min(imported.energies.size(), imported.values.size());
  const auto& e = imported.energies;
  const bool rising = std::is_sorted(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(n));
  const bool falling = std::is_sorted(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(n), std::greater<>());
  if (rising || falling) {
    block.abscissa.energies.assign(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(n));
    block.values.assign(imported.values.begin(), imported.values.begin() + static_cast<std::ptrdiff_t>(n));
  } else {
    // A curve across an energy axis runs one way: the points in energy order, equal energies as the file has them.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return e[a] < e[b]; });
    block.abscissa.energies.reserve(n);
    block.values.reserve(n);
    for (const std::size_t i : order) {
      block.abscissa.energies.push_back(e[i]);
      block.values.push_back(imported.values[i]);
    }
  }
  auto& m = block.metadata;
  m.emplace_back(QStringLiteral("格式"), imported.format);
  m.emplace_back(QStringLiteral("名称"), imported.name);
  if (!imported.abscissa_label.isEmpty())
    m.emplace_back(QStringLiteral("横坐标"), imported.abscissa_label + QStringLiteral(" ") + imported.abscissa_unit);
  if (!imported.values_label.isEmpty()) m.emplace_back(QStringLiteral("纵坐标"), imported.values_label);
  if (imported.excitation_energy) m.emplace_back(QStringLiteral("hν/eV"), Number(*imported.excitation_energy));
  if (imported.work_function) m.emplace_back(QStringLiteral("功函数/eV（不计入）"), Number(*imported.work_function));
  if (!imported.technique.isEmpty()) m.emplace_back(QStringLiteral("技术"), imported.technique);
  if (!imported.source_label.isEmpty()) m.emplace_back(QStringLiteral("光源"), imported.source_label);
  if (!imported.sample.isEmpty()) m.emplace_back(QStringLiteral("样品"), imported.sample);
  if (!imported.acquired.isEmpty()) m.emplace_back(QStringLiteral("测量时间"), imported.acquired);
  if (imported.dwell_time) m.emplace_back(QStringLiteral("驻留时间/s"), Number(*imported.dwell_time));
  if (imported.scans) m.emplace_back(QStringLiteral("扫描次数"), QString::number(*imported.scans));
  return block;
}

std::unique_ptr<Spectrum> NewImportedSpectrum(ImportedFormat format) {
  return std::make_unique<MemorySpectrum>([format](const QString& key) {
    const std::shared_ptr<const ImportedBlocks> file = ImportedBlocksOf(FileOfEntry(key), format);
    FoundBlock found;
    found.error_line = std::max<std::int64_t>(file->error_line, 0);
    if (!file->error.isEmpty() || file->blocks.empty()) return found;
    const std::size_t block = static_cast<std::size_t>(BlockOfEntry(key).value_or(0));
    if (block >= file->blocks.size()) return found;  // the file has changed: the entry's block is gone
    found.opened = true;
    found.block = file->blocks[block];
    return found;
  });
}

std::optional<ImportedFormat> ImportedFormatOf(const SpectrumFormat& format) {
  for (const ImportedFormat kind : {ImportedFormat::Vamas, ImportedFormat::SpecsXy, ImportedFormat::TwoColumnText}) {
    if (format.name == QLatin1String(ImportedFormatName(kind))) return kind;
  }
  return std::nullopt;
}

bool ClaimsVamas(QByteArrayView head) { return SniffImportedFormat(head) == ImportedFormat::Vamas; }
bool ClaimsSpecsXy(QByteArrayView head) { return SniffImportedFormat(head) == ImportedFormat::SpecsXy; }
bool ClaimsTwoColumnText(QByteArrayView head) { return SniffImportedFormat(head) == ImportedFormat::TwoColumnText; }

}  // namespace qkt
