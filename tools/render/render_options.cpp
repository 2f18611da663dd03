#include "tools/render/render_options.h"

#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/file_names.h"
#include "platform/file_system.h"
#include "plot/model/view_switches.h"
#include "tools/render/element_stage.h"
#include "tools/render/quantify_stage.h"

namespace qkt::render {
namespace {

[[noreturn]] void Fail(const QString& message) { throw UsageError(message); }

QPoint ParseReadoutPoint(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^([+-]?[0-9]{1,9}),([+-]?[0-9]{1,9})$"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) {
    Fail(QStringLiteral("--readout '%1' is not a point: write it as X,Y in pixels, for example 120,300").arg(text));
  }
  return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// A comma-separated list of `least` to `most` reals written with '.', for
// `option`; `shape` names its form in the message.
std::vector<double> ParseReals(const QString& option, const QString& text, qsizetype least, qsizetype most,
                               const QString& shape) {
  const QStringList parts = text.split(u',');
  std::vector<double> values;
  bool good = parts.size() >= least && parts.size() <= most;
  for (const QString& part : parts) {
    if (!good) break;
    bool converted = false;
    const double value = part.trimmed().toDouble(&converted);  // '.' always: the comma separates the values
    good = converted && std::isfinite(value);
    values.push_back(value);
  }
  if (!good) Fail(QStringLiteral("%1 '%2' is not %3").arg(option, text, shape));
  return values;
}

}  // namespace

analysis::Region ParseRegion(const QString& text) {
  // Fifteen digits keep every channel, and a region's width, far inside 64 bits.
  static const QRegularExpression pattern(QStringLiteral("^([+-]?[0-9]{1,15}):([+-]?[0-9]{1,15})$"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) {
    Fail(QStringLiteral("--roi '%1' is not a region: write it as FROM:TO in channels, for example 120:180").arg(text));
  }
  const analysis::Region region{match.captured(1).toLongLong(), match.captured(2).toLongLong()};
  if (region.from > region.to) {
    Fail(QStringLiteral("--roi %1: the first channel comes after the last; write it as %2:%3")
             .arg(text)
             .arg(region.to)
             .arg(region.from));
  }
  return region;
}

namespace {

// A real in the C locale's form, finite; nothing otherwise.
std::optional<double> ParseReal(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

PictureFileFormat ParseFormatName(const QString& text) {
  for (const auto format :
       {PictureFileFormat::Jpeg, PictureFileFormat::Png, PictureFileFormat::Svg, PictureFileFormat::Pdf}) {
    if (text == PictureExtension(format)) return format;
  }
  Fail(QStringLiteral("--format '%1' is not known: use jpg, png, svg or pdf").arg(text));
}

// The absolute, cleaned form of a path, for telling whether two paths name the same file.
QString SamePathKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Refuses a run whose outputs would overwrite an input file (the same file,
// however it is named: through a link, another hard link or another path)
// or each other.
void CheckOutputs(const RenderOptions& options) {
  QStringList inputs = options.files;
  for (const QString& key : options.derived) inputs.append(FilesOfEntry(key));
  if (!options.session.isEmpty()) inputs.append(options.session);
  auto refuse_input = [&inputs](const QString& output) {
    if (const std::optional<QString> input = InputOverwrittenBy(output, inputs)) {
      Fail(QStringLiteral("the output %1 would overwrite the input file %2")
               .arg(ReadablePath(output), ReadablePath(*input)));
    }
  };
  if (!options.output.isEmpty()) {
    refuse_input(options.output);
    return;
  }
  QMap<QString, QString> pictures;    // picture key -> the data file it is drawn from
  QMap<QString, QString> identities;  // "device:inode" of an existing picture -> the data file
  for (const QString& file : options.files) {
    const QString picture = EachPictureName(options.each_folder, file, options.each_format);
    refuse_input(picture);
    const FileIdentity identity = IdentityOf(picture);
    const QString identity_key =
        identity.exists ? QStringLiteral("%1:%2").arg(identity.device).arg(identity.inode) : QString();
    QString earlier = pictures.value(SamePathKey(picture));
    if (earlier.isNull() && identity.exists) earlier = identities.value(identity_key);
    if (!earlier.isNull()) {
      Fail(QStringLiteral("%1 and %2 would both be drawn into %3")
               .arg(ReadablePath(earlier), ReadablePath(file), ReadablePath(picture)));
    }
    pictures.insert(SamePathKey(picture), file);
    if (identity.exists) identities.insert(identity_key, file);
  }
}

// The switches of `part` do not apply to the geometry view: when any of them
// is given, the refusal names them all ("--a, --b and --c do not apply").
void RefuseSwitchesWithGeometry(const RenderOptions& options, SwitchPart part) {
  QStringList names;
  bool given = false;
  for (const ViewSwitch& row : kViewSwitches) {
    if (row.part != part) continue;
    names.append(QStringLiteral("--") + QLatin1String(row.option));
    given = given || options.switches.*row.field;
  }
  if (!given) return;
  const QString last = names.takeLast();
  const QString listed = names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
  Fail(QStringLiteral("%1 %2 to --geometry")
           .arg(listed, names.isEmpty() ? QStringLiteral("does not apply") : QStringLiteral("do not apply")));
}

}  // namespace

QString ParseDerivedEntry(const QString& text) {
  const analysis::RecipeParse parse = analysis::ParseRecipe(text.toStdString());
  if (!parse.recipe) {
    Fail(QStringLiteral("--derive '%1' is not a recipe: column %2: %3")
             .arg(text)
             .arg(parse.error.column)
             .arg(QString::fromStdString(parse.error.message)));
  }
  return DerivedEntryKey(*parse.recipe);
}

std::pair<double, double> ParseEnergyRegion(const QString& text) {
  const qsizetype colon = text.indexOf(u':');
  const std::optional<double> from = colon < 0 ? std::nullopt : ParseReal(text.left(colon));
  const std::optional<double> to = colon < 0 ? std::nullopt : ParseReal(text.mid(colon + 1));
  if (!from || !to) {
    Fail(QStringLiteral("--roi-energy '%1' is not a region: write it as FROM:TO in eV, for example 280:292").arg(text));
  }
  return {*from, *to};
}

std::pair<QString, double> ParseEnergyShift(const QString& text) {
  const qsizetype equals = text.lastIndexOf(u'=');
  const std::optional<double> shift = equals <= 0 ? std::nullopt : ParseReal(text.mid(equals + 1));
  if (!shift) {
    Fail(QStringLiteral("--energy-shift '%1' is not ENTRY=EV: write it as 2=-1.5 (the second entry of --list) or "
                        "a.vms=-1.5 (every block of a.vms)")
             .arg(text));
  }
  return {text.left(equals), *shift};
}
namespace {

// Fails unless a picture of `width` x `height` pixels is within the limits;
// `what` names the option and its value.
void CheckPictureLimits(const QString& what, qint64 width, qint64 height) {
  if (width < 1 || height < 1) {
    Fail(QStringLiteral("%1: the picture must be at least 1 pixel wide and 1 pixel high").arg(what));
  }
  if (width > kMaxPictureSide || height > kMaxPictureSide) {
    Fail(QStringLiteral("%1: a picture side may be at most %2 pixels").arg(what).arg(kMaxPictureSide));
  }
  if (width * height > kMaxPicturePixels) {
    Fail(QStringLiteral("%1: %2 pixels are too many; a picture may have at most %3 pixels "
                        "(for example 8000x6250)")
             .arg(what)
             .arg(width * height)
             .arg(kMaxPicturePixels));
  }
}

}  // namespace

QSize ParsePictureSize(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,12})[xX]([0-9]{1,12})$"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) {
    Fail(
        QStringLiteral("--size '%1' is not a size: write it as WIDTHxHEIGHT in pixels, for example 913x645").arg(text));
  }
  const qint64 width = match.captured(1).toLongLong();
  const qint64 height = match.captured(2).toLongLong();
  CheckPictureLimits(QStringLiteral("--size ") + text, width, height);
  return {static_cast<int>(width), static_cast<int>(height)};
}

PrintSize ParsePrintSize(const QString& millimetres, const std::optional<QString>& dpi) {
  static const QRegularExpression sides(
      QStringLiteral("^([0-9]{1,6}(?:\\.[0-9]{1,6})?)[xX]([0-9]{1,6}(?:\\.[0-9]{1,6})?)$"));
  static const QRegularExpression resolution(QStringLiteral("^[0-9]{1,6}(?:\\.[0-9]{1,6})?$"));
  const QRegularExpressionMatch match = sides.match(millimetres);
  PrintSize print;
  if (match.hasMatch()) {
    print.width_mm = match.captured(1).toDouble();
    print.height_mm = match.captured(2).toDouble();
  }
  if (!match.hasMatch() || !(print.width_mm > 0.0) || !(print.height_mm > 0.0)) {
    Fail(QStringLiteral("--size-mm '%1' is not a size: write it as WIDTHxHEIGHT in millimetres, for example 85x60")
             .arg(millimetres));
  }
  if (dpi) {
    if (!resolution.match(*dpi).hasMatch() || !(dpi->toDouble() > 0.0)) {
      Fail(QStringLiteral("--dpi '%1' is not a resolution: write it as dots per inch, for example 600").arg(*dpi));
    }
    print.dpi = dpi->toDouble();
  }
  CheckPictureLimits(QStringLiteral("--size-mm %1 at %2 dpi").arg(millimetres, QString::number(print.dpi, 'g', 10)),
                     PixelsOfMillimetres(print.width_mm, print.dpi), PixelsOfMillimetres(print.height_mm, print.dpi));
  return print;
}

PictureFileFormat FormatOfFileName(const QString& path) {
  if (const std::optional<PictureFileFormat> format = PictureFormatOfName(path)) return *format;
  Fail(QStringLiteral("-o %1: the output file's name must end in .png, .jpg, .jpeg, .svg, .pdf or .csv").arg(path));
}

QString EachPictureName(const QString& folder, const QString& data_file, PictureFileFormat format) {
  // A block of a file of several is named after its file and its number: a.vms's second block gives a-2.
  const QString base = QFileInfo(FileOfEntry(data_file)).completeBaseName();
  const std::optional<int> block = BlockOfEntry(data_file);
  const QString name = block ? QStringLiteral("%1-%2").arg(base).arg(*block + 1) : base;
  return QDir(folder).filePath(name + u'.' + PictureExtension(format));
}

void ApplyDrawingSwitches(const RenderOptions& options, TViewParameters& view) {
  CopyViewSwitches(options.switches, view);
}

RenderOptions ParseRenderArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption geometry(QStringLiteral("geometry"));
  const QCommandLineOption size(QStringLiteral("size"), {}, QStringLiteral("WxH"));
  const QCommandLineOption size_mm(QStringLiteral("size-mm"), {}, QStringLiteral("WxH"));
  const QCommandLineOption dpi(QStringLiteral("dpi"), {}, QStringLiteral("N"));
  const QCommandLineOption x_shift(QStringLiteral("x-shift"), {}, QStringLiteral("TEXT"));
  const QCommandLineOption x_zoom(QStringLiteral("x-zoom"), {}, QStringLiteral("TEXT"));
  const QCommandLineOption y_shift(QStringLiteral("y-shift"), {}, QStringLiteral("TEXT"));
  const QCommandLineOption y_zoom(QStringLiteral("y-zoom"), {}, QStringLiteral("TEXT"));
  const QCommandLineOption readout(QStringLiteral("readout"), {}, QStringLiteral("X,Y"));
  const QCommandLineOption roi(QStringLiteral("roi"), {}, QStringLiteral("FROM:TO"));
  const QCommandLineOption shirley(QStringLiteral("shirley"));
  const QCommandLineOption output(QStringLiteral("o"), {}, QStringLiteral("OUT"));
  const QCommandLineOption each(QStringLiteral("each"), {}, QStringLiteral("DIR"));
  const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("jpg|png|svg|pdf"));
  const QCommandLineOption calibration(QStringLiteral("calibration"), {}, QStringLiteral("A,B[,C]"));
  const QCommandLineOption energy_unit(QStringLiteral("energy-unit"), {}, QStringLiteral("TEXT"));
  const QCommandLineOption binding_energy(QStringLiteral("binding-energy"), {}, QStringLiteral("HV[,PHI]"));
  const QCommandLineOption fit_view(QStringLiteral("fit-view"));
  const QCommandLineOption fit(QStringLiteral("fit"), {}, QStringLiteral("MODEL.json"));
  std::vector<QCommandLineOption> switches;  // kViewSwitches' options, row by row
  for (const ViewSwitch& row : kViewSwitches) switches.emplace_back(QString::fromLatin1(row.option));
  const QCommandLineOption session(QStringLiteral("session"), {}, QStringLiteral("S.qkt"));
  const QCommandLineOption roi_energy(QStringLiteral("roi-energy"), {}, QStringLiteral("FROM:TO"));
  const QCommandLineOption energy_shift(QStringLiteral("energy-shift"), {}, QStringLiteral("ENTRY=EV"));
  const QCommandLineOption charge_reference(QStringLiteral("charge-reference"), {}, QStringLiteral("EV"));
  const QCommandLineOption list(QStringLiteral("list"));
  const QCommandLineOption derive(QStringLiteral("derive"), {}, QStringLiteral("RECIPE"));
  const QCommandLineOption lines(QStringLiteral("lines"), {}, QStringLiteral("EL,EL"));
  const QCommandLineOption quantify(QStringLiteral("quantify"), {}, QStringLiteral("MODEL.json"));
  const QCommandLineOption transmission_exponent(QStringLiteral("transmission-exponent"), {}, QStringLiteral("X"));
  const QCommandLineOption attenuation_exponent(QStringLiteral("attenuation-exponent"), {}, QStringLiteral("M"));
  parser.addOptions({help, version, geometry, size, x_shift, x_zoom, y_shift, y_zoom, readout, roi, shirley, output,
                     each, format, session});
  parser.addOptions({calibration, energy_unit, binding_energy, fit_view, fit, size_mm, dpi});
  parser.addOptions({roi_energy, energy_shift, charge_reference, list, derive, lines});
  parser.addOptions({quantify, transmission_exponent, attenuation_exponent});
  for (const QCommandLineOption& option : switches) parser.addOption(option);
  // The parser skips the first argument, the program's name.
  const bool parsed = parser.parse(QStringList{QStringLiteral("qktplot-render")} + arguments);

  RenderOptions options;
  // --help and --version win over everything else, even a usage error.
  if (parser.isSet(help) || parser.isSet(version)) {
    options.help = parser.isSet(help);
    options.version = !options.help;
    return options;
  }
  if (!parsed) Fail(parser.errorText());
  // Every option but --readout and --roi is given at most once.
  std::vector<QCommandLineOption> once = {geometry, size, x_shift, x_zoom,      y_shift,     y_zoom,         shirley,
                                          output,   each, format,  calibration, energy_unit, binding_energy, fit_view};
  once.insert(once.end(), switches.begin(), switches.end());
  once.insert(once.end(), {session, fit, size_mm, dpi, charge_reference, list, lines});
  once.insert(once.end(), {quantify, transmission_exponent, attenuation_exponent});
  for (const QCommandLineOption& option : once) {
    const QString name = option.names().constFirst();
    const QString written = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    const qsizetype times =
        option.valueName().isEmpty() ? parser.optionNames().count(name) : parser.values(option).size();
    if (times > 1) Fail(QStringLiteral("%1 is given more than once").arg(written));
  }
  options.files = parser.positionalArguments();
  for (const QString& text : parser.values(derive)) options.derived.push_back(ParseDerivedEntry(text));
  if (parser.isSet(list)) {
    options.list = true;
    const QStringList names = parser.optionNames();
    if (names.size() != 1) Fail(QStringLiteral("--list takes only FILEs"));
    if (options.files.isEmpty()) Fail(QStringLiteral("--list needs a data file"));
    return options;
  }
  if (parser.isSet(geometry)) options.kind = PictureKind::Geometry;
  std::optional<QSize> picture_size;
  if (parser.isSet(size)) picture_size = ParsePictureSize(parser.value(size));
  if (parser.isSet(size_mm)) {
    if (parser.isSet(size)) Fail(QStringLiteral("--size-mm and --size cannot be used together: give one size"));
    options.print_size = ParsePrintSize(parser.value(size_mm),
                                        parser.isSet(dpi) ? std::optional<QString>(parser.value(dpi)) : std::nullopt);
    picture_size = PixelsOf(*options.print_size);
  } else if (parser.isSet(dpi)) {
    Fail(QStringLiteral("--dpi goes with --size-mm"));
  }
  bool view_text_given = false;
  for (const auto& [option, text] : {std::pair{&x_shift, &options.x_shift}, std::pair{&x_zoom, &options.x_zoom},
                                     std::pair{&y_shift, &options.y_shift}, std::pair{&y_zoom, &options.y_zoom}}) {
    if (!parser.isSet(*option)) continue;
    *text = parser.value(*option);
    view_text_given = true;
  }
  bool switch_given = false;
  for (std::size_t i = 0; i < kViewSwitches.size(); ++i) {
    options.switches.*kViewSwitches[i].field = parser.isSet(switches[i]);
    switch_given = switch_given || parser.isSet(switches[i]);
  }
  for (const QString& point : parser.values(readout)) options.readouts.push_back(ParseReadoutPoint(point));
  if (parser.isSet(calibration)) {
    const std::vector<double> c = ParseReals(QStringLiteral("--calibration"), parser.value(calibration), 2, 3,
                                             QStringLiteral("A,B or A,B,C: two or three numbers, such as 0.5,0.1"));
    options.calibration = Calibration{c[0], c[1], c.size() > 2 ? c[2] : 0.0};
    if (parser.isSet(energy_unit)) options.calibration->unit = parser.value(energy_unit);
    if (parser.isSet(binding_energy)) {
      const std::vector<double> b =
          ParseReals(QStringLiteral("--binding-energy"), parser.value(binding_energy), 1, 2,
                     QStringLiteral("HV or HV,PHI: the photon energy and the work function, such as 1486.6,4.5"));
      options.calibration->binding = true;
      options.calibration->photon_energy = b[0];
      options.calibration->work_function = b.size() > 1 ? b[1] : 0.0;
    }
  } else {
    for (const QCommandLineOption* option : {&energy_unit, &binding_energy}) {
      if (parser.isSet(*option)) Fail(QStringLiteral("--%1 goes with --calibration").arg(option->names().constFirst()));
    }
  }
  for (const QString& text : parser.values(energy_shift)) options.energy_shifts.push_back(ParseEnergyShift(text));
  if ((options.quantify = ParseQuantifyOptions(parser, options.files))) return options;
  options.fit_view = parser.isSet(fit_view);
  if (options.fit_view && view_text_given) {
    Fail(
        QStringLiteral("--fit-view sets the view itself: it cannot be used with --x-shift, --x-zoom, --y-shift "
                       "or --y-zoom"));
  }
  const analysis::BackgroundKind background =
      parser.isSet(shirley) ? analysis::BackgroundKind::Shirley : analysis::BackgroundKind::Linear;
  for (const QString& text : parser.values(roi)) options.regions.push_back({ParseRegion(text), background});
  for (const QString& text : parser.values(roi_energy)) {
    const auto [from, to] = ParseEnergyRegion(text);
    options.energy_regions.push_back({from, to, background});
  }
  if (parser.isSet(shirley) && options.regions.empty() && options.energy_regions.empty()) {
    Fail(QStringLiteral("--shirley goes with --roi or --roi-energy"));
  }
  if (parser.isSet(charge_reference)) {
    options.charge_reference = ParseReal(parser.value(charge_reference));
    if (!options.charge_reference) {
      Fail(QStringLiteral("--charge-reference '%1' is not an energy in eV, such as 284.8")
               .arg(parser.value(charge_reference)));
    }
    if (options.regions.empty() && options.energy_regions.empty()) {
      Fail(QStringLiteral("--charge-reference takes its peak from the first region: give --roi-energy (or --roi)"));
    }
  }
  if (parser.isSet(lines)) options.lines = ParseLineElements(parser.value(lines));
  if (parser.isSet(fit)) {
    options.fit_model = parser.value(fit);
    if (options.fit_model.isEmpty()) Fail(QStringLiteral("--fit needs a fit template (MODEL.json)"));
    if (!options.regions.empty()) Fail(QStringLiteral("--fit makes its own region: it cannot be used with --roi"));
  }
  if (parser.isSet(output)) {
    options.output = parser.value(output);
    if (options.output.isEmpty()) Fail(QStringLiteral("-o needs a file name"));
    options.output_data = QFileInfo(options.output).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    if (!options.output_data) options.output_format = FormatOfFileName(options.output);
  }
  if (parser.isSet(each)) {
    options.each_folder = parser.value(each);
    if (options.each_folder.isEmpty()) Fail(QStringLiteral("--each needs a folder"));
  }
  const bool format_given = parser.isSet(format);
  if (format_given) options.each_format = ParseFormatName(parser.value(format));

  if (options.output.isEmpty() == options.each_folder.isEmpty()) {
    Fail(options.output.isEmpty() ? QStringLiteral("say where the pictures go: -o OUT or --each DIR")
                                  : QStringLiteral("-o and --each cannot be used together"));
  }
  if (format_given && options.each_folder.isEmpty()) {
    Fail(QStringLiteral("--format goes with --each; with -o the file name's extension chooses the format"));
  }
  if (!options.derived.isEmpty() && (parser.isSet(session) || parser.isSet(each) || parser.isSet(geometry))) {
    Fail(
        QStringLiteral("--derive goes with -o and FILEs: a session brings its own entries, and --each and "
                       "--geometry draw files one by one"));
  }
  if (parser.isSet(session)) {
    options.session = parser.value(session);
    if (options.session.isEmpty()) Fail(QStringLiteral("--session needs a session file"));
    if (!options.files.isEmpty()) Fail(QStringLiteral("--session draws the session's files: give no FILEs with it"));
    if (options.output.isEmpty()) Fail(QStringLiteral("--session goes with -o"));
    if (options.kind == PictureKind::Geometry) Fail(QStringLiteral("--session does not apply to --geometry"));
    if (view_text_given) Fail(QStringLiteral("--session brings its own view: give no view parameters with it"));
    if (!options.fit_model.isEmpty()) Fail(QStringLiteral("--fit does not apply to --session"));
    if (switch_given || options.calibration || options.fit_view || !options.regions.empty() ||
        !options.energy_regions.empty() || !options.energy_shifts.empty() || options.charge_reference) {
      Fail(QStringLiteral("--session brings its own switches, calibration and regions: give none of them with it"));
    }
  }
  if (options.kind == PictureKind::Geometry) {
    if (options.files.isEmpty()) Fail(QStringLiteral("--geometry needs a data file"));
    if (view_text_given) Fail(QStringLiteral("the view parameters do not apply to --geometry"));
    RefuseSwitchesWithGeometry(options, SwitchPart::Drawing);
    if (!options.readouts.empty()) Fail(QStringLiteral("--readout does not apply to --geometry"));
    if (options.calibration) Fail(QStringLiteral("--calibration does not apply to --geometry"));
    if (options.fit_view) Fail(QStringLiteral("--fit-view does not apply to --geometry"));
    if (!options.regions.empty() || !options.energy_regions.empty()) {
      Fail(QStringLiteral("--roi and --roi-energy do not apply to --geometry"));
    }
    if (!options.energy_shifts.empty() || options.charge_reference) {
      Fail(QStringLiteral("--energy-shift and --charge-reference do not apply to --geometry"));
    }
    if (!options.fit_model.isEmpty()) Fail(QStringLiteral("--fit does not apply to --geometry"));
    if (!options.lines.empty()) Fail(QStringLiteral("--lines does not apply to --geometry"));
    RefuseSwitchesWithGeometry(options, SwitchPart::Legend);
    if (options.output_data) Fail(QStringLiteral("-o %1: --geometry draws no counts to list").arg(options.output));
  }
  if (options.print_size && !options.output_data &&
      (options.output.isEmpty() ? options.each_format : options.output_format) == PictureFileFormat::Jpeg) {
    Fail(QStringLiteral("--size-mm: a JPEG picture carries no physical size; write PNG, SVG or PDF"));
  }
  options.size = picture_size.value_or(options.kind == PictureKind::Geometry ? kGeometryPictureSize : kPlotPictureSize);
  CheckOutputs(options);
  return options;
}

}  // namespace qkt::render
