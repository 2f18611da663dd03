// The regions' counts of the picture's curves and their analyses, redone only for curves whose counts changed.
#include "plot/render/region_counts.h"

#include <algorithm>
#include <string>

#include <cmath>
#include <utility>

#include "platform/file_names.h"
#include "plot/analysis/region_table.h"
#include "plot/io/spectrum_entry.h"
#include "plot/render/energy_entries.h"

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

analysis::RegionAnalysis OnPositions(analysis::RegionAnalysis result, analysis::Region region,
                                     std::span<const double> positions) {
  // What is in points becomes what is in the picture's positions: a place
  // through the points' positions, a width by the spacing there.
  const auto spacing = [&](const std::optional<double>& at) {
    if (!at || positions.size() < 2) return 1.0;
    return std::abs(PositionAtIndex(positions, *at + 0.5) - PositionAtIndex(positions, *at - 0.5));
  };
  const std::optional<double> centre = result.centroid ? result.centroid : result.fit.centroid;
  const double scale = spacing(centre);
  const auto place = [&](std::optional<double>& value) {
    if (value) value = PositionAtIndex(positions, *value);
  };
  const auto widen = [&](std::optional<double>& value) {
    if (value) value = *value * scale;
  };
  place(result.centroid);
  widen(result.centroid_error);
  widen(result.fwhm);
  place(result.fit.centroid);
  widen(result.fit.centroid_error);
  widen(result.fit.sigma);
  widen(result.fit.sigma_error);
  widen(result.fit.fwhm);
  widen(result.fit.fwhm_error);
  result.region = region;
  return result;
}

double ValueScaleFor(double largest) {
  if (!(largest > 0.0) || !std::isfinite(largest)) return 1.0;
  const int exponent = std::ilogb(largest);  // largest lies in [2^exponent, 2^(exponent + 1))
  return exponent >= 29 ? 1.0 : std::ldexp(1.0, 29 - exponent);
}

analysis::RegionAnalysis Unscaled(analysis::RegionAnalysis result, double scale) {
  if (scale == 1.0) return result;
  for (std::optional<double>* sum :
       {&result.gross, &result.background, &result.net, &result.net_error, &result.fit.area, &result.fit.area_error}) {
    if (*sum) *sum = **sum / scale;
  }
  return result;
}

analysis::RegionAnalysis WithoutPoissonErrors(analysis::RegionAnalysis result) {
  result.net_error.reset();
  result.centroid_error.reset();
  result.fit.centroid_error.reset();
  result.fit.sigma_error.reset();
  result.fit.fwhm_error.reset();
  result.fit.area_error.reset();
  result.fit.chi2_ndf.reset();
  return result;
}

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
                                                           const std::vector<RegionOfInterest>& regions,
                                                           CurvePoints points) {
  if (regions.empty()) return nullptr;
  Curve curve;
  curve.path = path;
  curve.n = n;
  curve.gathered_for = RegionRanges(regions);
  curve.counts_values = points.counts;
  if (!points.positions.empty()) {
    curve.point_ranges = PointRanges(points.positions, regions);
    curve.positions = std::move(points.positions);
  }
  curve.counts = analysis::CountGatherer(curve.point_ranges.empty() ? curve.gathered_for : curve.point_ranges);
  curve.value_scale = points.value_scale;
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
           old.gathered_for == curve.gathered_for && old.point_ranges == curve.point_ranges &&
           old.positions == curve.positions &&
           SameCounts(old.counts, curve.counts,
                      curve.point_ranges.empty() ? RegionRanges(regions) : curve.point_ranges);
  });
  curve.analysed_for = regions;
  if (same != before_.end()) {
    curve.analyses = same->analyses;
    return;
  }
  curve.analyses.clear();
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const RegionOfInterest& region = regions[r];
    if (curve.point_ranges.size() != regions.size()) {
      curve.analyses.push_back(
          analysis::AnalyseRegion(curve.counts.CountsFor(region.channels), region.channels, region.background));
    } else {
      const analysis::Region points = curve.point_ranges[r];
      analysis::RegionAnalysis result =
          analysis::AnalyseRegion(curve.counts.CountsFor(points), points, region.background);
      curve.analyses.push_back(OnPositions(std::move(result), region.channels, curve.positions));
    }
    if (!curve.counts_values) {
      curve.analyses.back() = Unscaled(WithoutPoissonErrors(std::move(curve.analyses.back())), curve.value_scale);
    }
  }
  ++curves_analysed_;
}

std::vector<RegionRow> PictureRegionCounts::Rows(const std::vector<RegionOfInterest>& regions) {
  for (Curve& curve : curves_) Analyse(curve, regions);
  std::vector<RegionRow> rows;
  rows.reserve(regions.size() * curves_.size());
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (const Curve& curve : curves_) rows.push_back({curve.path, curve.n, curve.analyses[r], curve.counts_values});
  }
  return rows;
}

namespace {

// The energy columns go after `to`: the third column.
constexpr int kEnergyColumn = 3;

}  // namespace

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
  for (const std::string& field : analysis::RegionTableFields(CaptionOfEntry(row.path).toStdString(), row.analysis)) {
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

std::string EnergyRegionTableHeader() {
  std::vector<std::string> columns = analysis::RegionTableColumns();
  columns.insert(columns.begin() + kEnergyColumn,
                 {"from_energy", "to_energy", "centroid_energy", "fit_centroid_energy"});
  std::string header;
  for (const std::string& column : columns) header += (header.empty() ? "" : ",") + column;
  return header;
}

std::string EnergyRegionTableRow(std::string_view file, const analysis::RegionAnalysis& analysis,
                                 const Calibration& axis) {
  std::vector<std::string> fields = analysis::RegionTableFields(file, analysis);
  const auto energy = [&axis](std::optional<double> position) {
    const double shown = position ? axis.Shown(*position) : 0.0;
    return position && std::isfinite(shown) ? analysis::FormatNumber(shown) : std::string();
  };
  fields.insert(fields.begin() + kEnergyColumn,
                {energy(static_cast<double>(analysis.region.from)), energy(static_cast<double>(analysis.region.to)),
                 energy(analysis.centroid), energy(analysis.fit.centroid)});
  std::string row = analysis::CsvField(fields.front());
  for (std::size_t i = 1; i < fields.size(); ++i) row += ',' + fields[i];
  return row;
}

QByteArray RegionCsvText(const std::vector<RegionRow>& rows, const std::optional<Calibration>& calibration) {
  // The path is the one field that may need quoting: numbers and names do
  // not. A file name in its own bytes; CR LF, as every CSV of the program (RFC 4180).
  const auto line = [](const std::string& first, const QStringList& fields) {
    std::string text = analysis::CsvField(first);
    for (qsizetype i = 1; i < fields.size(); ++i) text += ',' + fields[i].toStdString();
    return text + "\r\n";
  };
  const QStringList columns = RegionListColumns(calibration.has_value());
  std::string text = line(columns.front().toStdString(), columns);
  for (const RegionRow& row : rows) {
    text += line(NativePath(CaptionOfEntry(row.path)).toStdString(), RegionListFields(row, calibration));
  }
  return QByteArray::fromStdString(text);
}

}  // namespace qkt
