#include "platform/png_image.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <csetjmp>
#include <new>
#include <png.h>
#include <zlib.h>

#include "platform/file_error.h"
#include "platform/file_replacement.h"
#include "platform/print_size.h"

namespace qkt {
namespace {

// What the compressor keeps for the library's callbacks.
struct PngState {
  QByteArray* bytes = nullptr;
  char message[200]{};
};

// libpng reports a fatal error through this, then jumps back to the setjmp in
// PngCompressor::Run (png_longjmp). As with the JPEG encoder, no C++
// exception may unwind through the library's C frames, and no frame the jump
// leaves holds an object with a destructor.
[[noreturn]] void Fail(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  qstrncpy(state->message, message != nullptr ? message : "unknown error", sizeof state->message);
  png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}  // warnings do not stop the picture

void Append(png_structp png, png_bytep data, png_size_t size) {
  bool appended = true;
  try {
    static_cast<PngState*>(png_get_io_ptr(png))
        ->bytes->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  } catch (const std::bad_alloc&) {
    appended = false;  // the jump is made outside the handler, with no exception alive
  }
  if (!appended) png_error(png, "Insufficient memory");
}

void Flush(png_structp) {}

// One libpng compressor, always released.
class PngCompressor {
 public:
  PngCompressor() = default;
  ~PngCompressor() {
    if (png_ != nullptr) png_destroy_write_struct(&png_, &info_);
  }
  PngCompressor(const PngCompressor&) = delete;
  PngCompressor& operator=(const PngCompressor&) = delete;

  // Encodes `bitmap` (32-bit RGB) into `bytes`; false, with Error(), when that fails.
  bool Encode(const QImage& bitmap, QByteArray& bytes, std::optional<double> dpi) noexcept {
    source_ = &bitmap;
    dpi_ = dpi;
    state_.bytes = &bytes;
    return Run();
  }
  QString Error() const { return QString::fromLocal8Bit(state_.message); }

 private:
  // Every library call that may fail happens in this frame, below the setjmp.
  bool Run() noexcept {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state_, Fail, Warn);
    if (png_ == nullptr) {
      qstrncpy(state_.message, "Insufficient memory", sizeof state_.message);
      return false;
    }
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    info_ = png_create_info_struct(png_);
    if (info_ == nullptr) png_error(png_, "Insufficient memory");
    png_set_write_fn(png_, &state_, Append, Flush);
    png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png_, Z_RLE);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(source_->width()), static_cast<png_uint_32>(source_->height()),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (dpi_) {
      const png_uint_32 per_metre = PixelsPerMetre(*dpi_);
      png_set_pHYs(png_, info_, per_metre, per_metre, PNG_RESOLUTION_METER);
    }
    png_write_info(png_, info_);
    // A 32-bit RGB pixel is one native 0xffRRGGBB word: the library drops the
    // unused byte and, on a little-endian machine, takes the colours in reverse.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_filler(png_, 0, PNG_FILLER_AFTER);
    png_set_bgr(png_);
#else
    png_set_filler(png_, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < source_->height(); ++y) {
      // The library only reads the rows it is given.
      png_write_row(png_, const_cast<png_bytep>(source_->constScanLine(y)));
    }
    png_write_end(png_, info_);
    return true;
  }

  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  PngState state_;
  const QImage* source_ = nullptr;
  std::optional<double> dpi_;
};

}  // namespace

void SavePng(const QImage& bitmap, const QString& path, std::optional<double> dpi) {
  QByteArray bytes;
  {
    // Pictures are drawn as 32-bit RGB; any other format is converted first.
    const QImage rgb = bitmap.format() == QImage::Format_RGB32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull() && !bitmap.isNull()) {
      throw FileError(FileAction::Write, path, FileProblem::Detail(QStringLiteral("Insufficient memory")));
    }
    PngCompressor compressor;
    if (!compressor.Encode(rgb, bytes, dpi)) {
      throw FileError(FileAction::Write, path, FileProblem::Detail(compressor.Error()));
    }
  }
  ReplaceFileContents(path, bytes);
}

}  // namespace qkt
