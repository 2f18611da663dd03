// The session's fit models and results as JSON: the model through the
// template file's writer and reader, the result's numbers one by one, each
// checked to be finite as a result never holds anything else.
#include "plot/model/session_fit.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <string>
#include <utility>

#include "plot/analysis/fit_template.h"

namespace qkt {
namespace {

using analysis::FitResult;
using analysis::FitValue;

struct Refusal {
  QString problem;
};

[[noreturn]] void Refuse(const QString& problem) { throw Refusal{problem}; }

QString Place(const QString& where, const char* key) { return where + QLatin1Char('.') + QString::fromUtf8(key); }

QJsonObject ModelJson(const analysis::FitModel& model) {
  const std::string text = analysis::WriteFitTemplate(model);
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

analysis::FitModel ReadModel(const QJsonValue& value, const QString& where) {
  if (!value.isObject()) Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为对象").arg(where));
  const QByteArray text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
  const analysis::FitTemplateReading reading = analysis::ReadFitTemplate(
      std::string_view(text.constData(), static_cast<std::size_t>(text.size())), where.toStdString());
  if (!reading.model) Refuse(QString::fromStdString(reading.error));
  return *reading.model;
}

QJsonArray ValueJson(const FitValue& v) { return QJsonArray{v.value, v.error}; }

class Reader {
 public:
  Reader(const QJsonValue& value, QString where) : where_(std::move(where)) {
    if (!value.isObject()) Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为对象").arg(where_));
    object_ = value.toObject();
  }
  QJsonValue Required(const char* key) const {
    const QJsonValue value = object_.value(QString::fromUtf8(key));
    if (value.isUndefined())
      Refuse(QCoreApplication::translate("qkt::SessionFile", "缺少“%1”").arg(Place(where_, key)));
    return value;
  }
  bool Has(const char* key) const { return object_.contains(QString::fromUtf8(key)); }
  double Number(const char* key) const { return NumberAt(Required(key), Place(where_, key)); }
  int Count(const char* key) const {
    const double number = Number(key);
    if (number != std::trunc(number) || number < 0 || number > 1e9) {
      Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为非负整数").arg(Place(where_, key)));
    }
    return static_cast<int>(number);
  }
  bool Flag(const char* key) const {
    const QJsonValue value = Required(key);
    if (!value.isBool())
      Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为 true 或 false").arg(Place(where_, key)));
    return value.toBool();
  }
  QString Text(const char* key) const {
    const QJsonValue value = Required(key);
    if (!value.isString())
      Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为文本").arg(Place(where_, key)));
    return value.toString();
  }
  QJsonArray List(const char* key) const {
    const QJsonValue value = Required(key);
    if (!value.isArray())
      Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为列表").arg(Place(where_, key)));
    return value.toArray();
  }
  FitValue Value(const char* key) const {
    const QJsonArray pair = List(key);
    if (pair.size() != 2)
      Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为两个数：值和误差").arg(Place(where_, key)));
    return {NumberAt(pair[0], Place(where_, key)), NumberAt(pair[1], Place(where_, key))};
  }
  const QString& Where() const { return where_; }

  static double NumberAt(const QJsonValue& value, const QString& where) {
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
      Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为有限的数").arg(where));
    return value.toDouble();
  }

 private:
  QJsonObject object_;
  QString where_;
};

const char* RoleName(analysis::FitParameterResult::Role role) {
  switch (role) {
    case analysis::FitParameterResult::Role::Fixed:
      return "fixed";
    case analysis::FitParameterResult::Role::Linked:
      return "linked";
    case analysis::FitParameterResult::Role::Free:
      break;
  }
  return "free";
}

QJsonObject ResultJson(const FitResult& r) {
  QJsonArray parameters;
  for (const auto& p : r.parameters) {
    parameters.append(QJsonObject{{QStringLiteral("component"), QString::fromStdString(p.component)},
                                  {QStringLiteral("name"), QString::fromStdString(p.name)},
                                  {QStringLiteral("fitted"), ValueJson(p.fitted)},
                                  {QStringLiteral("role"), QLatin1String(RoleName(p.role))},
                                  {QStringLiteral("at_bound"), p.at_bound}});
  }
  QJsonArray components;
  for (const auto& c : r.components) {
    components.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(c.name)},
                                  {QStringLiteral("height"), ValueJson(c.height)},
                                  {QStringLiteral("total_area"), ValueJson(c.total_area)},
                                  {QStringLiteral("share"), ValueJson(c.share)},
                                  {QStringLiteral("gaussian_fwhm"), ValueJson(c.gaussian_fwhm)},
                                  {QStringLiteral("lorentzian_fwhm"), ValueJson(c.lorentzian_fwhm)}});
  }
  QJsonArray correlation;
  for (const double c : r.correlation) correlation.append(c);
  return QJsonObject{{QStringLiteral("ok"), r.ok},
                     {QStringLiteral("message"), QString::fromStdString(r.message)},
                     {QStringLiteral("model"), ModelJson(r.model)},
                     {QStringLiteral("parameters"), parameters},
                     {QStringLiteral("correlation"), correlation},
                     {QStringLiteral("components"), components},
                     {QStringLiteral("chi2"), r.chi2},
                     {QStringLiteral("chi2_ndf"), r.chi2_ndf},
                     {QStringLiteral("residual_sum"), r.residual_sum},
                     {QStringLiteral("points"), r.points},
                     {QStringLiteral("free_parameters"), r.free_parameters},
                     {QStringLiteral("ndf"), r.ndf},
                     {QStringLiteral("iterations"), r.iterations}};
}

FitResult ReadResult(const QJsonValue& value, const QString& where) {
  const Reader fields(value, where);
  FitResult r;
  r.ok = fields.Flag("ok");
  r.message = fields.Text("message").toStdString();
  r.model = ReadModel(fields.Required("model"), Place(where, "model"));
  const QJsonArray parameters = fields.List("parameters");
  for (qsizetype i = 0; i < parameters.size(); ++i) {
    const Reader p(parameters[i], Place(where, "parameters") + QStringLiteral("[%1]").arg(i));
    analysis::FitParameterResult out;
    out.component = p.Text("component").toStdString();
    out.name = p.Text("name").toStdString();
    out.fitted = p.Value("fitted");
    const QString role = p.Text("role");
    if (role == QLatin1String("free")) {
      out.role = analysis::FitParameterResult::Role::Free;
    } else if (role == QLatin1String("fixed")) {
      out.role = analysis::FitParameterResult::Role::Fixed;
    } else if (role == QLatin1String("linked")) {
      out.role = analysis::FitParameterResult::Role::Linked;
    } else {
      Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应为 free、fixed 或 linked")
                 .arg(Place(p.Where(), "role")));
    }
    out.at_bound = p.Flag("at_bound");
    r.parameters.push_back(std::move(out));
  }
  const QJsonArray correlation = fields.List("correlation");
  if (correlation.size() != parameters.size() * parameters.size()) {
    Refuse(QCoreApplication::translate("qkt::SessionFile", "“%1”应有 %2 个数")
               .arg(Place(where, "correlation"))
               .arg(parameters.size() * parameters.size()));
  }
  for (qsizetype i = 0; i < correlation.size(); ++i) {
    r.correlation.push_back(Reader::NumberAt(correlation[i], Place(where, "correlation")));
  }
  const QJsonArray components = fields.List("components");
  for (qsizetype i = 0; i < components.size(); ++i) {
    const Reader c(components[i], Place(where, "components") + QStringLiteral("[%1]").arg(i));
    analysis::FitComponentResult out;
    out.name = c.Text("name").toStdString();
    out.height = c.Value("height");
    out.total_area = c.Value("total_area");
    out.share = c.Value("share");
    out.gaussian_fwhm = c.Value("gaussian_fwhm");
    out.lorentzian_fwhm = c.Value("lorentzian_fwhm");
    r.components.push_back(std::move(out));
  }
  r.chi2 = fields.Number("chi2");
  r.chi2_ndf = fields.Number("chi2_ndf");
  r.residual_sum = fields.Number("residual_sum");
  r.points = fields.Count("points");
  r.free_parameters = fields.Count("free_parameters");
  r.ndf = fields.Count("ndf");
  r.iterations = fields.Count("iterations");
  return r;
}

}  // namespace

QJsonObject RegionFitJson(const RegionFit& fit) {
  QJsonObject object{{QStringLiteral("model"), ModelJson(fit.model)}};
  if (fit.result) object.insert(QStringLiteral("result"), ResultJson(*fit.result));
  // The first curve is not written: a session of a fit to it reads as it always did.
  if (fit.curve != 0) object.insert(QStringLiteral("curve"), static_cast<qint64>(fit.curve));
  return object;
}

std::optional<RegionFit> ReadRegionFit(const QJsonValue& value, const QString& where, QString& problem) {
  try {
    const Reader fields(value, where);
    RegionFit fit;
    fit.model = ReadModel(fields.Required("model"), Place(where, "model"));
    if (fields.Has("result")) fit.result = ReadResult(fields.Required("result"), Place(where, "result"));
    // A session from before the choice of a curve: the first.
    if (fields.Has("curve")) fit.curve = static_cast<std::size_t>(fields.Count("curve"));
    return fit;
  } catch (const Refusal& refusal) {
    problem = refusal.problem;
    return std::nullopt;
  }
}

}  // namespace qkt
