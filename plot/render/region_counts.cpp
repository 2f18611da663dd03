// The regions' counts of the picture's curves and their analyses, redone only for curves whose counts changed.
#include "plot/render/region_counts.h"

#include <algorithm>
#include <string>

#include "plot/analysis/region_table.h"
#include <utility>

namespace qkt {
namespace {

bool SameCounts(const analysis::CountGatherer& a, const analysis::CountGatherer& b,
                const std::vector<analysis::Region>& ranges) {
  return std::all_of(ranges.begin(), ranges.end(), [&](const analysis::Region& range) {
    const analysis::ChannelCounts x = a.CountsFor(range);
    const analysis::ChannelCounts y = b.CountsFor(range);
    return x.first_channel == y.first_channel &&
           std::equal(x.counts.begin(), x.counts.end(), y.counts.begin(), y.counts.end());
  });
}

}  // namespace

std::vector<analysis::Region> RegionRanges(const std::vector<RegionOfInterest>& regions) {
  std::vector<analysis::Region> ranges;
  ranges.reserve(regions.size());
  for (const RegionOfInterest& region : regions) ranges.push_back(region.channels);
  return ranges;
}

void PictureRegionCounts::Blanked() {
  // Only the last picture's analyses are worth keeping: a redraw draws the same curves again.
  if (!curves_.empty()) before_ = std::move(curves_);
  curves_.clear();
}

analysis::CountGatherer* PictureRegionCounts::CurveStarted(const QString& path, std::int32_t n,
                                                           const std::vector<RegionOfInterest>& regions) {
  if (regions.empty()) return nullptr;
  Curve curve;
  curve.path = path;
  curve.n = n;
  curve.gathered_for = RegionRanges(regions);
  curve.counts = analysis::CountGatherer(curve.gathered_for);
  return &curves_.emplace_back(std::move(curve)).counts;
}

bool PictureRegionCounts::CurveGathered(const QString& path, std::int32_t n,
                                        const std::vector<RegionOfInterest>& regions,
                                        const std::vector<analysis::Region>& gathered_for,
                                        analysis::CountGatherer gathered) {
  if (regions.empty() || RegionRanges(regions) != gathered_for) return false;
  Curve curve;
  curve.path = path;
  curve.n = n;
  curve.gathered_for = gathered_for;
  curve.counts = std::move(gathered);
  curves_.push_back(std::move(curve));
  return true;
}

analysis::CountGatherer* PictureRegionCounts::CurveContinued(const QString& path, std::int32_t n) {
  if (curves_.empty() || curves_.back().path != path || curves_.back().n != n) return nullptr;
  curves_.back().changed = true;
  return &curves_.back().counts;
}

bool PictureRegionCounts::GatheredFor(const std::vector<RegionOfInterest>& regions) const {
  const std::vector<analysis::Region> ranges = RegionRanges(regions);
  return std::all_of(curves_.begin(), curves_.end(),
                     [&ranges](const Curve& curve) { return curve.gathered_for == ranges; });
}

void PictureRegionCounts::Analyse(Curve& curve, const std::vector<RegionOfInterest>& regions) {
  if (!curve.changed && curve.analysed_for == regions) return;
  curve.changed = false;
  // The same file in the same slot with the same counts as in the picture
  // before: its analyses stand.
  const auto same = std::find_if(before_.begin(), before_.end(), [&](const Curve& old) {
    return old.path == curve.path && old.n == curve.n && !old.changed && old.analysed_for == regions &&
           old.gathered_for == curve.gathered_for && SameCounts(old.counts, curve.counts, RegionRanges(regions));
  });
  curve.analysed_for = regions;
  if (same != before_.end()) {
    curve.analyses = same->analyses;
    return;
  }
  curve.analyses.clear();
  for (const RegionOfInterest& region : regions) {
    curve.analyses.push_back(
        analysis::AnalyseRegion(curve.counts.CountsFor(region.channels), region.channels, region.background));
  }
  ++curves_analysed_;
}

std::vector<RegionRow> PictureRegionCounts::Rows(const std::vector<RegionOfInterest>& regions) {
  for (Curve& curve : curves_) Analyse(curve, regions);
  std::vector<RegionRow> rows;
  rows.reserve(regions.size() * curves_.size());
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (const Curve& curve : curves_) rows.push_back({curve.path, curve.n, curve.analyses[r]});
  }
  return rows;
}

namespace {

// The energy columns go after `to`: the third column.
constexpr int kEnergyColumn = 3;

// A line of tab-separated fields as spreadsheets read them: a field holding a
// tab, a line end or a double quote (a path may) is put in double quotes,
// its quotes doubled, so that it stays one field of one row.
QString TabSeparatedLine(const QStringList& fields) {
  QString line;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) line += u'\t';
    const QString& field = fields[i];
    if (field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r') || field.contains(u'"')) {
      line += u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    } else {
      line += field;
    }
  }
  return line + u'\n';
}

}  // namespace

QStringList RegionListColumns(bool calibrated) {
  QStringList columns;
  for (const std::string& column : analysis::RegionTableColumns()) columns.append(QString::fromStdString(column));
  if (calibrated) {
    columns.insert(kEnergyColumn, QStringLiteral("to_energy"));
    columns.insert(kEnergyColumn, QStringLiteral("from_energy"));
  }
  return columns;
}

QStringList RegionListFields(const RegionRow& row, const std::optional<Calibration>& calibration) {
  QStringList fields;
  for (const std::string& field : analysis::RegionTableFields(row.path.toStdString(), row.analysis)) {
    fields.append(QString::fromStdString(field));
  }
  if (calibration) {
    const auto energy = [&calibration](std::int64_t channel) {
      return QString::fromStdString(analysis::FormatNumber(calibration->Shown(static_cast<double>(channel))));
    };
    fields.insert(kEnergyColumn, energy(row.analysis.region.to));
    fields.insert(kEnergyColumn, energy(row.analysis.region.from));
  }
  return fields;
}

QString RegionListText(const std::vector<RegionRow>& rows, const std::optional<Calibration>& calibration) {
  QString text = TabSeparatedLine(RegionListColumns(calibration.has_value()));
  for (const RegionRow& row : rows) text += TabSeparatedLine(RegionListFields(row, calibration));
  return text;
}

QByteArray RegionCsvText(const std::vector<RegionRow>& rows) {
  std::string text = analysis::RegionTableHeader() + '\n';
  for (const RegionRow& row : rows) {
    text += analysis::RegionTableRow(row.path.toStdString(), row.analysis);
    text += '\n';
  }
  return QByteArray::fromStdString(text);
}

}  // namespace qkt
