// The session file: writing a session as JSON and reading one back whole or
// not at all. The reader checks every field before any of it is used, so
// that the windows never meet a value they could not have made themselves.
#include "plot/model/session_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/errors.h"
#include "platform/file_error.h"
#include "platform/file_replacement.h"
#include "plot/analysis/derive_recipe.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "platform/file_system.h"
#include "platform/number_conversion.h"
#include "plot/model/curve_colours.h"
#include "plot/model/session_fit.h"
#include "plot/model/session_elements.h"
#include "plot/model/view_switches.h"

namespace qkt {
namespace {

// The largest integer a JSON number (a double) holds exactly.
constexpr double kExactIntegers = 9007199254740991.0;  // 2^53 - 1
// The longest text a line edit holds.
constexpr qsizetype kLongestEdit = 32767;

const char* const kEditKeys[4] = {"X右移", "X放大", "Y上移", "Y放大"};

// Why the text is not a session, as the user reads it.
struct Refusal {
  QString problem;
};

[[noreturn]] void Refuse(const QString& problem) { throw Refusal{problem}; }

QString Quoted(const QString& where) { return QStringLiteral("“%1”").arg(where); }

[[noreturn]] void WrongType(const QString& where, const char* kind) {
  Refuse(QCoreApplication::translate("qkt::SessionFile", "%1应为%2")
             .arg(Quoted(where), QCoreApplication::translate("qkt::SessionFile", kind)));
}

// The session file's folder, absolute and clean, without a trailing '/' (except the root).
QString SessionFolder(const QString& session_path) { return QDir::cleanPath(QFileInfo(session_path).absolutePath()); }

// By the file system's rule alone: Qt takes ":/..." for an absolute path into its resources too.
bool IsAbsolute(const QString& path) { return path.startsWith(QLatin1Char('/')); }

QString StoredPath(const QString& path, const QString& folder) {
  const QString absolute = QDir::cleanPath(IsAbsolute(path) ? path : QDir::currentPath() + QLatin1Char('/') + path);
  const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  if (absolute.startsWith(prefix) && absolute.size() > prefix.size()) return absolute.mid(prefix.size());
  return absolute;
}

QString ColourName(Colour c) {
  return QStringLiteral("#%1%2%3")
      .arg(c.r, 2, 16, QLatin1Char('0'))
      .arg(c.g, 2, 16, QLatin1Char('0'))
      .arg(c.b, 2, 16, QLatin1Char('0'));
}

const char* BackgroundName(analysis::BackgroundKind kind) {
  return kind == analysis::BackgroundKind::Shirley ? "shirley" : "linear";
}

// Reads the fields of one JSON object, naming each by its place in the file.
class Fields {
 public:
  Fields(const QJsonObject& object, QString where) : object_(object), where_(std::move(where)) {}

  QString Place(const char* key) const {
    const QString name = QString::fromUtf8(key);
    return where_.isEmpty() ? name : where_ + QLatin1Char('.') + name;
  }
  bool Has(const char* key) const { return object_.contains(QString::fromUtf8(key)); }
  QJsonValue Required(const char* key) const {
    const QJsonValue value = object_.value(QString::fromUtf8(key));
    if (value.isUndefined()) Refuse(QCoreApplication::translate("qkt::SessionFile", "缺少%1").arg(Quoted(Place(key))));
    return value;
  }
  QString Text(const char* key) const {
    const QJsonValue value = Required(key);
    if (!value.isString()) WrongType(Place(key), QT_TRANSLATE_NOOP("qkt::SessionFile", "文本"));
    return value.toString();
  }
  double Number(const char* key) const {
    const QJsonValue value = Required(key);
    if (!value.isDouble()) WrongType(Place(key), QT_TRANSLATE_NOOP("qkt::SessionFile", "数"));
    const double number = value.toDouble();
    // The parser refuses numbers beyond a double's range itself; this holds whatever parser reads the file.
    if (!std::isfinite(number))
      Refuse(QCoreApplication::translate("qkt::SessionFile", "%1不是有限的数").arg(Quoted(Place(key))));
    return number;
  }
  // An integer in [lowest, highest], which both lie within the exact integers of a double.
  std::int64_t Integer(const char* key, double lowest, double highest) const {
    const double number = Number(key);
    if (number != std::trunc(number) || number < lowest || number > highest) {
      Refuse(QCoreApplication::translate("qkt::SessionFile", "%1应为 %2 至 %3 之间的整数")
                 .arg(Quoted(Place(key)))
                 .arg(static_cast<qint64>(lowest))
                 .arg(static_cast<qint64>(highest)));
    }
    return static_cast<std::int64_t>(number);
  }
  bool Flag(const char* key, bool absent) const {
    if (!Has(key)) return absent;
    const QJsonValue value = Required(key);
    if (!value.isBool()) WrongType(Place(key), QT_TRANSLATE_NOOP("qkt::SessionFile", " true 或 false"));
    return value.toBool();
  }
  QJsonArray List(const char* key) const {
    const QJsonValue value = Required(key);
    if (!value.isArray()) WrongType(Place(key), QT_TRANSLATE_NOOP("qkt::SessionFile", "列表"));
    return value.toArray();
  }

 private:
  QJsonObject object_;
  QString where_;
};

QJsonObject ObjectAt(const QJsonValue& value, const QString& where) {
  if (!value.isObject()) WrongType(where, QT_TRANSLATE_NOOP("qkt::SessionFile", "对象"));
  return value.toObject();
}

QString Element(const char* key, qsizetype index) {
  return QStringLiteral("%1[%2]").arg(QString::fromUtf8(key)).arg(index);
}

// A path as stored, made absolute against the session file's folder as it is now.
QString ReadPath(const QJsonValue& value, const QString& where, const QString& folder) {
  if (!value.isString()) WrongType(where, QT_TRANSLATE_NOOP("qkt::SessionFile", "文本"));
  const QString path = value.toString();
  if (path.isEmpty()) Refuse(QCoreApplication::translate("qkt::SessionFile", "%1是空的路径").arg(Quoted(where)));
  if (path.contains(QChar(u'\0')))
    Refuse(QCoreApplication::translate("qkt::SessionFile", "%1含有空字符").arg(Quoted(where)));
  return QDir::cleanPath(IsAbsolute(path) ? path : folder + QLatin1Char('/') + path);
}

// A block entry's block number and name (version 2): its key, its name noted in `names`.
QString ReadBlockKey(const Fields& fields, const QString& path, std::map<QString, QString>& names) {
  const auto block = static_cast<int>(fields.Integer("block", 0, std::numeric_limits<std::int32_t>::max()));
  const QString key = BlockEntryKey(path, block);
  if (fields.Has("name")) names[key] = fields.Text("name");
  return key;
}

// A derived entry's recipe (version 2), {"recipe"}: its key; a text that is no recipe is refused with its column.
QString ReadRecipeKey(const Fields& fields) {
  const QString text = fields.Text("recipe");
  const analysis::RecipeParse parse = analysis::ParseRecipe(text.toStdString());
  if (!parse.recipe) {
    Refuse(QCoreApplication::translate("qkt::SessionFile", "%1不是派生谱的配方：%2")
               .arg(Quoted(fields.Place("recipe")), QString::fromStdString(parse.error.Text())));
  }
  return DerivedEntryKey(*parse.recipe);
}

// A list entry: a path, or (version 2) a block of a file, {"file", "block", "name"}, or a derived entry, {"recipe"}.
QString ReadListEntry(const QJsonValue& value, const QString& where, const QString& folder, int version,
                      std::map<QString, QString>& names) {
  if (version < 2 || !value.isObject()) return ReadPath(value, where, folder);
  const Fields fields(value.toObject(), where);
  if (fields.Has("recipe")) return ReadRecipeKey(fields);
  return ReadBlockKey(fields, ReadPath(fields.Required("file"), fields.Place("file"), folder), names);
}

SessionEntry ReadEntry(const QJsonValue& value, const QString& where, const QString& folder, int version,
                       std::map<QString, QString>& names) {
  const Fields fields(ObjectAt(value, where), where);
  SessionEntry entry;
  if (version >= 2 && fields.Has("recipe")) {
    entry.path = ReadRecipeKey(fields);
  } else {
    entry.path = ReadPath(fields.Required("file"), fields.Place("file"), folder);
    if (version >= 2 && fields.Has("block")) entry.path = ReadBlockKey(fields, entry.path, names);
  }
  // A plot count the windows reach by counting from 0, with room for the
  // next one: PlotCount goes on after the last slot.
  entry.slot = static_cast<std::int32_t>(fields.Integer("slot", 0, kLastSessionSlot));
  entry.colour = CurveColourFor(entry.slot);
  const QString colour = fields.Text("colour");
  if (colour.compare(ColourName(entry.colour), Qt::CaseInsensitive) != 0) {
    Refuse(QCoreApplication::translate("qkt::SessionFile", "%1应为第 %2 位的曲线颜色 %3")
               .arg(Quoted(fields.Place("colour")))
               .arg(entry.slot)
               .arg(ColourName(entry.colour)));
  }
  return entry;
}

SessionRegion ReadRegion(const QJsonValue& value, const QString& where, std::int64_t version) {
  const Fields fields(ObjectAt(value, where), where);
  SessionRegion region;
  region.channels.from = fields.Integer("from", 0, kExactIntegers);
  region.channels.to = fields.Integer("to", 0, kExactIntegers);
  if (region.channels.to < region.channels.from) {
    Refuse(QCoreApplication::translate("qkt::SessionFile", "%1的终点道 %2 小于起点道 %3")
               .arg(Quoted(where))
               .arg(region.channels.to)
               .arg(region.channels.from));
  }
  const QString background = fields.Text("background");
  if (background == QLatin1String(BackgroundName(analysis::BackgroundKind::Linear))) {
    region.background = analysis::BackgroundKind::Linear;
  } else if (background == QLatin1String(BackgroundName(analysis::BackgroundKind::Shirley))) {
    region.background = analysis::BackgroundKind::Shirley;
  } else {
    Refuse(QCoreApplication::translate("qkt::SessionFile", "%1应为 linear 或 shirley")
               .arg(Quoted(fields.Place("background"))));
  }
  // Fit models came with version 2: a version 1 file is read as it always was.
  if (version >= 2 && fields.Has("fit") && !fields.Required("fit").isNull()) {
    QString problem;
    region.fit = ReadRegionFit(fields.Required("fit"), fields.Place("fit"), problem);
    if (!region.fit) Refuse(problem);
  }
  return region;
}

CalibrationPair ReadPair(const QJsonValue& value, const QString& where) {
  const Fields fields(ObjectAt(value, where), where);
  return {fields.Number("channel"), fields.Number("energy")};
}

Calibration ReadCalibration(const QJsonValue& value, std::vector<CalibrationPair>& pairs,
                            const QString& where = QStringLiteral("calibration")) {
  const Fields fields(ObjectAt(value, where), where);
  Calibration c;
  c.A = fields.Number("A");
  c.B = fields.Number("B");
  c.C = fields.Number("C");
  c.unit = fields.Text("unit");
  c.binding = fields.Flag("binding", false);
  c.photon_energy = fields.Has("photon_energy") ? fields.Number("photon_energy") : 0.0;
  c.work_function = fields.Has("work_function") ? fields.Number("work_function") : 0.0;
  if (c.B == 0.0 && c.C == 0.0)
    Refuse(QCoreApplication::translate("qkt::SessionFile", "%1的 B 和 C 同为 0").arg(Quoted(where)));
  if (fields.Has("pairs")) {
    const QJsonArray list = fields.List("pairs");
    for (qsizetype i = 0; i < list.size(); ++i) {
      pairs.push_back(ReadPair(list[i], where + QLatin1Char('.') + Element("pairs", i)));
    }
  }
  return c;
}

// Why the text of the edit `index` (X右移, X放大, Y上移, Y放大) does not convert
// as the plot window converts it; nothing when it does (an empty text keeps
// its field).
std::optional<QString> EditProblem(std::size_t index, const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const bool shift = index % 2 == 0;
  try {
    if (shift) {
      StrToInt(text);
    } else {
      const double zoom = StrToFloat(text);
      try {
        ToSingle(zoom);
      } catch (const PlatformError&) {
        return QCoreApplication::translate("qkt::SessionFile", "超出单精度实数的范围");
      }
    }
  } catch (const PlatformError&) {
    return shift ? QCoreApplication::translate("qkt::SessionFile", "不是有效的整数")
                 : QCoreApplication::translate("qkt::SessionFile", "不是有效的数");
  }
  return std::nullopt;
}

// Throws Refusal for anything but a whole session of this or an older format version.
Session ReadSession(const QByteArray& text, const QString& folder, int& newer_version) {
  QJsonParseError parse_error{};
  const QJsonDocument document = QJsonDocument::fromJson(text, &parse_error);
  if (document.isNull()) {
    // The parser's offset is just past the byte it stopped at: as a count from 1, that byte's.
    Refuse(QCoreApplication::translate("qkt::SessionFile", "不是 JSON 文本（第 %1 个字节处出错）")
               .arg(std::max(parse_error.offset, 1)));
  }
  if (!document.isObject()) Refuse(QCoreApplication::translate("qkt::SessionFile", "最外层应为对象"));
  const Fields top(document.object(), QString());
  if (top.Text("format") != QLatin1String(kSessionFormatName)) {
    Refuse(QCoreApplication::translate("qkt::SessionFile", "“format”应为 %1").arg(QLatin1String(kSessionFormatName)));
  }
  const std::int64_t version = top.Integer("version", 1, std::numeric_limits<std::int32_t>::max());
  if (version > kSessionFormatVersion) {
    newer_version = static_cast<int>(version);
    return {};
  }

  Session session;
  const int v = static_cast<int>(version);
  const QJsonArray list = top.List("list");
  for (qsizetype i = 0; i < list.size(); ++i) {
    session.list.push_back(ReadListEntry(list[i], Element("list", i), folder, v, session.block_names));
  }
  const QJsonArray picture = top.List("picture");
  for (qsizetype i = 0; i < picture.size(); ++i) {
    session.picture.push_back(ReadEntry(picture[i], Element("picture", i), folder, v, session.block_names));
  }
  const QJsonObject edits = ObjectAt(top.Required("edits"), QStringLiteral("edits"));
  const Fields edit_fields(edits, QStringLiteral("edits"));
  for (std::size_t i = 0; i < 4; ++i) {
    const QString edit = edit_fields.Text(kEditKeys[i]);
    if (edit.size() > kLongestEdit) {
      Refuse(QCoreApplication::translate("qkt::SessionFile", "%1长于 %2 个字符")
                 .arg(Quoted(edit_fields.Place(kEditKeys[i])))
                 .arg(kLongestEdit));
    }
    session.edits[i] = edit;
  }
  // A switch a file does not name is off, as it was before the switch existed.
  for (const ViewSwitch& row : kViewSwitches) session.switches.*row.field = top.Flag(row.session_key, false);
  if (top.Has("calibration") && !top.Required("calibration").isNull()) {
    session.calibration = ReadCalibration(top.Required("calibration"), session.calibration_pairs);
  }
  if (top.Has("regions")) {
    const QJsonArray regions = top.List("regions");
    for (qsizetype i = 0; i < regions.size(); ++i)
      session.regions.push_back(ReadRegion(regions[i], Element("regions", i), version));
  }
  if (v < 2) return session;
  if (top.Has("energy_shifts")) {
    const QJsonArray shifts = top.List("energy_shifts");
    for (qsizetype i = 0; i < shifts.size(); ++i) {
      const QString where = Element("energy_shifts", i);
      const Fields fields(ObjectAt(shifts[i], where), where);
      const QString key =
          ReadListEntry(fields.Required("entry"), fields.Place("entry"), folder, v, session.block_names);
      session.energy_shifts[key] = fields.Number("shift");
    }
  }
  if (top.Has("axis_kinds")) {
    const QJsonArray kinds = top.List("axis_kinds");
    for (qsizetype i = 0; i < kinds.size(); ++i) {
      const QString where = Element("axis_kinds", i);
      const Fields fields(ObjectAt(kinds[i], where), where);
      const QString path = ReadPath(fields.Required("file"), fields.Place("file"), folder);
      const QString kind = fields.Text("kind");
      if (kind == QLatin1String("binding")) {
        session.axis_kinds[path] = AbscissaKind::BindingEnergy;
      } else if (kind == QLatin1String("kinetic")) {
        session.axis_kinds[path] = AbscissaKind::KineticEnergy;
      } else {
        Refuse(QCoreApplication::translate("qkt::SessionFile", "%1应为 binding 或 kinetic")
                   .arg(Quoted(fields.Place("kind"))));
      }
    }
  }
  if (top.Has("energy_axis") && !top.Required("energy_axis").isNull()) {
    std::vector<CalibrationPair> none;  // the energy axis is made, never fitted to pairs
    session.energy_axis = ReadCalibration(top.Required("energy_axis"), none, QStringLiteral("energy_axis"));
  }
  QString problem;
  if (!ReadSessionElements(document.object(), session.marked_elements, session.quantification, problem)) {
    Refuse(problem);
  }
  return session;
}

SessionReading Refused(const QString& session_path, const QString& problem) {
  return {std::nullopt, QCoreApplication::translate("qkt::SessionFile", "会话文件 %1 不是有效的会话：%2")
                            .arg(QDir::toNativeSeparators(session_path), problem)};
}

}  // namespace

int SessionVersionFor(const Session& session) {
  // A block, or a file of another program's format (by its extension), which an older program would read as ".dat".
  const auto new_entry = [](const QString& key) {
    const SpectrumFormat* format = FormatOfExtension(FileOfEntry(key));
    return IsBlockEntry(key) || IsDerivedEntry(key) || (format != nullptr && format != &NativeFormat());
  };
  const bool blocks = std::any_of(session.list.begin(), session.list.end(), new_entry) ||
                      std::any_of(session.picture.begin(), session.picture.end(),
                                  [&](const SessionEntry& entry) { return new_entry(entry.path); });
  const bool fits = std::any_of(session.regions.begin(), session.regions.end(),
                                [](const SessionRegion& region) { return region.fit.has_value(); });
  const bool elements = !session.marked_elements.empty() || session.quantification.has_value();
  return fits || blocks || elements || !session.energy_shifts.empty() || !session.axis_kinds.empty() ||
                 session.energy_axis
             ? 2
             : 1;
}

QByteArray SessionText(const Session& session, const QString& session_path) {
  const QString folder = SessionFolder(session_path);
  QJsonObject top;
  top.insert(QStringLiteral("format"), QLatin1String(kSessionFormatName));
  top.insert(QStringLiteral("version"), SessionVersionFor(session));
  // A block entry as {"file", "block", "name"}, a file as its path.
  const auto block_fields = [&](const QString& key, QJsonObject& object) {
    object.insert(QStringLiteral("file"), StoredPath(FileOfEntry(key), folder));
    object.insert(QStringLiteral("block"), BlockOfEntry(key).value_or(0));
    const auto name = session.block_names.find(key);
    if (name != session.block_names.end()) object.insert(QStringLiteral("name"), name->second);
  };
  // A derived entry as {"recipe"}: its recipe, computed again when the session opens.
  const auto entry_value = [&](const QString& key) -> QJsonValue {
    QJsonObject object;
    if (IsDerivedEntry(key)) {
      object.insert(QStringLiteral("recipe"), RecipeTextOfEntry(key));
      return object;
    }
    if (!IsBlockEntry(key)) return StoredPath(key, folder);
    block_fields(key, object);
    return object;
  };
  QJsonArray list;
  for (const QString& path : session.list) list.append(entry_value(path));
  top.insert(QStringLiteral("list"), list);
  QJsonArray picture;
  for (const SessionEntry& entry : session.picture) {
    QJsonObject object{{QStringLiteral("slot"), entry.slot}, {QStringLiteral("colour"), ColourName(entry.colour)}};
    if (IsDerivedEntry(entry.path)) {
      object.insert(QStringLiteral("recipe"), RecipeTextOfEntry(entry.path));
    } else {
      object.insert(QStringLiteral("file"), StoredPath(entry.path, folder));
      if (IsBlockEntry(entry.path)) block_fields(entry.path, object);
    }
    picture.append(object);
  }
  top.insert(QStringLiteral("picture"), picture);
  QJsonObject edits;
  for (std::size_t i = 0; i < 4; ++i) edits.insert(QString::fromUtf8(kEditKeys[i]), session.edits[i]);
  top.insert(QStringLiteral("edits"), edits);
  for (const ViewSwitch& row : kViewSwitches) top.insert(QLatin1String(row.session_key), session.switches.*row.field);
  const auto calibration_object = [](const Calibration& c) {
    return QJsonObject{{QStringLiteral("A"), c.A},
                       {QStringLiteral("B"), c.B},
                       {QStringLiteral("C"), c.C},
                       {QStringLiteral("unit"), c.unit},
                       {QStringLiteral("binding"), c.binding},
                       {QStringLiteral("photon_energy"), c.photon_energy},
                       {QStringLiteral("work_function"), c.work_function}};
  };
  if (session.calibration) {
    const Calibration& c = *session.calibration;
    QJsonObject calibration{{QStringLiteral("A"), c.A},
                            {QStringLiteral("B"), c.B},
                            {QStringLiteral("C"), c.C},
                            {QStringLiteral("unit"), c.unit},
                            {QStringLiteral("binding"), c.binding},
                            {QStringLiteral("photon_energy"), c.photon_energy},
                            {QStringLiteral("work_function"), c.work_function}};
    QJsonArray pairs;
    for (const CalibrationPair& pair : session.calibration_pairs) {
      if (!std::isfinite(pair.channel) || !std::isfinite(pair.energy)) continue;
      pairs.append(QJsonObject{{QStringLiteral("channel"), pair.channel}, {QStringLiteral("energy"), pair.energy}});
    }
    if (!pairs.isEmpty()) calibration.insert(QStringLiteral("pairs"), pairs);
    top.insert(QStringLiteral("calibration"), calibration);
  } else {
    top.insert(QStringLiteral("calibration"), QJsonValue::Null);
  }
  QJsonArray regions;
  for (const SessionRegion& region : session.regions) {
    QJsonObject object{{QStringLiteral("from"), static_cast<qint64>(region.channels.from)},
                       {QStringLiteral("to"), static_cast<qint64>(region.channels.to)},
                       {QStringLiteral("background"), QLatin1String(BackgroundName(region.background))}};
    if (region.fit) object.insert(QStringLiteral("fit"), RegionFitJson(*region.fit));
    regions.append(object);
  }
  top.insert(QStringLiteral("regions"), regions);
  if (SessionVersionFor(session) >= 2) {
    QJsonArray shifts;
    for (const auto& [key, shift] : session.energy_shifts) {
      shifts.append(QJsonObject{{QStringLiteral("entry"), entry_value(key)}, {QStringLiteral("shift"), shift}});
    }
    top.insert(QStringLiteral("energy_shifts"), shifts);
    QJsonArray kinds;
    for (const auto& [path, kind] : session.axis_kinds) {
      kinds.append(
          QJsonObject{{QStringLiteral("file"), StoredPath(path, folder)},
                      {QStringLiteral("kind"),
                       kind == AbscissaKind::KineticEnergy ? QStringLiteral("kinetic") : QStringLiteral("binding")}});
    }
    top.insert(QStringLiteral("axis_kinds"), kinds);
    top.insert(QStringLiteral("energy_axis"), session.energy_axis ? QJsonValue(calibration_object(*session.energy_axis))
                                                                  : QJsonValue(QJsonValue::Null));
    WriteSessionElements(top, session.marked_elements, session.quantification);
  }
  return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

void WriteSessionFile(const Session& session, const QString& session_path) {
  ReplaceFileContents(session_path, SessionText(session, session_path));
}

SessionReading ParseSession(const QByteArray& text, const QString& session_path) {
  int newer_version = 0;
  try {
    Session session = ReadSession(text, SessionFolder(session_path), newer_version);
    if (newer_version > 0) {
      return {std::nullopt,
              QCoreApplication::translate("qkt::SessionFile",
                                          "会话文件 %1 的格式版本是 %2，本程序只能读到版本 %3，请用更新的 qktplot 打开")
                  .arg(QDir::toNativeSeparators(session_path), QString::number(newer_version),
                       QString::number(kSessionFormatVersion))};
    }
    return {std::move(session), QString()};
  } catch (const Refusal& refusal) {
    return Refused(session_path, refusal.problem);
  }
}

SessionReading ReadSessionFile(const QString& session_path) {
  QByteArray text;
  try {
    // Only a regular file is read (a pipe could wait for ever, a device never
    // end), and only what fits the limit.
    text = ReadWholeFile(session_path, kSessionFileLimit);
  } catch (const FileError& error) {
    return {std::nullopt,
            QCoreApplication::translate("qkt::SessionFile", "无法读取会话文件 %1：%2")
                .arg(QDir::toNativeSeparators(session_path), FileProblemText(error.Problem(), Language::Chinese))};
  }
  if (text.size() > kSessionFileLimit) {
    return Refused(
        session_path,
        QCoreApplication::translate("qkt::SessionFile", "文件大于 %1 MB").arg(kSessionFileLimit / (1024 * 1024)));
  }
  return ParseSession(text, session_path);
}

std::optional<QString> SessionEditsProblem(const Session& session) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (const std::optional<QString> problem = EditProblem(i, session.edits[i])) {
      return QCoreApplication::translate("qkt::SessionFile", "%1的“%2”%3")
          .arg(Quoted(QStringLiteral("edits.") + QString::fromUtf8(kEditKeys[i])), session.edits[i], *problem);
    }
  }
  return std::nullopt;
}

TViewParameters SessionView(const Session& session) {
  TViewParameters view;
  TakeViewParameters(view, session.edits[0], session.edits[1], session.edits[2], session.edits[3]);
  CopyViewSwitches(session.switches, view);
  return view;
}

}  // namespace qkt
