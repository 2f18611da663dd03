#pragma once
// The spectrum file formats the program reads, and the one place that says
// which file is of which: each format's name, its extensions, its part of
// the open dialog's filter, whether a dropped file of it is listed, and
// whether a file of an unknown extension is of it by its first bytes. The
// file list's open dialog and drops, the command line and the renderer ask
// here, and every reading of a spectrum opens it through SpectrumOpener, which
// takes the format's decoder (a Spectrum, spectrum.h).
//
// A file of an extension no format has, whose content no format claims, is
// read as the native format, as every file was before there were others.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "plot/io/spectrum.h"

namespace qkt {

struct SpectrumFormat {
  QString name;
  // The extensions of its files, with the dot, exactly as written: ".dat"
  // and ".DAT", but not ".Dat". Dropped files with one of them are listed.
  QStringList extensions;
  // Its part of the open dialog's filter, "description|patterns" (see QtNameFilters).
  QString dialog_filter;
  // Whether `head`, the first bytes of a file whose extension no format has
  // (kDetectionBytes at most, fewer for a short file), is of this format;
  // nullptr: never recognised by content.
  bool (*claims)(QByteArrayView head) = nullptr;
  // A new decoder, reused from file to file; `buffer_size` is a hint for
  // decoders that stream through a buffer (SpectrumReader's).
  std::unique_ptr<Spectrum> (*new_spectrum)(std::size_t buffer_size) = nullptr;
};

// How many first bytes a content detection sees.
inline constexpr std::size_t kDetectionBytes = 512;

// Every format, the native one first: the open dialog lists them in this order.
std::span<const SpectrumFormat> SpectrumFormats();
// The ".dat" format of SpectrumReader.
const SpectrumFormat& NativeFormat();

// The extension of the file name in `path`: the text from the last "." of the
// name (after the last "/") on, or empty when the name has no ".".
QString ExtensionOf(const QString& path);
// The format whose extensions hold `path`'s extension, or nullptr.
const SpectrumFormat* FormatOfExtension(const QString& path);
// The format of the file at `path`: by its extension, else by its first
// bytes where some format recognises content, else the native one.
const SpectrumFormat& FormatOfFile(const QString& path);

// The path to list for a dropped local path, or nothing: trailing "/" (a
// folder's URL may end in one) are dropped, all but a lone "/", and the path
// is listed when its extension is exactly one of a format's (".dat" or
// ".DAT" for the native format). Nothing else is tested: a folder named x.dat
// is listed.
std::optional<QString> ListedDropPath(QString path);

// The open dialog's filter: every format's, the native one's "(*.dat)|*.dat" first.
QString OpenDialogFilter();

// The FILE arguments as the command line's usage names them: "FILE.dat" for
// the native format, then one for each other format's first extension.
QString FileArgumentNames();

// The counts of channels `first` to `last` of the file at `path`, as its
// drawing reads them (the nearest counts of real values), as far as the
// spectrum reaches: fewer, or none, where it ends or meets a format error before.
std::vector<std::int32_t> CountsOfChannels(const QString& path, std::int64_t first, std::int64_t last);

// One decoder per format, kept for the files read one after another, so that
// one buffer serves every file of a format.
class SpectrumOpener {
 public:
  // `buffer_size` as for SpectrumReader's (the native decoder's buffer).
  explicit SpectrumOpener(std::size_t buffer_size = kReadBufferSize) : buffer_size_(buffer_size) {}
  // The spectrum of the file at `path` in its format, opened with `extent`.
  Spectrum& Open(const QString& path, TextExtent extent = TextExtent::Whole);
  // The decoder of `format`, not opened (for Spectrum::OpenAfter).
  Spectrum& DecoderOf(const SpectrumFormat& format);

 private:
  std::size_t buffer_size_;
  std::vector<std::pair<const SpectrumFormat*, std::unique_ptr<Spectrum>>> decoders_;
};

}  // namespace qkt
