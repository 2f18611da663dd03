#pragma once
// A scripted host of the plot commands for core tests: a list model with its
// selection, the four edit texts, a picture control of a size the test sets,
// PlotCount, and a record of the calls that the commands make on it.

#include <QItemSelectionModel>
#include <QSize>
#include <QStandardItemModel>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/plot_surface.h"
#include "plot/axes/view_parameters.h"
#include "plot/commands/plot_commands.h"

namespace qkt::test {

class FakeHost final : public PlotCommandHost {
 public:
  FakeHost() : surface([this] { return picture_size; }) {}

  QStandardItemModel model;
  QItemSelectionModel selection{&model};
  std::array<QString, 4> texts{QStringLiteral("0"), QStringLiteral("1.0"), QStringLiteral("0"), QStringLiteral("1.0")};
  QSize picture_size{913, 645};
  PlotSurface surface;
  std::int32_t plot_count = 0;
  std::optional<TReadoutScale> readout;
  std::vector<std::string> calls;
  int events_runs = 0;
  std::function<void()> on_add;
  std::function<void(int)> on_events;  // with the number of this run, from 1
  std::function<void()> on_click;

  void AddRow(const QString& path) { model.appendRow(new QStandardItem(path)); }
  void Select(int row) { selection.select(model.index(row, 0), QItemSelectionModel::Select); }
  void Deselect(int row) { selection.select(model.index(row, 0), QItemSelectionModel::Deselect); }

  const QAbstractItemModel& ListModel() const override { return model; }
  const QItemSelectionModel& ListSelection() const override { return selection; }
  std::array<QString, 4> ViewParameterTexts() const override { return texts; }
  void SetReadoutScale(const TReadoutScale& scale) override { readout = scale; }
  std::int32_t& PlotCounter() override { return plot_count; }
  void RunAdd() override {
    calls.push_back("add");
    if (on_add) on_add();
  }
  void ClickPlotSelected() override {
    calls.push_back("click");
    if (on_click) on_click();
  }
  void ShowPlotWindow() override { calls.push_back("show"); }
  PlotSurface& PlotPicture() override { return surface; }
  void ProcessEvents() override {
    calls.push_back("events");
    ++events_runs;
    if (on_events) on_events(events_runs);
  }
};

}  // namespace qkt::test
