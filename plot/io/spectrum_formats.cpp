// The table of spectrum formats and the rules that read it.
#include "plot/io/spectrum_formats.h"

#include <QLatin1String>
#include <algorithm>
#include <array>

#include "platform/file_system.h"
#include "plot/io/native_spectrum.h"

namespace qkt {
namespace {

std::unique_ptr<Spectrum> NewNativeSpectrum(std::size_t buffer_size) {
  return std::make_unique<NativeSpectrum>(buffer_size);
}

// One entry per format; a new format is one more entry (docs/plot-model.md).
const std::vector<SpectrumFormat>& Table() {
  static const std::vector<SpectrumFormat> formats{
      {QStringLiteral("native"),
       {QStringLiteral(".dat"), QStringLiteral(".DAT")},
       QStringLiteral("(*.dat)|*.dat"),
       nullptr,
       NewNativeSpectrum},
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

const SpectrumFormat& FormatOfFile(const QString& path) {
  if (const SpectrumFormat* format = FormatOfExtension(path)) return *format;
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
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  if (FormatOfExtension(path) != nullptr) return path;
  return std::nullopt;
}

QString OpenDialogFilter() {
  QStringList parts;
  for (const SpectrumFormat& format : Table()) parts << format.dialog_filter;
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
  Spectrum& spectrum = DecoderOf(FormatOfFile(path));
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
