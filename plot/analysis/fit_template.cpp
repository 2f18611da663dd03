// The fit template file through QtCore's JSON reader and writer: each object
// checked against the keys it may have, each value against its type, every
// refusal naming where it is.
#include "plot/analysis/fit_template.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "plot/analysis/quantification.h"

namespace qkt::analysis {
namespace {

// A refusal on its way out of the reader.
struct Refusal {
  std::string text;
};

std::string Utf8(const QString& text) { return text.toStdString(); }
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

struct ShapeName {
  LineShape shape;
  const char* name;
};
constexpr std::array<ShapeName, 6> kShapes{{{LineShape::Gaussian, "gaussian"},
                                            {LineShape::Lorentzian, "lorentzian"},
                                            {LineShape::Voigt, "voigt"},
                                            {LineShape::GlSum, "gl-sum"},
                                            {LineShape::GlProduct, "gl-product"},
                                            {LineShape::DoniachSunjic, "doniach-sunjic"}}};

struct BackgroundName {
  FitBackgroundKind kind;
  const char* name;
};
constexpr std::array<BackgroundName, 5> kBackgrounds{{{FitBackgroundKind::None, "none"},
                                                      {FitBackgroundKind::Linear, "linear"},
                                                      {FitBackgroundKind::Shirley, "shirley"},
                                                      {FitBackgroundKind::ShirleyActive, "shirley-active"},
                                                      {FitBackgroundKind::Tougaard, "tougaard"}}};

const char* BackgroundKindName(FitBackgroundKind kind) {
  for (const auto& entry : kBackgrounds) {
    if (entry.kind == kind) return entry.name;
  }
  return "none";
}

void CheckKeys(const QJsonObject& object, std::initializer_list<const char*> allowed, const std::string& place) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QString key = it.key();
    const bool known =
        std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == QLatin1String(a); });
    if (!known) throw Refusal{place + ": 未知的键 " + Quoted(Utf8(key))};
  }
}

double Number(const QJsonValue& value, const std::string& place) {
  if (!value.isDouble()) throw Refusal{place + ": 应为数"};
  const double number = value.toDouble();
  if (!std::isfinite(number)) throw Refusal{place + ": 不是有限的数"};
  return number;
}

std::string Text(const QJsonValue& value, const std::string& place) {
  if (!value.isString()) throw Refusal{place + ": 应为字符串"};
  return Utf8(value.toString());
}

// A quantification's line: a counted line's name (FindCountedLine).
std::string ReadLine(const QJsonObject& object, const std::string& owner) {
  const std::string place = owner + " 的 \"line\"";
  const std::string line = Text(object.value(QLatin1String("line")), place);
  if (!FindCountedLine(line)) {
    throw Refusal{place + ": 未知的谱线 " + Quoted(line) + " (应为元素符号和能级, 如 \"C 1s\"、\"Au 4f\")"};
  }
  return line;
}

// A parameter: a number (a free start), an object, or left out (guessed).
FitParameter ReadParameter(const QJsonObject& parent, const char* key, const std::string& owner) {
  const std::string place = owner + " 的 " + Quoted(key);
  if (!parent.contains(QLatin1String(key))) return GuessedParameter();
  const QJsonValue value = parent.value(QLatin1String(key));
  if (value.isDouble()) return FreeParameter(Number(value, place));
  if (!value.isObject()) throw Refusal{place + ": 应为数或对象"};
  const QJsonObject object = value.toObject();
  CheckKeys(object, {"value", "fixed", "min", "max", "link", "offset", "ratio"}, place);
  FitParameter p;
  if (object.contains(QLatin1String("value"))) {
    p.value = Number(object.value(QLatin1String("value")), place + " 的 \"value\"");
  } else if (!object.contains(QLatin1String("link"))) {
    p.guess = true;
  }
  if (object.contains(QLatin1String("fixed"))) {
    const QJsonValue fixed = object.value(QLatin1String("fixed"));
    if (!fixed.isBool()) throw Refusal{place + " 的 \"fixed\": 应为 true 或 false"};
    p.fixed = fixed.toBool();
    if (p.fixed && p.guess) throw Refusal{place + ": fixed 需要 value"};
  }
  if (object.contains(QLatin1String("min"))) p.min = Number(object.value(QLatin1String("min")), place + " 的 \"min\"");
  if (object.contains(QLatin1String("max"))) p.max = Number(object.value(QLatin1String("max")), place + " 的 \"max\"");
  if (object.contains(QLatin1String("link"))) {
    p.link = Text(object.value(QLatin1String("link")), place + " 的 \"link\"");
    if (p.link.empty()) throw Refusal{place + " 的 \"link\": 成分名称为空"};
  }
  if (object.contains(QLatin1String("offset"))) {
    p.offset = Number(object.value(QLatin1String("offset")), place + " 的 \"offset\"");
  }
  if (object.contains(QLatin1String("ratio"))) {
    p.ratio = Number(object.value(QLatin1String("ratio")), place + " 的 \"ratio\"");
  }
  if ((p.offset || p.ratio) && p.link.empty()) throw Refusal{place + ": offset 和 ratio 需要 link"};
  if (p.min && p.max && *p.min > *p.max) throw Refusal{place + ": min 大于 max"};
  return p;
}

FitComponent ReadComponent(const QJsonValue& value, std::size_t index) {
  std::string place = "第 " + std::to_string(index + 1) + " 个成分";
  if (!value.isObject()) throw Refusal{place + ": 应为对象"};
  const QJsonObject object = value.toObject();
  FitComponent c;
  if (!object.contains(QLatin1String("name"))) throw Refusal{place + ": 缺少 \"name\""};
  c.name = Text(object.value(QLatin1String("name")), place + " 的 \"name\"");
  if (c.name.empty()) throw Refusal{place + ": 名称为空"};
  place = "成分 " + Quoted(c.name);
  CheckKeys(object, {"name", "shape", "position", "fwhm", "area", "mix", "asymmetry", "doublet", "line"}, place);
  if (object.contains(QLatin1String("line"))) c.line = ReadLine(object, place);
  if (!object.contains(QLatin1String("shape"))) throw Refusal{place + ": 缺少 \"shape\""};
  const std::string shape = Text(object.value(QLatin1String("shape")), place + " 的 \"shape\"");
  const auto found = std::find_if(kShapes.begin(), kShapes.end(), [&](const ShapeName& s) { return shape == s.name; });
  if (found == kShapes.end()) throw Refusal{place + " 的 \"shape\": 未知的线形 " + Quoted(shape)};
  c.shape = found->shape;
  c.position = ReadParameter(object, "position", place);
  c.fwhm = ReadParameter(object, "fwhm", place);
  c.area = ReadParameter(object, "area", place);
  if (object.contains(QLatin1String("mix")) && !LineShapeHasMix(c.shape)) {
    throw Refusal{place + ": 线形 " + shape + " 没有参数 \"mix\""};
  }
  if (object.contains(QLatin1String("asymmetry")) && !LineShapeHasAsymmetry(c.shape)) {
    throw Refusal{place + ": 线形 " + shape + " 没有参数 \"asymmetry\""};
  }
  c.mix = LineShapeHasMix(c.shape) ? ReadParameter(object, "mix", place) : FitParameter{};
  c.asymmetry = LineShapeHasAsymmetry(c.shape) ? ReadParameter(object, "asymmetry", place) : FitParameter{};
  if (object.contains(QLatin1String("doublet"))) {
    const std::string doublet_place = place + " 的 \"doublet\"";
    const QJsonValue doublet_value = object.value(QLatin1String("doublet"));
    if (!doublet_value.isObject()) throw Refusal{doublet_place + ": 应为对象"};
    const QJsonObject doublet = doublet_value.toObject();
    CheckKeys(doublet, {"splitting", "ratio", "orbital"}, doublet_place);
    FitDoublet d;
    if (!doublet.contains(QLatin1String("splitting"))) throw Refusal{doublet_place + ": 缺少 \"splitting\""};
    d.splitting = ReadParameter(doublet, "splitting", doublet_place);
    if (d.splitting.guess) throw Refusal{doublet_place + " 的 \"splitting\": 需要 value 或 link"};
    std::optional<double> branching;
    if (doublet.contains(QLatin1String("orbital"))) {
      const std::string orbital = Text(doublet.value(QLatin1String("orbital")), doublet_place + " 的 \"orbital\"");
      if (orbital.size() == 1) branching = BranchingRatio(orbital[0]);
      if (!branching) throw Refusal{doublet_place + " 的 \"orbital\": 应为 \"p\"、\"d\" 或 \"f\""};
    }
    if (doublet.contains(QLatin1String("ratio"))) {
      d.ratio = ReadParameter(doublet, "ratio", doublet_place);
      if (d.ratio.guess && branching) d.ratio.value = *branching, d.ratio.guess = false;
      if (d.ratio.guess) throw Refusal{doublet_place + " 的 \"ratio\": 需要 value、link 或 orbital"};
    } else if (branching) {
      d.ratio = FixedParameter(*branching);
    } else {
      throw Refusal{doublet_place + ": 缺少 \"ratio\" 或 \"orbital\""};
    }
    c.doublet = d;
  }
  return c;
}

FitBackground ReadBackground(const QJsonObject& root) {
  FitBackground b;
  if (!root.contains(QLatin1String("background"))) return b;
  const std::string place = "\"background\"";
  const QJsonValue value = root.value(QLatin1String("background"));
  if (!value.isObject()) throw Refusal{place + ": 应为对象"};
  const QJsonObject object = value.toObject();
  if (!object.contains(QLatin1String("kind"))) throw Refusal{place + ": 缺少 \"kind\""};
  const std::string kind = Text(object.value(QLatin1String("kind")), place + " 的 \"kind\"");
  const auto found =
      std::find_if(kBackgrounds.begin(), kBackgrounds.end(), [&](const BackgroundName& k) { return kind == k.name; });
  if (found == kBackgrounds.end()) throw Refusal{place + " 的 \"kind\": 未知的本底 " + Quoted(kind)};
  b.kind = found->kind;
  switch (b.kind) {
    case FitBackgroundKind::None:
    case FitBackgroundKind::Shirley:
      CheckKeys(object, {"kind", "offset"}, place + " (" + kind + ")");
      break;
    case FitBackgroundKind::Linear:
      CheckKeys(object, {"kind", "offset", "level", "slope"}, place + " (linear)");
      break;
    case FitBackgroundKind::ShirleyActive:
      CheckKeys(object, {"kind", "offset", "scale"}, place + " (shirley-active)");
      break;
    case FitBackgroundKind::Tougaard:
      CheckKeys(object, {"kind", "offset", "scale", "c", "c-prime", "d"}, place + " (tougaard)");
      break;
  }
  if (object.contains(QLatin1String("offset"))) b.offset = ReadParameter(object, "offset", place);
  b.level = ReadParameter(object, "level", place);
  b.slope = ReadParameter(object, "slope", place);
  b.scale = ReadParameter(object, "scale", place);
  for (const auto& [key, member] :
       {std::pair{"c", &FitBackground::tougaard_c}, std::pair{"c-prime", &FitBackground::tougaard_c_prime},
        std::pair{"d", &FitBackground::tougaard_d}}) {
    if (object.contains(QLatin1String(key))) {
      b.*member = Number(object.value(QLatin1String(key)), place + " 的 " + Quoted(key));
    }
  }
  return b;
}

FitModel ReadModel(const QJsonObject& root) {
  CheckKeys(root, {"from", "to", "background", "weights", "components", "line"}, "模型");
  FitModel model;
  for (const char* key : {"from", "to"}) {
    if (!root.contains(QLatin1String(key))) throw Refusal{std::string("模型: 缺少 ") + Quoted(key)};
  }
  model.from = Number(root.value(QLatin1String("from")), "\"from\"");
  model.to = Number(root.value(QLatin1String("to")), "\"to\"");
  model.background = ReadBackground(root);
  if (root.contains(QLatin1String("weights"))) {
    const std::string weights = Text(root.value(QLatin1String("weights")), "\"weights\"");
    if (weights == "poisson") {
      model.weights = FitWeights::Poisson;
    } else if (weights == "none") {
      model.weights = FitWeights::None;
    } else {
      throw Refusal{"\"weights\": 应为 \"poisson\" 或 \"none\", 而非 " + Quoted(weights)};
    }
  }
  if (root.contains(QLatin1String("components"))) {
    const QJsonValue components = root.value(QLatin1String("components"));
    if (!components.isArray()) throw Refusal{"\"components\": 应为数组"};
    const QJsonArray array = components.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
      model.components.push_back(ReadComponent(array.at(i), static_cast<std::size_t>(i)));
    }
  }
  if (root.contains(QLatin1String("line"))) {
    // With components each counts its own area: the region's line would count it twice.
    if (!model.components.empty()) throw Refusal{"模型的 \"line\": 有成分的模型由各成分的 \"line\" 指定谱线"};
    model.line = ReadLine(root, "模型");
  }
  return model;
}

// The line and column of a byte offset into the text.
std::pair<int, int> LineAndColumn(std::string_view text, qsizetype offset) {
  int line = 1;
  int column = 1;
  const auto end = std::min<std::size_t>(static_cast<std::size_t>(std::max<qsizetype>(offset, 0)), text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

QJsonValue WriteParameter(const FitParameter& p) {
  const bool plain = !p.fixed && !p.min && !p.max && p.link.empty() && !p.offset && !p.ratio;
  if (plain && !p.guess) return p.value;
  QJsonObject object;
  if (!p.guess) object.insert(QStringLiteral("value"), p.value);
  if (p.fixed) object.insert(QStringLiteral("fixed"), true);
  if (p.min) object.insert(QStringLiteral("min"), *p.min);
  if (p.max) object.insert(QStringLiteral("max"), *p.max);
  if (!p.link.empty()) object.insert(QStringLiteral("link"), QString::fromStdString(p.link));
  if (p.offset) object.insert(QStringLiteral("offset"), *p.offset);
  if (p.ratio) object.insert(QStringLiteral("ratio"), *p.ratio);
  return object;
}

// Puts a parameter under `key` unless it is a guess with nothing else to it.
void InsertParameter(QJsonObject& object, const char* key, const FitParameter& p) {
  const QJsonValue value = WriteParameter(p);
  if (value.isObject() && value.toObject().isEmpty()) return;
  object.insert(QLatin1String(key), value);
}

// The text's JSON document, or the refusal of its syntax naming the line and column.
std::optional<QJsonDocument> ParseDocument(std::string_view text, const std::string& name, std::string& refusal) {
  QJsonParseError error{};
  QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
  if (error.error != QJsonParseError::NoError) {
    const auto [line, column] = LineAndColumn(text, error.offset);
    refusal = name + " 第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列: JSON 语法错误 (" +
              Utf8(error.errorString()) + ")";
    return std::nullopt;
  }
  return document;
}

}  // namespace

FitTemplateReading ReadFitTemplate(std::string_view text, std::string_view file) {
  FitTemplateReading reading;
  const std::string name(file);
  const std::optional<QJsonDocument> parsed = ParseDocument(text, name, reading.error);
  if (!parsed) return reading;
  const QJsonDocument& document = *parsed;
  if (!document.isObject()) {
    reading.error = name + ": 应为一个 JSON 对象";
    return reading;
  }
  try {
    reading.model = ReadModel(document.object());
  } catch (const Refusal& refusal) {
    reading.error = name + ": " + refusal.text;
  }
  return reading;
}

FitTemplatesReading ReadFitTemplates(std::string_view text, std::string_view file) {
  FitTemplatesReading reading;
  const std::string name(file);
  const std::optional<QJsonDocument> document = ParseDocument(text, name, reading.error);
  if (!document) return reading;
  try {
    if (document->isObject()) {
      reading.models.push_back(ReadModel(document->object()));
    } else if (document->isArray() && !document->array().isEmpty()) {
      const QJsonArray array = document->array();
      for (qsizetype i = 0; i < array.size(); ++i) {
        const std::string place = "第 " + std::to_string(i + 1) + " 个区域";
        if (!array.at(i).isObject()) throw Refusal{place + ": 应为一个 JSON 对象"};
        try {
          reading.models.push_back(ReadModel(array.at(i).toObject()));
        } catch (const Refusal& refusal) {
          throw Refusal{place + ": " + refusal.text};
        }
      }
    } else {
      throw Refusal{"应为一个 JSON 对象 (一个区域) 或非空的数组 (各区域)"};
    }
  } catch (const Refusal& refusal) {
    reading.models.clear();
    reading.error = name + ": " + refusal.text;
  }
  return reading;
}

std::string WriteFitTemplate(const FitModel& model) {
  QJsonObject root;
  root.insert(QStringLiteral("from"), model.from);
  root.insert(QStringLiteral("to"), model.to);
  QJsonObject background;
  const FitBackground& b = model.background;
  background.insert(QStringLiteral("kind"), QLatin1String(BackgroundKindName(b.kind)));
  if (b.offset) background.insert(QStringLiteral("offset"), WriteParameter(*b.offset));
  if (b.kind == FitBackgroundKind::Linear) {
    InsertParameter(background, "level", b.level);
    InsertParameter(background, "slope", b.slope);
  }
  if (b.kind == FitBackgroundKind::ShirleyActive || b.kind == FitBackgroundKind::Tougaard) {
    InsertParameter(background, "scale", b.scale);
  }
  if (b.kind == FitBackgroundKind::Tougaard) {
    background.insert(QStringLiteral("c"), b.tougaard_c);
    background.insert(QStringLiteral("c-prime"), b.tougaard_c_prime);
    background.insert(QStringLiteral("d"), b.tougaard_d);
  }
  root.insert(QStringLiteral("background"), background);
  root.insert(QStringLiteral("weights"),
              model.weights == FitWeights::Poisson ? QStringLiteral("poisson") : QStringLiteral("none"));
  QJsonArray components;
  for (const FitComponent& c : model.components) {
    QJsonObject object;
    object.insert(QStringLiteral("name"), QString::fromStdString(c.name));
    object.insert(QStringLiteral("shape"), QLatin1String(LineShapeName(c.shape).data()));
    InsertParameter(object, "position", c.position);
    InsertParameter(object, "fwhm", c.fwhm);
    InsertParameter(object, "area", c.area);
    if (LineShapeHasMix(c.shape)) InsertParameter(object, "mix", c.mix);
    if (LineShapeHasAsymmetry(c.shape)) InsertParameter(object, "asymmetry", c.asymmetry);
    if (c.doublet) {
      QJsonObject doublet;
      doublet.insert(QStringLiteral("splitting"), WriteParameter(c.doublet->splitting));
      doublet.insert(QStringLiteral("ratio"), WriteParameter(c.doublet->ratio));
      object.insert(QStringLiteral("doublet"), doublet);
    }
    if (!c.line.empty()) object.insert(QStringLiteral("line"), QString::fromStdString(c.line));
    components.append(object);
  }
  root.insert(QStringLiteral("components"), components);
  if (!model.line.empty()) root.insert(QStringLiteral("line"), QString::fromStdString(model.line));
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace qkt::analysis
