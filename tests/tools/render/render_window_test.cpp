// qktplot-render against the real plot window: the same files, picture size
// and edit texts give the same picture, pixel for pixel.
#include <QPushButton>
#include <cmath>

#include "platform/widgets/labeled_edit.h"
#include "tests/support/qtest_main.h"
#include "tests/tools/render/render_program_run.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

// A spectrum with a shape: a decaying background, a peak, and a ripple, so
// that every slope of the line drawing shows; CR LF line ends.
QByteArray ShapedSpectrum(const QByteArray& header, int channels, int height, int peak_at) {
  QByteArray text = header + "\r\n";
  for (int i = 0; i < channels; ++i) {
    const double background = height * std::exp(-i / (channels / 3.0));
    const double peak = 2.0 * height * std::exp(-std::pow((i - peak_at) / 25.0, 2));
    const double ripple = height / 10.0 * std::sin(i / 7.0);
    text += QByteArray::number(static_cast<int>(background + peak + ripple + height / 5.0)) + "\r\n";
  }
  return text;
}

// The files of a case in the scratch folder, named so that the list's
// alphabetical order is the order given.
QStringList WriteFiles(WindowFixture& fixture, const QStringList& kinds) {
  QStringList paths;
  for (qsizetype i = 0; i < kinds.size(); ++i) {
    const QString name = QStringLiteral("f%1-%2.dat").arg(i, 2, 10, QLatin1Char('0')).arg(kinds[i]);
    const int n = static_cast<int>(i);
    if (kinds[i] == "missing") {
      paths.append(fixture.Missing(name));
    } else if (kinds[i] == "bad") {  // a count the reader cannot take, after two good ones
      paths.append(fixture.dir.Write(name, "1 2 3 4\n10\n20\n1,000\n30\n"));
    } else if (kinds[i] == "gbk") {  // a legend in GBK: "样品 A"
      paths.append(fixture.dir.Write(name, ShapedSpectrum("\xd1\xf9\xc6\xb7 A", 1500, 30000, 700)));
    } else {
      const QByteArray header = QByteArray::number(100 + n) + " " + QByteArray::number(n % 7 - 3) + ".5 -5 4";
      paths.append(fixture.dir.Write(name, ShapedSpectrum(header, 600 + 300 * n, 3000 * (n + 1), 100 + 90 * n)));
    }
  }
  return paths;
}

}  // namespace

class TestRenderMatchesWindow : public QObject {
  Q_OBJECT

 private slots:
  void pictureEqualsThePlotWindows_data() {
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("status");
    QTest::newRow("three spectra, default texts")
        << QStringList{"a", "b", "c"} << QStringList{"0", "1.0", "0", "1.0"} << 0;
    QTest::newRow("shifted and zoomed") << QStringList{"a", "b"} << QStringList{"-20", "2.5", "-5", "0.5"} << 0;
    QTest::newRow("negative X zoom draws leftward")
        << QStringList{"a", "b"} << QStringList{"700", "-1", "100", "3"} << 0;
    QTest::newRow("empty texts") << QStringList{"a"} << QStringList{"", "", "", ""} << 0;
    QTest::newRow("missing and bad files keep their slots")
        << QStringList{"a", "missing", "bad", "b"} << QStringList{"0", "1.0", "0", "1.0"} << 1;
    QTest::newRow("nine files: colour cycle, GBK legend")
        << QStringList{"a", "b", "gbk", "c", "d", "e", "f", "g", "h"} << QStringList{"0", "0.5", "0", "0.2"} << 0;
  }
  void pictureEqualsThePlotWindows() {
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, texts);
    QFETCH(int, status);
    WindowFixture fixture;
    const QStringList files = WriteFiles(fixture, kinds);
    fixture.Add(files);
    for (int i = 0; i < 4; ++i) {
      test::ViewEdit(i + 1)->setText(texts[i]);
    }
    fixture.Trigger(QStringLiteral("plotAllButton"));
    QCOMPARE(ListWindow()->PlotCount, static_cast<int>(kinds.size()));
    const QImage window_picture = fixture.Picture();

    const QString out = fixture.dir.Path(QStringLiteral("rendered.png"));
    const QString size = QStringLiteral("%1x%2").arg(window_picture.width()).arg(window_picture.height());
    const QStringList options{"--size",    size,     "--y-shift", texts[2], "--y-zoom", texts[3],
                              "--x-shift", texts[0], "--x-zoom",  texts[1], "-o",       out};
    const test::RenderProgramRun run = test::RunRenderProgram(options + files);
    QVERIFY2(run.finished, "the program did not finish");
    QVERIFY2(run.exit_code == status, qPrintable(run.err));
    const QImage rendered(out);
    QVERIFY(!rendered.isNull());
    const QString difference = test::FirstPictureDifference(rendered, window_picture);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }
};

QKT_QTEST_SUITE(TestRenderMatchesWindow);

}  // namespace qkt

#include "render_window_test.moc"
