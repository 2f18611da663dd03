// The least-squares engine on NIST's certified problems Gauss1–3 (two
// Gaussians on a decaying exponential, built here from the engine's parts),
// from both of NIST's starting points, and its handling of fixed, tied and
// bounded parameters and of the problems it must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "plot/analysis/fit_engine.h"

namespace qkt::analysis {
namespace {

// A NIST StRD file: the data, both starting points, the certified values.
struct NistProblem {
  std::vector<double> x, y;
  std::vector<double> start1, start2, certified, certified_sd;
  double residual_sum = 0.0;
};

NistProblem ReadNist(const std::string& name) {
  NistProblem problem;
  std::ifstream file(std::string(QKT_REFERENCE_DIR) + "/" + name);
  EXPECT_TRUE(file) << name;
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first.size() >= 2 && first[0] == 'b' && std::isdigit(static_cast<unsigned char>(first[1]))) {
      std::string equals;
      double s1, s2, value, sd;
      fields >> equals >> s1 >> s2 >> value >> sd;
      problem.start1.push_back(s1);
      problem.start2.push_back(s2);
      problem.certified.push_back(value);
      problem.certified_sd.push_back(sd);
    } else if (line.rfind("Residual Sum of Squares:", 0) == 0) {
      problem.residual_sum = std::stod(line.substr(line.find(':') + 1));
    } else if (number >= 61) {
      std::istringstream data(line);
      double y, x;
      if (data >> y >> x) {
        problem.y.push_back(y);
        problem.x.push_back(x);
      }
    }
  }
  return problem;
}

// y = b1·exp(−b2·x) + b3·exp(−(x − b4)²/b5²) + b6·exp(−(x − b7)²/b8²), with its derivatives.
class NistGauss final : public EngineModel {
 public:
  explicit NistGauss(const std::vector<double>& x) : x_(x) {}
  bool Values(std::span<const double> b, std::span<double> values) override {
    for (std::size_t i = 0; i < x_.size(); ++i) {
      const double x = x_[i];
      values[i] = b[0] * std::exp(-b[1] * x) + Gauss(b[2], b[3], b[4], x) + Gauss(b[5], b[6], b[7], x);
    }
    return true;
  }
  bool Derivatives(std::span<const double> b, std::span<double> jacobian, std::span<const char>,
                   std::span<char> computed) override {
    for (std::size_t i = 0; i < x_.size(); ++i) {
      const double x = x_[i];
      double* row = &jacobian[i * 8];
      const double e = std::exp(-b[1] * x);
      row[0] = e;
      row[1] = -b[0] * x * e;
      for (std::size_t g : {2u, 5u}) {
        const double u = (x - b[g + 1]) / b[g + 2];
        const double value = std::exp(-u * u);
        row[g] = value;
        row[g + 1] = b[g] * value * 2.0 * u / b[g + 2];
        row[g + 2] = b[g] * value * 2.0 * u * u / b[g + 2];
      }
    }
    std::fill(computed.begin(), computed.end(), char{1});
    return true;
  }

 private:
  static double Gauss(double height, double centre, double width, double x) {
    const double u = (x - centre) / width;
    return height * std::exp(-u * u);
  }
  const std::vector<double>& x_;
};

// The same model without derivatives: the engine takes central differences.
class NistGaussByDifferences final : public EngineModel {
 public:
  explicit NistGaussByDifferences(const std::vector<double>& x) : model_(x) {}
  bool Values(std::span<const double> b, std::span<double> values) override { return model_.Values(b, values); }

 private:
  NistGauss model_;
};

std::vector<EngineParameter> Parameters(const std::vector<double>& start) {
  std::vector<EngineParameter> parameters;
  for (std::size_t k = 0; k < start.size(); ++k) {
    EngineParameter p;
    p.name = "b" + std::to_string(k + 1);
    p.value = start[k];
    parameters.push_back(p);
  }
  return parameters;
}

// Agreement to `digits` significant digits, as NIST's log relative error counts them.
void ExpectDigits(double ours, double certified, double digits, const std::string& what) {
  const double relative = std::abs(ours - certified) / std::abs(certified);
  EXPECT_LE(relative, std::pow(10.0, -digits)) << what << ": ours " << ours << ", certified " << certified;
}

struct NistCase {
  const char* file;
  int start;
  bool differences;
};

class NistGaussTest : public ::testing::TestWithParam<NistCase> {};

TEST_P(NistGaussTest, MatchesTheCertifiedValues) {
  const NistCase c = GetParam();
  const NistProblem problem = ReadNist(c.file);
  ASSERT_EQ(problem.x.size(), 250u);
  ASSERT_EQ(problem.certified.size(), 8u);
  NistGauss analytic(problem.x);
  NistGaussByDifferences numeric(problem.x);
  EngineModel& model = c.differences ? static_cast<EngineModel&>(numeric) : analytic;
  EngineOptions options;
  options.step_tolerance = 1e-12;
  const EngineResult result =
      FitEngine(model, problem.y, {}, Parameters(c.start == 1 ? problem.start1 : problem.start2), options);
  ASSERT_TRUE(result.converged) << result.message;
  for (std::size_t k = 0; k < 8; ++k) {
    const std::string name = "b" + std::to_string(k + 1);
    ExpectDigits(result.values[k], problem.certified[k], 6.0, name);
    ExpectDigits(result.errors[k], problem.certified_sd[k], 6.0, name + " standard deviation");
  }
  ExpectDigits(result.residual_sum, problem.residual_sum, 6.0, "residual sum of squares");
  EXPECT_EQ(result.ndf, 242);
  EXPECT_DOUBLE_EQ(result.chi2, result.residual_sum);  // no weights
}

INSTANTIATE_TEST_SUITE_P(Nist, NistGaussTest,
                         ::testing::Values(NistCase{"NIST_Gauss1.dat", 1, false}, NistCase{"NIST_Gauss1.dat", 2, false},
                                           NistCase{"NIST_Gauss2.dat", 1, false}, NistCase{"NIST_Gauss2.dat", 2, false},
                                           NistCase{"NIST_Gauss3.dat", 1, false}, NistCase{"NIST_Gauss3.dat", 2, false},
                                           NistCase{"NIST_Gauss1.dat", 1, true}, NistCase{"NIST_Gauss3.dat", 2, true}));

EngineParameter Parameter(const char* name, double value, bool vary = true,
                          double min = -std::numeric_limits<double>::infinity(),
                          double max = std::numeric_limits<double>::infinity()) {
  EngineParameter p;
  p.name = name;
  p.value = value;
  p.vary = vary;
  p.min = min;
  p.max = max;
  return p;
}

// A straight line a + b·x: for the ties, bounds and refusals.
class Line final : public EngineModel {
 public:
  explicit Line(std::vector<double> x) : x_(std::move(x)) {}
  bool Values(std::span<const double> p, std::span<double> values) override {
    for (std::size_t i = 0; i < x_.size(); ++i) values[i] = p[0] + p[1] * x_[i];
    return std::isfinite(p[0]) && std::isfinite(p[1]);
  }
  const std::vector<double>& x() const { return x_; }

 private:
  std::vector<double> x_;
};

TEST(FitEngine, ATiedParameterFollowsItsRootAndTakesItsError) {
  // y = 2 + 3x exactly, the slope tied to the level: b = 1.5·a. The fit can
  // only move a, and must land on a = 2, b = 3 with b's error 1.5 times a's.
  std::vector<double> x, y;
  for (int i = 0; i < 20; ++i) {
    x.push_back(i);
    y.push_back(2.0 + 3.0 * i + (i % 2 ? 0.1 : -0.1));
  }
  Line model(x);
  std::vector<EngineParameter> parameters(2);
  parameters[0].name = "a";
  parameters[0].value = 1.0;
  parameters[1].name = "b";
  parameters[1].link = 0;
  parameters[1].ratio = 1.5;
  const EngineResult result = FitEngine(model, y, {}, parameters);
  ASSERT_TRUE(result.converged) << result.message;
  EXPECT_NEAR(result.values[0], 2.0, 1e-3);
  EXPECT_DOUBLE_EQ(result.values[1], 1.5 * result.values[0]);
  EXPECT_DOUBLE_EQ(result.errors[1], 1.5 * result.errors[0]);
  EXPECT_NEAR(result.correlation[1], 1.0, 1e-12);
  EXPECT_EQ(result.free_parameters, 1);
}

TEST(FitEngine, ABoundHoldsAndAFixedParameterStays) {
  std::vector<double> x, y;
  for (int i = 0; i < 20; ++i) {
    x.push_back(i);
    y.push_back(5.0 - 1.0 * i);
  }
  Line model(x);
  std::vector<EngineParameter> parameters(2);
  parameters[0] = Parameter("a", 1.0, true, 0.0, 3.0);  // the best level (5) lies beyond the bound
  parameters[1] = Parameter("b", -1.0, false);
  const EngineResult result = FitEngine(model, y, {}, parameters);
  ASSERT_TRUE(result.converged) << result.message;
  EXPECT_LE(result.values[0], 3.0);
  EXPECT_NEAR(result.values[0], 3.0, 1e-4);
  EXPECT_EQ(result.values[1], -1.0);
  EXPECT_EQ(result.errors[1], 0.0);
}

TEST(FitEngine, RefusesWhatItCannotFit) {
  Line model({0.0, 1.0, 2.0});
  const std::vector<double> y{1.0, 2.0, 3.0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<EngineParameter> parameters;
    std::vector<double> y;
    const char* message;  // a part of the refusal
  };
  auto two = [](EngineParameter a, EngineParameter b) { return std::vector<EngineParameter>{a, b}; };
  EngineParameter tied_to_b = Parameter("a", 0.0);
  tied_to_b.link = 1;
  EngineParameter tied_to_a = Parameter("b", 0.0);
  tied_to_a.link = 0;
  EngineParameter tied_to_nothing = Parameter("b", 0.0);
  tied_to_nothing.link = 7;
  const std::vector<Case> cases = {
      {"a start outside its bounds", two(Parameter("a", 5.0, true, 0.0, 1.0), Parameter("b", 0.0)), y,
       "\"a\" 的初值不在上下限之内"},
      {"bounds the wrong way round", two(Parameter("a", 0.5, true, 1.0, 0.0), Parameter("b", 0.0)), y,
       "\"a\" 的上下限无效"},
      {"a circle of ties", two(tied_to_b, tied_to_a), y, "成环"},
      {"a tie to nothing", two(Parameter("a", 0.0), tied_to_nothing), y, "不存在"},
      {"a start that is not a number", two(Parameter("a", nan), Parameter("b", 0.0)), y, "\"a\" 的值不是有限的数"},
      {"data that is not a number", two(Parameter("a", 0.0), Parameter("b", 0.0)), {1.0, nan, 3.0}, "非有限"},
      {"as many points as free parameters plus none",
       two(Parameter("a", 0.0), Parameter("b", 0.0)),
       {1.0, 2.0},
       "少于"},
      {"nothing free", two(Parameter("a", 0.0, false), Parameter("b", 0.0, false)), y, "没有可拟合"},
  };
  for (const Case& c : cases) {
    Line line(std::vector<double>(c.y.size(), 0.0));
    const EngineResult result = FitEngine(c.y.size() == 3 ? model : line, c.y, {}, c.parameters);
    EXPECT_FALSE(result.converged) << c.what;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << c.what << ": " << result.message;
    ASSERT_EQ(result.values.size(), c.parameters.size()) << c.what;
    for (std::size_t k = 0; k < c.parameters.size(); ++k) {
      if (std::isfinite(c.parameters[k].value)) {
        EXPECT_EQ(result.values[k], c.parameters[k].value) << c.what;
      }
    }
  }
}

TEST(FitEngine, ADegenerateModelFailsWithAReason) {
  // a + b·x over points that all share one x: a and b cannot be told apart.
  Line model({1.0, 1.0, 1.0, 1.0});
  const std::vector<double> y{1.0, 2.0, 1.5, 1.2};
  const EngineResult result = FitEngine(model, y, {}, {Parameter("a", 0.0), Parameter("b", 0.0)});
  EXPECT_FALSE(result.converged);
  EXPECT_FALSE(result.message.empty());
  EXPECT_EQ(result.values, (std::vector<double>{0.0, 0.0}));
}

}  // namespace
}  // namespace qkt::analysis
