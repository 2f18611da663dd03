#pragma once
// The line fits of the plot window's regions: "峰拟合" (the picture menu, or
// F with the pointer over a region) opens the fit window (fit_window.h) for
// the region under the pointer or the menu's point; "添加峰" and a click on
// the picture add a component there, guessed from the data
// (GuessComponent); Ctrl + a drag on a component's top moves its position;
// "拟合" fits the region's model to the region's curve (the one chosen in
// the window's "曲线", RegionFit::curve; the picture's first unless another
// was chosen) over the region: a ".dat" file's counts, or the points of an entry with points of
// its own (another program's spectrum at its energies, a derived entry), as
// the renderer's --fit takes them (ReadRegionEntryPoints), Poisson weights
// over values that are not counts fitted as none with a note; a fit that
// fails keeps the values it had and says why. "逐条拟合" fits the model to
// every curve of the picture in turn, each from the model as it stands, as
// the renderer's --fit fits each file, shows each curve's results in the
// window and keeps the chosen curve's as the region's fit. Every change of a model or a result is one step of the
// document's undo stack (EditRegionFit), and the window follows the document, so "撤销" and "重做" take it back and
// forth. Templates are read and written through the file dialogs service.

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/widgets/file_dialogs.h"
#include "plot/model/region_of_interest.h"
#include "plot/render/region_fit.h"

class QWidget;

namespace qkt {

class DrawingContext;
class FitWindow;
class PictureView;

class FitController final : public QObject {
  Q_OBJECT

 public:
  // The services and `picture` are not owned and must outlive the
  // controller; the fit window is a tool window of `owner`.
  FitController(DrawingContext& drawing, FileDialogs& dialogs, PictureView& picture, QWidget* owner);

  // The files a saved template must not overwrite (the list's and the picture's).
  std::function<QStringList()> InputFiles;
  // The fit window, or nullptr before it was first opened.
  FitWindow* Window() const { return window_; }
  // The region the window shows, if any.
  std::optional<std::size_t> RegionShown() const { return index_; }

  // Opens the window for the region under `at` (the picture's pixels); a
  // note in the status line when there is none.
  void OpenAt(std::optional<QPoint> at);
  // F over the picture: at the pointer; the menu's row: at the menu's point.
  void OpenAtPointer();
  void OpenAtMenuPoint();
  // A click on the picture: adds a component there after "添加峰".
  void PictureClicked(QPoint at);
  // Whether a component's top of the region shown lies near `at`.
  bool ComponentTopAt(QPoint at) const;
  // A Ctrl drag from a component's top: its position moves with the pointer.
  void MoveComponent(QPoint from, QPoint to);
  // "拟合".
  void Fit();
  // "曲线": the region's model is to be fitted to the `curve`-th curve (its result gone); one undo step.
  void ChooseCurve(std::size_t curve);
  // "逐条拟合".
  void FitEach();
  // "存为模板…", "载入模板…".
  void SaveTemplate();
  void LoadTemplate();

 signals:
  // A region's fit changed (an edit, an undo) while the picture shows a frame.
  void RedrawRequested();

 private:
  // The region shown and its curve's points over it: a ".dat" file's
  // counts as the picture gathered them, or an entry's own points
  // (ReadRegionEntryPoints) when it has them.
  struct RegionData {
    RegionOfInterest region;
    EntryAbscissa abscissa;   // the x of the curve's points
    EntryAbscissa picture;    // the x of the picture's channel positions
    analysis::Region fitted;  // the region's points among the curve's (its channels for a ".dat")
    RegionFitPoints points;
    bool counts = true;     // the values are counts
    bool own = false;       // the entry's own points, not a ".dat" file's counts
    std::size_t curve = 0;  // the curve's place in the picture
    QString path;           // its entry
    // `model` over the region's points.
    analysis::FitModel Over(analysis::FitModel model) const {
      return ModelOverRegion(std::move(model), fitted, abscissa);
    }
  };
  // The region shown and its points on its curve (or the `curve`-th);
  // nothing with the reason in `why`.
  std::optional<RegionData> Data(QString& why, std::optional<std::size_t> curve = std::nullopt) const;
  // The x the picture shows at column x (its middle).
  std::optional<double> XAtColumn(const RegionData& data, int column) const;
  // The model set as the region's fit, its result gone: one undo step.
  void EditModel(analysis::FitModel model, const QString& text);
  void ShowRegion();
  void RegionsChanged();
  // The component whose top lies near `at`, if any.
  std::optional<std::size_t> ComponentAt(QPoint at) const;

  DrawingContext& drawing_;
  FileDialogs& dialogs_;
  PictureView& picture_;
  QWidget* owner_;
  FitWindow* window_ = nullptr;
  std::optional<std::size_t> index_;
  bool adding_ = false;  // "添加峰" waits for its click
  std::vector<std::optional<RegionFit>> drawn_fits_;
};

}  // namespace qkt
