#pragma once
// Savitzky–Golay smoothing and first derivatives of equally spaced values:
// each value is replaced by that of the polynomial (of the filter's order)
// fitted by least squares to the window of points around it, or by that
// polynomial's slope. In the interior that is one convolution with weights
// computed once; the first and last half-window of values take the
// polynomial fitted to the first and last whole window, evaluated at their
// own places, so the result is as long as the values (SciPy's
// savgol_filter(mode='interp') does the same). Slopes are per index step:
// the caller divides by the grid's step.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace qkt::analysis {

// The windows and orders the filters take: odd windows of 5 to 51 points,
// orders 2 to 4 (always below the window).
inline constexpr int kSmallestWindow = 5;
inline constexpr int kLargestWindow = 51;
inline constexpr int kLowestOrder = 2;
inline constexpr int kHighestOrder = 4;

struct SavitzkyGolayWindow {
  int points = 0;  // odd, kSmallestWindow..kLargestWindow
  int order = 0;   // kLowestOrder..kHighestOrder
  friend bool operator==(const SavitzkyGolayWindow&, const SavitzkyGolayWindow&) = default;
};

bool ValidWindow(SavitzkyGolayWindow window);

// What the filter gives: the fitted polynomial's value or its first derivative.
enum class SavitzkyGolayOutput { Value, Slope };

// The weights w_j (j = 0..points − 1) that give the fitted polynomial's value
// or slope at point `at` (0..points − 1) of a window from its points' values
// y_j: Σ w_j·y_j. With t_j = j − at, they are the least-squares solution
// w = A (AᵀA)⁻¹ e, A_jk = t_j^k (k = 0..order), e the value (e_0 = 1) or the
// slope (e_1 = 1) of the polynomial at t = 0. Computed in long double on an
// abscissa scaled to [−1, 1], so that they are exact to the last bits of a
// double for every window and order taken. `window` must be valid.
std::vector<double> SavitzkyGolayWeights(SavitzkyGolayWindow window, SavitzkyGolayOutput output, int at);

// The two ways the interior's convolution is compiled: for any x86-64 (SSE2),
// and with AVX2 and FMA where the processor has them. They agree to rounding.
enum class ConvolutionKernel { Plain, Avx2 };
bool Runnable(ConvolutionKernel kernel);
ConvolutionKernel BestKernel();

// The number of parts (one thread each) the interior of n values is split
// into on a processor of `processors` threads (0 when unknown): one below
// 2^18 values, then one more for each further 2^17, at most four and no more
// than the processors.
std::size_t FilterParts(std::size_t n, unsigned processors);

// For tests and benchmarks: filters from now on split their interior into
// `parts` parts (1 to 4; more are taken as 4) whatever the length and the
// processors, but never more than n / (window's points), so that each part
// holds a window; 0 gives the automatic choice (FilterParts) back.
void ForceFilterParts(std::size_t parts);

// A filter of one window and output, its weights computed once.
class SavitzkyGolayFilter {
 public:
  // `window` must be valid (ValidWindow). Every weight is multiplied by
  // `scale`: a derivative's 1/step gives slopes per x unit in the same pass.
  SavitzkyGolayFilter(SavitzkyGolayWindow window, SavitzkyGolayOutput output, double scale = 1.0);

  SavitzkyGolayWindow Window() const { return window_; }
  SavitzkyGolayOutput Output() const { return output_; }
  // The interior's weights (the window's middle point), and the edges' for
  // the first and last half-window of the values (row p of the first is point
  // p of the first window, row p of the last is point half + 1 + p of the last).
  std::span<const double> Centre() const { return centre_; }
  std::span<const double> FirstEdge(int p) const;
  std::span<const double> LastEdge(int p) const;

  // Filters `values` (at least Window().points of them) in place. Returns
  // false if some result is not finite (then the values are partly filtered).
  // `alongside`, when given, is called with (first, count) for stretches of
  // the indices 0..n − 1 as the filter passes them, for work that should
  // stream through memory with it (a derivative's check of its grid), so
  // that its reading hides behind the filter's arithmetic. A long spectrum
  // is filtered in parts by up to four threads (FilterParts), each calling it
  // for its own part's stretches: it may be called from several threads at
  // once, for stretches that never overlap, not in the order of the indices,
  // and every index is passed exactly once. It must not throw. The results
  // are the same to the last bit however many parts there are.
  using Alongside = std::function<void(std::size_t first, std::size_t count)>;
  bool Apply(std::span<double> values, ConvolutionKernel kernel = BestKernel(), const Alongside& alongside = {}) const;

 private:
  SavitzkyGolayWindow window_;
  SavitzkyGolayOutput output_;
  std::vector<double> centre_;
  std::vector<double> edges_;  // half rows of the first window's points, then half of the last window's
};

}  // namespace qkt::analysis
