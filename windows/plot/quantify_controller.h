#pragma once
// The quantification of the plot window's regions: "定量…" (the picture
// menu) opens the quantification window (quantify_window.h), a row per
// region. A row counts the region's net area in the picture's first curve,
// or the area of one of its fitted components (a doublet's with both lines);
// its line is the one the user chose, else the fitted component's own line,
// else the counted line nearest the peak (the component's position, or the
// region's centroid) among the lines within ±1.5 eV (LinesNear); a peak
// with no line near is not counted until one is chosen. The binding energy
// and RSF are the line table's (the RSF editable), the transmission the
// file's where its block gives one (else KE^−x), hν the picture's energy
// axis's; the percentages are the core's (Quantify), worked out afresh on
// every edit and whenever the regions, their fits or the picture change.
// The user's choices (each row's area and line, the RSFs typed, the
// exponents) are the document's quantification, each edit one undo step,
// saved with the session.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/file_dialogs.h"
#include "plot/analysis/quantification.h"
#include "plot/io/imported_spectrum.h"
#include "plot/model/quantification_setup.h"

class QWidget;

namespace qkt {

class DrawingContext;
class QuantifyWindow;

// What a region offers for the area a row counts.
struct PeakArea {
  std::optional<double> area;
  std::optional<double> error;
  std::optional<double> energy;  // where the peak stands on the picture's axis
  std::string own_line;          // a fitted component's own line
  QString problem;               // why there is no area
};

class QuantifyController final : public QObject {
  Q_OBJECT

 public:
  // The services are not owned and must outlive the controller; the window
  // is a tool window of `owner`.
  QuantifyController(DrawingContext& drawing, FileDialogs& dialogs, QWidget* owner);

  // The files a saved table must not overwrite (the list's and the picture's).
  std::function<QStringList()> InputFiles;

  // "定量…": shows the window (made when first opened) with the table as it stands.
  void Open();
  // The window, or nullptr before it was first opened.
  QuantifyWindow* Window() const { return window_; }
  // The rows counted and quantified as last shown; empty when refused or
  // when nothing can be quantified (the window's message says why).
  const std::vector<analysis::QuantifiedRow>& Quantified() const { return quantified_; }
  // The table as "复制" copies it (tab-separated) and "存为CSV…" saves it.
  QString TabText() const;
  QByteArray CsvText() const;

  // The edits of the window, also for tests: each checked, then one undo step.
  void ChooseArea(int row, int choice);
  void ChooseLine(int row, const QString& text);
  void TypeRsf(int row, const QString& text);
  void TypeExponents(const QString& x, const QString& m);
  void Copy();
  void Save();

 private:
  // One region's row as worked out now.
  struct Row;
  // The area of region `index`'s peak: its net area (no component) or the fitted component's.
  PeakArea AreaOf(std::size_t index, const std::optional<std::string>& component);
  // The counted lines near the peak, nearest first; the one a row takes unless chosen (the component's own first).
  QStringList NearbyLines(const PeakArea& area) const;
  std::string IdentifiedLine(const PeakArea& area) const;
  std::vector<Row> Rows();
  // The setup of the rows as shown, every region's choice written out.
  QuantificationSetup SetupOf(const std::vector<Row>& rows) const;
  void Edit(QuantificationSetup setup, const QString& text);
  // The table worked out again and shown, when the window is shown.
  void Refresh();
  // The transmission the picture's first curve's block gives at `kinetic_energy`, if any.
  std::optional<double> FileTransmission(const QString& key, double kinetic_energy);

  DrawingContext& drawing_;
  FileDialogs& dialogs_;
  QWidget* owner_;
  QuantifyWindow* window_ = nullptr;
  std::vector<analysis::QuantifiedRow> quantified_;
  QString message_;  // the message shown with the table: a refusal, or why nothing is counted
  // The first curve's block, read once while its key stays the same.
  QString block_key_;
  std::optional<ImportedBlock> block_;
};

}  // namespace qkt
