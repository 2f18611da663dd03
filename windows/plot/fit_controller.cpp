// The regions' line fits: the fit window, its gestures on the picture, the fit, the templates.
#include "windows/plot/fit_controller.h"

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/file_error.h"
#include "platform/file_names.h"
#include "platform/file_replacement.h"
#include "platform/file_system.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/window_placement.h"
#include "plot/analysis/fit_template.h"
#include "plot/axes/axis_mapping.h"
#include "plot/axes/energy_axis.h"
#include "plot/interaction/region_gestures.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/render/drawing_context.h"
#include "plot/render/energy_entries.h"
#include "plot/render/entry_fit_points.h"
#include "plot/render/fit_table.h"
#include "plot/render/region_counts.h"
#include "plot/render/region_display.h"
#include "windows/plot/fit_window.h"
#include "windows/plot/picture_view.h"

namespace qkt {

namespace {

// A Ctrl press takes a component's top this near it, in the picture's pixels.
constexpr int kTopReachColumns = 6;
// Both limits are inclusive: ComponentAt passes over a component only beyond them, so a press 6
// columns and 12 rows off still takes it.
constexpr int kTopReachRows = 12;
// A template larger than this is not one.
constexpr std::int64_t kTemplateLimit = 4 * 1024 * 1024;
// The filter of the templates' dialogs, translated where used.
constexpr const char* kTemplateFilter = QT_TRANSLATE_NOOP("qkt::FitController", "拟合模板 (*.json)|*.json");

// The position of component `index` with its links followed (at most once round the components).
std::optional<double> ResolvedPosition(const analysis::FitModel& model, std::size_t index) {
  // Sums the offsets along the chain: a component linked with offset 1.5 to one whose own position
  // is 100 resolves to 101.5. A link without an offset adds 0.
  double offset = 0.0;
  // A chain without a circle passes through at most size() components, so this bound is enough for
  // it. Two components linked to each other use up the passes and end at the return below instead
  // of looping forever.
  for (std::size_t step = 0; step <= model.components.size(); ++step) {
    const analysis::FitParameter& position = model.components[index].position;
    if (position.link.empty()) return position.value + offset;
    offset += position.offset.value_or(0.0);
    const auto followed = std::find_if(model.components.begin(), model.components.end(),
                                       [&](const analysis::FitComponent& c) { return c.name == position.link; });
    // A link to a name the model does not have gives no position; ComponentAt then leaves that
    // component out.
    if (followed == model.components.end()) return std::nullopt;
    index = static_cast<std::size_t>(followed - model.components.begin());
  }
  return std::nullopt;  // a circle
}

// A component's name not yet in the model: "峰1", "峰2", ... (in English "Peak1", ...).
std::string NewComponentName(const analysis::FitModel& model) {
  // The first free number is taken, so a gap is filled: with 峰1 and 峰3 in the model the new one is
  // 峰2. Names must be unique because links find their component by name. A translation has to keep
  // the %1, or every pass would try the same name and the loop could not end once it is taken.
  for (int n = 1;; ++n) {
    const std::string name =
        QCoreApplication::translate("qkt::FitController", "峰%1", "a new component's name: no spaces or dots")
            .arg(n)
            .toStdString();
    if (std::none_of(model.components.begin(), model.components.end(),
                     [&](const analysis::FitComponent& c) { return c.name == name; })) {
      return name;
    }
  }
}

// A curve as the fit window lists it: its legend's name (the file's name without its folder, a block's name after
// it; a derived entry's caption).
QString CurveCaption(const QString& key) {
  const QString caption = CaptionOfEntry(key);
  // A derived entry has no folder to cut off, so its caption is taken whole.
  if (IsDerivedEntry(key)) return caption;
  const QString file = FileOfEntry(key);
  // The cut is the folder's length: for "dir/a.dat" it is 9 - 5 = 4 characters, and whatever
  // follows the file's name stays. This relies on the caption beginning with the file's path as
  // FileOfEntry gives it.
  return caption.mid(file.size() - QFileInfo(file).fileName().size());
}

}  // namespace

FitController::FitController(DrawingContext& drawing, FileDialogs& dialogs, PictureView& picture, QWidget* owner)
    : QObject(owner), drawing_(drawing), dialogs_(dialogs), picture_(picture), owner_(owner) {
  connect(&drawing_.Document(), &PlotDocument::RegionsChanged, this,
          [this] { RunHandler([this] { RegionsChanged(); }); });
  // The title names the region in the axis's energies.
  connect(&drawing_.Document(), &PlotDocument::CalibrationChanged, this, [this] {
    // A hidden window needs no refresh here, since OpenAt calls ShowRegion before showing it
    // again.
    if (window_ != nullptr && window_->isVisible()) RunHandler([this] { ShowRegion(); });
  });
  // Only the yes or no of the lookup is handed over. MoveComponent looks the component up again
  // from the drag's starting point, so both must go through ComponentAt to agree on which one is
  // meant.
  picture_.TakesControlDrag = [this](QPoint at) { return ComponentTopAt(at); };
  connect(&picture_, &PictureView::ControlDragged, this,
          [this](QPoint from, QPoint to) { RunHandler([&] { MoveComponent(from, to); }); });
  // Starts from the fits the document already holds, so that the first RegionsChanged asks for a
  // redraw only if a fit really differs.
  for (const RegionOfInterest& region : drawing_.Document().Regions()) drawn_fits_.push_back(region.fit);
  // F over the picture opens the window at the pointer (the menu's row at the menu's point).
  auto* key = new QAction(tr("峰拟合"), this);
  connect(key, &QAction::triggered, this, [this] { RunHandler([this] { OpenAtPointer(); }); });
  picture_.AddKey(QKeySequence(Qt::Key_F), key);
}

void FitController::OpenAtPointer() { OpenAt(picture_.PointerPoint()); }

void FitController::OpenAtMenuPoint() { OpenAt(picture_.MenuPoint()); }

void FitController::OpenAt(std::optional<QPoint> at) {
  const PlotMapping* shown = picture_.ShownMapping();
  // A missing point and a picture without a shown frame both count as no region here. Only the
  // column matters, so any height over the region will do.
  const std::optional<std::size_t> index =
      at && shown != nullptr ? RegionAtColumn(drawing_.Document().Regions(), *shown, at->x()) : std::nullopt;
  if (!index) {
    drawing_.Note(tr("峰拟合：这里没有区域（Shift + 拖动划出一个区域）"));
    return;
  }
  // The window is made at the first opening and then kept. Its signals are connected in this
  // branch alone, because connecting them at each opening would run every handler several times.
  if (window_ == nullptr) {
    window_ = new FitWindow(owner_);
    connect(window_, &FitWindow::ModelEdited, this, [this](const analysis::FitModel& model, const QString& text) {
      RunHandler([&] { EditModel(model, text); });
    });
    // Only arms the mode; the next PictureClicked does the adding and ends it.
    connect(window_, &FitWindow::AddPeakRequested, this, [this] { adding_ = true; });
    connect(window_, &FitWindow::FitRequested, this, [this] { RunHandler([this] { Fit(); }); });
    connect(window_, &FitWindow::FitEachRequested, this, [this] { RunHandler([this] { FitEach(); }); });
    connect(window_, &FitWindow::CurveChosen, this,
            [this](std::size_t curve) { RunHandler([&] { ChooseCurve(curve); }); });
    connect(window_, &FitWindow::SaveTemplateRequested, this, [this] { RunHandler([this] { SaveTemplate(); }); });
    connect(window_, &FitWindow::LoadTemplateRequested, this, [this] { RunHandler([this] { LoadTemplate(); }); });
  }
  // Set only once a region was found, so a failed opening leaves the window on its former region.
  // It must come before ShowRegion, which reads it.
  index_ = index;
  // An add still waiting for its click was meant for the region shown before, and must not land in
  // this one.
  adding_ = false;
  // Cleared before ShowRegion, which may write a refusal of the region's model into the same
  // place.
  window_->ShowMessage(QString());
  window_->ClearEach();
  ShowRegion();
  ShowToolWindow(window_, owner_);
}

// Reads the document and the curve anew at each call, so callers work with the present state and
// no copy has to be kept in step. All but ChooseCurve and FitEach leave `curve` empty and get the
// fit's own curve.
std::optional<FitController::RegionData> FitController::Data(QString& why, std::optional<std::size_t> curve) const {
  const std::vector<RegionOfInterest>& regions = drawing_.Document().Regions();
  // The index is a place in the document's list and can outlive its region, for instance after an
  // undo, so it is checked at every use.
  if (!index_ || *index_ >= regions.size()) {
    why = tr("这个区域已不存在");
    return std::nullopt;
  }
  RegionData data;
  data.region = regions[*index_];
  // The caller's curve goes first, then the one the fit names, then the picture's first.
  data.curve = curve.value_or(data.region.fit ? data.region.fit->curve : 0);
  const auto counts = drawing_.RegionCounts.CurveCounts(data.curve, data.region.channels);
  if (!counts) {
    // Curves count from 0 inside and from 1 in messages: a missing curve 2 is reported as the
    // third.
    why = drawing_.RegionCounts.HasCurves() ? tr("图上没有第 %1 条曲线").arg(data.curve + 1) : tr("图上没有曲线可拟合");
    return std::nullopt;
  }
  data.path = counts->first;
  // Holds for a ".dat" file, whose points are the channels themselves; an entry with its own
  // points replaces it below.
  data.fitted = data.region.channels;
  if (ImportedBlockOfEntry(counts->first) == nullptr) {
    // A ".dat" file: the counts the picture drew, the picture's calibration.
    data.abscissa = PictureAbscissa(drawing_.Document().Calibration());
    // Here the curve and the picture share one x. `counts` and `own` keep their defaults, true and
    // false.
    data.picture = data.abscissa;
    data.points = RegionPoints(counts->second, data.region.channels, data.abscissa);
    return data;
  }
  const std::optional<RegionEntryPoints> entry = ReadRegionEntryPoints(
      drawing_.Document(), counts->first, data.region.channels, drawing_.Document().AxisCalibration());
  if (!entry) {
    why = tr("%1：读不出这条曲线").arg(ReadablePath(counts->first));
    return std::nullopt;
  }
  // The two may differ: `abscissa` belongs to the entry's points and gives the model its range,
  // while `picture` turns pointer columns into x and positions back into channels.
  data.abscissa = entry->abscissa;
  data.picture = entry->picture;
  // Now a range among the entry's points rather than picture channels, so it is only meaningful
  // together with the entry's `abscissa`, as Over uses it.
  data.fitted = entry->points;
  data.points = entry->fit;
  data.counts = entry->counts;
  // Callers test this with an empty x list, since a region may hold no point of such an entry.
  data.own = true;
  return data;
}

std::optional<double> FitController::XAtColumn(const RegionData& data, int column) const {
  const PlotMapping* shown = picture_.ShownMapping();
  if (shown == nullptr) return std::nullopt;
  // Column 10 is asked at 10.5, its middle. The x comes from `picture` and not from `abscissa`,
  // because the pointer lies on the picture's channels even when the curve has points of its own.
  const double x = data.picture.XOfChannel(ChannelAtEdge(*shown, static_cast<double>(column) + 0.5));
  return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

// Fills the window from the document alone, so an edit, an undo and a new calibration all take
// this one way and the window keeps no state that could fall behind.
void FitController::ShowRegion() {
  if (window_ == nullptr) return;
  const std::vector<RegionOfInterest>& regions = drawing_.Document().Regions();
  if (!index_ || *index_ >= regions.size()) {
    window_->ShowNoRegion(tr("这个区域已不存在"));
    return;
  }
  const RegionOfInterest& region = regions[*index_];
  QString why;
  // A curve that cannot be read does not empty the window: the model is still listed, with the
  // picture's x in place of the curve's, and `why` is not shown here.
  const std::optional<RegionData> data = Data(why);
  const EntryAbscissa abscissa = data ? data->abscissa : PictureAbscissa(drawing_.Document().Calibration());
  QString title = tr("区域 %1：道 %2–%3").arg(*index_ + 1).arg(region.channels.from).arg(region.channels.to);
  if (const std::optional<Calibration> axis = drawing_.Document().AxisCalibration()) {
    // On an energy axis the region in its energies, its ends in the axis's order from left to right, written as
    // the region table writes them.
    const QString from = ShownEnergyText(*axis, static_cast<double>(region.channels.from));
    const QString to = ShownEnergyText(*axis, static_cast<double>(region.channels.to));
    // If either end has no energy text, the title in channels stands.
    if (!from.isEmpty() && !to.isEmpty()) {
      title = tr("区域 %1：%2 %3–%4 %5", "the region's number, 结合能 or 动能, its ends, their unit")
                  .arg(QString::number(*index_ + 1), EnergyKindText(axis->binding), from, to, axis->unit);
    }
  }
  QStringList captions;
  // The captions keep the order of CurvePaths, because the chosen row and RegionFit::curve are
  // both places in that list.
  for (const QString& path : drawing_.RegionCounts.CurvePaths()) captions << CurveCaption(path);
  window_->ShowCurves(captions, region.fit ? region.fit->curve : 0);
  window_->Show(title, region.fit, abscissa.Scale() != analysis::XScale::Channels);
  // Checks the model over the region's range, as Fit would set it, so the user learns of a refusal
  // before pressing the button. Without one the message in the window is left as it is.
  if (data && region.fit && !region.fit->model.components.empty()) {
    if (const std::optional<std::string> refusal =
            analysis::FitModelRefusal(data->Over(region.fit->model), data->points.Data())) {
      window_->ShowMessage(tr("这个模型不能拟合：") + QString::fromStdString(*refusal));
    }
  }
}

void FitController::RegionsChanged() {
  // The signal comes for any change of the regions, so the fits are compared with the last ones
  // seen: the window is refreshed each time, the picture only when a fit differs.
  std::vector<std::optional<RegionFit>> fits;
  for (const RegionOfInterest& region : drawing_.Document().Regions()) fits.push_back(region.fit);
  ShowRegion();
  if (fits == drawn_fits_) return;
  drawn_fits_ = std::move(fits);
  // A change of the ranges is the region controller's to draw.
  if (picture_.ShownMapping() != nullptr && drawing_.RegionCounts.GatheredFor(drawing_.Document().Regions())) {
    emit RedrawRequested();
  }
}

// The way in for edits from the window, the click, the drag and a template. The new fit carries no
// result, since the old one belonged to the model before the edit, and it stays on the curve that
// Data chose.
void FitController::EditModel(analysis::FitModel model, const QString& text) {
  QString why;
  const std::optional<RegionData> data = Data(why);
  if (!data) {
    if (window_ != nullptr) window_->ShowMessage(why);
    return;
  }
  if (data->own && data->points.x.empty()) {
    // No point gives the model a range.
    if (window_ != nullptr) window_->ShowMessage(tr("区域内没有这条曲线的点"));
    return;
  }
  // Whatever range the incoming model has is replaced by the region's; callers need not set it.
  model = data->Over(std::move(model));
  // The table of single fits was made from the former model and no longer matches.
  if (window_ != nullptr) window_->ClearEach();
  // The index can be used directly: Data has returned nothing if it was empty or out of range.
  drawing_.Document().EditRegionFit(*index_, RegionFit{std::move(model), std::nullopt, data->curve}, text);
}

void FitController::PictureClicked(QPoint at) {
  if (!adding_ || window_ == nullptr) return;
  // One click ends the mode whether or not a peak comes of it, so after a message the user has to
  // press the button again.
  adding_ = false;
  window_->addButton->setChecked(false);
  QString why;
  const std::optional<RegionData> data = Data(why);
  // Only the column is used; the height of the click plays no part in the guess.
  const std::optional<double> x = data ? XAtColumn(*data, at.x()) : std::nullopt;
  if (!data || !x) {
    window_->ShowMessage(data ? tr("单击处没有能量或道") : why);
    return;
  }
  const RegionFitPoints& points = data->points;
  // A region without a fit starts from an empty model, so its first peak also creates the fit.
  analysis::FitModel model = data->Over(data->region.fit ? data->region.fit->model : analysis::FitModel{});
  // The ends may run either way, as on an axis with falling energies. With from = 290 and to = 280
  // a click at 285 is inside; a plain from <= x <= to would refuse it.
  if (*x < std::min(model.from, model.to) || *x > std::max(model.from, model.to)) {
    window_->ShowMessage(tr("单击处不在这个区域内，没有添加峰"));
    return;
  }
  if (points.x.size() < 3) {
    window_->ShowMessage(tr("区域内的点太少，不能估计峰"));
    return;
  }
  analysis::FitComponent component = analysis::GuessComponent(points.Data(), *x, window_->ChosenShape(), model.from,
                                                              model.to, NewComponentName(model));
  // The doublet fields apply to the new peak only while no component is selected in the window.
  if (window_->doubletBox->isChecked() && window_->SelectedComponent() < 0) {
    const std::optional<double> splitting = TypedNumber(window_->splittingEdit->text());
    const std::optional<double> ratio = TypedNumber(window_->ratioEdit->text());
    // Both numbers are needed. If either cannot be read, the peak is added as a single line
    // without a message.
    if (splitting && ratio) {
      component.doublet = analysis::FitDoublet{analysis::FreeParameter(*splitting), analysis::FreeParameter(*ratio)};
    }
  }
  model.components.push_back(std::move(component));
  EditModel(std::move(model), tr("添加峰"));
}

// Works on the model as the picture draws it, so the tops tested are those the user sees. Each
// component is evaluated at its own position, turned into a pixel, and the closest one within
// reach wins. Without a frame, a fit or readable data there is none.
std::optional<std::size_t> FitController::ComponentAt(QPoint at) const {
  const PlotMapping* shown = picture_.ShownMapping();
  QString why;
  const std::optional<RegionData> data = Data(why);
  if (shown == nullptr || !data || !data->region.fit) return std::nullopt;
  const RegionFitPoints& points = data->points;
  const analysis::FitModel model =
      DrawnModel(RegionFit{data->Over(data->region.fit->model), data->region.fit->result}, points);
  const std::optional<analysis::FitCurves> curves = analysis::FitCurves::Make(model, points.Data());
  if (!curves) return std::nullopt;
  // The rows must come from the shown frame's own count axis, or the computed tops would not lie
  // on the drawn ones.
  const CountScale scale(*shown, CountAxisOf(shown->Parameters()));
  std::optional<std::size_t> nearest;
  int nearest_distance = 0;
  for (std::size_t k = 0; k < model.components.size(); ++k) {
    const std::optional<double> position = ResolvedPosition(model, k);
    if (!position) continue;
    const double channel = data->picture.ChannelOfX(*position);
    // What counts as the top is the component's value at its position; no maximum is searched for.
    const std::vector<double> top = curves->Component(k, std::span<const double>(&*position, 1));
    // Values that are not finite have to go before the conversion to whole pixels below.
    if (!std::isfinite(channel) || top.empty() || !std::isfinite(top[0])) continue;
    const int column = ColumnOfChannel(*shown, channel);
    const int row = scale.RowOfValue(top[0]);
    const int dx = std::abs(column - at.x());
    const int dy = std::abs(row - at.y());
    if (dx > kTopReachColumns || dy > kTopReachRows) continue;
    // Columns and rows are simply added: a top 4 columns and 3 rows off (7) beats one 1 column and
    // 9 rows off (10). At equal distance the earlier component stays.
    if (!nearest || dx + dy < nearest_distance) {
      nearest = k;
      nearest_distance = dx + dy;
    }
  }
  return nearest;
}

bool FitController::ComponentTopAt(QPoint at) const {
  // Only while the fit window shows: otherwise a Ctrl drag is a plain one.
  return window_ != nullptr && window_->isVisible() && ComponentAt(at).has_value();
}

void FitController::MoveComponent(QPoint from, QPoint to) {
  const std::optional<std::size_t> index = ComponentAt(from);
  QString why;
  const std::optional<RegionData> data = Data(why);
  // A drag straight up or down changes no position, so it leaves no undo step.
  if (!index || !data || from.x() == to.x()) return;
  const std::optional<double> x0 = XAtColumn(*data, from.x());
  const std::optional<double> x1 = XAtColumn(*data, to.x());
  if (!x0 || !x1) return;
  // The position moves by the difference and does not jump to the pointer: a peak at 100 grabbed
  // at 100.3 and released at 102.3 goes to 102.
  const double shift = *x1 - *x0;
  // The model as drawn, its guesses given values: what the user moved.
  analysis::FitModel model =
      DrawnModel(RegionFit{data->Over(data->region.fit->model), data->region.fit->result}, data->points);
  analysis::FitParameter& position = model.components[*index].position;
  // A linked position keeps its link and changes only its offset, 1.0 dragged by 0.5 becoming 1.5;
  // the component it follows stays where it is.
  if (!position.link.empty()) {
    position.offset = position.offset.value_or(0.0) + shift;
  } else {
    // From here on the value counts as given, not as one to be estimated.
    position.guess = false;
    position.value += shift;
    // The limits hold against the drag: 10 moved by 5 under an upper limit of 12 stops at 12.
    if (position.min) position.value = std::max(position.value, *position.min);
    if (position.max) position.value = std::min(position.value, *position.max);
  }
  EditModel(std::move(model), tr("移动峰"));
}

void FitController::Fit() {
  if (window_ == nullptr) return;
  QString why;
  const std::optional<RegionData> data = Data(why);
  if (!data) {
    window_->ShowMessage(why);
    return;
  }
  if (!data->region.fit || data->region.fit->model.components.empty()) {
    window_->ShowMessage(tr("没有峰可拟合：先用“添加峰”在图上添加"));
    return;
  }
  // Over values that are not counts Poisson weights claim what is not so: none instead, as the renderer fits them.
  analysis::FitModel model = data->Over(data->region.fit->model);
  // Changes the model's weights in place, so it must run before the fit; the value returned only
  // says whether it did, for the note below.
  const bool unweighted = WeightsForValues(model, data->counts).has_value();
  const analysis::FitResult result = analysis::FitSpectrum(model, data->points.Data());
  if (!result.ok) {
    // The values stay as they were.
    window_->ShowMessage(tr("拟合失败，数值保持不变：") + QString::fromStdString(result.message));
    return;
  }
  // The fitted values become the region's model, so another fit starts from them. EditModel would
  // not do here, as it drops the result.
  drawing_.Document().EditRegionFit(*index_, RegionFit{result.model, result, data->curve}, tr("拟合"));
  const QString converged =
      tr("拟合收敛：χ²/ndf = %1，%2 次迭代").arg(NumberText(result.chi2_ndf)).arg(result.iterations);
  // Written after the edit, because ShowRegion, run when the regions change, may put its own
  // message there.
  window_->ShowMessage(unweighted ? tr("数值不是计数：以等权拟合，不用 Poisson 权重。") + converged : converged);
}

void FitController::ChooseCurve(std::size_t curve) {
  const std::vector<RegionOfInterest>& regions = drawing_.Document().Regions();
  if (!index_ || *index_ >= regions.size()) return;
  const RegionOfInterest& region = regions[*index_];
  // Choosing the curve already in use makes no undo step, nor does curve 0 in a region without a
  // fit.
  if ((region.fit ? region.fit->curve : 0) == curve) return;
  // The model stays; its result was another curve's. Its range: the points the curve has in the region.
  RegionFit fit{region.fit ? region.fit->model : analysis::FitModel{}, std::nullopt, curve};
  QString why;
  // The new curve is passed on because the document still names the old one. If it cannot be read
  // or has no points here, the choice is kept and the model keeps its former range.
  if (const std::optional<RegionData> data = Data(why, curve); data && !(data->own && data->points.x.empty())) {
    fit.model = data->Over(std::move(fit.model));
  }
  if (window_ != nullptr) {
    window_->ShowMessage(QString());
    window_->ClearEach();
  }
  // Stored directly: EditModel would ask Data for the curve still in the document and undo the
  // choice.
  drawing_.Document().EditRegionFit(*index_, std::move(fit), tr("拟合曲线"));
}

void FitController::FitEach() {
  if (window_ == nullptr) return;
  const std::vector<RegionOfInterest>& regions = drawing_.Document().Regions();
  if (!index_ || *index_ >= regions.size()) {
    window_->ShowMessage(tr("这个区域已不存在"));
    return;
  }
  const RegionOfInterest region = regions[*index_];
  if (!region.fit || region.fit->model.components.empty()) {
    window_->ShowMessage(tr("没有峰可拟合：先用“添加峰”在图上添加"));
    return;
  }
  const QStringList paths = drawing_.RegionCounts.CurvePaths();
  if (paths.isEmpty()) {
    window_->ShowMessage(tr("图上没有曲线可拟合"));
    return;
  }
  // Each curve as the renderer's --fit takes each file: from the model as it stands, never the last curve's result.
  std::vector<FitTableEntry> entries;
  QStringList captions;
  std::optional<RegionFit> chosen;
  int converged = 0;
  for (qsizetype k = 0; k < paths.size(); ++k) {
    const std::size_t curve = static_cast<std::size_t>(k);
    FitTableEntry entry;
    entry.file = NativePath(CaptionOfEntry(paths[k]));
    entry.model = region.fit->model;
    // Filled in beforehand, so that a curve without data still gives the table a complete row.
    entry.result.model = entry.model;
    captions << CurveCaption(paths[k]);
    // Stays true on each branch that never reaches the fit.
    bool refused = true;
    QString why;
    const std::optional<RegionData> data = Data(why, curve);
    if (!data) {
      entry.result.message = why.toStdString();
    } else if (data->own && data->points.x.empty()) {
      entry.result.message = tr("区域内没有这条曲线的点").toStdString();
    } else {
      entry.model = data->Over(region.fit->model);
      // The returned note is not used here; only the change to the entry's weights counts.
      WeightsForValues(entry.model, data->counts);
      entry.region = data->fitted;
      entry.result.model = entry.model;
      if (const std::optional<std::string> refusal = analysis::FitModelRefusal(entry.model, data->points.Data())) {
        entry.result.message = *refusal;
      } else {
        entry.result = analysis::FitSpectrum(entry.model, data->points.Data());
        // The engine's own refusals (too few points for the free parameters) leave no points.
        refused = !entry.result.ok && entry.result.points == 0;
      }
    }
    // A failed fit with 0 points is listed as refused, a failed one with 40 points as not
    // converged.
    entry.status = entry.result.ok ? FitRowStatus::Ok : refused ? FitRowStatus::Refused : FitRowStatus::NoConvergence;
    if (entry.result.ok) ++converged;
    // A failed fit of the region's own curve leaves `chosen` empty, and so does a curve number
    // beyond the list.
    if (curve == region.fit->curve && entry.result.ok) chosen = RegionFit{entry.result.model, entry.result, curve};
    entries.push_back(std::move(entry));
  }
  // The table is shown whether or not the chosen curve succeeded.
  window_->ShowEach(std::move(entries), captions);
  const QString text = tr("逐条拟合：%1 条曲线，%2 条收敛").arg(paths.size()).arg(converged);
  if (!chosen) {
    // The region's values stay as they were.
    window_->ShowMessage(text + tr("；所选曲线的拟合未成功，区域的数值保持不变"));
    return;
  }
  // One undo step for the chosen curve; the other curves' results go to the window's table only.
  // EditModel is not used, as it would clear that table.
  drawing_.Document().EditRegionFit(*index_, std::move(chosen), tr("逐条拟合"));
  window_->ShowMessage(text);
}

void FitController::SaveTemplate() {
  if (window_ == nullptr) return;
  SavePictureRequest request;
  request.filter = tr(kTemplateFilter);
  request.default_extension = QStringLiteral("json");
  const std::optional<QString> path = dialogs_.SavePicture(window_, request);
  if (!path) return;
  try {
    // The callback may be unset, and calling an empty std::function throws. The check has to come
    // before the write, which replaces the file's contents.
    if (InputFiles) RefuseOverwritingInputs(*path, InputFiles());
    // Saves the model the window holds, without its fit result or curve.
    ReplaceFileContents(*path, QByteArray::fromStdString(analysis::WriteFitTemplate(window_->Model())));
    window_->ShowMessage(tr("模板已存入 %1").arg(ReadablePath(*path)));
  } catch (const FileError& error) {
    window_->ShowMessage(error.Text(Language::Chinese));
  }
}

void FitController::LoadTemplate() {
  if (window_ == nullptr) return;
  OpenFileRequest request;
  request.filter = tr(kTemplateFilter);
  const std::optional<QStringList> paths = dialogs_.OpenFiles(window_, request);
  if (!paths || paths->isEmpty()) return;
  // Only the first file is read if several were chosen.
  const QString& path = paths->front();
  QByteArray text;
  try {
    text = ReadWholeFile(path, kTemplateLimit);
  } catch (const FileError& error) {
    window_->ShowMessage(error.Text(Language::Chinese));
    return;
  }
  // Exactly 4 MB still passes; one byte more is refused before the parser sees it.
  if (text.size() > kTemplateLimit) {
    window_->ShowMessage(tr("%1：大于 4 MB，不是拟合模板").arg(ReadablePath(path)));
    return;
  }
  const analysis::FitTemplateReading reading = analysis::ReadFitTemplate(
      std::string_view(text.constData(), static_cast<std::size_t>(text.size())), ReadablePath(path).toStdString());
  // An unreadable template ends here, with the region's model untouched.
  if (!reading.model) {
    window_->ShowMessage(QString::fromStdString(reading.error));
    return;
  }
  // The region's range holds; the template's positions, widths and links come in.
  EditModel(*reading.model, tr("载入模板"));
}

}  // namespace qkt
