// Derived entries: their keys, their inputs, and their values computed from
// the inputs' files.
#include "plot/io/derived_entry.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <sys/mman.h>
#include <sys/stat.h>
#include <map>
#include <mutex>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "plot/io/native_spectrum.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"

namespace qkt {
namespace {

// What follows the block mark in a derived entry's key.
constexpr char16_t kDerivedMark = u'=';

QString Prefix() { return QString(QChar(kBlockMark)) + QChar(kDerivedMark); }

// The first `capacity` bytes of `text` or fewer, ending at a character's end (UTF-8).
QByteArray Utf8Prefix(const std::string& text, qsizetype capacity) {
  QByteArray bytes = QByteArray::fromStdString(text);
  if (bytes.size() <= capacity) return bytes;
  qsizetype end = capacity;
  while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  return bytes.left(end);
}

// What tells that an input is as it was when a derived block was computed
// from it: its identity, size and times (a rewrite in place changes them).
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modified = 0, changed = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::vector<FileStamp> StampsOf(const QStringList& files) {
  std::vector<FileStamp> stamps;
  for (const QString& file : files) {
    struct stat info {};
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &info) != 0) {
      stamps.emplace_back();
      continue;
    }
    stamps.push_back({true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                      static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec});
  }
  return stamps;
}

// The last few derived blocks computed, the latest last: a drawing, its
// regions and its counts in view open an entry several times, and each
// opening after the first takes the block computed for the same inputs.
struct Kept {
  QString key;
  std::vector<FileStamp> stamps;
  std::shared_ptr<const SpectrumBlock> block;
};
constexpr std::size_t kKeptBlocks = 8;
std::mutex kept_mutex;
std::vector<Kept>& KeptBlocks() {
  static std::vector<Kept> kept;
  return kept;
}
// Why the latest computations that failed failed, by entry (DerivedEntryProblem).
constexpr std::size_t kKeptProblems = 64;
std::map<QString, QString>& Problems() {
  static std::map<QString, QString> problems;
  return problems;
}

// The axis a background of a derived spectrum is taken on, from its first input's kind.
analysis::SpectrumAxis AxisOf(AbscissaKind kind) {
  switch (kind) {
    case AbscissaKind::KineticEnergy:
      return analysis::SpectrumAxis::KineticEnergy;
    case AbscissaKind::BindingEnergy:
      return analysis::SpectrumAxis::BindingEnergy;
    case AbscissaKind::Energy:
      return analysis::SpectrumAxis::Energy;
    case AbscissaKind::Channel:
      break;
  }
  return analysis::SpectrumAxis::Channels;
}

// Room for the counts of the native file `file`: at most one for every two
// bytes, within a bound past which the vector grows as it is read.
std::size_t NativeCountsRoom(const QString& file) {
  constexpr std::int64_t kMostReserved = std::int64_t{1} << 27;  // a GB of address space
  struct stat info {};
  if (::stat(QFile::encodeName(file).constData(), &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::size_t>(std::min<std::int64_t>(info.st_size / 2 + 1, kMostReserved));
}

// Asks for the whole pages of a long vector's room to be huge pages where
// the system gives them on request: a long spectrum's first writing then
// takes one page fault per 2 MB rather than per 4 kB. Only advice: nothing
// changes where it is not taken.
void AdviseHugePages(double* data, std::size_t capacity) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data + capacity)) & ~(kHugePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

bool IsDerivedEntry(const QString& key) { return key.startsWith(Prefix()); }

QString DerivedEntryKey(const analysis::Recipe& recipe) {
  return Prefix() + QString::fromStdString(analysis::RecipeText(recipe));
}

QString RecipeTextOfEntry(const QString& key) { return IsDerivedEntry(key) ? key.mid(Prefix().size()) : QString(); }

std::optional<analysis::Recipe> RecipeOfEntry(const QString& key) {
  if (!IsDerivedEntry(key)) return std::nullopt;
  analysis::RecipeParse parse = analysis::ParseRecipe(RecipeTextOfEntry(key).toStdString());
  return std::move(parse.recipe);
}

QStringList FilesOfEntry(const QString& key) {
  if (!IsDerivedEntry(key)) return {FileOfEntry(key)};
  QStringList files;
  if (const std::optional<analysis::Recipe> recipe = RecipeOfEntry(key)) {
    for (const std::string& file : analysis::RecipeFiles(*recipe)) files.push_back(QString::fromStdString(file));
  }
  return files;
}

bool EntryExists(const QString& key) {
  if (!IsDerivedEntry(key)) return FileExists(FileOfEntry(key));
  const QStringList files = FilesOfEntry(key);
  return !files.isEmpty() && std::all_of(files.begin(), files.end(), [](const QString& f) { return FileExists(f); });
}

QString MissingFileOfEntry(const QString& key) {
  if (!IsDerivedEntry(key)) return FileOfEntry(key);
  for (const QString& file : FilesOfEntry(key)) {
    if (!FileExists(file)) return file;
  }
  return RecipeTextOfEntry(key);  // a text that is no recipe: nothing to read
}

analysis::Derivation ReadDerivationInput(const std::string& path) {
  const QString file = QString::fromStdString(path);
  const auto refuse = [&](const QString& why) {
    return analysis::Derivation{std::nullopt, QCoreApplication::translate("qkt::DerivedEntry", "“%1”：%2")
                                                  .arg(QDir::toNativeSeparators(file), why)
                                                  .toStdString()};
  };
  if (!FileExists(file)) return refuse(QCoreApplication::translate("qkt::DerivedEntry", "文件不存在"));
  SpectrumOpener opener;
  // Complete lines: a file being written gives the lines written so far.
  Spectrum& spectrum = opener.Open(file, TextExtent::CompleteLines);
  QByteArray header;
  if (!spectrum.TakeHeaderLine(header)) {
    spectrum.Close();
    return refuse(QCoreApplication::translate("qkt::DerivedEntry", "无法读取"));
  }
  // The values are read straight into their vector, a block at a time: the
  // native counts in bulk (ReadValueBlock), into room reserved for as many
  // counts as the file can hold (a count and its line end take two bytes at
  // least), so that a long spectrum is neither copied as its vector grows
  // nor staged. The room not written is never touched, so it costs address
  // space, not memory.
  std::vector<double> values;
  if (dynamic_cast<NativeSpectrum*>(&spectrum) != nullptr) {
    values.reserve(NativeCountsRoom(file));
    AdviseHugePages(values.data(), values.capacity());
  }
  SampleResult stop;
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  for (;;) {
    const std::size_t held = values.size();
    values.resize(held + kBlock);
    const std::size_t read =
        ReadValueBlock(spectrum, static_cast<std::int64_t>(held) + 1, std::span<double>(values).subspan(held), stop);
    values.resize(held + read);
    if (read < kBlock) break;
  }
  const bool counts = spectrum.ValuesAreCounts();
  const SpectrumAbscissa abscissa = spectrum.Abscissa();
  spectrum.Close();
  if (stop.kind == SampleResult::Kind::FormatError) {
    return refuse(QCoreApplication::translate("qkt::DerivedEntry", "第 %1 个值有格式错误").arg(stop.ordinal));
  }
  analysis::Spectrum result;
  if (HasEnergies(abscissa.kind) && abscissa.energies.size() >= values.size()) {
    result.x.assign(abscissa.energies.begin(), abscissa.energies.begin() + static_cast<std::ptrdiff_t>(values.size()));
  } else {
    result.x.reserve(values.size());
    AdviseHugePages(result.x.data(), result.x.capacity());
    result.x.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) result.x[i] = static_cast<double>(i);
  }
  result.y = std::move(values);
  result.counts = counts;
  return {std::move(result), {}};
}

DerivedBlock ComputeDerivedBlock(const analysis::Recipe& recipe) {
  std::optional<AbscissaKind> kind;  // of the first input read
  const auto source = [&](const std::string& path) {
    analysis::Derivation input = ReadDerivationInput(path);
    if (!kind && input.spectrum) {
      SpectrumOpener opener;
      Spectrum& spectrum = opener.Open(QString::fromStdString(path), TextExtent::CompleteLines);
      kind = spectrum.Abscissa().kind;
      spectrum.Close();
    }
    return input;
  };
  // The background is taken after the inputs are read, so the first one's kind is known by then.
  const auto background = [&](analysis::BackgroundModel model, std::span<const double> x, std::span<const double> y,
                              bool counts) {
    return analysis::SpectrumBackground(model, x, y, counts, AxisOf(kind.value_or(AbscissaKind::Channel)));
  };
  analysis::Evaluation evaluation = analysis::EvaluateRecipe(recipe, source, background);
  if (!evaluation.spectrum) return {nullptr, QString::fromStdString(evaluation.error.Text())};
  analysis::Spectrum& spectrum = *evaluation.spectrum;
  auto block = std::make_shared<SpectrumBlock>();
  block->header = Utf8Prefix(analysis::RecipeCaption(recipe), kHeaderLineCapacity);
  block->abscissa.kind = kind.value_or(AbscissaKind::Channel);
  if (HasEnergies(block->abscissa.kind)) block->abscissa.energies = std::move(spectrum.x);
  block->values = std::move(spectrum.y);
  block->counts = spectrum.counts;
  return {std::move(block), {}};
}

FoundBlock FindDerivedBlock(const QString& key) {
  const std::optional<analysis::Recipe> recipe = RecipeOfEntry(key);
  if (!recipe) return {};
  const QStringList files = FilesOfEntry(key);
  const std::vector<FileStamp> stamps = StampsOf(files);
  {
    const std::lock_guard lock(kept_mutex);
    for (const Kept& kept : KeptBlocks()) {
      if (kept.key == key && kept.stamps == stamps) return {true, kept.block, 0};
    }
  }
  DerivedBlock derived = ComputeDerivedBlock(*recipe);
  {
    const std::lock_guard lock(kept_mutex);
    std::map<QString, QString>& problems = Problems();
    if (derived.block == nullptr) {
      problems[key] = derived.error;
      // A list of many failing recipes keeps only the newest reasons.
      if (problems.size() > kKeptProblems) problems.erase(problems.begin());
    } else {
      problems.erase(key);
    }
  }
  if (derived.block == nullptr) return {};
  // Kept only when every input was as it is now throughout the computation.
  if (StampsOf(files) == stamps) {
    const std::lock_guard lock(kept_mutex);
    std::vector<Kept>& kept = KeptBlocks();
    std::erase_if(kept, [&](const Kept& k) { return k.key == key; });
    kept.push_back({key, stamps, derived.block});
    if (kept.size() > kKeptBlocks) kept.erase(kept.begin());
  }
  return {true, std::move(derived.block), 0};
}

QString DerivedEntryProblem(const QString& key) {
  const std::lock_guard lock(kept_mutex);
  const std::map<QString, QString>& problems = Problems();
  const auto found = problems.find(key);
  return found == problems.end() ? QString() : found->second;
}

}  // namespace qkt
