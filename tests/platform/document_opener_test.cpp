// Opening a document through xdg-open without waiting for it, and what its
// exit status tells: a fake xdg-open first on PATH answers with a chosen status.
#include "platform/document_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "tests/support/fake_xdg_open.h"

// Paths in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace qkt {
namespace {

using test::FakeXdgOpen;
using test::PollEvents;

// The answers the opener gave, in order.
struct Answers {
  std::vector<OpenFailure> failures;
  int calls = 0;
  OpenFailed Handler() {
    return [this](OpenFailure failure) {
      failures.push_back(failure);
      ++calls;
    };
  }
};

struct StatusCase {
  std::optional<int> status;  // none: no xdg-open on PATH
  std::optional<OpenFailure> failure;
};

class OpenerStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(OpenerStatus, TheExitStatusTellsWhetherTheFileWasOpened) {
  const StatusCase c = GetParam();
  const FakeXdgOpen fake(c.status);
  DocumentOpener opener;
  Answers answers;
  opener.Open(QStringLiteral("/data/a.dat"), answers.Handler());
  ASSERT_TRUE(PollEvents([&] { return opener.Running() == 0; }));
  // A failed start is told at once; every answer is in once the opener ended.
  QCoreApplication::processEvents();
  if (c.failure) {
    ASSERT_EQ(answers.failures.size(), 1u);
    EXPECT_EQ(answers.failures.front(), *c.failure);
  } else {
    EXPECT_TRUE(answers.failures.empty());
  }
  if (c.status && *c.status >= 0) {
    ASSERT_EQ(fake.Starts().size(), 1u);
    EXPECT_EQ(fake.Starts().front(), QStringList{QStringLiteral("/data/a.dat")});
  }
}

INSTANTIATE_TEST_SUITE_P(Statuses, OpenerStatus,
                         testing::Values(StatusCase{0, std::nullopt},                         // opened
                                         StatusCase{1, OpenFailure::NoProgram},               // refused its arguments
                                         StatusCase{2, OpenFailure::Missing},                 // the file was not there
                                         StatusCase{3, OpenFailure::NoProgram},               // no program, no tool
                                         StatusCase{4, OpenFailure::NoProgram},               // the program failed
                                         StatusCase{-1, OpenFailure::NoProgram},              // killed
                                         StatusCase{std::nullopt, OpenFailure::NoProgram}));  // no xdg-open

TEST(DocumentOpener, ReturnsBeforeTheOpenerEndsAndAnswersLater) {
  const FakeXdgOpen fake(3, true);
  DocumentOpener opener;
  Answers answers;
  opener.Open(QStringLiteral("/data/a.dat"), answers.Handler());
  EXPECT_EQ(opener.Running(), 1);
  EXPECT_EQ(answers.calls, 0);
  fake.Go();
  ASSERT_TRUE(PollEvents([&] { return answers.calls > 0; }));
  EXPECT_EQ(answers.failures, std::vector<OpenFailure>{OpenFailure::NoProgram});
  EXPECT_EQ(opener.Running(), 0);
}

TEST(DocumentOpener, SeveralFilesEachAnswerOnce) {
  const FakeXdgOpen fake(3);
  DocumentOpener opener;
  Answers answers;
  opener.Open(QStringLiteral("/data/a.dat"), answers.Handler());
  opener.Open(QStringLiteral("/data/b.dat"), answers.Handler());
  ASSERT_TRUE(PollEvents([&] { return answers.calls == 2; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(answers.calls, 2);
  EXPECT_EQ(fake.Starts().size(), 2u);
}

TEST(DocumentOpener, WithoutAHandlerNothingIsTold) {
  const FakeXdgOpen fake(3);
  DocumentOpener opener;
  opener.Open(QStringLiteral("/data/a.dat"), OpenFailed());
  ASSERT_TRUE(PollEvents([&] { return opener.Running() == 0; }));
  EXPECT_EQ(fake.Starts().size(), 1u);
}

// A relative path reaches xdg-open made absolute, so that one beginning with
// '-' is not read as an option; every other character passes as it is.
TEST(DocumentOpener, ThePathIsOneAbsoluteArgument) {
  const FakeXdgOpen fake(0);
  DocumentOpener opener;
  const QStringList paths = {QStringLiteral("-rf --help.dat"), QStringLiteral("/data/x;rm -rf ~ & $(touch y) `id`.dat"),
                             QStringLiteral("/数据/能谱 1.dat")};
  for (const QString& path : paths) opener.Open(path, OpenFailed());
  ASSERT_TRUE(PollEvents([&] { return opener.Running() == 0 && fake.Starts().size() == 3; }));
  std::vector<QStringList> expected = {{QDir::current().filePath(paths[0])}, {paths[1]}, {paths[2]}};
  std::vector<QStringList> starts = fake.Starts();
  std::sort(starts.begin(), starts.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(starts, expected);
}

TEST(DocumentOpener, AnOpenerStillRunningAtTheEndTellsNothing) {
  const FakeXdgOpen fake(3, true);
  Answers answers;
  {
    DocumentOpener opener;
    opener.Open(QStringLiteral("/data/a.dat"), answers.Handler());
    EXPECT_EQ(opener.Running(), 1);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(answers.calls, 0);
}

}  // namespace
}  // namespace qkt
