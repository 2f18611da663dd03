// The fit window's controls, its table and its report.
#include "windows/plot/fit_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/scoped_flag.h"
#include "platform/widgets/exception_report.h"
#include "plot/render/region_counts.h"
#include "plot/render/value_text.h"

namespace qkt {

namespace {

using analysis::FitBackgroundKind;

// The place of a kind in this array is its index in backgroundBox: Show looks the model's kind up
// here to select it, and EditBackground turns the chosen index back into a kind.
// kBackgroundCaptions must keep the same order and length, and Show reaches the Tougaard item by
// the number 4, so an entry inserted before it needs a change there too.
constexpr FitBackgroundKind kBackgrounds[] = {FitBackgroundKind::None, FitBackgroundKind::Linear,
                                              FitBackgroundKind::Shirley, FitBackgroundKind::ShirleyActive,
                                              FitBackgroundKind::Tougaard};
// The marked captions are only collected for translation here; the constructor passes each one
// through tr() when it fills the box. The names without a mark are meant to read the same in every
// language.
constexpr const char* kBackgroundCaptions[] = {QT_TRANSLATE_NOOP("qkt::FitWindow", "无"),
                                               QT_TRANSLATE_NOOP("qkt::FitWindow", "线性"), "Shirley",
                                               QT_TRANSLATE_NOOP("qkt::FitWindow", "Shirley（随峰）"), "Tougaard"};
// The index in shapeBox is the index here. The constructor fills the box from this array, so the
// order can change without another edit, as long as the conversions in SelectionChanged, EditShape
// and ChosenShape keep using it.
constexpr analysis::LineShape kShapes[] = {analysis::LineShape::Gaussian,  analysis::LineShape::Lorentzian,
                                           analysis::LineShape::Voigt,     analysis::LineShape::GlSum,
                                           analysis::LineShape::GlProduct, analysis::LineShape::DoniachSunjic};

// The result's parameter of a component (empty for the background's) and name, if it has it.
const analysis::FitParameterResult* ResultParameter(const analysis::FitResult& result, const std::string& component,
                                                    const char* name) {
  // Both names have to match, because several components have a parameter of the same name; the
  // first match wins. The pointer leads into `result` and is good only while that result lives
  // unchanged.
  for (const analysis::FitParameterResult& parameter : result.parameters) {
    if (parameter.component == component && parameter.name == name) return &parameter;
  }
  return nullptr;
}

// The switch has no default, so a compiler that checks enums can point out a new role; the empty
// return after it serves a value outside the list.
QString RoleText(analysis::FitParameterResult::Role role) {
  switch (role) {
    case analysis::FitParameterResult::Role::Free:
      return FitWindow::tr("自由");
    case analysis::FitParameterResult::Role::Fixed:
      return FitWindow::tr("固定");
    case analysis::FitParameterResult::Role::Linked:
      return FitWindow::tr("链接");
  }
  return {};
}

// How a model's parameter is held, as the table says it after its value.
QString HeldText(const analysis::FitParameter& parameter, FitParameterKind kind) {
  // The link is tested first, so a linked parameter is shown by its link even when it is also
  // marked fixed or carries bounds.
  if (!parameter.link.empty()) {
    const QString name = QString::fromStdString(parameter.link);
    if (kind == FitParameterKind::Position) {
      // The sign is written apart from the size, so an offset of -1.2 from A reads "= A − 1.2" and
      // not "= A + -1.2"; a missing offset counts as 0. The three texts go in with one arg call,
      // which keeps a "%2" inside a component's name from being taken for a placeholder.
      return QStringLiteral("= %1 %2 %3")
          .arg(name, parameter.offset.value_or(0.0) < 0 ? QStringLiteral("−") : QStringLiteral("+"),
               NumberText(std::abs(parameter.offset.value_or(0.0))));
    }
    if (kind == FitParameterKind::Fwhm || kind == FitParameterKind::Area) {
      // A missing ratio counts as 1, so such a link to A reads "= 1 × A".
      return QStringLiteral("= %1 × %2").arg(NumberText(parameter.ratio.value_or(1.0)), name);
    }
    return QStringLiteral("= %1").arg(name);
  }
  if (parameter.fixed) return FitWindow::tr("（固定）");
  // One bound is enough for the interval form; the open side is shown as infinite. A least value
  // of 0 without a greatest gives "[0, ∞]".
  if (parameter.min || parameter.max) {
    return QStringLiteral("[%1, %2]")
        .arg(parameter.min ? NumberText(*parameter.min) : QStringLiteral("−∞"),
             parameter.max ? NumberText(*parameter.max) : QStringLiteral("∞"));
  }
  // A free parameter without bounds has nothing to say. ParameterCell tests for this empty text to
  // leave out the space after the value.
  return {};
}

// A component's derived result, by its name.
const analysis::FitComponentResult* ResultComponent(const analysis::FitResult& result, const std::string& name) {
  for (const analysis::FitComponentResult& component : result.components) {
    if (component.name == name) return &component;
  }
  return nullptr;
}

// Refused leaves the switch and shares the last return with a value outside the enum, so an
// unknown status reads as not fitted.
QString StatusText(FitRowStatus status) {
  switch (status) {
    case FitRowStatus::Ok:
      return FitWindow::tr("收敛");
    case FitRowStatus::NoConvergence:
      return FitWindow::tr("未收敛");
    case FitRowStatus::Refused:
      break;
  }
  return FitWindow::tr("未拟合");
}

}  // namespace

// Builds the report as lines with tab-separated fields, so that it pastes into a spreadsheet as
// columns. Show puts the text in the report box, and CopyReport takes it back from there.
QString FitReportText(const analysis::FitResult& result) {
  QString text;
  if (result.ok) {
    text += FitWindow::tr("拟合收敛") + u'\n';
  } else {
    text += FitWindow::tr("拟合未成功：%1").arg(QString::fromStdString(result.message)) + u'\n';
    // A failure without points has no numbers to report, so the message stands alone. One that did
    // use points goes on, and its statistics and parameters are listed below the failure message.
    if (result.points == 0) return text;
  }
  const auto number = [](double value) { return NumberText(value); };
  text += QStringLiteral("χ²/ndf\t%1\n").arg(number(result.chi2_ndf));
  text += QStringLiteral("χ²\t%1\n").arg(number(result.chi2));
  text += FitWindow::tr("残差平方和") + QStringLiteral("\t%1\n").arg(number(result.residual_sum));
  text += FitWindow::tr("自由度") + u'\t' +
          FitWindow::tr("%1（%2 点，%3 个自由参数）").arg(result.ndf).arg(result.points).arg(result.free_parameters) +
          u'\n';
  text += FitWindow::tr("迭代") + QStringLiteral("\t%1\n").arg(result.iterations);
  text += u'\n' + FitWindow::tr("参数") + u'\t' + FitWindow::tr("值 ± 误差") + QStringLiteral("\t\n");
  QStringList names;
  for (const analysis::FitParameterResult& parameter : result.parameters) {
    // An empty component name marks a parameter of the background, which gets a translated word in
    // front of the dot instead. The names are gathered in the result's order because the rows and
    // columns of the correlation matrix below follow it.
    const QString name =
        (parameter.component.empty() ? FitWindow::tr("本底", "the background's parameters in the report")
                                     : QString::fromStdString(parameter.component)) +
        u'.' + QString::fromStdString(parameter.name);
    names << name;
    text += QStringLiteral("%1\t%2\t%3%4\n")
                .arg(name, ValueWithError(parameter.fitted.value, parameter.fitted.error), RoleText(parameter.role),
                     parameter.at_bound ? FitWindow::tr("（在边界上）") : QString());
  }
  const std::size_t n = result.parameters.size();
  // The correlations are one flat array of n × n values, row by row: with n = 3, row 1 and column
  // 2 (from 0) is element 1 × 3 + 2 = 5. An array of another size, such as an empty one, leaves
  // the section out and keeps the indexing below within range.
  if (n > 0 && result.correlation.size() == n * n) {
    text += u'\n' + FitWindow::tr("相关矩阵") + u'\t' + names.join(u'\t') + u'\n';
    for (std::size_t i = 0; i < n; ++i) {
      text += names[static_cast<qsizetype>(i)];
      for (std::size_t j = 0; j < n; ++j) {
        const double value = result.correlation[i * n + j];
        // A correlation that is not finite is shown as a dash, which keeps its column in place.
        text += u'\t' + (std::isfinite(value) ? QString::number(value, 'f', 3) : QStringLiteral("—"));
      }
      text += u'\n';
    }
  }
  return text;
}

// Builds the controls first and connects them last, so that filling the boxes here runs no edit
// handler. The widgets have this window as their parent, and Qt deletes them with it.
FitWindow::FitWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("fitWindow"));
  setWindowTitle(tr("峰拟合"));
  auto* layout = new QVBoxLayout(this);
  regionLabel = new QLabel(this);
  layout->addWidget(regionLabel);

  auto* curve_row = new QHBoxLayout;
  curveBox = new QComboBox(this);
  curveBox->setObjectName(QStringLiteral("curveBox"));
  curveBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  curve_row->addWidget(new QLabel(tr("曲线"), this));
  curve_row->addWidget(curveBox);
  curve_row->addStretch();
  layout->addLayout(curve_row);

  auto* model_row = new QHBoxLayout;
  backgroundBox = new QComboBox(this);
  backgroundBox->setObjectName(QStringLiteral("backgroundBox"));
  for (const char* caption : kBackgroundCaptions) backgroundBox->addItem(tr(caption));
  offsetBox = new QCheckBox(tr("常数偏移"), this);
  offsetBox->setObjectName(QStringLiteral("offsetBox"));
  weightsBox = new QComboBox(this);
  weightsBox->setObjectName(QStringLiteral("weightsBox"));
  // Index 0 means Poisson weights and index 1 equal weights; Show and EditBackground both rely on
  // this order.
  weightsBox->addItems({tr("Poisson 权重"), tr("等权")});
  model_row->addWidget(new QLabel(tr("本底"), this));
  model_row->addWidget(backgroundBox);
  model_row->addWidget(offsetBox);
  model_row->addWidget(weightsBox);
  model_row->addStretch();
  layout->addLayout(model_row);

  table = new QTableWidget(0, kShareColumn + 1, this);
  table->setObjectName(QStringLiteral("componentTable"));
  // The headers are name, shape, the seven kinds in the order of kFitParameterKinds, height and
  // share: 11 in all. They have to agree with kParameterColumn, kHeightColumn and kShareColumn, by
  // which FillTable places its cells.
  QStringList columns{tr("名称"), tr("线形")};
  for (FitParameterKind kind : kFitParameterKinds) columns << FitParameterCaption(kind);
  columns << tr("峰高") << tr("面积占比");
  table->setHorizontalHeaderLabels(columns);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->installEventFilter(this);
  layout->addWidget(table, 1);

  parameterEditor = new FitParameterEditor(this);
  layout->addWidget(parameterEditor);

  auto* component_row = new QHBoxLayout;
  shapeBox = new QComboBox(this);
  shapeBox->setObjectName(QStringLiteral("shapeBox"));
  for (analysis::LineShape shape : kShapes) {
    // The length is passed along because the name is a view, which need not end in a null
    // character.
    shapeBox->addItem(QString::fromUtf8(analysis::LineShapeName(shape).data(),
                                        static_cast<qsizetype>(analysis::LineShapeName(shape).size())));
  }
  addButton = new QPushButton(tr("添加峰"), this);
  addButton->setObjectName(QStringLiteral("addPeakButton"));
  addButton->setCheckable(true);
  addButton->setToolTip(tr("然后在图上单击：在那里添加一个峰，峰高和宽度由数据估计"));
  removeButton = new QPushButton(tr("删除峰"), this);
  removeButton->setObjectName(QStringLiteral("removePeakButton"));
  doubletBox = new QCheckBox(tr("二重峰"), this);
  doubletBox->setObjectName(QStringLiteral("doubletBox"));
  // This text and the ratio's are read by EditDoublet when the doublet box is ticked. Typing in
  // them sends no edit by itself; the parameter editor changes the splitting or ratio of an
  // existing doublet.
  splittingEdit = new QLineEdit(QStringLiteral("1"), this);
  splittingEdit->setObjectName(QStringLiteral("splittingEdit"));
  splittingEdit->setToolTip(tr("分裂（第二条线在位置 + 分裂处）"));
  ratioEdit = new QLineEdit(QStringLiteral("0.5"), this);
  ratioEdit->setObjectName(QStringLiteral("ratioEdit"));
  ratioEdit->setToolTip(tr("分支比（p 0.5，d 0.667，f 0.75）"));
  component_row->addWidget(shapeBox);
  component_row->addWidget(addButton);
  component_row->addWidget(removeButton);
  component_row->addWidget(doubletBox);
  component_row->addWidget(new QLabel(tr("分裂"), this));
  component_row->addWidget(splittingEdit);
  component_row->addWidget(new QLabel(tr("分支比"), this));
  component_row->addWidget(ratioEdit);
  layout->addLayout(component_row);

  auto* command_row = new QHBoxLayout;
  fitButton = new QPushButton(tr("拟合"), this);
  fitButton->setObjectName(QStringLiteral("fitButton"));
  copyButton = new QPushButton(tr("复制报告"), this);
  copyButton->setObjectName(QStringLiteral("copyReportButton"));
  saveButton = new QPushButton(tr("存为模板…"), this);
  saveButton->setObjectName(QStringLiteral("saveTemplateButton"));
  loadButton = new QPushButton(tr("载入模板…"), this);
  loadButton->setObjectName(QStringLiteral("loadTemplateButton"));
  fitEachButton = new QPushButton(tr("逐条拟合"), this);
  fitEachButton->setObjectName(QStringLiteral("fitEachButton"));
  fitEachButton->setToolTip(tr("把这个模型依次拟合到图上的每条曲线，每条都从模型的初值开始；区域保留所选曲线的拟合"));
  for (QPushButton* button : {fitButton, fitEachButton, copyButton, saveButton, loadButton}) {
    command_row->addWidget(button);
  }
  command_row->addStretch();
  layout->addLayout(command_row);

  // The seven columns are those ShowEach fills by number, 0 to 6.
  eachTable = new QTableWidget(0, 7, this);
  eachTable->setObjectName(QStringLiteral("eachTable"));
  eachTable->setHorizontalHeaderLabels(
      {tr("曲线"), tr("峰"), tr("位置"), QStringLiteral("FWHM"), tr("面积"), QStringLiteral("χ²/ndf"), tr("状态")});
  eachTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  eachTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  eachTable->installEventFilter(this);
  copyEachButton = new QPushButton(tr("复制逐条结果"), this);
  copyEachButton->setObjectName(QStringLiteral("copyEachButton"));
  layout->addWidget(eachTable, 1);
  layout->addWidget(copyEachButton, 0, Qt::AlignLeft);

  messageLabel = new QLabel(this);
  messageLabel->setObjectName(QStringLiteral("fitMessage"));
  messageLabel->setWordWrap(true);
  layout->addWidget(messageLabel);
  report = new QPlainTextEdit(this);
  report->setObjectName(QStringLiteral("fitReport"));
  report->setReadOnly(true);
  report->installEventFilter(this);
  layout->addWidget(report, 1);
  resize(760, 560);

  // Connects a control's signal to a handler without arguments, whatever the signal carries.
  // filling_ is tested when the signal arrives, not when it is connected: while Show, ShowCurves
  // or SelectionChanged sets the controls, their signals are dropped instead of coming back as
  // edits by the user.
  const auto edits = [this](auto* sender, auto signal, void (FitWindow::*handler)()) {
    connect(sender, signal, this, [this, handler] {
      if (!filling_) RunHandler([&] { (this->*handler)(); });
    });
  };
  // Kind, weights and offset share one handler, which reads all three controls each time, so it
  // does not matter which of them changed.
  edits(backgroundBox, &QComboBox::currentIndexChanged, &FitWindow::EditBackground);
  edits(weightsBox, &QComboBox::currentIndexChanged, &FitWindow::EditBackground);
  edits(offsetBox, &QCheckBox::toggled, &FitWindow::EditBackground);
  edits(shapeBox, &QComboBox::currentIndexChanged, &FitWindow::EditShape);
  edits(doubletBox, &QCheckBox::toggled, &FitWindow::EditDoublet);
  edits(removeButton, &QPushButton::clicked, &FitWindow::RemoveComponent);
  edits(parameterEditor, &FitParameterEditor::Applied, &FitWindow::ApplyParameter);
  edits(table, &QTableWidget::itemSelectionChanged, &FitWindow::SelectionChanged);
  // The button stays down once pressed, and only pressing it down asks for a peak; releasing it
  // emits nothing here. Since clicked is not emitted by setChecked, code that changes the button's
  // state does not cause a request.
  connect(addButton, &QPushButton::clicked, this, [this](bool on) {
    if (on) emit AddPeakRequested();
  });
  connect(fitButton, &QPushButton::clicked, this, &FitWindow::FitRequested);
  connect(fitEachButton, &QPushButton::clicked, this, &FitWindow::FitEachRequested);
  connect(copyEachButton, &QPushButton::clicked, this, &FitWindow::CopyEach);
  connect(curveBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Qt reports index -1 when the box has no current item; converted to an unsigned number that
    // would become a huge curve index, so it is dropped.
    if (!filling_ && index >= 0) emit CurveChosen(static_cast<std::size_t>(index));
  });
  connect(saveButton, &QPushButton::clicked, this, &FitWindow::SaveTemplateRequested);
  connect(loadButton, &QPushButton::clicked, this, &FitWindow::LoadTemplateRequested);
  connect(copyButton, &QPushButton::clicked, this, &FitWindow::CopyReport);
  // The window starts disabled and without a region, and the table of the curve-by-curve fits
  // stays hidden until ShowEach fills it.
  ShowNoRegion(QString());
  ClearEach();
}

void FitWindow::ShowCurves(const QStringList& captions, std::size_t chosen) {
  const ScopedFlag filling(filling_);
  QStringList items;
  // The number in front keeps curves with equal captions apart, as in "1  A" and "2  A". The
  // caption is put in last, so a "%1" inside it stays plain text.
  for (qsizetype k = 0; k < captions.size(); ++k) items << QStringLiteral("%1  %2").arg(k + 1).arg(captions[k]);
  QStringList shown;
  for (int k = 0; k < curveBox->count(); ++k) shown << curveBox->itemText(k);
  // The box is rebuilt only when its items differ; otherwise only the current index is set.
  if (items != shown) {
    curveBox->clear();
    curveBox->addItems(items);
  }
  // A choice beyond the list selects nothing: with 3 curves, `chosen` = 3 gives -1.
  curveBox->setCurrentIndex(chosen < static_cast<std::size_t>(items.size()) ? static_cast<int>(chosen) : -1);
}

// Keeps the entries for EachText and shows a row for each component of each entry's model, so an
// entry whose model has no components gives no row. The captions are matched to the entries by
// position.
void FitWindow::ShowEach(std::vector<FitTableEntry> entries, const QStringList& captions) {
  each_ = std::move(entries);
  eachTable->setRowCount(0);
  for (std::size_t e = 0; e < each_.size(); ++e) {
    const FitTableEntry& entry = each_[e];
    const bool ok = entry.status == FitRowStatus::Ok;
    // value() gives an empty text when there are fewer captions than entries, where an index would
    // run past the end.
    const QString curve = captions.value(static_cast<qsizetype>(e));
    const QString message = QString::fromStdString(entry.result.message);
    for (const analysis::FitComponent& component : entry.model.components) {
      const int row = eachTable->rowCount();
      eachTable->insertRow(row);
      const auto put = [&](int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        if (!ok && !message.isEmpty()) item->setToolTip(message);
        eachTable->setItem(row, column, item);
      };
      // Numbers are shown only for a fit whose status is Ok; for the others even values present in
      // the result become dashes, and a message of the result goes into the cells' tooltips. The
      // null test covers a component the result has no entry for.
      const auto value = [&](const analysis::FitValue* fitted) {
        return ok && fitted != nullptr ? ValueWithError(fitted->value, fitted->error) : QStringLiteral("—");
      };
      const analysis::FitParameterResult* position = ResultParameter(entry.result, component.name, "position");
      const analysis::FitParameterResult* fwhm = ResultParameter(entry.result, component.name, "fwhm");
      const analysis::FitComponentResult* derived = ResultComponent(entry.result, component.name);
      put(0, curve);
      put(1, QString::fromStdString(component.name));
      put(2, value(position ? &position->fitted : nullptr));
      put(3, value(fwhm ? &fwhm->fitted : nullptr));
      put(4, value(derived ? &derived->total_area : nullptr));
      put(5, ok ? NumberText(entry.result.chi2_ndf) : QStringLiteral("—"));
      put(6, StatusText(entry.status));
    }
  }
  eachTable->setVisible(true);
  copyEachButton->setVisible(true);
}

void FitWindow::ClearEach() {
  each_.clear();
  eachTable->setRowCount(0);
  eachTable->setVisible(false);
  copyEachButton->setVisible(false);
}

// The text is made from the stored entries and not from the cells, so its columns are those of
// FitTableColumns and may differ from the ones on screen. Without entries it is empty, without
// even a header line.
QString FitWindow::EachText() const {
  if (each_.empty()) return {};
  QStringList columns;
  for (const std::string& column : FitTableColumns()) columns << QString::fromStdString(column);
  QString text = TabSeparatedLine(columns);
  for (const std::vector<std::string>& row : FitTableRows(each_)) {
    QStringList fields;
    for (const std::string& field : row) fields << QString::fromStdString(field);
    text += TabSeparatedLine(fields);
  }
  return text;
}

void FitWindow::CopyEach() { QApplication::clipboard()->setText(EachText()); }

// Replaces what the window shows by this region's fit. The controls are set while filling_ is on,
// so the model shown is not sent back as an edit; a missing fit is shown as a default RegionFit.
void FitWindow::Show(const QString& title, const std::optional<RegionFit>& fit, bool energies) {
  {
    const ScopedFlag filling(filling_);
    setEnabled(true);
    regionLabel->setText(title);
    fit_ = fit.value_or(RegionFit{});
    energies_ = energies;
    const analysis::FitModel& model = fit_.model;
    const auto background = std::find(std::begin(kBackgrounds), std::end(kBackgrounds), model.background.kind);
    backgroundBox->setCurrentIndex(static_cast<int>(background - std::begin(kBackgrounds)));
    // Tougaard needs energies; a template's may still show, and the fit says why it is refused.
    if (auto* item = qobject_cast<QStandardItemModel*>(backgroundBox->model())) {
      // The item stays enabled for a model that already has this kind, even without energies.
      item->item(4)->setEnabled(energies || model.background.kind == FitBackgroundKind::Tougaard);
    }
    offsetBox->setChecked(model.background.offset.has_value());
    weightsBox->setCurrentIndex(model.weights == analysis::FitWeights::Poisson ? 0 : 1);
    // Row and column are read before FillTable changes the rows. The selection is restored by row
    // number and not by component: after the middle one of three is removed, row 1 still exists
    // and now holds the former third. A row past the new end is not selected again here.
    const int selected = SelectedComponent();
    const int column = std::max(0, table->currentColumn());
    FillTable();
    if (selected >= 0 && selected < table->rowCount()) table->setCurrentCell(selected, column);
    report->setPlainText(fit_.result ? FitReportText(*fit_.result) : QString());
  }
  // The table's own selection signal was dropped while filling, so the parameter editor, the
  // buttons and the shape box are brought up to date by this call, once fit_ and the table agree.
  SelectionChanged();
}

// Forgets the fit and disables the window, with `why` in place of the region's title. The
// curve-by-curve results are left as they are; ClearEach removes those.
void FitWindow::ShowNoRegion(const QString& why) {
  fit_ = RegionFit{};
  {
    const ScopedFlag filling(filling_);
    table->setRowCount(0);
    report->clear();
  }
  regionLabel->setText(why);
  setEnabled(false);
}

void FitWindow::ShowMessage(const QString& text) { messageLabel->setText(text); }

// Rows are in the order of the model's components, so the row serves as the component's index, and
// -1 means none. selectedItems lists only cells that hold an item, which is why FillTable puts one
// even where a component lacks the parameter.
int FitWindow::SelectedComponent() const {
  const QList<QTableWidgetItem*> items = table->selectedItems();
  return items.isEmpty() ? -1 : items.front()->row();
}

QString FitWindow::ReportText() const { return report->toPlainText(); }

void FitWindow::CopyReport() { QApplication::clipboard()->setText(ReportText()); }

// Catches the copy shortcut in the two tables and the report box. The curve table copies all its
// results, and the other two copy the whole report, whatever is selected; returning true keeps the
// widget from also doing its own copy.
bool FitWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    if (watched == eachTable) {
      CopyEach();
    } else {
      CopyReport();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// After a successful fit the cell shows the fitted value with its error, otherwise the model's
// start value, each followed by how the parameter is held. A value of 284.8 held fixed reads
// "284.8 （固定）" before a fit. A component without such a parameter gets an empty cell. `index` must
// be within the model's components.
QString FitWindow::ParameterCell(std::size_t index, FitParameterKind kind) const {
  const analysis::FitComponent& component = fit_.model.components[index];
  const analysis::FitParameter* parameter = ParameterOf(component, kind);
  if (parameter == nullptr) return {};
  const QString held = HeldText(*parameter, kind);
  if (fit_.result && fit_.result->ok) {
    if (const analysis::FitParameterResult* fitted =
            ResultParameter(*fit_.result, component.name, FitParameterName(kind))) {
      const QString value = ValueWithError(fitted->fitted.value, fitted->fitted.error);
      return held.isEmpty() ? value : value + u' ' + held;
    }
  }
  // Before a fit a linked parameter has no value of its own to show, so the link stands alone.
  if (!parameter->link.empty()) return held;
  // For a guessed parameter the stored value is not shown, since the start value is still to be
  // estimated from the data.
  const QString value = parameter->guess ? tr("自动") : NumberText(parameter->value);
  return held.isEmpty() ? value : value + u' ' + held;
}

void FitWindow::FillTable() {
  const std::vector<analysis::FitComponent>& components = fit_.model.components;
  table->setRowCount(static_cast<int>(components.size()));
  // The derived results are read by position below, so they are used only when there are as many
  // as components. The parameter cells look theirs up by name and do not depend on this.
  const bool fitted = fit_.result && fit_.result->ok && fit_.result->components.size() == components.size();
  for (std::size_t k = 0; k < components.size(); ++k) {
    const int row = static_cast<int>(k);
    const auto put = [&](int column, const QString& text) {
      auto* item = new QTableWidgetItem(text);
      table->setItem(row, column, item);
    };
    put(0, QString::fromStdString(components[k].name));
    const std::string_view shape = analysis::LineShapeName(components[k].shape);
    put(1, QString::fromUtf8(shape.data(), static_cast<qsizetype>(shape.size())));
    for (std::size_t p = 0; p < std::size(kFitParameterKinds); ++p) {
      put(kParameterColumn + static_cast<int>(p), ParameterCell(k, kFitParameterKinds[p]));
    }
    const analysis::FitComponentResult* result = fitted ? &fit_.result->components[k] : nullptr;
    put(kHeightColumn, result ? ValueWithError(result->height.value, result->height.error) : QStringLiteral("—"));
    // The share is a fraction; value and error are both scaled, so 0.25 ± 0.01 is shown as 25 ± 1
    // percent.
    put(kShareColumn,
        result ? ValueWithError(result->share.value * 100.0, result->share.error * 100.0) + u'%' : QStringLiteral("—"));
  }
}

// Points the editor and the component controls at the selected cell. A cell in the name, shape,
// height or share column belongs to no parameter, so the editor then shows the position.
void FitWindow::SelectionChanged() {
  const int row = SelectedComponent();
  const int column = table->currentColumn();
  const int parameter = column - kParameterColumn;
  const FitParameterKind kind = parameter >= 0 && parameter < static_cast<int>(std::size(kFitParameterKinds))
                                    ? kFitParameterKinds[parameter]
                                    : FitParameterKind::Position;
  // This comes before the return for an empty selection, so that the editor also learns that there
  // is no component and does not keep the last one.
  parameterEditor->Show(fit_.model, row, kind);
  // Without the flag, ticking the box for a component that has a doublet would run EditDoublet and
  // replace its splitting and ratio by whatever stands in the two edits.
  const ScopedFlag filling(filling_);
  removeButton->setEnabled(row >= 0);
  doubletBox->setEnabled(row >= 0);
  // The shape box keeps its shape and stays usable without a selection, since ChosenShape reads
  // it; EditShape does nothing in that case.
  if (row < 0) return;
  const analysis::FitComponent& component = fit_.model.components[static_cast<std::size_t>(row)];
  doubletBox->setChecked(component.doublet.has_value());
  const auto shape = std::find(std::begin(kShapes), std::end(kShapes), component.shape);
  shapeBox->setCurrentIndex(static_cast<int>(shape - std::begin(kShapes)));
}

// The handlers change a copy of fit_.model and hand it over here. fit_ itself stays as it was: the
// edit goes out with ModelEdited, and the window takes up a new model through Show. A copy equal
// to the current model sends nothing and leaves the message standing.
void FitWindow::Edit(analysis::FitModel model, const QString& text) {
  if (model == fit_.model) return;
  messageLabel->clear();
  emit ModelEdited(model, text);
}

void FitWindow::EditBackground() {
  analysis::FitModel model = fit_.model;
  // A box without a current item has index -1, which the clamp turns into 0, no background.
  const int index = std::clamp(backgroundBox->currentIndex(), 0, static_cast<int>(std::size(kBackgrounds)) - 1);
  const FitBackgroundKind kind = kBackgrounds[index];
  if (kind != model.background.kind) {
    // A new kind starts from its guesses; the offset stays as chosen.
    const std::optional<analysis::FitParameter> offset = model.background.offset;
    model.background = analysis::FitBackground{};
    model.background.kind = kind;
    model.background.offset = offset;
  }
  // With these two kinds an unticked box does not take away an offset the model has.
  const bool always_offset = kind == FitBackgroundKind::ShirleyActive || kind == FitBackgroundKind::Tougaard;
  // An offset that is already there is kept, so its value, bounds or fixing are not replaced by a
  // guess when only the kind or the weights change.
  if (offsetBox->isChecked() && !model.background.offset) model.background.offset = analysis::GuessedParameter();
  if (!offsetBox->isChecked() && !always_offset) model.background.offset.reset();
  model.weights = weightsBox->currentIndex() == 0 ? analysis::FitWeights::Poisson : analysis::FitWeights::None;
  Edit(std::move(model), tr("拟合本底"));
}

void FitWindow::ApplyParameter() {
  const int index = parameterEditor->Component();
  // The editor keeps the index from its last Show, so it is checked against the model as it is now
  // before it is used.
  if (index < 0 || index >= static_cast<int>(fit_.model.components.size())) return;
  QString problem;
  const std::optional<analysis::FitParameter> edited = parameterEditor->Edited(problem);
  if (!edited) {
    // Input that is not a number leaves the model untouched; the message names the field.
    messageLabel->setText(problem);
    return;
  }
  analysis::FitModel model = fit_.model;
  analysis::FitParameter* parameter =
      ParameterOf(model.components[static_cast<std::size_t>(index)], parameterEditor->Kind());
  // The component may lack this kind of parameter, such as the splitting of a single line, and
  // then there is nothing to replace.
  if (parameter == nullptr) return;
  *parameter = *edited;
  Edit(std::move(model), tr("拟合参数"));
}

void FitWindow::EditDoublet() {
  const int index = SelectedComponent();
  if (index < 0) return;
  analysis::FitModel model = fit_.model;
  analysis::FitComponent& component = model.components[static_cast<std::size_t>(index)];
  if (!doubletBox->isChecked()) {
    // Splitting and ratio go with the doublet. Ticking the box again starts from the two edits,
    // not from the values removed here.
    component.doublet.reset();
  } else {
    const std::optional<double> splitting = TypedNumber(splittingEdit->text());
    const std::optional<double> ratio = TypedNumber(ratioEdit->text());
    if (!splitting || !ratio) {
      // Both typed texts go in with one arg call, so a "%2" typed in the first field is shown as
      // typed.
      messageLabel->setText(tr("二重峰：分裂“%1”或分支比“%2”不是数").arg(splittingEdit->text(), ratioEdit->text()));
      // The box is unticked again because the model got no doublet; the flag keeps that change
      // from calling this handler a second time.
      const ScopedFlag filling(filling_);
      doubletBox->setChecked(false);
      return;
    }
    component.doublet = analysis::FitDoublet{analysis::FreeParameter(*splitting), analysis::FreeParameter(*ratio)};
  }
  Edit(std::move(model), tr("二重峰"));
}

void FitWindow::EditShape() {
  const int index = SelectedComponent();
  if (index < 0) return;
  analysis::FitModel model = fit_.model;
  const int shape = std::clamp(shapeBox->currentIndex(), 0, static_cast<int>(std::size(kShapes)) - 1);
  analysis::FitComponent& component = model.components[static_cast<std::size_t>(index)];
  // Edit would not stop this case: the resets below could change the mix and asymmetry, and the
  // model would differ although the shape is the same.
  if (component.shape == kShapes[shape]) return;
  component.shape = kShapes[shape];
  // The mix and asymmetry of the new shape start from their guesses.
  component.mix = analysis::GuessedParameter();
  component.asymmetry = analysis::GuessedParameter();
  Edit(std::move(model), tr("线形"));
}

void FitWindow::RemoveComponent() {
  const int index = SelectedComponent();
  if (index < 0) return;
  analysis::FitModel model = fit_.model;
  // Links refer to a component by name, and erase destroys the component, so the name is copied
  // first.
  const std::string name = model.components[static_cast<std::size_t>(index)].name;
  model.components.erase(model.components.begin() + index);
  // Parameters that followed it are free again, from its guesses.
  for (analysis::FitComponent& component : model.components) {
    for (FitParameterKind kind : kFitParameterKinds) {
      analysis::FitParameter* parameter = ParameterOf(component, kind);
      // The whole parameter is replaced, not just its link. If B's width is linked to A with a
      // ratio of 2, removing A drops the ratio too and leaves B's width to be guessed.
      if (parameter != nullptr && parameter->link == name) *parameter = analysis::GuessedParameter();
    }
  }
  Edit(std::move(model), tr("删除峰"));
}

// The shape in the box, whether or not a component is selected; without a current item the clamp
// gives the first shape, Gaussian.
analysis::LineShape FitWindow::ChosenShape() const {
  return kShapes[std::clamp(shapeBox->currentIndex(), 0, static_cast<int>(std::size(kShapes)) - 1)];
}

}  // namespace qkt
