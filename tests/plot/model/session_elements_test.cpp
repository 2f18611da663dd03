// The session's marked elements and quantification: written and read back
// the same, a session of them written as version 2, and bad fields refused
// naming the field.
#include "plot/model/session_elements.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "plot/model/session_file.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

TEST(SessionElements, MarkedElementsAndQuantificationComeBack) {
  const test::ScratchDir dir;
  const QString path = dir.Path(QStringLiteral("s.qkt"));
  Session session;
  EXPECT_EQ(SessionVersionFor(session), 1);
  session.marked_elements = {6, 47, 79};
  EXPECT_EQ(SessionVersionFor(session), 2);
  QuantificationSetup setup;
  setup.peaks = {{0, std::nullopt, "C 1s", std::nullopt}, {1, std::string("Au-a"), "Au 4f", 17.5}};
  setup.transmission_exponent = 0.5;
  setup.attenuation_exponent = 0.0;
  session.quantification = setup;
  const QByteArray text = SessionText(session, path);
  const QJsonObject top = QJsonDocument::fromJson(text).object();
  EXPECT_EQ(top.value(QStringLiteral("marked_elements")).toVariant().toStringList(),
            (QStringList{QStringLiteral("C"), QStringLiteral("Ag"), QStringLiteral("Au")}));
  const SessionReading read = ParseSession(text, path);
  ASSERT_TRUE(read.session) << read.error.toStdString();
  EXPECT_EQ(*read.session, session);
}

TEST(SessionElements, BadFieldsAreRefusedNamingThem) {
  const struct {
    const char* json;
    const char* named;
  } cases[] = {
      {R"({"marked_elements": ["Au", "Xx"]})", "marked_elements[1]"},
      {R"({"marked_elements": "Au"})", "marked_elements"},
      {R"({"quantification": {"peaks": [{"region": -1, "line": "C 1s"}], "transmission_exponent": 0,
           "attenuation_exponent": 0.6}})",
       "quantification.peaks[0].region"},
      {R"({"quantification": {"peaks": [{"region": 0, "line": "C 1s", "rsf": 0}], "transmission_exponent": 0,
           "attenuation_exponent": 0.6}})",
       "quantification.peaks[0].rsf"},
      {R"({"quantification": {"peaks": [], "attenuation_exponent": 0.6}})", "quantification.transmission_exponent"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.json);
    std::vector<int> marked;
    std::optional<QuantificationSetup> quantification;
    QString problem;
    EXPECT_FALSE(ReadSessionElements(QJsonDocument::fromJson(row.json).object(), marked, quantification, problem));
    EXPECT_TRUE(problem.contains(QString::fromLatin1(row.named))) << problem.toStdString();
  }
}

}  // namespace
}  // namespace qkt
