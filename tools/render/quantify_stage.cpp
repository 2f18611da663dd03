// The renderer's quantification: regions fitted or integrated, their areas
// turned into atomic percentages.
#include "tools/render/quantify_stage.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_error.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/terminal.h"
#include "plot/analysis/fit_template.h"
#include "plot/analysis/quantification.h"
#include "plot/analysis/region_analysis.h"
#include "plot/io/block_transmission.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/io/spectrum_summary.h"
#include "plot/render/energy_entries.h"
#include "plot/render/entry_fit_points.h"
#include "plot/render/region_counts.h"
#include "plot/render/region_fit.h"
#include "tools/render/energy_options.h"

namespace qkt::render {
namespace {

constexpr std::int64_t kTemplateLimit = 4 * 1024 * 1024;

// A refusal on its way out: the message after "qktplot-render: --quantify: ".
struct Refused {
  QString text;
};

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

double Exponent(const QCommandLineParser& parser, const QString& name, double fallback) {
  if (!parser.isSet(name)) return fallback;
  bool ok = false;
  const double value = parser.value(name).toDouble(&ok);
  if (!ok || !std::isfinite(value)) {
    throw UsageError(QStringLiteral("--%1 '%2' is not a number, such as 0.6").arg(name, parser.value(name)));
  }
  return value;
}

// The first block of a file with blocks of its own (VAMAS, SPECS, text), as
// the fit reads its counts; none for a .dat file or one that cannot be read.
std::optional<ImportedBlock> FirstBlock(const QString& path) {
  if (!ImportedFormatOf(FormatOfFile(path))) return std::nullopt;
  ImportOutcome outcome = ReadImportedFile(path);
  if (!outcome.error.isEmpty() || outcome.blocks.empty()) return std::nullopt;
  return std::move(outcome.blocks.front());
}

// hν: the binding-energy axis's, else the file's.
double PhotonEnergy(const std::optional<Calibration>& calibration, const QString& file) {
  if (calibration && calibration->binding) return calibration->photon_energy;
  for (const ListedEntry& entry : EntriesOfFile(file)) {
    const EntrySummary summary = SummaryOfEntry(entry);
    if (summary.photon_energy) return *summary.photon_energy;
    break;
  }
  throw Refused{QStringLiteral("%1: no photon energy: give --calibration with --binding-energy HV, or a file that "
                               "gives hν")
                    .arg(ReadablePath(file))};
}

analysis::CountedLine LineOf(const std::string& name) {
  // The template's reader has checked the name.
  return analysis::FindCountedLine(name).value_or(analysis::CountedLine{name, 0.0, std::nullopt, {}});
}

// One FILE of the regions: its first entry, as the list takes it, with the
// energies of its own and the charge shift given to it.
struct RegionFile {
  QString file;
  QString key;
};

// The region's net area over `points` as the region table takes it: values
// that are not counts gathered as whole numbers × a power of two and
// divided by it again, with no Poisson error claimed.
analysis::RegionAnalysis NetAreaOf(const EntryFitPoints& points, analysis::Region region,
                                   analysis::BackgroundKind kind) {
  double largest = 0.0;
  if (!points.counts) {
    for (const double value : points.values) largest = std::max(largest, std::abs(value));
  }
  const double scale = points.counts ? 1.0 : ValueScaleFor(largest);
  std::vector<std::int32_t> counts;
  counts.reserve(points.values.size());
  for (const double value : points.values) counts.push_back(NearestCount(value * scale));
  const analysis::RegionAnalysis result = analysis::AnalyseRegion({counts, 0}, region, kind);
  return points.counts ? result : Unscaled(WithoutPoissonErrors(result), scale);
}

// The rows of one region over its file: the region the entry's points whose
// x lie in its range (a ".dat" file's channels on the axis, another
// program's spectrum at its own energies, its shift in), as --fit takes them.
void AddRegionRows(const analysis::FitModel& given, std::size_t index, const RegionFile& source,
                   const std::optional<Calibration>& axis, const EntryEnergiesOf& energies_of, double photon_energy,
                   std::vector<analysis::QuantificationRow>& rows) {
  const QString& file = source.file;
  const QString place = QStringLiteral("%1: region %2").arg(ReadablePath(file)).arg(index + 1);
  const EntryFitPoints points = ReadEntryFitPoints(source.key, axis, energies_of);
  if (!points.opened || points.values.empty()) throw Refused{place + QStringLiteral(": the file cannot be read")};
  const std::optional<analysis::Region> region =
      RegionOfModel(given, points.abscissa, static_cast<std::int64_t>(points.values.size()) - 1);
  if (!region) throw Refused{place + QStringLiteral(": no channel of the file lies in its range")};
  const std::optional<ImportedBlock> block = FirstBlock(file);
  const auto add = [&](const std::string& line_name, double area, std::optional<double> error) {
    analysis::QuantificationRow row = analysis::RowFor(LineOf(line_name), area, error);
    if (block) row.transmission = TransmissionAt(*block, photon_energy - row.binding_energy);
    rows.push_back(std::move(row));
  };
  if (given.components.empty()) {
    if (given.line.empty()) {
      throw Refused{place + QStringLiteral(": a region without components needs its \"line\" (the line of its net "
                                           "area)")};
    }
    const analysis::BackgroundKind kind = given.background.kind == analysis::FitBackgroundKind::Shirley
                                              ? analysis::BackgroundKind::Shirley
                                              : analysis::BackgroundKind::Linear;
    const analysis::RegionAnalysis analysis = NetAreaOf(points, *region, kind);
    if (!analysis.net || !std::isfinite(*analysis.net)) throw Refused{place + QStringLiteral(": no net area")};
    add(given.line, *analysis.net, analysis.net_error);
    return;
  }
  analysis::FitModel model = given;
  if (const std::optional<std::string> note = WeightsForValues(model, points.counts)) {
    WriteText(StandardStream::Error,
              QStringLiteral("qktplot-render: --quantify: %1: %2\n").arg(place, QString::fromStdString(*note)));
  }
  model = ModelOverRegion(model, *region, points.abscissa);
  const analysis::FitResult result =
      analysis::FitSpectrum(model, RegionPoints(points.values, *region, points.abscissa).Data());
  if (!result.ok) throw Refused{place + QStringLiteral(": ") + Utf8(result.message)};
  bool counted = false;
  for (std::size_t i = 0; i < model.components.size() && i < result.components.size(); ++i) {
    if (model.components[i].line.empty()) continue;
    add(model.components[i].line, result.components[i].total_area.value, result.components[i].total_area.error);
    counted = true;
  }
  if (!counted) throw Refused{place + QStringLiteral(": none of its components has a \"line\"")};
}

// The axis a picture of the entries `keys` takes without a calibration (EnergyAxisOfEntries without the document).
std::optional<Calibration> EnergyAxisOf(const QStringList& keys, const EntryEnergiesOf& energies_of) {
  std::vector<std::shared_ptr<const SpectrumBlock>> blocks;  // held while their energies are looked at
  std::vector<EntryEnergies> entries;
  for (const QString& key : keys) {
    std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(key);
    if (block == nullptr || !HasEnergies(block->abscissa.kind)) continue;
    entries.push_back(energies_of(key, block->abscissa));
    blocks.push_back(std::move(block));
  }
  return DerivedEnergyAxis(entries);
}

std::string Quantified(const QuantifyOptions& quantify, const std::optional<Calibration>& calibration,
                       const std::vector<std::pair<QString, double>>& energy_shifts, const QStringList& files) {
  QByteArray text;
  try {
    text = ReadWholeFile(quantify.model, kTemplateLimit);
  } catch (const FileError& error) {
    throw Refused{error.Message()};
  }
  if (text.size() > kTemplateLimit) {
    throw Refused{QStringLiteral("%1: larger than 4 MB, not a fit template").arg(ReadablePath(quantify.model))};
  }
  const analysis::FitTemplatesReading reading =
      analysis::ReadFitTemplates(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                 ReadablePath(quantify.model).toStdString());
  if (reading.models.empty()) throw Refused{Utf8(reading.error)};
  const std::size_t regions = reading.models.size();
  if (files.size() != 1 && static_cast<std::size_t>(files.size()) != regions) {
    throw Refused{QStringLiteral("%1 regions need one FILE for all, or one FILE per region; %2 given")
                      .arg(regions)
                      .arg(files.size())};
  }
  // The FILEs' entries as a picture of them lists them: --energy-shift names them so, and the axis is theirs.
  QStringList keys;
  std::vector<RegionFile> sources;
  for (const QString& file : files) {
    const std::vector<ListedEntry> entries = EntriesOfFile(file);
    sources.push_back({file, entries.empty() ? file : entries.front().key});
    for (const ListedEntry& entry : entries) keys.push_back(entry.key);
  }
  const std::map<QString, double> shifts = ShiftsOfOptions(energy_shifts, keys, {});
  const EntryEnergiesOf energies_of = [&shifts](const QString& key, const SpectrumAbscissa& abscissa) {
    const auto shift = shifts.find(key);
    return EntryEnergies{abscissa.kind, abscissa.energies, abscissa.photon_energy,
                         shift != shifts.end() ? shift->second : 0.0};
  };
  const std::optional<Calibration> axis = calibration ? calibration : EnergyAxisOf(keys, energies_of);
  const double photon_energy = PhotonEnergy(calibration, files.front());
  std::vector<analysis::QuantificationRow> rows;
  for (std::size_t i = 0; i < regions; ++i) {
    const RegionFile& source = sources.size() == 1 ? sources.front() : sources[i];
    AddRegionRows(reading.models[i], i, source, axis, energies_of, photon_energy, rows);
  }
  analysis::QuantificationSettings settings;
  settings.photon_energy = photon_energy;
  settings.transmission_exponent = quantify.transmission_exponent;
  settings.attenuation_exponent = quantify.attenuation_exponent;
  const analysis::QuantificationOutcome outcome = analysis::Quantify(rows, settings);
  if (!outcome.refusal.empty()) throw Refused{Utf8(outcome.refusal)};
  return analysis::QuantificationCsv(outcome.rows);
}

}  // namespace

std::optional<QuantifyOptions> ParseQuantifyOptions(const QCommandLineParser& parser, const QStringList& files) {
  const QString quantify = QStringLiteral("quantify");
  const QStringList own = {quantify, QStringLiteral("transmission-exponent"), QStringLiteral("attenuation-exponent")};
  const bool given = std::any_of(own.begin(), own.end(), [&](const QString& name) { return parser.isSet(name); });
  if (!given) return std::nullopt;
  if (!parser.isSet(quantify)) throw UsageError(QStringLiteral("the exponents go with --quantify"));
  const QStringList allowed = own + QStringList{QStringLiteral("calibration"), QStringLiteral("energy-unit"),
                                                QStringLiteral("binding-energy"), QStringLiteral("energy-shift")};
  for (const QString& name : parser.optionNames()) {
    if (!allowed.contains(name)) {
      throw UsageError(QStringLiteral("--quantify prints a table, not a picture: it takes only --calibration, "
                                      "--energy-unit, --binding-energy, --energy-shift and the exponents, not %1%2")
                           .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
    }
  }
  QuantifyOptions options;
  options.model = parser.value(quantify);
  if (options.model.isEmpty()) throw UsageError(QStringLiteral("--quantify needs a fit template (MODEL.json)"));
  if (files.isEmpty()) throw UsageError(QStringLiteral("--quantify needs a data file"));
  options.transmission_exponent = Exponent(parser, own[1], options.transmission_exponent);
  options.attenuation_exponent = Exponent(parser, own[2], options.attenuation_exponent);
  return options;
}

int RunQuantification(const QuantifyOptions& quantify, const std::optional<Calibration>& calibration,
                      const std::vector<std::pair<QString, double>>& energy_shifts, const QStringList& files) {
  try {
    WriteBytes(StandardStream::Output,
               QByteArray::fromStdString(Quantified(quantify, calibration, energy_shifts, files)));
  } catch (const Refused& refused) {
    WriteText(StandardStream::Error, QStringLiteral("qktplot-render: --quantify: %1\n").arg(refused.text));
    return 2;
  } catch (const PlatformError& error) {
    // --energy-shift naming no entry: the message has its prefix.
    WriteText(StandardStream::Error, error.Message() + u'\n');
    return 2;
  }
  return 0;
}

QString QuantifyHelpLines() {
  return QStringLiteral(
      "  --quantify MODEL.json\n"
      "                    print the atomic percentages of the lines of MODEL.json's\n"
      "                    regions (a fit template, or a JSON array of them, one per\n"
      "                    region) instead of a picture: each region fitted over the\n"
      "                    FILE (one FILE for all regions, or one per region, in\n"
      "                    order; a file with energies of its own at its energies,\n"
      "                    --energy-shift's shift in, as --fit takes them) and each\n"
      "                    component with a \"line\" counted with its area; a region\n"
      "                    without components counts its net area (over a Shirley\n"
      "                    background with \"shirley\", else a straight line) for the\n"
      "                    template's own \"line\". hν is\n"
      "                    --binding-energy's, else the first FILE's. The CSV table's\n"
      "                    columns are line, energy, area, area_error, rsf,\n"
      "                    transmission, attenuation, atomic_percent and\n"
      "                    atomic_percent_error. A refusal names the file, the region\n"
      "                    or the row (status 2)\n"
      "  --transmission-exponent X\n"
      "                    with --quantify, the transmission KE^-X where the file\n"
      "                    gives none (default 0: 1)\n"
      "  --attenuation-exponent M\n"
      "                    with --quantify, the attenuation length KE^M (default\n"
      "                    0.6; 0 leaves it out)\n");
}

}  // namespace qkt::render
