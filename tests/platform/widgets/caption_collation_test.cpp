// The list's sort order of captions.
#include "platform/widgets/caption_collation.h"
#include "tests/support/qtest_main.h"

namespace qkt {

// Checks a three-way comparison of captions against a table of pairs. Each row names a text that
// must sort before another, and the check runs once per row, trying the pair both ways round and
// the first text against itself. Only the sign of an unequal result counts, so the comparison may
// return any negative or positive number.
class TestCaptionCollation : public QObject {
  Q_OBJECT

 private slots:
  void order_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("alphabetical") << "/d/a.dat"
                                  << "/d/b.dat";
    QTest::newRow("letters before case") << "/d/a.dat"
                                         << "/d/B.dat";
    QTest::newRow("letters before case, upper first") << "/d/A.dat"
                                                      << "/d/b.dat";
    // Case decides only between texts that are otherwise equal: a.dat precedes B.dat by its
    // letter, while b.dat precedes B.dat by case alone.
    QTest::newRow("case separates equal texts, lower first") << "/d/b.dat"
                                                             << "/d/B.dat";
    QTest::newRow("case inside the path") << "/data/x.dat"
                                          << "/Data/x.dat";
    QTest::newRow("shorter first") << "/d/a.dat"
                                   << "/d/a.dat2";
    QTest::newRow("digits before letters") << "/d/1.dat"
                                           << "/d/a.dat";
    // Digits are not read as a number: 10 comes before 9 because 1 sorts before 9.
    QTest::newRow("digit by digit") << "/d/10.dat"
                                    << "/d/9.dat";
    QTest::newRow("Latin before Chinese") << "/d/z.dat" << QStringLiteral("/d/数据.dat");
    QTest::newRow("Chinese by pinyin (li before zhang)") << QStringLiteral("/d/李.dat") << QStringLiteral("/d/张.dat");
  }
  void order() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY2(CompareCaptions(first, second) < 0, qPrintable(first + " should sort before " + second));
    QVERIFY(CompareCaptions(second, first) > 0);
    QCOMPARE(CompareCaptions(first, first), 0);
  }
};

QKT_QTEST_SUITE(TestCaptionCollation);

}  // namespace qkt

#include "caption_collation_test.moc"
