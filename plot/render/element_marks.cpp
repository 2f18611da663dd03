// The marked elements' lines on a picture of energies.
#include "plot/render/element_marks.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/plot_surface.h"
#include "plot/axes/calibration.h"
#include "plot/model/plot_document.h"
#include "plot/render/drawing_context.h"
#include "plot/render/energy_entries.h"

namespace qkt {
namespace {

// Dark, distinct colours that read on white and on the regions' light band.
constexpr std::array<Colour, 12> kElementPalette = {
    Colour{178, 34, 34},   // firebrick
    Colour{0, 100, 0},     // dark green
    Colour{0, 0, 205},     // medium blue
    Colour{204, 102, 0},   // dark orange
    Colour{128, 0, 128},   // purple
    Colour{0, 128, 128},   // teal
    Colour{139, 69, 19},   // brown
    Colour{199, 21, 133},  // violet red
    Colour{85, 107, 47},   // olive green
    Colour{70, 70, 70},    // dark grey
    Colour{25, 25, 112},   // midnight blue
    Colour{184, 134, 11},  // dark goldenrod
};

// The label rows: the first below the legend's first line, then downwards.
constexpr int kLabelTop = 40;
constexpr int kLabelRows = 6;
constexpr int kLabelGap = 4;
// Auger lines: this many pixels drawn, then this many left.
constexpr int kDashOn = 4;
constexpr int kDashOff = 3;

bool Positive(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace

Colour ElementColour(int atomic_number) {
  const int index = ((atomic_number - 1) % 12 + 12) % 12;
  return kElementPalette[static_cast<std::size_t>(index)];
}

std::optional<double> PhotonEnergyOfEntries(std::span<const QString> keys) {
  for (const QString& key : keys) {
    const std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(key);
    if (block != nullptr && block->abscissa.photon_energy && Positive(*block->abscissa.photon_energy)) {
      return block->abscissa.photon_energy;
    }
  }
  return std::nullopt;
}

std::optional<analysis::EnergyAxis> LineAxisOf(const PlotDocument& document) {
  const Calibration* axis = document.Axis();
  if (axis == nullptr) return std::nullopt;
  analysis::EnergyAxis lines;
  lines.kind = axis->binding ? analysis::EnergyAxisKind::Binding : analysis::EnergyAxisKind::Kinetic;
  lines.work_function = std::isfinite(axis->work_function) ? axis->work_function : 0.0;
  if (Positive(axis->photon_energy)) {
    lines.photon_energy = axis->photon_energy;
    return lines;
  }
  std::optional<double> hv = document.Picture().photon_energy;
  if (!hv) {
    std::vector<QString> keys;
    for (const PictureFile& file : document.Picture().files) keys.push_back(file.path);
    hv = PhotonEnergyOfEntries(keys);
  }
  if (!hv || !Positive(*hv)) return std::nullopt;
  lines.photon_energy = *hv;
  return lines;
}

QString LinesNeedEnergiesText() {
  return QCoreApplication::translate("qkt::ElementMarks", "元素谱线需要能量坐标和光子能量");
}

std::vector<MarkedLine> MarkedLinesOn(const PlotDocument& document, const PlotMapping& mapping, int columns) {
  std::vector<MarkedLine> marked;
  if (document.MarkedElements().empty()) return marked;
  const std::optional<analysis::EnergyAxis> axis = LineAxisOf(document);
  const Calibration* calibration = document.Axis();
  if (!axis || calibration == nullptr) return marked;
  for (const int z : document.MarkedElements()) {
    const analysis::Element* element = analysis::ElementOf(z);
    if (element == nullptr) continue;
    for (const analysis::Line& line : analysis::LinesOf(*element)) {
      const std::optional<double> position = analysis::LinePosition(line, *axis);
      if (!position) continue;
      const double channel = calibration->ChannelOfShown(*position);
      if (!std::isfinite(channel) || std::abs(channel) > 1e15) continue;
      const int column = mapping.MapPosition(channel);
      if (column < 0 || column >= columns) continue;
      marked.push_back({line, *position, channel, column, ElementColour(z)});
    }
  }
  return marked;
}

void DrawMarkedLines(const DrawingContext& drawing, PlotSurface& surface, const PlotMapping& mapping) {
  if (drawing.Document().MarkedElements().empty()) return;
  const QSize bitmap = surface.BitmapSize();
  std::vector<MarkedLine> lines = MarkedLinesOn(drawing.Document(), mapping, bitmap.width());
  if (lines.empty()) return;
  std::stable_sort(lines.begin(), lines.end(),
                   [](const MarkedLine& a, const MarkedLine& b) { return a.column < b.column; });
  const Colour pen = surface.PenColour();
  const Colour font = surface.FontColour();
  const int text_height = surface.TextHeight();
  const int baseline = std::clamp(mapping.CurveStart().y(), 0, std::max(bitmap.height(), 0));
  // Where each label row's last name ends.
  std::array<int, kLabelRows> row_end;
  row_end.fill(std::numeric_limits<int>::min());
  for (const MarkedLine& marked : lines) {
    const QString name = QString::fromUtf8(marked.line.name.data(), static_cast<qsizetype>(marked.line.name.size()));
    const int width = surface.TextWidth(name);
    const int left = marked.column + 2;
    std::size_t row = 0;
    while (row + 1 < row_end.size() && row_end[row] > left) ++row;
    row_end[row] = std::max(row_end[row], left + width + kLabelGap);
    const int top = kLabelTop + static_cast<int>(row) * text_height;
    surface.SetPenColour(marked.colour);
    if (marked.line.kind == analysis::LineKind::Auger) {
      for (int y = baseline - 1; y >= top; y -= kDashOn + kDashOff) {
        surface.MoveTo(marked.column, y);
        surface.LineTo(marked.column, std::max(y - kDashOn, top - 1));
      }
    } else if (baseline > top) {
      surface.MoveTo(marked.column, baseline - 1);
      surface.LineTo(marked.column, top - 1);
    }
    surface.SetFontColour(marked.colour);
    surface.TextOverPicture(left, top, name);
  }
  surface.SetPenColour(pen);
  surface.SetFontColour(font);
}

}  // namespace qkt
