#include "platform/jpeg_image.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jerror.h>
#include <jpeglib.h>
#include <new>

#include "platform/file_error.h"
#include "platform/file_replacement.h"

namespace qkt {
namespace {

constexpr int kQuality = 90;
constexpr std::size_t kChunkSize = 64 * 1024;
// Rows converted at a time: a multiple of the 16 rows the encoder works in.
constexpr int kBandRows = 16;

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

  // Encodes `bitmap` into `bytes`; false, with Error() or OutOfMemory(), when that fails.
  bool Encode(const QImage& bitmap, QByteArray& bytes) noexcept {
    source_ = &bitmap;
    destination_.bytes = &bytes;
    return Run();
  }
  // The library's text for the failure.
  QString Error() const { return QString::fromLocal8Bit(errors_.message); }
  // Whether the failure was a band of rows that could not be converted.
  bool OutOfMemory() const { return out_of_memory_; }

 private:
  // The library takes 24-bit RGB rows. They are converted a band at a time,
  // so that a picture is never held twice: a whole copy costs a page fault
  // per 4 KiB when it is first written. Returns false when memory ran out.
  bool ConvertBand(int first) noexcept {
    try {
      const int rows = std::min(kBandRows, source_->height() - first);
      band_ = source_->copy(0, first, source_->width(), rows).convertToFormat(QImage::Format_RGB888);
    } catch (const std::bad_alloc&) {
      band_ = QImage();
    }
    band_first_ = first;
    out_of_memory_ = band_.isNull();
    return !out_of_memory_;
  }

  // Every library call that may fail happens in this frame, below the setjmp;
  // the band is converted in its own call, whose objects are gone before the
  // library runs again.
  bool Run() noexcept {
    if (setjmp(errors_.jump) != 0) return false;
    jpeg_create_compress(&info_);
    info_.dest = &destination_.manager;
    info_.image_width = static_cast<JDIMENSION>(source_->width());
    info_.image_height = static_cast<JDIMENSION>(source_->height());
    info_.input_components = 3;
    info_.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info_);
    jpeg_set_quality(&info_, kQuality, TRUE);  // TRUE: baseline-limited tables
    info_.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&info_, TRUE);
    while (info_.next_scanline < info_.image_height) {
      const int y = static_cast<int>(info_.next_scanline);
      if (band_.isNull() || y >= band_first_ + band_.height()) {
        if (!ConvertBand(y)) return false;
      }
      // The library only reads the rows it is given.
      JSAMPROW row = const_cast<JSAMPROW>(band_.constScanLine(y - band_first_));
      jpeg_write_scanlines(&info_, &row, 1);
    }
    jpeg_finish_compress(&info_);
    return true;
  }

  jpeg_compress_struct info_{};
  ErrorExit errors_;
  ByteDestination destination_;
  const QImage* source_ = nullptr;
  QImage band_;  // rows [band_first_, band_first_ + its height) of the source, as RGB888
  int band_first_ = 0;
  bool out_of_memory_ = false;
};

}  // namespace

void SaveJpeg(const QImage& bitmap, const QString& path) {
  QByteArray bytes;
  {
    JpegCompressor compressor;
    if (!compressor.Encode(bitmap, bytes)) {
      throw FileError(FileAction::Write, path,
                      compressor.OutOfMemory() ? FileProblem::Detail(QStringLiteral("Insufficient memory"))
                                               : FileProblem::Detail(compressor.Error()));
    }
  }
  ReplaceFileContents(path, bytes);
}

}  // namespace qkt
