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
};

class PictureRegionCounts {
 public:
  // The picture was blanked: no curves.
  void Blanked();
  // The file at `path` is drawn as the n-th curve while `regions` hold: its
  // counts go to the gatherer returned; nullptr (nothing kept) when there is no region.
  analysis::CountGatherer* CurveStarted(const QString& path, std::int32_t n,
                                        const std::vector<RegionOfInterest>& regions);
  // The same for a curve whose counts were gathered ahead, for `gathered_for`.
  // Taken only when those are the ranges of `regions`; false otherwise.
  bool CurveGathered(const QString& path, std::int32_t n, const std::vector<RegionOfInterest>& regions,
                     const std::vector<analysis::Region>& gathered_for, analysis::CountGatherer gathered);
  // The last curve, the n-th of `path`, is drawn on with appended counts:
  // its gatherer, or nullptr when it has none (it was drawn with no region).
  analysis::CountGatherer* CurveContinued(const QString& path, std::int32_t n);

  // Whether `counts` are the first curve's of the picture: the curve a region's fit is drawn over.
  bool IsFirstCurve(const analysis::CountGatherer* counts) const {
    return counts != nullptr && !curves_.empty() && &curves_.front().counts == counts;
  }
  // The last curve's counts; nullptr without a curve.
  const analysis::CountGatherer* LastCurve() const { return curves_.empty() ? nullptr : &curves_.back().counts; }
  // The first curve's file and its counts around `region`; none without a curve.
  std::optional<std::pair<QString, analysis::ChannelCounts>> FirstCurveCounts(analysis::Region region) const {
    if (curves_.empty()) return std::nullopt;
    return std::pair{curves_.front().path, curves_.front().counts.CountsFor(region)};
  }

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
// The rows as tab-separated text, the columns first, each line ended, fields quoted as spreadsheets read them.
QString RegionListText(const std::vector<RegionRow>& rows, const std::optional<Calibration>& calibration);
// The rows as the renderer prints them: the CSV table (UTF-8, a file name
// in its own bytes) under the region table's columns (the energies of `from`
// and `to` after `to` when calibrated), each line ended in CR LF.
QByteArray RegionCsvText(const std::vector<RegionRow>& rows, const std::optional<Calibration>& calibration);

// The ranges of `regions`, in their order.
std::vector<analysis::Region> RegionRanges(const std::vector<RegionOfInterest>& regions);

}  // namespace qkt
