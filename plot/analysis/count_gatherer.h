#pragma once
// Gathering a curve's counts for its regions of interest while the curve is
// read for drawing, so that a large file is not read a second time: only the
// channels that some region holds are kept (overlapping and touching regions
// share one stretch), and memory follows the regions' widths, not the file's.

#include <cstdint>
#include <span>
#include <vector>

#include "plot/analysis/region_analysis.h"

namespace qkt::analysis {

class CountGatherer {
 public:
  explicit CountGatherer(std::span<const Region> regions);

  // Takes the counts of the channels from `first_channel` on, keeping those
  // that a region holds. Counts arrive in channel order without gaps, as a
  // file is read; a batch that does not continue the last one starts the
  // gathering afresh from its first channel (as a redraw reads again).
  void Put(std::int64_t first_channel, std::span<const std::int32_t> counts);

  // Whether any of channels first_channel..first_channel + n − 1 is kept: the
  // caller converts counts (from the reader's keys) only where it is.
  bool Wants(std::int64_t first_channel, std::int64_t n) const;
  // The last channel a region holds; after it, reading for the regions can stop.
  // Below every channel when there is no region.
  std::int64_t LastWanted() const;

  // The counts gathered around `region`, for AnalyseRegion: those of the
  // stretch that holds its first channel (a region of the curve's end gets
  // those read so far, and its analysis then says what does not exist).
  ChannelCounts CountsFor(Region region) const;

 private:
  struct Stretch {
    std::int64_t from;
    std::int64_t to;
    std::int64_t first = 0;            // the channel of counts[0]: `from`, or the first read after it
    std::vector<std::int32_t> counts;  // of first, first + 1, ... as far as read
  };
  std::vector<Stretch> stretches_;  // in channel order, apart from one another
  std::int64_t next_channel_ = 0;   // the channel the next batch should start at
};

}  // namespace qkt::analysis
