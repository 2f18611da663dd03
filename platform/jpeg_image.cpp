#include "jpeg_image.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jerror.h>
#include <jpeglib.h>
#include <new>

#include "errors.h"
#include "file_replacement.h"

namespace qkt {
namespace {

constexpr int kQuality = 90;
constexpr std::size_t kChunkSize = 64 * 1024;

// libjpeg reports a fatal error by calling error_exit, whose default ends the
// process. Ours keeps the library's text and jumps back to the setjmp in
// JpegCompressor::Run: a C++ exception must not unwind through the
// library's C frames, which are not built to be unwound. The jump is sound
// because no frame it leaves holds an object with a destructor (the
// library's frames are C, and Run and the output callback keep none alive
// at the moment the library can fail), and nothing that Run changes after
// setjmp is read after the jump.
struct ErrorExit {
  jpeg_error_mgr manager{};  // first, so the library's pointer leads back here
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX]{};
};

[[noreturn]] void JumpOut(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorExit*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Collects the encoded bytes in memory, one chunk at a time.
struct ByteDestination {
  jpeg_destination_mgr manager{};  // first, so the library's pointer leads back here
  QByteArray* bytes = nullptr;
  JOCTET chunk[kChunkSize]{};
};

ByteDestination& DestinationOf(j_compress_ptr info) { return *reinterpret_cast<ByteDestination*>(info->dest); }

void StartChunk(j_compress_ptr info) {
  ByteDestination& destination = DestinationOf(info);
  destination.manager.next_output_byte = destination.chunk;
  destination.manager.free_in_buffer = kChunkSize;
}

// Appends `size` bytes of the chunk; false when memory ran out.
bool Append(ByteDestination& destination, std::size_t size) noexcept {
  try {
    destination.bytes->append(reinterpret_cast<const char*>(destination.chunk), static_cast<qsizetype>(size));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

boolean FlushFullChunk(j_compress_ptr info) {
  if (!Append(DestinationOf(info), kChunkSize)) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  StartChunk(info);
  return TRUE;
}

void FlushLastChunk(j_compress_ptr info) {
  ByteDestination& destination = DestinationOf(info);
  if (!Append(destination, kChunkSize - destination.manager.free_in_buffer)) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
}

// One libjpeg compressor, always released.
class JpegCompressor {
 public:
  JpegCompressor() {
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = JumpOut;
    destination_.manager.init_destination = StartChunk;
    destination_.manager.empty_output_buffer = FlushFullChunk;
    destination_.manager.term_destination = FlushLastChunk;
  }
  // Safe whatever state the compressor reached, even if creating it failed:
  // the library releases only what it has allocated.
  ~JpegCompressor() { jpeg_destroy_compress(&info_); }
  JpegCompressor(const JpegCompressor&) = delete;
  JpegCompressor& operator=(const JpegCompressor&) = delete;

  // Encodes an RGB888 image into `bytes`; false, with Error(), when the library fails.
  bool Encode(const QImage& rgb, QByteArray& bytes) noexcept {
    destination_.bytes = &bytes;
    return Run(rgb);
  }
  // The library's text for the failure.
  QString Error() const { return QString::fromLocal8Bit(errors_.message); }

 private:
  // Every library call that may fail happens in this frame, below the setjmp.
  bool Run(const QImage& rgb) noexcept {
    if (setjmp(errors_.jump) != 0) return false;
    jpeg_create_compress(&info_);
    info_.dest = &destination_.manager;
    info_.image_width = static_cast<JDIMENSION>(rgb.width());
    info_.image_height = static_cast<JDIMENSION>(rgb.height());
    info_.input_components = 3;
    info_.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info_);
    jpeg_set_quality(&info_, kQuality, TRUE);  // TRUE: baseline-limited tables
    info_.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&info_, TRUE);
    while (info_.next_scanline < info_.image_height) {
      // The library only reads the rows it is given.
      JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info_.next_scanline)));
      jpeg_write_scanlines(&info_, &row, 1);
    }
    jpeg_finish_compress(&info_);
    return true;
  }

  jpeg_compress_struct info_{};
  ErrorExit errors_;
  ByteDestination destination_;
};

}  // namespace

void SaveJpeg(const QImage& bitmap, const QString& path) {
  const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
  if (rgb.isNull() && !bitmap.isNull()) {
    throw PlatformError(QString::fromLatin1(messages::kCannotWriteFile).arg(path, QStringLiteral("Insufficient memory")));
  }
  QByteArray bytes;
  {
    JpegCompressor compressor;
    if (!compressor.Encode(rgb, bytes)) {
      throw PlatformError(QString::fromLatin1(messages::kCannotWriteFile).arg(path, compressor.Error()));
    }
  }
  ReplaceFileContents(path, bytes);
}

}  // namespace qkt
