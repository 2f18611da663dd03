#include "platform/jpeg_image.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/plot_surface.h"
#include "plot/axes/view_parameters.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/platform/jpeg_test_support.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

// The tables of the JPEG standard's annex K, row by row.
constexpr std::array<int, 64> kStandardLuminance = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};
constexpr std::array<int, 64> kStandardChrominance = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                                      24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Code counts by length (index 1..16) of the standard's Huffman tables.
constexpr std::array<int, 17> kDcLuminanceBits = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<int, 17> kDcChrominanceBits = {0, 0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr std::array<int, 17> kAcLuminanceBits = {0, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr std::array<int, 17> kAcChrominanceBits = {0, 0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};

// A standard table scaled for quality 90 (200 - 2 * 90 = 20 per cent), limited to baseline's 255.
std::array<int, 64> ScaledForQuality90(const std::array<int, 64>& table) {
  std::array<int, 64> scaled{};
  for (std::size_t i = 0; i < 64; ++i) scaled[i] = std::clamp((table[i] * 20 + 50) / 100, 1, 255);
  return scaled;
}

// A plot as the plot window draws it: frame, tick labels, legend and four curves.
QImage PlotPicture(QSize size) {
  test::ScratchDir dir;
  PlotSurface surface([size] { return size; });
  SilentDesktop desktop;
  PlotDocument session_document;
  DrawingContext session(session_document, desktop);
  TViewParameters parameters;
  parameters.XZoom = 6.0F;
  ClearSurface(session, surface);
  PlotFrame(session, surface, parameters);
  std::uint32_t noise = 12345;
  for (int n = 0; n < 4; ++n) {
    QByteArray text = QByteArray::number(100 + n) + " 10 -5 4\n";
    for (int k = 0; k < 1000; ++k) {
      noise = noise * 1103515245u + 12345u;
      const double peak = 20000.0 / (n + 1) * std::exp(-std::pow((k - 200.0 - 150.0 * n) / 25.0, 2.0));
      text += QByteArray::number(static_cast<int>(peak + 3000.0 * std::exp(-k / 300.0)) +
                                 static_cast<int>((noise >> 16) % 400)) +
              "\n";
    }
    PlotFile(session, surface, parameters, dir.Write(QStringLiteral("s%1.dat").arg(n), text), n);
  }
  return surface.Bitmap();
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB888); }

test::DecodedJpeg Decode(const QByteArray& bytes) {
  test::DecodedJpeg decoded;
  std::string error;
  EXPECT_TRUE(test::DecodeJpeg(bytes, decoded, error)) << error;
  return decoded;
}

TEST(SaveJpeg, WritesAColourBaselineJfifPictureAtQuality90) {
  test::ScratchDir dir;
  const QImage picture = PlotPicture(QSize(391, 307));
  const QString path = dir.Path(QStringLiteral("plot.jpg"));
  SaveJpeg(picture, path);
  const QByteArray bytes = test::ReadAll(path);
  const test::DecodedJpeg jpeg = Decode(bytes);

  EXPECT_EQ(jpeg.width, 391);
  EXPECT_EQ(jpeg.height, 307);
  EXPECT_EQ(jpeg.components, 3);
  EXPECT_EQ(jpeg.colour_space, JCS_YCbCr);
  EXPECT_TRUE(jpeg.jfif);
  EXPECT_FALSE(jpeg.progressive);
  EXPECT_FALSE(jpeg.arithmetic);
  EXPECT_EQ(jpeg.restart_interval, 0u);
  EXPECT_EQ(jpeg.h_sampling, (std::array<int, 3>{2, 1, 1}));
  EXPECT_EQ(jpeg.v_sampling, (std::array<int, 3>{2, 1, 1}));
  EXPECT_EQ(jpeg.quant_table_of, (std::array<int, 3>{0, 1, 1}));
  EXPECT_EQ(jpeg.quant[0], ScaledForQuality90(kStandardLuminance));
  EXPECT_EQ(jpeg.quant[1], ScaledForQuality90(kStandardChrominance));
  EXPECT_EQ(jpeg.dc_bits[0], kDcLuminanceBits);
  EXPECT_EQ(jpeg.dc_bits[1], kDcChrominanceBits);
  EXPECT_EQ(jpeg.ac_bits[0], kAcLuminanceBits);
  EXPECT_EQ(jpeg.ac_bits[1], kAcChrominanceBits);

  // The stream: JFIF APP0 right after the start, one baseline frame, one
  // scan, no restart markers, and the end.
  ASSERT_GT(bytes.size(), 20);
  EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)));
  const std::vector<int> markers = test::JpegMarkers(bytes);
  ASSERT_GE(markers.size(), 3u);
  EXPECT_EQ(markers.front(), 0xD8);
  EXPECT_EQ(markers[1], 0xE0);
  EXPECT_EQ(markers.back(), 0xD9);
  int frames = 0;
  int baseline_frames = 0;
  int scans = 0;
  for (const int m : markers) {
    const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    frames += frame ? 1 : 0;
    baseline_frames += m == 0xC0 ? 1 : 0;
    scans += m == 0xDA ? 1 : 0;
    EXPECT_FALSE(m >= 0xD0 && m <= 0xD7) << "restart marker";
    EXPECT_NE(m, 0xDD) << "restart interval";
  }
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(baseline_frames, 1);
  EXPECT_EQ(scans, 1);
}

// The whole encoding, byte for byte, is the library's with quality 90 and the
// floating-point DCT; the integer DCT would give other bytes.
TEST(SaveJpeg, IsTheLibraryEncodingWithTheFloatingPointDct) {
  test::ScratchDir dir;
  const QImage picture = PlotPicture(QSize(391, 307));
  const QString path = dir.Path(QStringLiteral("plot.jpg"));
  SaveJpeg(picture, path);
  const QByteArray bytes = test::ReadAll(path);
  EXPECT_EQ(bytes, test::ReferenceJpeg(Rgb(picture), JDCT_FLOAT));
  EXPECT_NE(bytes, test::ReferenceJpeg(Rgb(picture), JDCT_ISLOW));
}

// Rows reach the encoder a band at a time; whatever the bitmap's format and
// however its height falls across the bands, the bytes are those of the whole
// picture converted to 24-bit RGB at once.
class SaveJpegFormat : public ::testing::TestWithParam<QImage::Format> {};

TEST_P(SaveJpegFormat, EncodesTheWholePictureConvertedToRgb) {
  test::ScratchDir dir;
  QImage picture(QSize(97, 53), GetParam());
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.fillRect(0, 0, 97, 20, QColor(0, 0, 255, 128));
  for (int y = 0; y < 53; y += 3) painter.fillRect(y, y, 40, 2, QColor(200, 30 + 4 * y, 10, 255 - 4 * y));
  painter.end();
  const QString path = dir.Path(QStringLiteral("p.jpg"));
  SaveJpeg(picture, path);
  EXPECT_EQ(test::ReadAll(path), test::ReferenceJpeg(Rgb(picture), JDCT_FLOAT));
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveJpegFormat,
                         ::testing::Values(QImage::Format_RGB32, QImage::Format_ARGB32,
                                           QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8,
                                           QImage::Format_RGB888));

TEST(SaveJpeg, DecodesCloseToThePicture) {
  test::ScratchDir dir;
  const QImage picture = PlotPicture(QSize(600, 400));
  const QString path = dir.Path(QStringLiteral("plot.jpg"));
  SaveJpeg(picture, path);
  const QByteArray bytes = test::ReadAll(path);
  const test::DecodedJpeg jpeg = Decode(bytes);
  const double psnr = test::Psnr(picture, jpeg.pixels);
  const double raw_bytes = 600.0 * 400.0 * 3.0;
  std::printf("plot picture 600 x 400: PSNR %.2f dB, file %.4f of the raw 24-bit size\n", psnr,
              static_cast<double>(bytes.size()) / raw_bytes);
  RecordProperty("psnr_db", std::to_string(psnr));
  EXPECT_GT(psnr, 30.0);
  // The white background far from any line stays white within a step or two.
  const QRgb background = jpeg.pixels.pixel(590, 390);
  EXPECT_GE(qRed(background), 252);
  EXPECT_GE(qGreen(background), 252);
  EXPECT_GE(qBlue(background), 252);
}

class SaveJpegSize : public ::testing::TestWithParam<QSize> {};

TEST_P(SaveJpegSize, KeepsTheBitmapsOwnPixelSize) {
  test::ScratchDir dir;
  QImage picture(GetParam(), QImage::Format_RGB32);
  picture.fill(QColor(255, 251, 240));
  QPainter(&picture).fillRect(0, 0, (GetParam().width() + 1) / 2, GetParam().height(), QColor(0, 0, 255));
  const QString path = dir.Path(QStringLiteral("p.jpg"));
  SaveJpeg(picture, path);
  const test::DecodedJpeg jpeg = Decode(test::ReadAll(path));
  EXPECT_EQ(QSize(jpeg.width, jpeg.height), GetParam());
  // A hard blue edge loses some colour to the halved chroma; a wrong or
  // shifted picture would stay far below this.
  EXPECT_GT(test::Psnr(picture, jpeg.pixels), 20.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveJpegSize,
                         ::testing::Values(QSize(1, 1), QSize(8, 8), QSize(17, 9), QSize(391, 307), QSize(1, 300),
                                           QSize(1200, 3)),
                         [](const ::testing::TestParamInfo<QSize>& param_info) {
                           return std::to_string(param_info.param.width()) + "x" +
                                  std::to_string(param_info.param.height());
                         });

TEST(SaveJpeg, ReplacesAnExistingFile) {
  test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("plot.jpg"), QByteArray(100000, 'x'));
  SaveJpeg(PlotPicture(QSize(200, 120)), path);
  const QByteArray bytes = test::ReadAll(path);
  EXPECT_EQ(Decode(bytes).width, 200);
  EXPECT_FALSE(bytes.contains("xxxx"));
  EXPECT_EQ(QDir(dir.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("plot.jpg")});
}

// Every entry under a folder with its kind, bytes and permissions.
std::map<QString, QString> Snapshot(const QString& root) {
  std::map<QString, QString> entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    QString description = QString::number(info.st_mode, 8);
    if (S_ISREG(info.st_mode)) description += QString::fromLatin1(test::ReadAll(path).toHex());
    entries[QDir(root).relativeFilePath(path)] = description;
  }
  return entries;
}

QString CannotCreate(const QString& path, const QString& reason) {
  return QStringLiteral("Cannot create file %1: %2").arg(path, reason);
}
QString CannotWrite(const QString& path, const QString& reason) {
  return QString::fromLatin1(messages::kCannotWriteFile).arg(path, reason);
}

struct FailureCase {
  const char* name;
  // Prepares the folder and answers the path to save to (empty: not possible here).
  QString (*setup)(const test::ScratchDir& dir);
  QSize bitmap_size;
  // Empty for "Cannot create file", else the reason after "Cannot write file <path>: ".
  const char* write_reason;
  // The reason after "Cannot create file <path>: ".
  const char* create_reason = "";
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SaveJpegFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SaveJpegFailure, LeavesEverythingAsItWasAndNamesThePath) {
  const FailureCase& c = GetParam();
  test::ScratchDir dir;
  dir.Write(QStringLiteral("earlier.jpg"), "earlier picture");
  const QString path = c.setup(dir);
  if (path.isEmpty()) GTEST_SKIP() << "not possible on this system or as this user";
  const auto before = Snapshot(dir.Root());
  QImage picture;
  if (!c.bitmap_size.isEmpty()) {
    picture = QImage(c.bitmap_size, QImage::Format_RGB32);
    picture.fill(Qt::white);
  }
  try {
    SaveJpeg(picture, path);
    ADD_FAILURE() << "no error for " << path.toStdString();
  } catch (const PlatformError& error) {
    const QString expected = *c.write_reason == '\0' ? CannotCreate(path, QString::fromLatin1(c.create_reason))
                                                     : CannotWrite(path, QString::fromLatin1(c.write_reason));
    EXPECT_EQ(error.Message(), expected);
  }
  EXPECT_EQ(Snapshot(dir.Root()), before);
}

constexpr QSize kSmall(64, 48);

INSTANTIATE_TEST_SUITE_P(
    Table, SaveJpegFailure,
    ::testing::Values(FailureCase{"FolderIsARegularFile",
                                  [](const test::ScratchDir& d) {
                                    return d.Write(QStringLiteral("file.dat"), "100 1 2 3\n") +
                                           QStringLiteral("/x.jpg");
                                  },
                                  kSmall, "", "Not a directory"},
                      FailureCase{"MissingFolder",
                                  [](const test::ScratchDir& d) { return d.Path(QStringLiteral("no%2folder/x.jpg")); },
                                  kSmall, "", "No such file or directory"},
                      FailureCase{"FolderNobodyMayWriteTo",
                                  [](const test::ScratchDir&) {
                                    return QDir(QStringLiteral("/proc")).exists()
                                               ? QStringLiteral("/proc/qkt-export-%1.jpg").arg(::getpid())
                                               : QString();
                                  },
                                  kSmall, "", "No such file or directory"},
                      FailureCase{"FolderWithoutWritePermission",
                                  [](const test::ScratchDir& d) {
                                    if (::geteuid() == 0)
                                      return QString();  // permission bits do not stop the super-user
                                    QDir(d.Root()).mkdir(QStringLiteral("locked"));
                                    QFile::setPermissions(d.Path(QStringLiteral("locked")),
                                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                                    return d.Path(QStringLiteral("locked/x.jpg"));
                                  },
                                  kSmall, "", "Permission denied"},
                      FailureCase{"ReadOnlyTarget",
                                  [](const test::ScratchDir& d) {
                                    const QString path = d.Write(QStringLiteral("x.jpg"), "read-only picture");
                                    ::chmod(QFile::encodeName(path).constData(), 0444);
                                    return path;
                                  },
                                  kSmall, "", "the file is read-only"},
                      FailureCase{"NameIsAFolder",
                                  [](const test::ScratchDir& d) {
                                    QDir(d.Root()).mkdir(QStringLiteral("x.jpg"));
                                    d.Write(QStringLiteral("x.jpg/inside.txt"), "kept");
                                    return d.Path(QStringLiteral("x.jpg"));
                                  },
                                  kSmall, "", "it is a folder"},
                      FailureCase{"NameIsAPipe",
                                  [](const test::ScratchDir& d) {
                                    const QString path = d.Path(QStringLiteral("x.jpg"));
                                    ::mkfifo(QFile::encodeName(path).constData(), 0644);
                                    return path;
                                  },
                                  kSmall, "", "it is a named pipe, not a regular file"},
                      FailureCase{"LinkToAFolder",
                                  [](const test::ScratchDir& d) {
                                    QDir(d.Root()).mkdir(QStringLiteral("folder"));
                                    QFile::link(QStringLiteral("folder"), d.Path(QStringLiteral("x.jpg")));
                                    return d.Path(QStringLiteral("x.jpg"));
                                  },
                                  kSmall, "", "it is a folder"},
                      FailureCase{"LinkLoop",
                                  [](const test::ScratchDir& d) {
                                    QFile::link(QStringLiteral("b.jpg"), d.Path(QStringLiteral("a.jpg")));
                                    QFile::link(QStringLiteral("a.jpg"), d.Path(QStringLiteral("b.jpg")));
                                    return d.Path(QStringLiteral("a.jpg"));
                                  },
                                  kSmall, "", "Too many levels of symbolic links"},
                      FailureCase{"PictureTooWideForJpeg",
                                  [](const test::ScratchDir& d) { return d.Path(QStringLiteral("earlier.jpg")); },
                                  QSize(65501, 2), "Maximum supported image dimension is 65500 pixels"},
                      FailureCase{"NoPicture",
                                  [](const test::ScratchDir& d) { return d.Path(QStringLiteral("earlier.jpg")); },
                                  QSize(), "Empty JPEG image (DNL not supported)"}),
    [](const ::testing::TestParamInfo<FailureCase>& param_info) { return param_info.param.name; });

// Lowers the largest file size this process may write, as a full disk would
// stop the writing part-way, and puts it back.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Active() const { return active_; }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
  bool active_ = false;
};

// Saves `picture` to `path` while no file may grow past 4 KiB: the message of
// the error met (empty if none), or nothing where the limit cannot be lowered.
std::optional<QString> SaveJpegUnderSizeLimit(const QImage& picture, const QString& path) {
  const FileSizeLimit limit(4096);
  if (!limit.Active()) return std::nullopt;
  try {
    SaveJpeg(picture, path);
  } catch (const PlatformError& error) {
    return error.Message();
  }
  return QString();
}

TEST(SaveJpeg, WriteFailingPartWayLeavesTheEarlierFile) {
  test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("plot.jpg"), "earlier picture");
  const QImage picture = PlotPicture(QSize(600, 400));
  const auto before = Snapshot(dir.Root());
  const std::optional<QString> message = SaveJpegUnderSizeLimit(picture, path);
  if (!message) GTEST_SKIP() << "the file size limit cannot be lowered here";
  EXPECT_EQ(*message, CannotWrite(path, qt_error_string(EFBIG)));
  EXPECT_EQ(Snapshot(dir.Root()), before);
  // And with room again the same call succeeds.
  SaveJpeg(picture, path);
  EXPECT_EQ(Decode(test::ReadAll(path)).width, 600);
}

// In place (here for a hard-linked file), the limit is found out before the
// file is touched, so it keeps its bytes under both names.
TEST(SaveJpeg, InPlaceWriteOverTheSizeLimitLeavesTheFileAsItWas) {
  test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("plot.jpg"), "earlier picture");
  const QByteArray other = QFile::encodeName(dir.Path(QStringLiteral("b.jpg")));
  ASSERT_EQ(::link(QFile::encodeName(path).constData(), other.constData()), 0);
  const QImage picture = PlotPicture(QSize(600, 400));
  const auto before = Snapshot(dir.Root());
  const std::optional<QString> message = SaveJpegUnderSizeLimit(picture, path);
  if (!message) GTEST_SKIP() << "the file size limit cannot be lowered here";
  EXPECT_EQ(*message, CannotWrite(path, qt_error_string(EFBIG)));
  EXPECT_EQ(Snapshot(dir.Root()), before);
  SaveJpeg(picture, path);
  EXPECT_EQ(test::ReadAll(dir.Path(QStringLiteral("b.jpg"))), test::ReadAll(path));
  EXPECT_EQ(Decode(test::ReadAll(path)).width, 600);
}

}  // namespace
}  // namespace qkt
