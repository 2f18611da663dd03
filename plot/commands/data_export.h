#pragma once
// The counts in view as CSV for other programs: one row per channel whose
// column lies inside the picture, the files' own counts side by side. The
// files are read together, a count at a time, so the output is a stream and
// memory stays the same whatever the files' sizes and the view.

#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "platform/file_replacement.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum.h"

class QIODevice;

namespace qkt {

class DrawingContext;

// What the table is made from: the picture's files in drawing order, the
// view and size it was drawn with, and its calibration when set.
struct DataInView {
  QStringList paths;  // the entries' keys (spectrum_entry.h)
  TViewParameters view;
  QSize size;
  // The axis the picture's energies are read on (PlotDocument::AxisCalibration).
  std::optional<qkt::Calibration> calibration;
  // The entries' charge shifts and the kinds given to files of no kind, as the document holds them.
  std::map<QString, double> shifts;
  std::map<QString, AbscissaKind> axis_kinds;
};

// The files, view and calibration of the picture `session` records, drawn
// at `size`; no files when the picture is cleared or was never drawn. After
// a plot command whose frame failed, its entries follow the picture's files.
DataInView DataInViewOf(const DrawingContext& drawing, QSize size);

// The column headings: "channel", "energy" when calibrated, then each
// file's name without its folder, the second use of a name as "name (2)",
// the third "name (3)" and so on.
QStringList DataColumnHeadings(const DataInView& data);

// A picture that holds spectra with energies of their own gets a table of
// points instead: the columns entry, point, energy and value, a row for each
// point of each entry in turn whose column lies inside the picture (a ".dat"
// entry's points are its channels, at the axis's energy of each).
//
// Writes the table to `out` (RFC 4180: CR LF line ends, fields holding a
// comma, quote or line end quoted; numbers in the C locale). A channel a
// file does not reach (it is shorter, missing, or has a format error
// before it) is an empty field; channels no file reaches have no row.
// Throws PlatformError "Cannot write file <name>: <reason>" when `out`
// refuses bytes, `name` being how the message names the output.
void WriteDataInView(const DataInView& data, QIODevice& out, const QString& name);

// Writes the table to the file at `path` through FileReplacement, so that
// it keeps its old contents unless the whole table was written, and only a
// regular file (or a new one) is written. Throws FileError naming `path`
// and the reason. `write` stands in for ::write(2) in tests.
void SaveDataInView(const DataInView& data, const QString& path, const WriteCall& write = {});

}  // namespace qkt
