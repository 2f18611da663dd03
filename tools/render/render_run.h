#pragma once
// One run of qktplot-render, shared by the files that carry it out: the
// pictures (render_job.cpp) and the numbers written besides them, the counts
// in view, the readouts and the region table (render_numbers.cpp).

#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "plot/analysis/region_analysis.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"
#include "plot/commands/picture_export.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/model/plot_document.h"
#include "plot/render/drawing_context.h"
#include "plot/render/energy_entries.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/prepared_curve.h"
#include "tools/render/console.h"
#include "tools/render/fit_stage.h"
#include "tools/render/render_job.h"
#include "tools/render/render_options.h"

namespace qkt::render::job {

inline constexpr QLatin1String kPrefix("qktplot-render: ");

inline std::int64_t FileSize(const QString& path) { return IdentityOf(path).size; }

// Where the values of the file at `path` stop when read through to the end
// with `extent`, as drawing its curve reads them: at their end, or at a
// format error (a file that cannot be opened has one at its first value).
SampleResult StopOfCounts(SpectrumOpener& spectra, const QString& path, TextExtent extent);

// One run: its console, its desktop, its document and drawing context (one
// for all its pictures, as the program's windows share one) and the worst
// outcome so far.
class Run {
 public:
  Run(const RenderOptions& options, CurveSource* prepared, Console& console)
      : options_(options), console_(console), desktop_(console_), drawing_(document_, desktop_, prepared) {
    // The list entries of the FILEs: one per block of a file of several.
    for (const QString& file : options.files) {
      for (const ListedEntry& entry : EntriesOfFile(file)) {
        keys_.push_back(entry.key);
        captions_.push_back(entry.caption);
      }
    }
    // Then the derived entries of --derive, each computed from its inputs when drawn.
    for (const QString& key : options.derived) {
      keys_.push_back(key);
      captions_.push_back(CaptionOfEntry(key));
    }
    entries_total_ = keys_.size();
    regions_ = options.regions;
    document_.SetRegions(regions_);
    document_.SetMarkedElements(options.lines);
    // The edits' texts leave the switches alone: set once, they hold for every picture.
    TViewParameters view = document_.View();
    ApplyDrawingSwitches(options, view);
    document_.SetView(view);
  }

  int Execute();

 private:
  void DrawIntoOne();
  // The picture of the session file: its entries in their slots, drawn as a
  // redraw draws them, with its view, calibration and regions.
  void DrawSession();
  // The counts in view (-o x.csv) of the picture that DrawIntoOne or
  // DrawSession would draw, written without drawing it: the table needs the
  // files, the view, the picture's size and the calibration, so a view that
  // cannot be drawn (an X zoom of 0, whose tick labels divide by zero) gives
  // its table too. The files are read through once beforehand, so that a
  // missing file and a format error are reported as the drawing reports them.
  void WriteFilesData();
  void WriteSessionData(const QStringList& paths, const TViewParameters& view);
  void DrawEach();
  void DrawGeometries();
  // Creates the --each folder if need be; throws PlatformError when it cannot.
  void MakeEachFolder() const;
  // Takes the calibration of the command line into the document, or throws
  // PlatformError with the reason it is refused.
  void TakeCalibration();
  // The edit texts to draw `files` with: the command line's, or those fitted to the files.
  std::array<QString, 4> TextsFor(const QStringList& files);
  // The lengths and highest counts of `files`; those of the whole list are
  // read once, for a calibration's check and a fitted view alike.
  std::vector<CurveExtent> Measure(const QStringList& files);
  void PrintReadouts();
  // --fit: fits the template to every list entry and sets the first one's region; false when the template is refused.
  bool StartFits();
  // Keeps the region rows of the picture just drawn, whose n-th curve is
  // the file at list position first_file + n.
  void KeepRegionRows(qsizetype first_file);
  // The table of every region over every file, regions in the order given, then files.
  void PrintRegionTable();
  // Draws `files` as plot-all does and notes missing files and format errors.
  void DrawFiles(PlotSurface& surface, const QStringList& files, bool& any_drawn);
  // Draws `files` as DrawFiles does and writes the picture to `path` as a
  // vector picture, drawn from the drawing calls as they are made.
  void DrawVector(const QStringList& files, const QString& path, PictureFileFormat format, bool& any_drawn);
  // Counts a list entry as done; `bytes` read from it, when it existed.
  void NoteEntryDone(const QString& path, bool existed, std::int64_t bytes);
  void NoteFileProblem() { status_ = std::max(status_, kExitFileProblem); }
  // The entries' shifts (--energy-shift, --charge-reference) and the regions
  // in energy (--roi-energy) on the picture's axis; throws PlatformError.
  void TakeEnergyOptions();
  // The axis the picture's energies are read on, for its entries as they are now.
  std::optional<Calibration> PictureAxis() const {
    return document_.Calibration() ? document_.Calibration() : EnergyAxisOfEntries(document_, keys_);
  }

  const RenderOptions& options_;
  Console& console_;
  ConsoleDesktop desktop_;
  PlotDocument document_;
  DrawingContext drawing_;
  int status_ = kExitAllDrawn;
  QStringList keys_;                       // the FILEs' list entries (spectrum_entry.h)
  QStringList captions_;                   // and their captions, as the list shows them and the tables name them
  std::vector<RegionOfInterest> regions_;  // --roi's, then --roi-energy's
  bool energy_columns_ = false;            // the region table gives energies (an axis of energies)
  std::int64_t entries_total_ = 0;         // the list entries (a session's picture entries) the progress counts
  TReadoutScale readout_scale_;            // the plot window's, after the last picture
  std::int64_t entries_done_ = 0;
  std::int64_t bytes_read_ = 0;
  // The analyses of the drawn files by their list position: one per region.
  std::map<qsizetype, std::vector<analysis::RegionAnalysis>> region_rows_;
  std::optional<std::vector<CurveExtent>> list_extents_;  // Measure's, of options_.files
  // The mapping of the table written in place of a picture, for the readouts.
  std::optional<PlotMapping> data_frame_;
  // The output being drawn or written, for a message that stops it.
  QString output_;
  std::optional<FitStage> fits_;  // --fit's
};

}  // namespace qkt::render::job
