// The regions' quantification: its rows worked out from the regions and the
// line table, the user's edits checked and made undo steps, the table copied and saved.
#include "windows/plot/quantify_controller.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QRegularExpression>
#include <QWidget>
#include <cmath>

#include "platform/file_error.h"
#include "platform/file_names.h"
#include "platform/file_replacement.h"
#include "platform/file_system.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/window_placement.h"
#include "plot/io/block_transmission.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/drawing_context.h"
#include "plot/render/element_marks.h"
#include "plot/render/region_counts.h"
#include "plot/render/value_text.h"
#include "windows/plot/fit_parameter_editor.h"
#include "windows/plot/quantify_window.h"

namespace qkt {
namespace {

// The counted line a line of the table belongs to ("Cu 2p3/2": "Cu 2p"); none for an Auger line.
std::optional<analysis::CountedLine> CountedOf(const analysis::Line& line) {
  if (line.kind != analysis::LineKind::Photoelectron) return std::nullopt;
  const analysis::Element* element = analysis::ElementOf(line.atomic_number);
  if (element == nullptr) return std::nullopt;
  for (analysis::CountedLine& counted : analysis::CountedLines(*element)) {
    for (const analysis::Line& component : counted.components) {
      if (component.name == line.name) return std::move(counted);
    }
  }
  return std::nullopt;
}

// The counted line of that name as typed: exactly, else whatever its capitals ("cu 2p").
std::optional<analysis::CountedLine> TypedLine(const QString& text) {
  const QString name = text.simplified();
  if (std::optional<analysis::CountedLine> line = analysis::FindCountedLine(name.toStdString())) return line;
  for (const analysis::Element& element : analysis::Elements()) {
    for (analysis::CountedLine& line : analysis::CountedLines(element)) {
      if (QString::fromStdString(line.name).compare(name, Qt::CaseInsensitive) == 0) return std::move(line);
    }
  }
  return std::nullopt;
}

QString ValueText(double value, const std::optional<double>& error) {
  return error ? ValueWithError(value, *error) : NumberText(value);
}

}  // namespace

struct QuantifyController::Row {
  QuantifiedPeak peak;
  QuantifyRowView view;
  PeakArea area;
  std::optional<analysis::CountedLine> line;  // the peak's line, when the table has it
  QString first_curve;                        // the key of the picture's first curve
};

QuantifyController::QuantifyController(DrawingContext& drawing, FileDialogs& dialogs, QWidget* owner)
    : QObject(owner), drawing_(drawing), dialogs_(dialogs), owner_(owner) {
  PlotDocument& document = drawing_.Document();
  const auto refresh = [this] { RunHandler([this] { Refresh(); }); };
  connect(&document, &PlotDocument::QuantificationChanged, this, refresh);
  connect(&document, &PlotDocument::RegionsChanged, this, refresh);
  connect(&document, &PlotDocument::CalibrationChanged, this, refresh);
  connect(&document, &PlotDocument::PictureChanged, this, [this] {
    block_key_.clear();  // a new picture: its file is read again
    block_.reset();
    RunHandler([this] { Refresh(); });
  });
  connect(&drawing_, &DrawingContext::RegionCountsChanged, this, refresh);
}

void QuantifyController::Open() {
  if (window_ == nullptr) {
    window_ = new QuantifyWindow(owner_);
    connect(window_, &QuantifyWindow::AreaChosen, this, &QuantifyController::ChooseArea);
    connect(window_, &QuantifyWindow::LineChosen, this, &QuantifyController::ChooseLine);
    connect(window_, &QuantifyWindow::RsfTyped, this, &QuantifyController::TypeRsf);
    connect(window_, &QuantifyWindow::ExponentsTyped, this, &QuantifyController::TypeExponents);
    connect(window_, &QuantifyWindow::CopyRequested, this, [this] { RunHandler([this] { Copy(); }); });
    connect(window_, &QuantifyWindow::SaveRequested, this, [this] { RunHandler([this] { Save(); }); });
  }
  ShowToolWindow(window_, owner_);
  Refresh();
}

namespace {

// The fitted result of a region, when it has one that converged.
const analysis::FitResult* FittedResult(const RegionOfInterest& region) {
  if (!region.fit || !region.fit->result || !region.fit->result->ok) return nullptr;
  return &*region.fit->result;
}

// The names of a region's fitted components, in the fit's order.
QStringList ComponentNames(const RegionOfInterest& region) {
  QStringList names;
  if (const analysis::FitResult* fit = FittedResult(region)) {
    for (std::size_t k = 0; k < fit->components.size() && k < fit->model.components.size(); ++k) {
      names << QString::fromStdString(fit->model.components[k].name);
    }
  }
  return names;
}

}  // namespace

PeakArea QuantifyController::AreaOf(std::size_t index, const std::optional<std::string>& component) {
  PlotDocument& document = drawing_.Document();
  const std::vector<RegionOfInterest>& regions = document.Regions();
  PeakArea area;
  if (index >= regions.size()) return area;
  const RegionOfInterest& region = regions[index];
  if (!component) {
    const std::vector<RegionRow> analysed = drawing_.RegionCounts.Rows(regions);
    const std::size_t curves = analysed.size() / regions.size();
    if (curves == 0) {
      area.problem = tr("图上没有曲线");
      return area;
    }
    // The first curve's: the curve the fits are made over.
    const analysis::RegionAnalysis& analysis = analysed[index * curves].analysis;
    area.area = analysis.net;
    area.error = analysis.net_error;
    if (!analysis.net) area.problem = tr("没有净面积");
    const Calibration* calibration = document.Axis();
    if (analysis.centroid && calibration != nullptr) area.energy = calibration->Shown(*analysis.centroid);
    return area;
  }
  const analysis::FitResult* fit = FittedResult(region);
  const qsizetype k = ComponentNames(region).indexOf(QString::fromStdString(*component));
  if (fit == nullptr || k < 0) {
    area.problem = tr("分量“%1”没有拟合结果").arg(QString::fromStdString(*component));
    return area;
  }
  const auto at = static_cast<std::size_t>(k);
  area.area = fit->components[at].total_area.value;
  area.error = fit->components[at].total_area.error;
  area.energy = fit->model.components[at].position.value;  // in the axis's energies, as the picture shows them
  area.own_line = fit->model.components[at].line;
  return area;
}

QStringList QuantifyController::NearbyLines(const PeakArea& area) const {
  QStringList nearby;
  const std::optional<analysis::EnergyAxis> axis = LineAxisOf(drawing_.Document());
  if (!axis || !area.energy || !std::isfinite(*area.energy)) return nearby;
  for (const analysis::LineMatch& match : analysis::LinesNear(*area.energy, *axis)) {
    if (const std::optional<analysis::CountedLine> counted = CountedOf(match.line)) {
      const QString name = QString::fromStdString(counted->name);
      if (!nearby.contains(name)) nearby << name;
    }
  }
  return nearby;
}

std::string QuantifyController::IdentifiedLine(const PeakArea& area) const {
  if (!area.own_line.empty()) return area.own_line;
  const QStringList nearby = NearbyLines(area);
  return nearby.isEmpty() ? std::string() : nearby.front().toStdString();
}

std::vector<QuantifyController::Row> QuantifyController::Rows() {
  PlotDocument& document = drawing_.Document();
  const std::vector<RegionOfInterest>& regions = document.Regions();
  const std::optional<QuantificationSetup>& setup = document.Quantification();
  const std::vector<RegionRow> analysed = drawing_.RegionCounts.Rows(regions);
  const std::size_t curves = regions.empty() ? 0 : analysed.size() / regions.size();

  std::vector<Row> rows;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const RegionOfInterest& region = regions[i];
    Row row;
    row.peak.region = i;
    const QuantifiedPeak* chosen = nullptr;
    if (setup) {
      for (const QuantifiedPeak& peak : setup->peaks) {
        if (peak.region == i) {
          chosen = &peak;
          break;
        }
      }
    }
    if (chosen != nullptr) row.peak = *chosen;

    row.area = AreaOf(i, row.peak.component);
    if (curves > 0) row.first_curve = analysed[i * curves].path;
    const PeakArea& area = row.area;
    const QStringList nearby = NearbyLines(area);
    if (chosen == nullptr) row.peak.line = IdentifiedLine(area);
    if (!row.peak.line.empty()) row.line = analysis::FindCountedLine(row.peak.line);

    QuantifyRowView& view = row.view;
    view.region = tr("区域 %1").arg(i + 1);
    view.area_choices = QStringList{tr("净面积")} + ComponentNames(region);
    view.area_choice = 0;
    if (row.peak.component) {
      const qsizetype k = view.area_choices.indexOf(QString::fromStdString(*row.peak.component), 1);
      if (k > 0) {
        view.area_choice = static_cast<int>(k);
      } else {
        view.area_choices << tr("%1（无拟合结果）").arg(QString::fromStdString(*row.peak.component));
        view.area_choice = static_cast<int>(view.area_choices.size() - 1);
      }
    }
    view.line = QString::fromStdString(row.peak.line);
    view.nearby_lines = nearby;
    view.energy = row.line ? NumberText(row.line->binding_energy) : QStringLiteral("—");
    view.area = area.area && std::isfinite(*area.area) ? ValueText(*area.area, area.error) : QStringLiteral("—");
    if (row.peak.rsf) {
      view.rsf = NumberText(*row.peak.rsf);
    } else if (row.line && row.line->rsf) {
      view.rsf = NumberText(*row.line->rsf);
    }
    view.transmission = view.attenuation = view.percent = QStringLiteral("—");
    rows.push_back(std::move(row));
  }
  return rows;
}

QuantificationSetup QuantifyController::SetupOf(const std::vector<Row>& rows) const {
  QuantificationSetup setup = drawing_.Document().Quantification().value_or(QuantificationSetup{});
  setup.peaks.clear();
  for (const Row& row : rows) setup.peaks.push_back(row.peak);
  return setup;
}

std::optional<double> QuantifyController::FileTransmission(const QString& key, double kinetic_energy) {
  if (key.isEmpty()) return std::nullopt;
  if (key != block_key_) {
    block_key_ = key;
    block_.reset();
    const QString path = FileOfEntry(key);
    if (ImportedFormatOf(FormatOfFile(path))) {
      ImportOutcome outcome = ReadImportedFile(path);
      const std::size_t index = static_cast<std::size_t>(std::max(0, BlockOfEntry(key).value_or(0)));
      if (outcome.error.isEmpty() && index < outcome.blocks.size()) block_ = std::move(outcome.blocks[index]);
    }
  }
  return block_ ? TransmissionAt(*block_, kinetic_energy) : std::nullopt;
}

void QuantifyController::Refresh() {
  if (window_ == nullptr || !window_->isVisible()) return;
  std::vector<Row> rows = Rows();
  const QuantificationSetup setup = drawing_.Document().Quantification().value_or(QuantificationSetup{});
  const std::optional<analysis::EnergyAxis> axis = LineAxisOf(drawing_.Document());
  quantified_.clear();
  message_.clear();

  std::vector<analysis::QuantificationRow> counted;
  std::vector<std::size_t> counted_rows;  // the table's row of each counted row
  for (std::size_t i = 0; i < rows.size() && message_.isEmpty(); ++i) {
    const Row& row = rows[i];
    if (row.peak.line.empty()) continue;
    const QString who = tr("%1（%2）").arg(row.view.region, row.view.line);
    if (!row.line) {
      message_ = tr("%1：谱线表中没有这条谱线，请另选一条").arg(who);
    } else if (!row.area.area) {
      message_ = tr("%1：%2").arg(who, row.area.problem);
    } else {
      analysis::QuantificationRow q = analysis::RowFor(*row.line, *row.area.area, row.area.error);
      if (row.peak.rsf) q.rsf = *row.peak.rsf;
      if (axis) q.transmission = FileTransmission(row.first_curve, axis->photon_energy - q.binding_energy);
      counted.push_back(std::move(q));
      counted_rows.push_back(i);
    }
  }
  if (message_.isEmpty() && !counted.empty() && !axis) {
    message_ = tr("定量需要能量坐标和光子能量：这张图没有");
  }
  if (message_.isEmpty()) {
    analysis::QuantificationSettings settings;
    if (axis) settings.photon_energy = axis->photon_energy;
    settings.transmission_exponent = setup.transmission_exponent;
    settings.attenuation_exponent = setup.attenuation_exponent;
    analysis::QuantificationOutcome outcome = analysis::Quantify(counted, settings);
    if (!outcome.refusal.empty()) {
      // The core numbers the rows it was given; the table's rows are the regions.
      message_ = QString::fromStdString(outcome.refusal);
      static const QRegularExpression row_number(QStringLiteral("^第 (\\d+) 行"));
      const QRegularExpressionMatch match = row_number.match(message_);
      const std::size_t k = match.hasMatch() ? match.captured(1).toULongLong() : 0;
      if (k >= 1 && k <= counted_rows.size()) {
        message_.replace(0, match.capturedLength(), rows[counted_rows[k - 1]].view.region);
      }
    } else {
      quantified_ = std::move(outcome.rows);
      for (std::size_t j = 0; j < quantified_.size(); ++j) {
        const analysis::QuantifiedRow& q = quantified_[j];
        QuantifyRowView& view = rows[counted_rows[j]].view;
        // Factors for reading, to four digits (the CSV and the copy keep every digit).
        view.transmission = QString::number(q.transmission, 'g', 4);
        view.attenuation = QString::number(q.attenuation, 'g', 4);
        view.percent = ValueText(q.atomic_percent, q.atomic_percent_error);
      }
    }
  }
  if (rows.empty()) message_ = tr("没有区域：在图上按住 Shift 拖动划出峰的区域");
  std::vector<QuantifyRowView> views;
  for (const Row& row : rows) views.push_back(row.view);
  window_->Show(views, NumberText(setup.transmission_exponent), NumberText(setup.attenuation_exponent),
                !quantified_.empty());
  window_->ShowMessage(message_);
}

void QuantifyController::Edit(QuantificationSetup setup, const QString& text) {
  drawing_.Document().EditQuantification(std::move(setup), text);
  Refresh();  // also when nothing changed: the cells show the values again
}

void QuantifyController::ChooseArea(int row, int choice) {
  std::vector<Row> rows = Rows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
  Row& chosen = rows[static_cast<std::size_t>(row)];
  const QStringList names = ComponentNames(drawing_.Document().Regions()[chosen.peak.region]);
  if (choice < 0 || choice > names.size()) return;  // the component without a result: nothing to choose
  QuantifiedPeak& peak = chosen.peak;
  peak.component = choice == 0 ? std::nullopt : std::optional<std::string>(names[choice - 1].toStdString());
  // The line follows the area chosen: the component's own, else the one nearest its peak.
  peak.line = IdentifiedLine(AreaOf(peak.region, peak.component));
  peak.rsf.reset();
  Edit(SetupOf(rows), tr("定量：面积取自"));
}

void QuantifyController::ChooseLine(int row, const QString& text) {
  std::vector<Row> rows = Rows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
  QuantifiedPeak& peak = rows[static_cast<std::size_t>(row)].peak;
  const std::string before = peak.line;
  if (text == QuantifyWindow::NotCountedText() || text.trimmed().isEmpty()) {
    peak.line.clear();
  } else {
    const std::optional<analysis::CountedLine> line = TypedLine(text);
    if (!line) {
      Refresh();
      window_->ShowMessage(tr("%1：“%2”不是谱线表中的谱线（应如 C 1s、Cu 2p）")
                               .arg(rows[static_cast<std::size_t>(row)].view.region, text));
      return;
    }
    peak.line = line->name;
  }
  // The box reports its text again as its edit finishes: the same line is no choice.
  if (peak.line == before) return;
  peak.rsf.reset();  // a new line's RSF is the table's
  Edit(SetupOf(rows), tr("定量：指定谱线"));
}

void QuantifyController::TypeRsf(int row, const QString& text) {
  std::vector<Row> rows = Rows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
  Row& typed = rows[static_cast<std::size_t>(row)];
  const QString who = tr("%1（%2）").arg(typed.view.region, typed.view.line);
  if (text.trimmed().isEmpty()) {
    typed.peak.rsf.reset();  // back to the table's
  } else {
    const std::optional<double> value = TypedNumber(text);
    QString problem;
    if (!value) {
      problem = tr("%1的 RSF：“%2”不是数").arg(who, text);
    } else if (*value <= 0.0) {
      problem = tr("%1的 RSF 应为正数（现为 %2）").arg(who, NumberText(*value));
    }
    if (!problem.isEmpty()) {
      Refresh();
      window_->ShowMessage(problem);
      return;
    }
    typed.peak.rsf = *value;
  }
  Edit(SetupOf(rows), tr("定量：RSF"));
}

void QuantifyController::TypeExponents(const QString& x, const QString& m) {
  const std::optional<double> transmission = TypedNumber(x);
  const std::optional<double> attenuation = TypedNumber(m);
  QString problem;
  if (!transmission) {
    problem = tr("透射函数指数 x：“%1”不是数").arg(x);
  } else if (!attenuation) {
    problem = tr("衰减长度指数 m：“%1”不是数").arg(m);
  }
  if (!problem.isEmpty()) {
    if (window_ != nullptr) window_->ShowMessage(problem);
    return;
  }
  const QuantificationSetup now = drawing_.Document().Quantification().value_or(QuantificationSetup{});
  if (*transmission == now.transmission_exponent && *attenuation == now.attenuation_exponent) {
    return;  // an edit left without a change (its focus moved on) is no edit
  }
  QuantificationSetup setup = SetupOf(Rows());
  setup.transmission_exponent = *transmission;
  setup.attenuation_exponent = *attenuation;
  Edit(std::move(setup), tr("定量：指数"));
}

QString QuantifyController::TabText() const {
  return QString::fromStdString(analysis::QuantificationTabText(quantified_));
}

QByteArray QuantifyController::CsvText() const {
  return QByteArray::fromStdString(analysis::QuantificationCsv(quantified_));
}

void QuantifyController::Copy() {
  if (quantified_.empty()) return;
  QApplication::clipboard()->setText(TabText());
  window_->ShowMessage(tr("定量表已复制"));
}

void QuantifyController::Save() {
  if (window_ == nullptr || quantified_.empty()) return;
  SavePictureRequest request;
  request.filter = tr("CSV 表格 (*.csv)|*.csv");
  request.default_extension = QStringLiteral("csv");
  const std::optional<QString> path = dialogs_.SavePicture(window_, request);
  if (!path) return;
  try {
    if (InputFiles) RefuseOverwritingInputs(*path, InputFiles());
    ReplaceFileContents(*path, CsvText());
    window_->ShowMessage(tr("定量表已存入 %1").arg(ReadablePath(*path)));
  } catch (const FileError& error) {
    window_->ShowMessage(error.Text(Language::Chinese));
  }
}

}  // namespace qkt
