// The marked elements and the quantification in the session file.
#include "plot/model/session_elements.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonValue>
#include <cmath>
#include <string>

#include "plot/analysis/element_lines.h"

namespace qkt {
namespace {

struct Refusal {
  QString problem;
};

[[noreturn]] void Refuse(const QString& problem) { throw Refusal{problem}; }

QString Element(const QString& where, qsizetype i) { return QStringLiteral("%1[%2]").arg(where).arg(i); }

QJsonArray ListAt(const QJsonValue& value, const QString& where) {
  if (!value.isArray()) Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为列表").arg(where));
  return value.toArray();
}

double NumberAt(const QJsonValue& value, const QString& where) {
  if (!value.isDouble() || !std::isfinite(value.toDouble()))
    Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为有限的数").arg(where));
  return value.toDouble();
}

QString TextAt(const QJsonValue& value, const QString& where) {
  if (!value.isString()) Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为文本").arg(where));
  return value.toString();
}

QuantifiedPeak ReadPeak(const QJsonValue& value, const QString& where) {
  if (!value.isObject()) Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为对象").arg(where));
  const QJsonObject object = value.toObject();
  const auto field = [&](const char* key) {
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined())
      Refuse(QCoreApplication::translate("qkt::SessionFile", "缺少“%1.%2”").arg(where, QLatin1String(key)));
    return v;
  };
  const auto place = [&](const char* key) { return where + QLatin1Char('.') + QLatin1String(key); };
  QuantifiedPeak peak;
  const double region = NumberAt(field("region"), place("region"));
  if (region != std::trunc(region) || region < 0 || region > 1e9) {
    Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为非负整数").arg(place("region")));
  }
  peak.region = static_cast<std::size_t>(region);
  if (object.contains(QLatin1String("component")) && !object.value(QLatin1String("component")).isNull()) {
    peak.component = TextAt(field("component"), place("component")).toStdString();
  }
  peak.line = TextAt(field("line"), place("line")).toStdString();
  if (object.contains(QLatin1String("rsf")) && !object.value(QLatin1String("rsf")).isNull()) {
    const double rsf = NumberAt(field("rsf"), place("rsf"));
    if (!(rsf > 0.0)) Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为正数").arg(place("rsf")));
    peak.rsf = rsf;
  }
  return peak;
}

}  // namespace

void WriteSessionElements(QJsonObject& top, const std::vector<int>& marked,
                          const std::optional<QuantificationSetup>& quantification) {
  if (!marked.empty()) {
    QJsonArray symbols;
    for (const int z : marked) {
      if (const analysis::Element* element = analysis::ElementOf(z)) {
        symbols.append(QString::fromUtf8(element->symbol.data(), static_cast<qsizetype>(element->symbol.size())));
      }
    }
    top.insert(QStringLiteral("marked_elements"), symbols);
  }
  if (!quantification) return;
  QJsonArray peaks;
  for (const QuantifiedPeak& peak : quantification->peaks) {
    QJsonObject object{{QStringLiteral("region"), static_cast<qint64>(peak.region)},
                       {QStringLiteral("line"), QString::fromStdString(peak.line)}};
    object.insert(QStringLiteral("component"),
                  peak.component ? QJsonValue(QString::fromStdString(*peak.component)) : QJsonValue(QJsonValue::Null));
    if (peak.rsf) object.insert(QStringLiteral("rsf"), *peak.rsf);
    peaks.append(object);
  }
  top.insert(QStringLiteral("quantification"),
             QJsonObject{{QStringLiteral("peaks"), peaks},
                         {QStringLiteral("transmission_exponent"), quantification->transmission_exponent},
                         {QStringLiteral("attenuation_exponent"), quantification->attenuation_exponent}});
}

bool ReadSessionElements(const QJsonObject& top, std::vector<int>& marked,
                         std::optional<QuantificationSetup>& quantification, QString& problem) {
  try {
    marked.clear();
    quantification.reset();
    if (top.contains(QLatin1String("marked_elements"))) {
      const QString where = QStringLiteral("marked_elements");
      const QJsonArray symbols = ListAt(top.value(where), where);
      for (qsizetype i = 0; i < symbols.size(); ++i) {
        const QString symbol = TextAt(symbols[i], Element(where, i));
        const analysis::Element* element = analysis::FindElement(symbol.toStdString());
        if (element == nullptr)
          Refuse(
              QCoreApplication::translate("qkt::SessionFile", "“%1”的“%2”不是元素符号").arg(Element(where, i), symbol));
        marked.push_back(element->atomic_number);
      }
    }
    const QJsonValue q = top.value(QLatin1String("quantification"));
    if (!q.isUndefined() && !q.isNull()) {
      const QString where = QStringLiteral("quantification");
      if (!q.isObject()) Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为对象").arg(where));
      const QJsonObject object = q.toObject();
      QuantificationSetup setup;
      const QJsonArray peaks = ListAt(object.value(QLatin1String("peaks")), where + QStringLiteral(".peaks"));
      for (qsizetype i = 0; i < peaks.size(); ++i) {
        setup.peaks.push_back(ReadPeak(peaks[i], Element(where + QStringLiteral(".peaks"), i)));
      }
      setup.transmission_exponent = NumberAt(object.value(QLatin1String("transmission_exponent")),
                                             where + QStringLiteral(".transmission_exponent"));
      setup.attenuation_exponent = NumberAt(object.value(QLatin1String("attenuation_exponent")),
                                            where + QStringLiteral(".attenuation_exponent"));
      quantification = std::move(setup);
    }
    return true;
  } catch (const Refusal& refusal) {
    problem = refusal.problem;
    return false;
  }
}

}  // namespace qkt
