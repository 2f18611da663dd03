// The table of spectrum formats and the rules that read it.
#include "plot/io/spectrum_formats.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <algorithm>
#include <array>

#include "platform/file_system.h"
#include "plot/io/derived_entry.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/memory_spectrum.h"
#include "plot/io/native_spectrum.h"
#include "plot/io/spectrum_entry.h"

namespace qkt {
namespace {

std::unique_ptr<Spectrum> NewNativeSpectrum(std::size_t buffer_size) {
  return std::make_unique<NativeSpectrum>(buffer_size);
}

std::unique_ptr<Spectrum> NewVamasSpectrum(std::size_t) { return NewImportedSpectrum(ImportedFormat::Vamas); }
std::unique_ptr<Spectrum> NewSpecsSpectrum(std::size_t) { return NewImportedSpectrum(ImportedFormat::SpecsXy); }
std::unique_ptr<Spectrum> NewTextSpectrum(std::size_t) { return NewImportedSpectrum(ImportedFormat::TwoColumnText); }

// One entry per format; a new format is one more entry (docs/plot-model.md).
// The names of other programs' formats are ImportedFormatName's.
const std::vector<SpectrumFormat>& Table() {
  static const std::vector<SpectrumFormat> formats{
      {QStringLiteral("native"),
       {QStringLiteral(".dat"), QStringLiteral(".DAT")},
       QStringLiteral("(*.dat)|*.dat"),
       nullptr,
       NewNativeSpectrum},
      {QStringLiteral("VAMAS"),
       {QStringLiteral(".vms"), QStringLiteral(".VMS")},
       QStringLiteral("VAMAS (*.vms)|*.vms"),
       ClaimsVamas,
       NewVamasSpectrum},
      {QStringLiteral("SPECS"),
       {QStringLiteral(".xy"), QStringLiteral(".XY")},
       QStringLiteral("SPECS (*.xy)|*.xy"),
       ClaimsSpecsXy,
       NewSpecsSpectrum},
      {QStringLiteral("text"),
       {QStringLiteral(".txt"), QStringLiteral(".csv"), QStringLiteral(".TXT"), QStringLiteral(".CSV")},
       QStringLiteral(QT_TRANSLATE_NOOP("qkt::SpectrumFormats", "两列文本 (*.txt *.csv)|*.txt;*.csv")),
       ClaimsTwoColumnText,
       NewTextSpectrum},
  };
  return formats;
}

bool AnyClaimsContent() {
  static const bool any = std::any_of(Table().begin(), Table().end(),
                                      [](const SpectrumFormat& format) { return format.claims != nullptr; });
  return any;
}

}  // namespace

std::span<const SpectrumFormat> SpectrumFormats() { return Table(); }

const SpectrumFormat& NativeFormat() { return Table().front(); }

QString ExtensionOf(const QString& path) {
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot);
}

const SpectrumFormat* FormatOfExtension(const QString& path) {
  const QString extension = ExtensionOf(path);
  if (extension.isEmpty()) return nullptr;
  for (const SpectrumFormat& format : Table()) {
    if (format.extensions.contains(extension)) return &format;
  }
  return nullptr;
}

// Derived entries (derived_entry.h): their values computed from their inputs at each opening.
const SpectrumFormat& DerivedFormat() {
  static const SpectrumFormat format{
      QStringLiteral("派生谱"), {}, {}, nullptr, [](std::size_t) -> std::unique_ptr<Spectrum> {
        return std::make_unique<MemorySpectrum>(BlockFinder(FindDerivedBlock));
      }};
  return format;
}

const SpectrumFormat& FormatOfFile(const QString& path) {
  if (IsDerivedEntry(path)) return DerivedFormat();
  if (const SpectrumFormat* format = FormatOfExtension(path)) return *format;
  if (path.contains(QChar(kBlockMark))) return FormatOfFile(FileOfEntry(path));
  // Only when some format recognises content is an unknown file looked into.
  if (AnyClaimsContent()) {
    InputFile file;
    if (file.Open(path)) {
      std::array<char, kDetectionBytes> head{};
      const std::size_t got = file.ReadAt(0, head.data(), head.size());
      const QByteArrayView bytes(head.data(), static_cast<qsizetype>(got));
      for (const SpectrumFormat& format : Table()) {
        if (format.claims != nullptr && format.claims(bytes)) return format;
      }
    }
  }
  return NativeFormat();
}

std::optional<QString> ListedDropPath(QString path) {
  if (path.contains(QChar(kBlockMark))) return std::nullopt;
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  if (FormatOfExtension(path) != nullptr) return path;
  return std::nullopt;
}

QString OpenDialogFilter() {
  QStringList parts;
  QStringList all;
  for (const SpectrumFormat& format : Table()) {
    // The filters' names in the window's language (the table's own for none installed).
    parts << QCoreApplication::translate("qkt::SpectrumFormats", format.dialog_filter.toUtf8().constData());
    const QStringList own = format.dialog_filter.section(u'|', 1).split(u';', Qt::SkipEmptyParts);
    for (const QString& pattern : own) all << pattern;
  }
  if (Table().size() > 1) {
    parts << QCoreApplication::translate("qkt::SpectrumFormats", "所有谱图 (%1)").arg(all.join(u' ')) << all.join(u';');
  }
  return parts.join(u'|');
}

QString FileArgumentNames() {
  QStringList names;
  for (const SpectrumFormat& format : Table()) names << QStringLiteral("FILE") + format.extensions.front();
  return names.join(u'|');
}

Spectrum& SpectrumOpener::DecoderOf(const SpectrumFormat& format) {
  for (auto& [known, decoder] : decoders_) {
    if (known == &format) return *decoder;
  }
  decoders_.emplace_back(&format, format.new_spectrum(buffer_size_));
  return *decoders_.back().second;
}

Spectrum& SpectrumOpener::Open(const QString& path, TextExtent extent) {
  // A list entry's key: its file's format decodes the key (a block of the file).
  Spectrum& spectrum = DecoderOf(IsDerivedEntry(path) ? DerivedFormat() : FormatOfFile(FileOfEntry(path)));
  spectrum.Open(path, extent);
  return spectrum;
}

std::vector<std::int32_t> CountsOfChannels(const QString& path, std::int64_t first, std::int64_t last) {
  std::vector<std::int32_t> counts;
  SpectrumOpener spectra;
  Spectrum& spectrum = spectra.Open(path);
  QByteArray header;
  spectrum.TakeHeaderLine(header);
  std::vector<double> block(1024);
  for (std::int64_t channel = 0; channel <= last;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(last - channel + 1, 1024));
    SampleResult stop;
    const std::size_t read = ReadValueBlock(spectrum, channel + 1, std::span<double>(block).first(want), stop);
    for (std::size_t i = 0; i < read; ++i, ++channel) {
      if (channel >= first) counts.push_back(NearestCount(block[i]));
    }
    if (read < want) break;
  }
  spectrum.Close();
  return counts;
}

}  // namespace qkt
