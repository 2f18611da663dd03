#pragma once
// Decoding and reference encoding of JPEG data for the export tests, through
// libjpeg itself.

#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace qkt::test {

// What a decoder sees in a JPEG stream.
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  int components = 0;
  bool progressive = false;
  bool arithmetic = false;
  bool jfif = false;
  J_COLOR_SPACE colour_space = JCS_UNKNOWN;
  unsigned restart_interval = 0;
  std::array<int, 3> h_sampling{};
  std::array<int, 3> v_sampling{};
  std::array<int, 3> quant_table_of{};
  std::array<std::array<int, 64>, 2> quant{};  // natural (row by row) order
  std::array<std::array<int, 17>, 2> dc_bits{};
  std::array<std::array<int, 17>, 2> ac_bits{};
  QImage pixels;  // RGB888
};

// Decodes `bytes`; false with `error` set when libjpeg rejects them.
bool DecodeJpeg(const QByteArray& bytes, DecodedJpeg& decoded, std::string& error);

// Encodes an RGB888 image at quality 90 (baseline tables) with `dct`, the
// library's defaults otherwise.
QByteArray ReferenceJpeg(const QImage& rgb, J_DCT_METHOD dct);

// The markers of a JPEG stream (the byte after 0xFF), in order, skipping
// entropy-coded data, stuffed bytes and fill bytes.
std::vector<int> JpegMarkers(const QByteArray& bytes);

// Peak signal-to-noise ratio in dB of `b` against `a`, over the three channels.
double Psnr(const QImage& a, const QImage& b);

}  // namespace qkt::test
