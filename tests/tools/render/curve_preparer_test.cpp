// The renderer's curve preparer: curves worked out on its thread, taken in
// list order, files the plot command skips passed over, none for other
// parameters or sizes, and more files than it may hold ahead.
#include "tools/render/curve_preparer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plot/render/prepared_curve.h"
#include "tests/support/test_files.h"

namespace qkt::render {
namespace {

using test::ScratchDir;

// A curve as text, to compare two of them whole.
std::string Describe(const std::optional<PreparedCurve>& curve) {
  if (!curve) return "none";
  std::string text = curve->header_read ? "header " : "no header ";
  text += curve->header.toStdString();
  text += ", end ";
  text += std::to_string(static_cast<int>(curve->outcome.end.kind));
  text += "/";
  text += std::to_string(curve->outcome.end.ordinal);
  text += ", pen ";
  text += std::to_string(curve->outcome.pen.x());
  text += ",";
  text += std::to_string(curve->outcome.pen.y());
  text += ", runs";
  for (const ColumnRun& run : curve->runs) {
    text += " ";
    text += std::to_string(run.x);
    text += ":";
    text += std::to_string(run.top);
    text += "-";
    text += std::to_string(run.bottom);
  }
  return text;
}

class CurvePreparerTest : public testing::Test {
 protected:
  // `count` small spectra, each different.
  QStringList Files(int count) {
    QStringList files;
    for (int i = 0; i < count; ++i) {
      QByteArray text = QByteArray::number(i) + " 1 2 3\n";
      for (int k = 0; k < 300 + 17 * i; ++k) text += QByteArray::number(20000 + ((k * (i + 3)) % 97) * 300) + '\n';
      files.append(dir_.Write(QStringLiteral("s%1.dat").arg(i), text));
    }
    return files;
  }
  RenderOptions Options(const QStringList& files) {
    RenderOptions options;
    options.files = files;
    options.output = dir_.Path("out.png");
    options.x_zoom = QStringLiteral("0.7");
    return options;
  }
  std::string Expected(const QString& path) const {
    TViewParameters parameters;
    parameters.XZoom = 0.7F;
    return Describe(PrepareCurve(path, parameters, kPlotPictureSize, kPlotPictureSize));
  }
  static TViewParameters Parameters() {
    TViewParameters parameters;
    parameters.XZoom = 0.7F;
    return parameters;
  }

  ScratchDir dir_;
};

TEST_F(CurvePreparerTest, TakenInOrderPassingOverSkippedFiles) {
  QStringList files = Files(4);
  files.insert(2, dir_.Path("missing.dat"));
  files.append(dir_.Write("bad.dat", "h\n1\nx\n"));
  CurvePreparer preparer(Options(files));
  const auto take = [&](const QString& path) {
    return Describe(preparer.Take(path, Parameters(), kPlotPictureSize, kPlotPictureSize));
  };
  EXPECT_EQ(take(files[0]), Expected(files[0]));
  EXPECT_EQ(take(files[1]), Expected(files[1]));
  EXPECT_EQ(take(files[3]), Expected(files[3]));  // the missing file passed over
  EXPECT_EQ(take(files[5]), Expected(files[5]));  // and one the command skipped
  EXPECT_EQ(take(files[0]), "none");              // gone: files are taken once, in order
}

TEST_F(CurvePreparerTest, NoneForOtherParametersOrSizes) {
  const QStringList files = Files(2);
  CurvePreparer preparer(Options(files));
  TViewParameters other = Parameters();
  other.XZoom = -0.7F;
  EXPECT_FALSE(preparer.Take(files[0], other, kPlotPictureSize, kPlotPictureSize));
  EXPECT_FALSE(preparer.Take(files[0], Parameters(), {913, 600}, {913, 600}));
  EXPECT_FALSE(preparer.Take(files[0], Parameters(), kPlotPictureSize, {0, 0}));  // the bitmap could not be made
  // Nothing was used up by those.
  EXPECT_EQ(Describe(preparer.Take(files[0], Parameters(), kPlotPictureSize, kPlotPictureSize)), Expected(files[0]));
}

TEST_F(CurvePreparerTest, NoneWhenTheTextsDoNotConvert) {
  const QStringList files = Files(1);
  RenderOptions options = Options(files);
  options.y_shift = QStringLiteral("abc");
  CurvePreparer preparer(options);
  EXPECT_FALSE(preparer.Take(files[0], Parameters(), kPlotPictureSize, kPlotPictureSize));
}

TEST_F(CurvePreparerTest, MoreFilesThanItHoldsAhead) {
  const QStringList files = Files(150);
  CurvePreparer preparer(Options(files));
  for (int i = 0; i < files.size(); i += 1 + i % 3) {
    ASSERT_EQ(Describe(preparer.Take(files[i], Parameters(), kPlotPictureSize, kPlotPictureSize)), Expected(files[i]))
        << i;
  }
}

TEST_F(CurvePreparerTest, StopsWhenNothingIsTaken) {
  const QStringList files = Files(150);
  const CurvePreparer preparer(Options(files));  // ends while its thread waits for room
}

}  // namespace
}  // namespace qkt::render
