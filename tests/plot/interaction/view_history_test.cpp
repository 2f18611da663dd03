// The way back through views: what is recorded, what is not, how far back.
#include "plot/interaction/view_history.h"

#include <gtest/gtest.h>

namespace qkt {
namespace {

ViewTextSet Texts(int i) {
  return {QString::number(i), QStringLiteral("1.0"), QStringLiteral("0"), QStringLiteral("1.0")};
}

TEST(ViewHistory, GoesBackInTurn) {
  ViewHistory history;
  EXPECT_TRUE(history.Empty());
  EXPECT_FALSE(history.Back());
  history.Record(Texts(0), Texts(1));  // a gesture
  history.Record(Texts(1), Texts(2));  // a fit
  history.Record(Texts(2), Texts(3));  // a typed change
  EXPECT_EQ(history.Size(), 3u);
  EXPECT_EQ(history.Back(), Texts(2));
  EXPECT_EQ(history.Back(), Texts(1));
  // A new change after going back goes on from where the user is.
  history.Record(Texts(1), Texts(7));
  EXPECT_EQ(history.Back(), Texts(1));
  EXPECT_EQ(history.Back(), Texts(0));
  EXPECT_FALSE(history.Back());
}

TEST(ViewHistory, ARedrawOfTheSameViewIsNoStep) {
  ViewHistory history;
  history.Record(Texts(0), Texts(1));
  history.Record(Texts(1), Texts(1));
  EXPECT_EQ(history.Size(), 1u);
  // Texts that differ are different views to go back to, whatever their values.
  ViewTextSet spelled = Texts(1);
  spelled[1] = QStringLiteral("1");
  history.Record(Texts(1), spelled);
  EXPECT_EQ(history.Size(), 2u);
}

TEST(ViewHistory, KeepsTwentyPictures) {
  ViewHistory history;
  for (int i = 0; i < 30; ++i) history.Record(Texts(i), Texts(i + 1));
  EXPECT_EQ(history.Size(), kViewHistoryDepth);
  for (int i = 29; i >= 10; --i) EXPECT_EQ(history.Back(), Texts(i));
  EXPECT_FALSE(history.Back());
  history.Record(Texts(1), Texts(2));
  history.Clear();
  EXPECT_TRUE(history.Empty());
}

}  // namespace
}  // namespace qkt
