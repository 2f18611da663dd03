#pragma once
// The counts that the picture's regions of interest need from each curve,
// gathered while the curve is drawn (see CountGatherer), and the analyses
// made from them. Kept beside the picture like its pixel record: blanking
// the picture forgets its curves, drawing a curve gathers afresh, and live
// view's appended counts go on with the last curve's gathering. A curve is
// analysed only when its counts have changed since its last analysis: a
// redraw that read the same counts for a curve (another file changed) takes
// the analyses it had.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plot/analysis/count_gatherer.h"
#include "plot/analysis/region_analysis.h"
#include "plot/axes/calibration.h"
#include "plot/model/region_of_interest.h"

namespace qkt {

// One region's analysis over one curve: the curve's file, its slot in the
// picture (the n it was drawn with) and the numbers.
struct RegionRow {
  QString path;
  std::int32_t n = 0;
  analysis::RegionAnalysis analysis;
  // False for values that are not counts (rates, normalised data): no
  // Poisson error is claimed, and the error fields are empty.
  bool counts = true;
};

// Where a curve's points stand when it is a spectrum of energies (its
// positions on the picture's axis, energy_entries.h), and whether its values are counts.
struct CurvePoints {
  std::vector<double> positions;  // empty: point i at channel i
  bool counts = true;
  // Values that are not counts are gathered as the nearest whole numbers of
  // value × this, a power of two that takes their largest near 2^30, so that a
  // region's sums keep nine digits of them; the sums are divided by it again.
  double value_scale = 1.0;
};

// The value scale for values whose largest magnitude is `largest`: a power of
// two that takes it near 2^30 (1 for none, or for values beyond that already).
double ValueScaleFor(double largest);
// An analysis of values gathered × `scale` made one of the values: its sums divided by it.
analysis::RegionAnalysis Unscaled(analysis::RegionAnalysis result, double scale);

// An analysis over a curve's points made one over the picture's positions:
// the region's channels, the centroids placed through the points' positions,
// the widths and their errors scaled by the spacing of the points there.
analysis::RegionAnalysis OnPositions(analysis::RegionAnalysis result, analysis::Region region,
                                     std::span<const double> positions);
// The analysis without the errors that rest on Poisson counting statistics.
analysis::RegionAnalysis WithoutPoissonErrors(analysis::RegionAnalysis result);

class PictureRegionCounts {
 public:
  // The picture was blanked: no curves.
  void Blanked();
  // The file at `path` is drawn as the n-th curve while `regions` hold: its
  // counts go to the gatherer returned; nullptr (nothing kept) when there is no region.
  // A spectrum of energies gives its `points`: the regions are gathered
  // over the points that their positions hold, and analysed in positions.
  analysis::CountGatherer* CurveStarted(const QString& path, std::int32_t n,
                                        const std::vector<RegionOfInterest>& regions, CurvePoints points = {});
  // The same for a curve whose counts were gathered ahead, for `gathered_for`.
  // Taken only when those are the ranges of `regions`; false otherwise.
  bool CurveGathered(const QString& path, std::int32_t n, const std::vector<RegionOfInterest>& regions,
                     const std::vector<analysis::Region>& gathered_for, analysis::CountGatherer gathered);
  // The last curve, the n-th of `path`, is drawn on with appended counts:
  // its gatherer, or nullptr when it has none (it was drawn with no region).
  analysis::CountGatherer* CurveContinued(const QString& path, std::int32_t n);

  // The place of the curve whose counts are `counts` among the picture's
  // curves, in drawing order (a region's fit is drawn over its curve); none
  // for counts of no curve.
  std::optional<std::size_t> CurveOf(const analysis::CountGatherer* counts) const {
    for (std::size_t k = 0; k < curves_.size() && counts != nullptr; ++k) {
      if (&curves_[k].counts == counts) return k;
    }
    return std::nullopt;
  }
  // The picture's curves (their entries' keys), in drawing order.
  QStringList CurvePaths() const {
    QStringList paths;
    for (const Curve& curve : curves_) paths << curve.path;
    return paths;
  }
  // The `index`-th curve's file and its counts around `region`; none without such a curve.
  std::optional<std::pair<QString, analysis::ChannelCounts>> CurveCounts(std::size_t index,
                                                                         analysis::Region region) const {
    if (index >= curves_.size()) return std::nullopt;
    return std::pair{curves_[index].path, curves_[index].counts.CountsFor(region)};
  }
  // The last curve's counts; nullptr without a curve.
  const analysis::CountGatherer* LastCurve() const { return curves_.empty() ? nullptr : &curves_.back().counts; }
  // Whether some curve's counts are kept.
  bool HasCurves() const { return !curves_.empty(); }
  // Whether the curves were gathered for exactly the ranges of `regions`
  // (their background kinds aside): when not, the picture is to be drawn again.
  bool GatheredFor(const std::vector<RegionOfInterest>& regions) const;

  // Every region of `regions` over every curve drawn, in region order, then in
  // drawing order. Curves whose counts did not change keep their analyses.
  std::vector<RegionRow> Rows(const std::vector<RegionOfInterest>& regions);

  // How many times a curve's regions were analysed: for tests of what a
  // live update analyses again.
  std::int64_t CurvesAnalysed() const { return curves_analysed_; }

 private:
  struct Curve {
    QString path;
    std::int32_t n = 0;
    std::vector<analysis::Region> gathered_for;
    std::vector<analysis::Region> point_ranges;  // a spectrum of energies': each region's points
    std::vector<double> positions;               // its points' positions
    bool counts_values = true;
    double value_scale = 1.0;  // the values gathered were × this
    analysis::CountGatherer counts{{}};
    bool changed = true;  // counts arrived since the last analysis
    std::vector<RegionOfInterest> analysed_for;
    std::vector<analysis::RegionAnalysis> analyses;  // one per region of analysed_for
  };
  void Analyse(Curve& curve, const std::vector<RegionOfInterest>& regions);

  std::vector<Curve> curves_;
  std::vector<Curve> before_;  // the curves of the picture blanked last, for their analyses
  std::int64_t curves_analysed_ = 0;
};

// The region table's columns: those of the CSV table, with the energies of
// the first and last channel after `to` when the axis is calibrated.
QStringList RegionListColumns(bool calibrated);
// A row's fields under those columns: the path as it was listed.
QStringList RegionListFields(const RegionRow& row, const std::optional<Calibration>& calibration);
// A line of tab-separated fields, ended, quoted as spreadsheets read them.
QString TabSeparatedLine(const QStringList& fields);
// The rows as tab-separated text, the columns first, each line ended, fields quoted as spreadsheets read them.
QString RegionListText(const std::vector<RegionRow>& rows, const std::optional<Calibration>& calibration);
// The rows as the renderer prints them: the CSV table (UTF-8, a file name
// in its own bytes) under the region table's columns (the energies of `from`
// and `to` after `to` when calibrated), each line ended in CR LF.
QByteArray RegionCsvText(const std::vector<RegionRow>& rows, const std::optional<Calibration>& calibration);

// The CSV table of the regions with their energies on a picture's energy
// axis: after `to`, from_energy, to_energy, centroid_energy and
// fit_centroid_energy (what the axis shows at those positions).
std::string EnergyRegionTableHeader();
std::string EnergyRegionTableRow(std::string_view file, const analysis::RegionAnalysis& analysis,
                                 const Calibration& axis);

// The ranges of `regions`, in their order.
std::vector<analysis::Region> RegionRanges(const std::vector<RegionOfInterest>& regions);

}  // namespace qkt
