// What a run of qktplot-render writes besides its pictures: the counts in
// view (-o x.csv), the readouts and the region table, and the energy options
// those read on the picture's axis.
#include <QByteArray>
#include <set>
#include <string>
#include <utility>

#include "plot/io/derived_entry.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "platform/terminal.h"
#include "plot/analysis/region_table.h"
#include "plot/commands/data_export.h"
#include "plot/io/spectrum_entry.h"
#include "plot/render/plot_rendering.h"
#include "tools/render/energy_options.h"
#include "tools/render/render_run.h"

namespace qkt::render::job {

// Where the values of the file at `path` stop when read through to the end
// with `extent`, as drawing its curve reads them: at their end, or at a
// format error (a file that cannot be opened has one at its first value).
SampleResult StopOfCounts(SpectrumOpener& spectra, const QString& path, TextExtent extent) {
  Spectrum& spectrum = spectra.Open(path, extent);
  QByteArray header;
  spectrum.TakeHeaderLine(header);
  std::int64_t read = 0;
  double last = 0;
  const SampleResult stop = SkipValues(spectrum, 1, read, last);
  spectrum.Close();
  return stop;
}

void Run::WriteFilesData() {
  const QStringList& files = keys_;
  // As plot-all takes the edits: a text that does not convert ends the run before any file is read.
  document_.TakeViewTexts(TextsFor(files));
  const TViewParameters view = document_.View();
  readout_scale_ = ReadoutScaleOf(view);
  const int messages_before = desktop_.MessagesShown();
  SpectrumOpener spectra;  // one buffer for every file
  for (const QString& path : files) {
    const bool existed = EntryExists(path);
    if (existed) {
      // Plot-all reports a format error at every list entry that has one.
      const SampleResult stop = StopOfCounts(spectra, path, TextExtent::Whole);
      if (stop.kind == SampleResult::Kind::FormatError) {
        ReportFormatError(drawing_.MessageDesktop(), path, stop.ordinal);
      }
    }
    NoteEntryDone(path, existed, existed ? FileSize(FileOfEntry(path)) : 0);
  }
  if (desktop_.MessagesShown() != messages_before) NoteFileProblem();
  DataInView data{files, view, PlotSurface::BitmapSizeFor(options_.size), PictureAxis(), {}, {}};
  data.shifts = document_.EnergyShifts();
  data.axis_kinds = document_.AxisKinds();
  data_frame_.emplace(view, data.size.width(), data.size.height());
  SaveDataInView(data, options_.output);
}

void Run::WriteSessionData(const QStringList& paths, const TViewParameters& view) {
  // A redraw reads complete lines and reports each format error of the picture once.
  std::set<std::pair<QString, std::int64_t>> reported;
  SpectrumOpener spectra;
  for (const QString& path : paths) {
    if (!EntryExists(path)) continue;  // reported with the entries
    const SampleResult stop = StopOfCounts(spectra, path, TextExtent::CompleteLines);
    if (stop.kind == SampleResult::Kind::FormatError && reported.insert({path, stop.ordinal}).second) {
      ReportFormatError(drawing_.MessageDesktop(), path, stop.ordinal);
    }
  }
  DataInView data{paths, view, PlotSurface::BitmapSizeFor(options_.size), document_.AxisCalibration(), {}, {}};
  data.shifts = document_.EnergyShifts();
  data.axis_kinds = document_.AxisKinds();
  data_frame_.emplace(view, data.size.width(), data.size.height());
  SaveDataInView(data, options_.output);
}

void Run::PrintReadouts() {
  for (const QPoint& point : options_.readouts) {
    try {
      // The log axis and a calibration read at the picture's own mapping; otherwise as the tooltip always read.
      const std::optional<PlotMapping>& frame = data_frame_ ? data_frame_ : drawing_.Pixels.Frame();
      const std::optional<Calibration> axis = data_frame_ ? PictureAxis() : document_.AxisCalibration();
      const std::optional<QString> text =
          frame ? AxisReadoutTextAt(*frame, axis ? &*axis : nullptr, point.x(), point.y()) : std::nullopt;
      PrintLine(text ? *text : ReadoutText(ReadoutAt(readout_scale_, options_.size.height(), point.x(), point.y())));
    } catch (const PlatformError& error) {
      console_.Message(kPrefix +
                       QStringLiteral("--readout %1,%2: %3").arg(point.x()).arg(point.y()).arg(error.Message()));
      status_ = kExitFailed;
    }
  }
}

void Run::KeepRegionRows(qsizetype first_file) {
  if (regions_.empty()) return;
  const std::vector<RegionRow> rows = drawing_.RegionCounts.Rows(regions_);
  for (const RegionRow& row : rows) region_rows_[first_file + row.n].push_back(row.analysis);
}

void Run::PrintRegionTable() {
  if (regions_.empty()) return;
  // A region over a file not drawn (missing) has no counts: its row holds only the region.
  const auto analysis_of = [this](std::size_t r, qsizetype f) {
    const auto drawn = region_rows_.find(f);
    return drawn != region_rows_.end() && r < drawn->second.size()
               ? drawn->second[r]
               : analysis::AnalyseRegion({}, regions_[r].channels, regions_[r].background);
  };
  // On an axis of energies (spectra with energies, or --roi-energy) the table gives the energies of the
  // regions' ends and centroids.
  if (const std::optional<Calibration> axis = energy_columns_ ? document_.AxisCalibration() : std::nullopt) {
    std::string table = EnergyRegionTableHeader() + "\r\n";
    for (std::size_t r = 0; r < regions_.size(); ++r) {
      for (qsizetype f = 0; f < keys_.size(); ++f) {
        table += EnergyRegionTableRow(captions_[f].toStdString(), analysis_of(r, f), *axis) + "\r\n";
      }
    }
    WriteBytes(StandardStream::Output, QByteArray::fromStdString(table));
    return;
  }
  std::vector<RegionRow> rows;
  for (std::size_t r = 0; r < regions_.size(); ++r) {
    for (qsizetype f = 0; f < keys_.size(); ++f) {
      rows.push_back({keys_[f], static_cast<std::int32_t>(f), analysis_of(r, f)});
    }
  }
  // Calibrated, the energies of each region's ends follow its channels, as in the plot window's table.
  // The paths in their own bytes, whatever they are; lines in CR LF, as every CSV of the program.
  WriteBytes(StandardStream::Output, RegionCsvText(rows, document_.Calibration()));
}

void Run::TakeEnergyOptions() {
  if (!options_.energy_shifts.empty()) {
    document_.SetEnergyShifts(ShiftsOfOptions(options_.energy_shifts, keys_, document_.EnergyShifts()));
  }
  std::optional<Calibration> axis = PictureAxis();
  energy_columns_ = axis.has_value() && (!options_.energy_regions.empty() || !document_.Calibration());
  if (options_.energy_regions.empty() && !options_.charge_reference) return;
  if (!axis) {
    throw PlatformError(
        QStringLiteral("qktplot-render: --roi-energy and --charge-reference need an energy axis: spectra with "
                       "energies of their own, or --calibration"));
  }
  const auto regions_on = [this](const Calibration& on) {
    std::vector<RegionOfInterest> regions = options_.regions;
    for (const RegionOfInterest& region : EnergyRegionsOn(options_.energy_regions, on)) regions.push_back(region);
    return regions;
  };
  regions_ = regions_on(*axis);
  if (options_.charge_reference) {
    std::map<QString, double> shifts = document_.EnergyShifts();
    for (const QString& key : keys_) {
      if (const std::optional<double> shift =
              ChargeShiftFor(document_, key, regions_.front(), *axis, *options_.charge_reference)) {
        shifts[key] = *shift;
      }
    }
    document_.SetEnergyShifts(shifts);
    axis = PictureAxis();  // the shifted spectra's
    regions_ = regions_on(*axis);
  }
  document_.SetRegions(regions_);
}

}  // namespace qkt::render::job
