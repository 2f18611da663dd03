#include "tests/platform/jpeg_test_support.h"

#include <cmath>
#include <csetjmp>
#include <limits>

namespace qkt::test {
namespace {

// The library's fatal errors jump back to the caller's setjmp (no C++ object
// with a destructor lives in the frames the jump leaves).
struct Errors {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX]{};
};

[[noreturn]] void JumpOut(j_common_ptr info) {
  auto* errors = reinterpret_cast<Errors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

class Decompressor {
 public:
  Decompressor() {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOut;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  jpeg_decompress_struct info{};
  Errors errors;
};

bool Run(Decompressor& d, const QByteArray& bytes, DecodedJpeg& out) {
  if (setjmp(d.errors.jump) != 0) return false;
  jpeg_create_decompress(&d.info);
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.info, TRUE);
  // Made and assigned in one expression, between library calls.
  out.pixels =
      QImage(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height), QImage::Format_RGB888);
  out.width = static_cast<int>(d.info.image_width);
  out.height = static_cast<int>(d.info.image_height);
  out.components = d.info.num_components;
  out.progressive = d.info.progressive_mode != 0;
  out.arithmetic = d.info.arith_code != 0;
  out.jfif = d.info.saw_JFIF_marker != 0;
  out.colour_space = d.info.jpeg_color_space;
  out.restart_interval = d.info.restart_interval;
  for (int c = 0; c < 3 && c < d.info.num_components; ++c) {
    out.h_sampling[static_cast<std::size_t>(c)] = d.info.comp_info[c].h_samp_factor;
    out.v_sampling[static_cast<std::size_t>(c)] = d.info.comp_info[c].v_samp_factor;
    out.quant_table_of[static_cast<std::size_t>(c)] = d.info.comp_info[c].quant_tbl_no;
  }
  for (std::size_t t = 0; t < 2; ++t) {
    if (const JQUANT_TBL* q = d.info.quant_tbl_ptrs[t]) {
      for (std::size_t i = 0; i < 64; ++i) out.quant[t][i] = q->quantval[i];
    }
    if (const JHUFF_TBL* h = d.info.dc_huff_tbl_ptrs[t]) {
      for (std::size_t i = 0; i < 17; ++i) out.dc_bits[t][i] = h->bits[i];
    }
    if (const JHUFF_TBL* h = d.info.ac_huff_tbl_ptrs[t]) {
      for (std::size_t i = 0; i < 17; ++i) out.ac_bits[t][i] = h->bits[i];
    }
  }
  d.info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d.info);
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW row = out.pixels.scanLine(static_cast<int>(d.info.output_scanline));
    jpeg_read_scanlines(&d.info, &row, 1);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

bool DecodeJpeg(const QByteArray& bytes, DecodedJpeg& decoded, std::string& error) {
  Decompressor d;
  if (!Run(d, bytes, decoded)) {
    error = d.errors.message;
    return false;
  }
  return true;
}

QByteArray ReferenceJpeg(const QImage& rgb, J_DCT_METHOD dct) {
  jpeg_compress_struct info{};
  Errors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOut;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  info.dct_method = dct;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  const QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
  std::free(buffer);
  jpeg_destroy_compress(&info);
  return bytes;
}

std::vector<int> JpegMarkers(const QByteArray& bytes) {
  std::vector<int> markers;
  const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
  qsizetype i = 0;
  const qsizetype n = bytes.size();
  while (i + 1 < n) {
    if (byte(i) != 0xFF) {
      ++i;  // entropy-coded data
      continue;
    }
    const int marker = byte(i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x00) {  // a stuffed 0xFF inside a scan
      i += 2;
      continue;
    }
    markers.push_back(marker);
    const bool standalone = marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
    if (standalone || i + 3 >= n) {
      i += 2;
      continue;
    }
    const qsizetype length = (qsizetype{byte(i + 2)} << 8) | byte(i + 3);
    i += 2 + length;
  }
  return markers;
}

double Psnr(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB888);
  const QImage y = b.convertToFormat(QImage::Format_RGB888);
  if (x.size() != y.size()) return 0.0;
  double squares = 0.0;
  for (int row = 0; row < x.height(); ++row) {
    const uchar* p = x.constScanLine(row);
    const uchar* q = y.constScanLine(row);
    for (int i = 0; i < x.width() * 3; ++i) {
      const double d = static_cast<double>(p[i]) - static_cast<double>(q[i]);
      squares += d * d;
    }
  }
  const double mse = squares / (3.0 * x.width() * x.height());
  if (mse == 0.0) return std::numeric_limits<double>::infinity();
  return 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace qkt::test
