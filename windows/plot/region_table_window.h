#pragma once
// The region table: a small tool window owned by the plot window that lists
// each region of interest of the picture over each curve drawn, in region
// order, then in drawing order, each curve by its file's name (its full
// path and block in the tooltip): the channels (and their energies when the
// axis has energies), the gross and net areas, the centroid, the FWHM and
// the Gaussian fit (in energy on such an axis), each value with its error
// where it has one, with the background each region takes, which its two
// buttons choose for the regions of the selected rows; under a region whose
// fit model has a result, its components (region_display.h). It follows the plot
// model: new regions, new counts and a new calibration show at once, and
// only curves whose counts changed are analysed again. Ctrl+C copies the
// table as tab-separated text (the CSV's columns and numbers, the components'
// rows as shown); "存为CSV" saves it as the renderer prints it.

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/widgets/file_dialogs.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace qkt {

class DrawingContext;

// The centroid cell of a row whose net counts change sign and put their mean
// outside the region, as written (the window shows its translation).
inline constexpr char kCentroidOutsideNote[] = QT_TRANSLATE_NOOP("qkt::RegionTableWindow", "正负混杂");
// The background cell of a Shirley region whose net counts are not positive
// over the step (background, net and centroid empty), and of one whose
// iteration had not settled (%1 the last iteration's background), as written.
inline constexpr char kShirleyNoPeakNote[] = QT_TRANSLATE_NOOP("qkt::RegionTableWindow", "无峰高出台阶");
inline constexpr char kShirleyNoConvergenceNote[] = QT_TRANSLATE_NOOP("qkt::RegionTableWindow", "%1（未收敛）");

class RegionTableWindow final : public QWidget {
  Q_OBJECT

 public:
  // `session` and `dialogs` are not owned and must outlive the window.
  RegionTableWindow(DrawingContext& drawing, FileDialogs& dialogs, QWidget* owner);

  QTableWidget* table;
  QPushButton* linearButton;   // "线性本底": the selected rows' regions take the linear background
  QPushButton* shirleyButton;  // "Shirley本底": they take Shirley's
  QPushButton* saveButton;     // "存为CSV"
  QLabel* noteLabel;           // why the table is empty, or nothing

  // The table's text as Ctrl+C copies it: the columns, then every row, tab-separated.
  QString CopyText() const;
  // The note over the table when some curve's values are not counts.
  static QString NotCountsNote();
  // Copies the table's text to the clipboard.
  void CopyTable();
  // Asks for a file name and saves the table there as CSV.
  void SaveTable();
  // The selected rows' regions take `kind`.
  void ChooseBackground(bool shirley);
  // Fills the table from the plot model: analyses what changed.
  void Refresh();

  // The save dialog's settings.
  SavePictureRequest saveDialog;
  // The data files a saved table must not overwrite (the plot window sets it).
  std::function<QStringList()> InputFiles;

 protected:
  void keyPressEvent(class QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DrawingContext& drawing_;
  FileDialogs& dialogs_;
  QString text_;                          // the text CopyText gives, as last filled
  std::vector<std::size_t> row_regions_;  // each row's region, by its place among the regions
};

}  // namespace qkt
