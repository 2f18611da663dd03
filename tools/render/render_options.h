#pragma once
// The command line of qktplot-render: what to draw, at which size, with which
// view parameters, and where to write the pictures.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/print_size.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"
#include "plot/commands/picture_export.h"
#include "plot/model/region_of_interest.h"
#include "tools/render/quantify_options.h"

namespace qkt::render {

enum class PictureKind { PlotAll, Geometry };

// The picture control sizes of the plot window and of the geometry view.
inline constexpr QSize kPlotPictureSize{913, 645};
inline constexpr QSize kGeometryPictureSize{391, 307};
// The largest picture drawn: wider or taller bitmaps stop the text painter
// working reliably, and more pixels than this only exhaust memory.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr std::int64_t kMaxPicturePixels = 50'000'000;

struct RenderOptions {
  bool help = false;     // --help: print HelpText() and nothing else
  bool version = false;  // --version: print VersionText() and nothing else
  PictureKind kind = PictureKind::PlotAll;
  QSize size = kPlotPictureSize;  // the picture control's size
  // --size-mm with --dpi: the picture's physical size, its pixels in `size`;
  // PNG pictures carry the resolution, SVG and PDF the millimetres.
  std::optional<PrintSize> print_size;
  // The texts of the plot window's four edits.
  QString x_shift = QString::fromLatin1(qkt::kInitialViewTexts[0]);
  QString x_zoom = QString::fromLatin1(qkt::kInitialViewTexts[1]);
  QString y_shift = QString::fromLatin1(qkt::kInitialViewTexts[2]);
  QString y_zoom = QString::fromLatin1(qkt::kInitialViewTexts[3]);
  // The picture menu's drawing switches, each set by its option (the rows of
  // kViewSwitches); off draws as the plot window always drew. The shifts and
  // zooms here stay at their defaults: the texts above give them.
  TViewParameters switches;
  std::vector<QPoint> readouts;  // pointer positions whose readout is printed
  // --calibration A,B[,C] with --energy-unit and --binding-energy: the X
  // axis's energy calibration; none: channels, as always.
  std::optional<Calibration> calibration;
  // --fit-view: the four edit texts fitted to the picture's files (FitView) in place of the texts above.
  bool fit_view = false;
  // --roi, in the order given, each with the background --shirley chooses:
  // drawn as bands, and their table printed after drawing.
  std::vector<RegionOfInterest> regions;
  // --roi-energy, in energies on the picture's energy axis (its spectra's or
  // the calibration's), each with --shirley's background; made regions of
  // channel positions once the axis is known. They follow the --roi ones.
  struct EnergyRegion {
    double from = 0.0;
    double to = 0.0;
    analysis::BackgroundKind background = analysis::BackgroundKind::Linear;
  };
  std::vector<EnergyRegion> energy_regions;
  // --energy-shift ENTRY=EV, in the order given: ENTRY is an entry's number
  // in --list's order (1, 2, ...) or a FILE as given (all of its blocks).
  std::vector<std::pair<QString, double>> energy_shifts;
  // --charge-reference EV: each spectrum with energies shifted so that the
  // centroid of its first region stands at EV on the picture's axis.
  std::optional<double> charge_reference;
  bool list = false;  // --list: the FILEs' entries, one line each, instead of a picture
  // --quantify MODEL.json: the atomic percentages of the FILEs' lines instead of a picture.
  std::optional<QuantifyOptions> quantify;
  // --fit MODEL.json: the line fit template fitted to each file, its table printed after drawing.
  QString fit_model;
  // --lines EL,EL: the elements whose lines are marked (atomic numbers).
  std::vector<int> lines;
  QString output;  // -o: one picture of all files
  PictureFileFormat output_format = PictureFileFormat::Png;
  bool output_data = false;  // -o x.csv: the counts in view instead of the picture
  QString session;           // --session: the picture of a saved session, instead of FILEs
  QString each_folder;       // --each: one picture per file
  PictureFileFormat each_format = PictureFileFormat::Jpeg;
  QStringList files;
  // --derive RECIPE, in the order given: the keys of derived entries (derived_entry.h), listed after the FILEs'.
  QStringList derived;
};

// A command line that cannot be carried out; the message says why.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};

// Sets the drawing switches of `options` on `view`, leaving its shifts and zooms.
void ApplyDrawingSwitches(const RenderOptions& options, TViewParameters& view);

// Reads the arguments (without the program name); throws UsageError.
RenderOptions ParseRenderArguments(const QStringList& arguments);

// "FROM:TO" (whole channel numbers, FROM <= TO) to a region; throws UsageError.
analysis::Region ParseRegion(const QString& text);

// A --derive recipe (derive_recipe.h's language) to its derived entry's key;
// throws UsageError naming the column where the text stops being a recipe.
QString ParseDerivedEntry(const QString& text);

// "FROM:TO" (energies, reals) to an energy region's ends; throws UsageError.
std::pair<double, double> ParseEnergyRegion(const QString& text);

// "ENTRY=EV" to an entry and a shift; throws UsageError.
std::pair<QString, double> ParseEnergyShift(const QString& text);

// "WxH" to a size within the limits above; throws UsageError.
QSize ParsePictureSize(const QString& text);

// --size-mm "WxH" (millimetres) at --dpi `dpi` (96 when not given) to a
// print size whose pixels are within the limits above; throws UsageError.
PrintSize ParsePrintSize(const QString& millimetres, const std::optional<QString>& dpi);

// The picture format named by a file's extension (.png, .jpg, .jpeg, .svg, .pdf); throws UsageError.
PictureFileFormat FormatOfFileName(const QString& path);

// Whether pictures of `format` are vectors (drawn from the drawing calls, not the pixels).

// The picture file that --each writes for `data_file`: named after it, in `folder`.
QString EachPictureName(const QString& folder, const QString& data_file, PictureFileFormat format);

// The text printed by --help.
QString HelpText();

// The text printed by --version: the program's name and version.
QString VersionText();

}  // namespace qkt::render
