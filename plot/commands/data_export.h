#pragma once
// The counts in view as CSV for other programs: one row per channel whose
// column lies inside the picture, the files' own counts side by side. The
// files are read together, a count at a time, so the output is a stream and
// memory stays the same whatever the files' sizes and the view.

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"

class QIODevice;

namespace qkt {

class DrawingContext;

// What the table is made from: the picture's files in drawing order, the
// view and size it was drawn with, and its calibration when set.
struct DataInView {
  QStringList paths;
  TViewParameters view;
  QSize size;
  std::optional<qkt::Calibration> calibration;
};

// The files, view and calibration of the picture `session` records, drawn
// at `size`; no files when the picture is cleared or was never drawn. After
// a plot command whose frame failed, its entries follow the picture's files.
DataInView DataInViewOf(const DrawingContext& drawing, QSize size);

// The column headings: "channel", "energy" when calibrated, then each
// file's name without its folder, the second use of a name as "name (2)",
// the third "name (3)" and so on.
QStringList DataColumnHeadings(const DataInView& data);

// Writes the table to `out` (RFC 4180: CR LF line ends, fields holding a
// comma, quote or line end quoted; numbers in the C locale). A channel a
// file does not reach (it is shorter, missing, or has a format error
// before it) is an empty field; channels no file reaches have no row.
// Throws PlatformError "Cannot write file <name>: <reason>" when `out`
// refuses bytes, `name` being how the message names the output.
void WriteDataInView(const DataInView& data, QIODevice& out, const QString& name);

// Writes the table to the file at `path`, which keeps its old contents
// unless the whole table was written. Throws PlatformError naming `path`.
void SaveDataInView(const DataInView& data, const QString& path);

}  // namespace qkt
