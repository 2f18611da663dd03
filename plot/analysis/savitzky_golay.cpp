// Savitzky–Golay weights by least squares, and the filter: the interior one
// convolution with the centre's weights, done in place through a small
// staging block (so that a long spectrum needs no second array of its
// length), the edges from copies of the first and last window.
#include "plot/analysis/savitzky_golay.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numeric>
#include <thread>
#include <type_traits>
#include <system_error>
#include <utility>

namespace qkt::analysis {
namespace {

constexpr std::size_t kMostTerms = kHighestOrder + 1;
using Matrix = std::array<std::array<long double, kMostTerms>, kMostTerms>;
using Vector = std::array<long double, kMostTerms>;

// Solves G g = v for the symmetric positive definite terms × terms matrix G
// by Gaussian elimination with partial pivoting.
Vector Solve(Matrix g, Vector v, std::size_t terms) {
  for (std::size_t column = 0; column < terms; ++column) {
    std::size_t pivot = column;
    for (std::size_t row = column + 1; row < terms; ++row) {
      if (std::fabs(g[row][column]) > std::fabs(g[pivot][column])) pivot = row;
    }
    std::swap(g[column], g[pivot]);
    std::swap(v[column], v[pivot]);
    for (std::size_t row = column + 1; row < terms; ++row) {
      const long double factor = g[row][column] / g[column][column];
      for (std::size_t k = column; k < terms; ++k) g[row][k] -= factor * g[column][k];
      v[row] -= factor * v[column];
    }
  }
  Vector solution{};
  for (std::size_t row = terms; row-- > 0;) {
    long double sum = v[row];
    for (std::size_t k = row + 1; k < terms; ++k) sum -= g[row][k] * solution[k];
    solution[row] = sum / g[row][row];
  }
  return solution;
}

// The least-squares fit of a window's values by a polynomial of its order,
// on the abscissa u_j = (j − half)/half in [−1, 1], where the normal
// equations stay well conditioned: the same for every point of the window.
class LeastSquares {
 public:
  explicit LeastSquares(SavitzkyGolayWindow window)
      : points_(static_cast<std::size_t>(window.points)),
        terms_(static_cast<std::size_t>(window.order) + 1),
        half_(window.points / 2),
        scale_(static_cast<long double>(window.points / 2)),
        powers_(points_) {
    for (std::size_t j = 0; j < points_; ++j) {
      const long double u = static_cast<long double>(static_cast<int>(j) - half_) / scale_;
      long double power = 1.0L;
      for (std::size_t k = 0; k < terms_; ++k, power *= u) powers_[j][k] = power;
    }
    for (const Vector& row : powers_) {
      for (std::size_t a = 0; a < terms_; ++a) {
        for (std::size_t b = 0; b < terms_; ++b) normal_[a][b] += row[a] * row[b];
      }
    }
  }

  // The weights of the fitted polynomial's value or slope (in index units) at point `at`.
  std::vector<double> Row(SavitzkyGolayOutput output, int at) const {
    const long double u0 = static_cast<long double>(at - half_) / scale_;
    Vector wanted{};
    long double power = 1.0L;  // u0^k, or u0^(k − 1) for the slope
    for (std::size_t k = 0; k < terms_; ++k) {
      if (output == SavitzkyGolayOutput::Value) {
        wanted[k] = power;
        power *= u0;
      } else if (k > 0) {
        wanted[k] = static_cast<long double>(k) * power / scale_;
        power *= u0;
      }
    }
    Vector solution = Solve(normal_, wanted, terms_);
    if (at == half_) {
      // On the symmetric abscissa the value's polynomial has no odd terms and the
      // slope's no even ones; dropping their rounding makes the centre's weights
      // exactly symmetric or antisymmetric, as the folded convolution takes them.
      for (std::size_t k = output == SavitzkyGolayOutput::Value ? 1 : 0; k < terms_; k += 2) solution[k] = 0.0L;
    }
    std::vector<double> weights(points_);
    for (std::size_t j = 0; j < points_; ++j) {
      long double sum = 0.0L;
      for (std::size_t k = 0; k < terms_; ++k) sum += powers_[j][k] * solution[k];
      weights[j] = static_cast<double>(sum);
    }
    return weights;
  }

 private:
  std::size_t points_;
  std::size_t terms_;
  int half_;
  long double scale_;
  std::vector<Vector> powers_;
  Matrix normal_{};
};

// ---- The interior's convolution ----------------------------------------------------------------
//
// The centre's weights are symmetric for values (c_−k = c_k) and
// antisymmetric for slopes (c_−k = −c_k, c_0 = 0), so each output is
//   c_0·y_0 + Σ_k c_k·(y_−k + y_k)   or   Σ_k c_k·(y_k − y_−k),   k = 1..half,
// half the multiplications, the additions on the processor's other pipes.
// Outputs are computed side by side in the lanes of the compiler's vector
// types (a loop over the weights inside one over the outputs is otherwise
// vectorised as a reduction, in order, which gains nothing), kVectors
// vectors a run. For the k of one residue modulo the lane count, the vectors
// a run needs slide by one vector from one k to the next, so each step loads
// one vector on each side and keeps the rest in registers.

typedef double TwoLanes __attribute__((vector_size(16)));
typedef double FourLanes __attribute__((vector_size(32)));
// Three vectors a run: with two sets of sums and the slots of both sides,
// fourteen of the sixteen registers (four would spill sums to the stack).
constexpr std::size_t kVectors = 3;
constexpr std::size_t kUnrolled = 2 * kVectors / std::gcd(kVectors, std::size_t{2});  // steps a round

// A long interior is split into parts of at least kPartValues values, one
// thread each (a part takes a tenth to a third of a millisecond, a thread's
// start some tens of microseconds), at most kMostParts and no more than the
// processor's threads: the convolution of a long window is bound by its
// loads, so each part adds its core's.
constexpr std::size_t kPartValues = std::size_t{1} << 17;
constexpr std::size_t kMostParts = 4;
std::atomic<std::size_t> forced_parts{0};

// Outputs are computed in blocks of kBlock from a staging copy of the originals they need.
constexpr std::size_t kBlock = 528;
constexpr std::size_t kLine = 64 / sizeof(double);  // doubles a cache line

// Vectors loaded from and stored at any double's address by memcpy, which
// the compilers make single unaligned moves (a type of lower alignment does
// not survive template arguments in every compiler). A load returns its
// vector, so that the slots it goes to stay registers; inlined always, so
// the ABI of vectors passed by value, of which the compilers warn (up to the
// end of the convolution), never applies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename Lanes>
[[gnu::always_inline]] inline Lanes Loaded(const double* from) {
  Lanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

template <typename Lanes>
[[gnu::always_inline]] inline void Store(double* to, const Lanes& lanes) {
  std::memcpy(to, &lanes, sizeof lanes);
}

// Bit 63 is set when some value is not finite: a value's exponent bits plus
// one in the lowest of them carry into bit 63 only when they are all set.
// Additions, ands and ors: they vectorise even with SSE2 alone.
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
[[gnu::always_inline]] inline std::uint64_t NotFiniteBits(const double* values, std::size_t n) {
  std::uint64_t gathered = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, values + i, sizeof bits);
    gathered |= (bits & 0x7FF0000000000000u) + 0x0010000000000000u;
  }
  return gathered;
}

// Copies n values a vector at a time: as memcpy, or a loop the compiler
// takes for one, the copy becomes a string move, which costs a fifth of a
// whole short filter's time.
template <typename Lanes>
[[gnu::always_inline]] inline void Copy(const double* from, double* to, std::size_t n) {
  constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(double);
  std::size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Lanes lanes = Loaded<Lanes>(from + i);
    __asm__("" : "+m"(lanes));  // keeps it a loop of vector moves
    Store(to + i, lanes);
  }
  for (; i < n; ++i) to[i] = from[i];
}

// One run: the kVectors·lanes outputs whose centres start at `centre`, from
// the folded weights c_0..c_half. For each residue of k modulo the lanes, the vectors at centre ∓ k + v·lanes
// (v = 0..kVectors − 1) slide by one from one k to the next: the slots hold
// them in turn, the step s (mod kVectors) finding vector v on the left in
// slot (v − s) and on the right in slot (v + s), and loading the one that
// comes in over the one that leaves, so that nothing is moved between
// registers. Successive steps add into two sets of sums in turn, so that each
// addition waits for the one two steps before it (a fused multiply-add's
// latency is about two steps' throughput).
template <typename Lanes, bool kSymmetric>
[[gnu::always_inline]] inline void Run(const double* taps, std::size_t half, const double* centre, double* out) {
  constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(double);
  Lanes sums[2][kVectors];
  for (std::size_t v = 0; v < kVectors; ++v) {
    sums[0][v] = kSymmetric ? taps[0] * Loaded<Lanes>(centre + v * kLanes) : Lanes{};
    sums[1][v] = Lanes{};
  }
  for (std::size_t residue = 1; residue <= kLanes && residue <= half; ++residue) {
    Lanes left[kVectors];
    Lanes right[kVectors];
    for (std::size_t v = 0; v < kVectors; ++v) {
      left[v] = Loaded<Lanes>(centre - residue + v * kLanes);
      right[v] = Loaded<Lanes>(centre + residue + v * kLanes);
    }
    // Step s of k: adds its terms; false when k is this residue's last, else loads what the next k needs.
    const auto step = [&]<std::size_t s>(std::size_t k, std::integral_constant<std::size_t, s>) {
      const double tap = taps[k];
      for (std::size_t v = 0; v < kVectors; ++v) {
        const Lanes& l = left[(v + kUnrolled * kVectors - s) % kVectors];
        const Lanes& r = right[(v + s) % kVectors];
        sums[s % 2][v] += tap * (kSymmetric ? l + r : r - l);
      }
      if (k + kLanes > half) return false;
      left[(kUnrolled * kVectors - s - 1) % kVectors] = Loaded<Lanes>(centre - (k + kLanes));
      right[s % kVectors] = Loaded<Lanes>(centre + (k + kLanes) + (kVectors - 1) * kLanes);
      return true;
    };
    // kUnrolled steps a round, after which slots and sets are where they began.
    const auto round = [&]<std::size_t... s>(std::size_t k, std::index_sequence<s...>) {
      return (step(k + s * kLanes, std::integral_constant<std::size_t, s>{}) && ...);
    };
    for (std::size_t k = residue; round(k, std::make_index_sequence<kUnrolled>{}); k += kUnrolled * kLanes) {
    }
  }
  for (std::size_t v = 0; v < kVectors; ++v) Store(out + v * kLanes, Lanes(sums[0][v] + sums[1][v]));
}

// One output, its terms added in the order a lane of Run adds them (by
// residue of k modulo the lanes, steps into two sums in turn), so that an
// output is the same to the last bit whether a run or this computes it:
// the interior's tail and the points between a long spectrum's parts.
template <typename Lanes, bool kSymmetric>
[[gnu::always_inline]] inline double Single(const double* taps, std::size_t half, const double* centre) {
  constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(double);
  double sums[2] = {kSymmetric ? taps[0] * centre[0] : 0.0, 0.0};
  for (std::size_t residue = 1; residue <= kLanes && residue <= half; ++residue) {
    std::size_t step = 0;
    for (std::size_t k = residue; k <= half; k += kLanes, ++step) {
      const double l = centre[-static_cast<std::ptrdiff_t>(k)];
      const double r = centre[k];
      sums[step % 2] += taps[k] * (kSymmetric ? l + r : r - l);
    }
  }
  return sums[0] + sums[1];
}

// Outputs out[0 .. count) from originals whose first `half` come before
// out[0]'s: originals[half + i] is the original of out[i]. False if one is
// not finite.
template <typename Lanes, bool kSymmetric>
[[gnu::always_inline]] inline bool Singles(const double* taps, std::size_t half, const double* originals, double* out,
                                           std::size_t count) {
  bool finite = true;
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = Single<Lanes, kSymmetric>(taps, half, originals + half + i);
    finite = finite && std::isfinite(out[i]);
  }
  return finite;
}

// Replaces values[half .. n − half) by the folded sums over the originals,
// through a staging block (so that no second array of the values' length is
// needed); returns false if some result is not finite.
template <typename Lanes, bool kSymmetric>
[[gnu::always_inline]] inline bool ConvolveInterior(const double* taps, std::size_t half, double* values, std::size_t n,
                                                    const SavitzkyGolayFilter::Alongside& alongside) {
  constexpr std::size_t kRun = kVectors * sizeof(Lanes) / sizeof(double);
  const std::size_t reach = 2 * half;  // originals a block needs beyond its own outputs' points
  double stage[kBlock + kLargestWindow];
  std::uint64_t bad = 0;
  std::memcpy(stage, values, reach * sizeof(double));  // the originals of values[0 .. 2·half)
  for (std::size_t first = half; first + half < n;) {
    const std::size_t count = std::min(kBlock, n - half - first);
    // stage[0 .. reach) already holds values[first − half .. first + half); add the rest.
    Copy<Lanes>(values + first + half, stage + reach, count);
    // The next block's originals, asked for while this one is computed: a
    // block is a page, where the processor's own prefetching stops.
    const double* next = values + first + half + count;
    const std::size_t ahead = std::min(count, n - std::min(n, first + half + count));
    for (std::size_t i = 0; i < ahead; i += kLine) __builtin_prefetch(next + i);
    double* out = values + first;
    std::size_t k = 0;
    for (; k + kRun <= count; k += kRun) Run<Lanes, kSymmetric>(taps, half, stage + half + k, out + k);
    for (; k < count; ++k) out[k] = Single<Lanes, kSymmetric>(taps, half, stage + half + k);
    bad |= NotFiniteBits(out, count);
    std::memmove(stage, stage + count, reach * sizeof(double));
    if (alongside) alongside(first, count);
    first += count;
  }
  return (bad & kSignBit) == 0;
}

bool ConvolvePlain(const double* taps, std::size_t half, bool symmetric, double* values, std::size_t n,
                   const SavitzkyGolayFilter::Alongside& alongside) {
  return symmetric ? ConvolveInterior<TwoLanes, true>(taps, half, values, n, alongside)
                   : ConvolveInterior<TwoLanes, false>(taps, half, values, n, alongside);
}

bool SinglesPlain(const double* taps, std::size_t half, bool symmetric, const double* originals, double* out,
                  std::size_t count) {
  return symmetric ? Singles<TwoLanes, true>(taps, half, originals, out, count)
                   : Singles<TwoLanes, false>(taps, half, originals, out, count);
}

__attribute__((target("avx2,fma"))) bool SinglesAvx2(const double* taps, std::size_t half, bool symmetric,
                                                     const double* originals, double* out, std::size_t count) {
  return symmetric ? Singles<FourLanes, true>(taps, half, originals, out, count)
                   : Singles<FourLanes, false>(taps, half, originals, out, count);
}

__attribute__((target("avx2,fma"))) bool ConvolveAvx2(const double* taps, std::size_t half, bool symmetric,
                                                      double* values, std::size_t n,
                                                      const SavitzkyGolayFilter::Alongside& alongside) {
  return symmetric ? ConvolveInterior<FourLanes, true>(taps, half, values, n, alongside)
                   : ConvolveInterior<FourLanes, false>(taps, half, values, n, alongside);
}
#pragma GCC diagnostic pop

}  // namespace

bool ValidWindow(SavitzkyGolayWindow window) {
  return window.points >= kSmallestWindow && window.points <= kLargestWindow && window.points % 2 == 1 &&
         window.order >= kLowestOrder && window.order <= kHighestOrder && window.order < window.points;
}

std::vector<double> SavitzkyGolayWeights(SavitzkyGolayWindow window, SavitzkyGolayOutput output, int at) {
  return LeastSquares(window).Row(output, at);
}

bool Runnable(ConvolutionKernel kernel) {
  if (kernel == ConvolutionKernel::Plain) return true;
  static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return available;
}

ConvolutionKernel BestKernel() {
  return Runnable(ConvolutionKernel::Avx2) ? ConvolutionKernel::Avx2 : ConvolutionKernel::Plain;
}

SavitzkyGolayFilter::SavitzkyGolayFilter(SavitzkyGolayWindow window, SavitzkyGolayOutput output, double scale)
    : window_(window), output_(output) {
  const int half = window.points / 2;
  const LeastSquares fit(window);
  centre_ = fit.Row(output, half);
  edges_.reserve(static_cast<std::size_t>(2 * half * window.points));
  for (int p = 0; p < half; ++p) {
    const std::vector<double> row = fit.Row(output, p);
    edges_.insert(edges_.end(), row.begin(), row.end());
  }
  for (int p = 0; p < half; ++p) {
    const std::vector<double> row = fit.Row(output, half + 1 + p);
    edges_.insert(edges_.end(), row.begin(), row.end());
  }
  if (scale != 1.0) {
    for (double& weight : centre_) weight *= scale;
    for (double& weight : edges_) weight *= scale;
  }
}

std::span<const double> SavitzkyGolayFilter::FirstEdge(int p) const {
  const auto points = static_cast<std::size_t>(window_.points);
  return std::span<const double>(edges_).subspan(static_cast<std::size_t>(p) * points, points);
}

std::span<const double> SavitzkyGolayFilter::LastEdge(int p) const {
  const auto points = static_cast<std::size_t>(window_.points);
  const auto half = points / 2;
  return std::span<const double>(edges_).subspan((half + static_cast<std::size_t>(p)) * points, points);
}

std::size_t FilterParts(std::size_t n, unsigned processors) {
  return std::max<std::size_t>(1, std::min({kMostParts, std::size_t{processors}, n / kPartValues}));
}

void ForceFilterParts(std::size_t parts) { forced_parts.store(std::min(parts, kMostParts), std::memory_order_relaxed); }

bool SavitzkyGolayFilter::Apply(std::span<double> values, ConvolutionKernel kernel, const Alongside& alongside) const {
  const auto points = static_cast<std::size_t>(window_.points);
  const std::size_t n = values.size();
  if (n < points) return false;
  const std::size_t half = points / 2;
  // The edges' windows, before the interior overwrites them.
  std::array<double, kLargestWindow> first{};
  std::array<double, kLargestWindow> last{};
  std::memcpy(first.data(), values.data(), points * sizeof(double));
  std::memcpy(last.data(), values.data() + (n - points), points * sizeof(double));
  if (alongside) alongside(0, half);
  const bool wide = kernel == ConvolutionKernel::Avx2 && Runnable(kernel);
  const bool symmetric = output_ == SavitzkyGolayOutput::Value;
  const double* folded = centre_.data() + half;  // c_0 .. c_half
  const auto convolve = [&](double* from, std::size_t count, const Alongside& along) {
    return wide ? ConvolveAvx2(folded, half, symmetric, from, count, along)
                : ConvolvePlain(folded, half, symmetric, from, count, along);
  };
  bool finite = true;
  static const unsigned processors = std::thread::hardware_concurrency();
  const std::size_t forced = forced_parts.load(std::memory_order_relaxed);
  // Each part holds at least a window's points, so that the stretches below stay in order and inside the values.
  const std::size_t parts = std::min(forced != 0 ? forced : FilterParts(n, processors), n / points);
  if (parts <= 1) {
    finite = convolve(values.data(), n, alongside);
  } else {
    // Each part in place on a thread of its own, over its own stretch of the
    // interior: part k (boundaries b_k = k·n/parts) writes [b_k, b_{k+1} − half)
    // reading [b_k − half, b_{k+1}) (the first from half, the last to
    // n − half), so no part reads what another writes. The `half` outputs
    // before each inner boundary come after, from their originals kept
    // beforehand, each the same to the last bit as one thread gives.
    std::array<std::size_t, kMostParts + 1> bound{};
    for (std::size_t k = 0; k <= parts; ++k) bound[k] = k * n / parts;
    std::array<std::array<double, 3 * kLargestWindow / 2>, kMostParts> gaps;
    for (std::size_t k = 1; k < parts; ++k) {
      std::memcpy(gaps[k].data(), values.data() + (bound[k] - 2 * half), 3 * half * sizeof(double));
    }
    std::array<bool, kMostParts> part_finite{};
    // The alongside work of part k, at its own indices (its stretch starts at b_k − half).
    std::array<Alongside, kMostParts> along{};
    for (std::size_t k = 1; k < parts && alongside; ++k) {
      const std::size_t offset = bound[k] - half;
      along[k] = [&alongside, offset](std::size_t from, std::size_t count) { alongside(from + offset, count); };
    }
    const auto run = [&](std::size_t k) {
      const std::size_t lo = k == 0 ? 0 : bound[k] - half;
      part_finite[k] = convolve(values.data() + lo, bound[k + 1] - lo, k == 0 ? alongside : along[k]);
    };
    // A part whose thread cannot start (the system out of threads) runs on
    // this one after the first: the parts are independent, in any order.
    std::array<std::thread, kMostParts> threads;
    for (std::size_t k = 1; k < parts; ++k) {
      try {
        threads[k] = std::thread(run, k);
      } catch (const std::system_error&) {
      }
    }
    run(0);
    for (std::size_t k = 1; k < parts; ++k) {
      if (threads[k].joinable()) {
        threads[k].join();
      } else {
        run(k);
      }
    }
    for (std::size_t k = 0; k < parts; ++k) finite = finite && part_finite[k];
    for (std::size_t b = 1; b < parts; ++b) {
      if (alongside) alongside(bound[b] - half, half);
      // gaps[b][half + i] is the original of point b_b − half + i.
      finite =
          (wide ? SinglesAvx2(folded, half, symmetric, gaps[b].data(), values.data() + (bound[b] - half), half)
                : SinglesPlain(folded, half, symmetric, gaps[b].data(), values.data() + (bound[b] - half), half)) &&
          finite;
    }
  }
  if (alongside) alongside(n - half, half);
  const auto edge = [&](std::span<const double> weights, const std::array<double, kLargestWindow>& window) {
    double sum = 0.0;
    for (std::size_t j = 0; j < points; ++j) sum += weights[j] * window[j];
    finite = finite && std::isfinite(sum);
    return sum;
  };
  for (std::size_t p = 0; p < half; ++p) {
    values[p] = edge(FirstEdge(static_cast<int>(p)), first);
    values[n - half + p] = edge(LastEdge(static_cast<int>(p)), last);
  }
  return finite;
}

}  // namespace qkt::analysis
