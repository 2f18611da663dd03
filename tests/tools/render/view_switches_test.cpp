// The switch table walked row by row: each switch has its renderer option,
// its --help lines, its entry in the manual page and its session key, and
// each of these sets that switch alone. (Its picture menu item and key: the
// window tests' everySwitchHasItsItemAndKey.)
#include "plot/model/view_switches.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <set>
#include <string>

#include "plot/model/session_file.h"
#include "tests/plot/printers.h"
#include "tools/render/render_options.h"

namespace qkt::render {
namespace {

// The view with only `row`'s switch on.
TViewParameters OnlyThisOn(const ViewSwitch& row) {
  TViewParameters view;
  view.*row.field = true;
  return view;
}

TEST(ViewSwitches, EachRowNamesItsSwitchOnceEverywhere) {
  std::set<std::string> fields_keys_options_actions;
  for (const ViewSwitch& row : kViewSwitches) {
    EXPECT_TRUE(fields_keys_options_actions.insert(row.session_key).second) << row.session_key;
    EXPECT_TRUE(fields_keys_options_actions.insert(std::string("--") + row.option).second) << row.option;
    EXPECT_TRUE(fields_keys_options_actions.insert(row.action).second) << row.action;
    EXPECT_NE(OnlyThisOn(row), TViewParameters{}) << row.option;
    // The default draws as the program always drew: off.
    EXPECT_FALSE(TViewParameters{}.*row.field) << row.option;
  }
}

TEST(ViewSwitches, EachOptionSetsItsSwitchAlone) {
  for (const ViewSwitch& row : kViewSwitches) {
    const RenderOptions options =
        ParseRenderArguments({QStringLiteral("--") + QLatin1String(row.option), QStringLiteral("-o"), "a.png"});
    TViewParameters view{5, 2.5F, -3, 4.0F};
    ApplyDrawingSwitches(options, view);
    TViewParameters expected = OnlyThisOn(row);
    expected.XShift = 5;
    expected.XZoom = 2.5F;
    expected.YShift = -3;
    expected.YZoom = 4.0F;
    EXPECT_EQ(view, expected) << row.option;
    // With a session the file brings its switches; with --geometry none applies.
    for (const QStringList& refused :
         {QStringList{"--session", "s.qkt", "-o", "a.png"}, QStringList{"--geometry", "-o", "a.png", "a.dat"}}) {
      EXPECT_THROW(ParseRenderArguments(refused + QStringList{QStringLiteral("--") + QLatin1String(row.option)}),
                   UsageError)
          << row.option;
    }
  }
}

TEST(ViewSwitches, EachOptionHasItsHelpLines) {
  const QString help = HelpText();
  for (const ViewSwitch& row : kViewSwitches) {
    const QStringList lines = QString::fromUtf8(row.help).split(u'\n');
    QString expected = (QStringLiteral("  --") + QLatin1String(row.option)).leftJustified(20);
    for (const QString& line : lines) {
      EXPECT_LE(line.size(), 58) << row.option;
      expected += line + QStringLiteral("\n                    ");
    }
    expected.chop(20);
    EXPECT_TRUE(help.contains(expected)) << row.option;
  }
}

// The manual page's check (man_page_qktplot_render) holds the page's options
// to --help; here each switch's item in the page's OPTIONS.
TEST(ViewSwitches, EachOptionHasItsManualPageEntry) {
  QFile page(QStringLiteral(QKT_RENDER_MAN_PAGE));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << QKT_RENDER_MAN_PAGE;
  const QString text = QString::fromUtf8(page.readAll());
  const QString options = text.section(QStringLiteral(".SH OPTIONS"), 1).section(QStringLiteral("\n.SH "), 0, 0);
  for (const ViewSwitch& row : kViewSwitches) {
    const QString item =
        QStringLiteral("\n.TP\n.B \\-\\-") + QString::fromLatin1(row.option).replace(u'-', "\\-") + u'\n';
    EXPECT_TRUE(options.contains(item)) << row.option;
  }
}

TEST(ViewSwitches, EachSessionKeyKeepsItsSwitchAlone) {
  const QString path = QStringLiteral("/data/s.qkt");
  for (const ViewSwitch& row : kViewSwitches) {
    Session session;
    session.switches = OnlyThisOn(row);
    const QByteArray text = SessionText(session, path);
    const QJsonObject top = QJsonDocument::fromJson(text).object();
    for (const ViewSwitch& other : kViewSwitches) {
      EXPECT_EQ(top.value(QLatin1String(other.session_key)), QJsonValue(&other == &row)) << other.session_key;
    }
    const SessionReading read = ParseSession(text, path);
    ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
    EXPECT_EQ(SessionView(*read.session), OnlyThisOn(row)) << row.session_key;
  }
}

}  // namespace
}  // namespace qkt::render
