// The status line's text: its two parts, live view's text, notes that last
// 10 s on a clock the test moves, and eliding between whole characters.
#include "plot/live/status_line.h"

#include <gtest/gtest.h>

namespace qkt {
namespace {

using std::chrono::milliseconds;

// A measure without a font: wide (East Asian) characters and those beyond
// the basic plane take 2, the rest 1 per code point. A lone surrogate takes
// 1, so that a cut inside a pair would fit and show.
int FakeWidth(const QString& text) {
  int width = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    width += c >= 0x1100 && c != 0x2026 ? 2 : 1;
  }
  return width;
}

TEST(ElideText, CutsOnlyBetweenWholeCharacters) {
  struct Case {
    QString text;
    int width;
    QString elided;
  };
  const QString e = QStringLiteral("\u2026");
  const Case cases[] = {
      {QStringLiteral("abcdef"), 6, QStringLiteral("abcdef")},
      {QStringLiteral("abcdef"), 5, QStringLiteral("abcd") + e},
      {QStringLiteral("abcdef"), 1, e},
      {QStringLiteral("abcdef"), 0, QString()},
      {QStringLiteral("abcdef"), -3, QString()},
      {QString(), 0, QString()},
      {QStringLiteral("实时计数"), 8, QStringLiteral("实时计数")},
      {QStringLiteral("实时计数"), 7, QStringLiteral("实时计") + e},
      {QStringLiteral("实时计数"), 6, QStringLiteral("实时") + e},
      {QStringLiteral("实时计数"), 2, e},
      // A surrogate pair (U+1F600) stays whole: "a" and its high half would fit 3.
      {QStringLiteral("a\U0001F600b"), 4, QStringLiteral("a\U0001F600b")},
      {QStringLiteral("a\U0001F600b"), 3, QStringLiteral("a") + e},
      {QStringLiteral("\U00020000\U00020001\U00020002"), 5, QStringLiteral("\U00020000\U00020001") + e},
      // A combining acute stays with its letter: "abe" would fit 4.
      {QStringLiteral("abe\u0301cd"), 4, QStringLiteral("ab") + e},
      {QStringLiteral("abe\u0301cd"), 5, QStringLiteral("abe\u0301") + e},
  };
  for (const Case& c : cases) {
    const QString elided = ElideText(c.text, c.width, FakeWidth);
    EXPECT_EQ(elided, c.elided) << c.text.toStdString() << " in " << c.width;
    if (!elided.isEmpty()) {
      EXPECT_LE(FakeWidth(elided), c.width) << c.text.toStdString();
    }
  }
}

TEST(LiveStatusText, ShowsLiveViewTheUpdateTheCountsAndTheRate) {
  LiveStatus status{QTime(9, 5, 7), 123456, 1024, 250.0};
  EXPECT_EQ(LiveStatusText(status), QStringLiteral("实时  09:05:07  计数 123456  道数 1024  计数率 250.0/s"));
  status.rate.reset();
  EXPECT_EQ(LiveStatusText(status), QStringLiteral("实时  09:05:07  计数 123456  道数 1024  计数率 —"));
  struct Number {
    double total;
    double rate;
    const char* counts;
    const char* per_second;
  };
  const Number numbers[] = {
      {0, 0, "计数 0 ", "计数率 0.00/s"},
      {12.5, 2.5, "计数 12.5 ", "计数率 2.50/s"},
      {7, 12.34, "计数 7 ", "计数率 12.3/s"},
      {1e12, 12345.6, "计数 1000000000000 ", "计数率 12346/s"},
  };
  for (const Number& n : numbers) {
    const QString text = LiveStatusText({QTime(23, 59, 59), n.total, 1, n.rate});
    EXPECT_TRUE(text.contains(QString::fromUtf8(n.counts))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(n.per_second))) << text.toStdString();
  }
}

struct FakeClock {
  milliseconds now{5000};
  MonotonicClock Clock() {
    return [this] { return now; };
  }
};

TEST(StatusLine, TheLeftFollowsThePointerAndTheRightLiveView) {
  FakeClock clock;
  StatusLine line(clock.Clock());
  EXPECT_EQ(line.Left(), QString());
  EXPECT_EQ(line.Right(), QString());
  line.SetPointer(QStringLiteral("channel 12"));
  EXPECT_EQ(line.Left(), QStringLiteral("channel 12"));
  EXPECT_EQ(line.Right(), QString());  // live view off: nothing on the right
  const LiveStatus live{QTime(1, 2, 3), 10, 2, std::nullopt};
  line.SetLive(live);
  EXPECT_EQ(line.Right(), LiveStatusText(live));
  EXPECT_EQ(line.Left(), QStringLiteral("channel 12"));
  line.SetLive(std::nullopt);
  EXPECT_EQ(line.Right(), QString());
}

TEST(StatusLine, ANoteReplacesTheRightPartForTenSeconds) {
  FakeClock clock;
  StatusLine line(clock.Clock());
  const LiveStatus live{QTime(1, 2, 3), 10, 2, 1.0};
  line.SetLive(live);
  line.SetPointer(QStringLiteral("here"));
  EXPECT_FALSE(line.NoteRemaining());
  line.Note(QStringLiteral("文件不见了"));
  EXPECT_EQ(line.Right(), QStringLiteral("文件不见了"));
  EXPECT_EQ(line.Left(), QStringLiteral("here"));
  EXPECT_EQ(line.NoteRemaining(), milliseconds{10000});
  clock.now += milliseconds{6000};
  line.Note(QStringLiteral("second"));  // a newer note starts the time again
  clock.now += milliseconds{9999};
  EXPECT_EQ(line.Right(), QStringLiteral("second"));
  EXPECT_EQ(line.NoteRemaining(), milliseconds{1});
  clock.now += milliseconds{1};
  EXPECT_EQ(line.Right(), LiveStatusText(live));
  EXPECT_FALSE(line.NoteRemaining());
  // Without live view, the note goes and leaves nothing.
  line.SetLive(std::nullopt);
  line.Note(QStringLiteral("gone"));
  clock.now += StatusLine::kNoteDuration;
  EXPECT_EQ(line.Right(), QString());
}

TEST(StatusLine, TheRightPartKeepsItsWidthFirst) {
  FakeClock clock;
  StatusLine line(clock.Clock());
  line.SetPointer(QStringLiteral("abcdefghij"));  // 10 wide
  using Fitted = StatusLine::Fitted;
  EXPECT_EQ(line.Fit(20, 2, FakeWidth), (Fitted{QStringLiteral("abcdefghij"), QString()}));
  EXPECT_EQ(line.Fit(5, 2, FakeWidth), (Fitted{QStringLiteral("abcd\u2026"), QString()}));
  line.Note(QStringLiteral("实时"));  // 4 wide
  EXPECT_EQ(line.Fit(16, 2, FakeWidth), (Fitted{QStringLiteral("abcdefghij"), QStringLiteral("实时")}));
  EXPECT_EQ(line.Fit(10, 2, FakeWidth), (Fitted{QStringLiteral("abc\u2026"), QStringLiteral("实时")}));
  EXPECT_EQ(line.Fit(6, 2, FakeWidth), (Fitted{QString(), QStringLiteral("实时")}));
  EXPECT_EQ(line.Fit(3, 2, FakeWidth), (Fitted{QString(), QStringLiteral("实\u2026")}));
  EXPECT_EQ(line.Fit(1, 2, FakeWidth), (Fitted{QString(), QStringLiteral("\u2026")}));
  EXPECT_EQ(line.Fit(0, 2, FakeWidth), (Fitted{QString(), QString()}));
}

}  // namespace
}  // namespace qkt
