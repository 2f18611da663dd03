#pragma once
// The plot window and the file list as the plot commands see them, for the
// benchmarks that run the commands headless: a list of entries (each caption
// with its key where they differ), a picture of the window's default size and
// the four view edits' texts.

#include <QItemSelectionModel>
#include <QSize>
#include <QStandardItemModel>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/plot_surface.h"
#include "plot/commands/plot_commands.h"
#include "plot/io/spectrum_entry.h"

namespace qkt::bench {

class CommandHost final : public PlotCommandHost {
 public:
  // The view edits' texts: X右移, X放大, Y上移, Y放大.
  using ViewTexts = std::array<QString, 4>;
  static ViewTexts DefaultView() {
    return {QStringLiteral("0"), QStringLiteral("1.0"), QStringLiteral("0"), QStringLiteral("1.0")};
  }

  explicit CommandHost(const std::vector<ListedEntry>& entries, ViewTexts view = DefaultView())
      : view_(std::move(view)), surface_([] { return QSize(913, 645); }) {
    for (const ListedEntry& entry : entries) {
      auto* item = new QStandardItem(entry.caption);
      if (entry.key != entry.caption) item->setData(entry.key, kEntryKeyRole);
      model_.appendRow(item);
    }
  }
  // A list of one entry captioned by its key.
  explicit CommandHost(const QString& key, ViewTexts view = DefaultView())
      : CommandHost(std::vector<ListedEntry>{{key, key}}, std::move(view)) {}

  const QAbstractItemModel& ListModel() const override { return model_; }
  const QItemSelectionModel& ListSelection() const override { return selection_; }
  std::int32_t& PlotCounter() override { return plot_count_; }
  void RunAdd() override {}
  void ClickPlotSelected() override {}
  void ProcessEvents() override {}
  std::array<QString, 4> ViewParameterTexts() const override { return view_; }
  void SetReadoutScale(const TReadoutScale&) override {}
  void ShowPlotWindow() override {}
  PlotSurface& PlotPicture() override { return surface_; }

 private:
  ViewTexts view_;
  QStandardItemModel model_;
  QItemSelectionModel selection_{&model_};
  PlotSurface surface_;
  std::int32_t plot_count_ = 0;
};

}  // namespace qkt::bench
