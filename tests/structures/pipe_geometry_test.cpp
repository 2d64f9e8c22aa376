// The supporting numerics of the pipes: circular-segment sections against
// their closed forms, critical depths against the published critical-flow
// factors of a circular section, the zero-flow search's widened bracket, and
// the inlet-control flow of a head over an inlet, and the LU solve of a small
// system with its pivot rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "structures/lu_factor.h"
#include "structures/pipe_critical_depth.h"
#include "structures/pipe_section.h"

namespace tv {
namespace {

TEST(PipeSection, MatchesTheCircularSegmentFormulas) {
  struct Row {
    double y, area, top, perimeter;
  };
  // D = 1 m: a quarter full, half full, full and surcharged.
  for (const Row& r : std::vector<Row>{{0.25, 0.153546, 0.866025, 1.047198},
                                       {0.5, 0.392699, 1.0, 1.570796},
                                       {1.0, 0.785398, 0.005, 3.141593},
                                       {3.0, 0.785398, 0.005, 3.141593}}) {
    EXPECT_NEAR(PIPE_FLOW_AREA(r.y, 1.0), r.area, 5e-7) << r.y;
    EXPECT_NEAR(PIPE_TOP_WIDTH(r.y, 1.0), r.top, 5e-7) << r.y;
    EXPECT_NEAR(PIPE_WETTED_PERIMETER(r.y, 1.0), r.perimeter, 5e-7) << r.y;
  }
  // The section scales with D: the same filling of a 2 m pipe has four times
  // the area and twice the width and perimeter.
  EXPECT_NEAR(PIPE_FLOW_AREA(0.5, 2.0), 4.0 * PIPE_FLOW_AREA(0.25, 1.0), 1e-12);
  EXPECT_NEAR(PIPE_TOP_WIDTH(0.5, 2.0), 2.0 * PIPE_TOP_WIDTH(0.25, 1.0), 1e-12);
  EXPECT_NEAR(PIPE_WETTED_PERIMETER(0.5, 2.0), 2.0 * PIPE_WETTED_PERIMETER(0.25, 1.0), 1e-12);
}

// Qc / sqrt(g D^5) = A sqrt(A / T) / D^2.5 at y/D = 0.3, 0.5, 0.7, 0.9 (the
// design-chart values of FHWA HEC-14 Appendix B), and the flows of a 1 m pipe
// that have those critical depths.
struct CriticalRow {
  double depth, factor, flow;
};
const std::vector<CriticalRow> CRITICAL_ROWS{
    {0.3, 0.09215, 0.288613}, {0.5, 0.24609, 0.770769}, {0.7, 0.47005, 1.472234}, {0.9, 0.82936, 2.597622}};

TEST(PipeCriticalDepth, SectionGivesThePublishedCriticalFlowFactors) {
  for (const CriticalRow& r : CRITICAL_ROWS) {
    const double a = PIPE_FLOW_AREA(r.depth, 1.0);
    EXPECT_NEAR(a * std::sqrt(a / PIPE_TOP_WIDTH(r.depth, 1.0)), r.factor, 5e-5) << r.depth;
    // At the depth itself the critical-flow function vanishes.
    EXPECT_NEAR(CRITICAL_FLOW_FUNCTION(r.depth, r.flow, 1.0), 0.0, 1e-5) << r.depth;
  }
}

TEST(PipeCriticalDepth, FindsTheDepthOfTheDesignChart) {
  for (const CriticalRow& r : CRITICAL_ROWS) {
    EXPECT_NEAR(PIPE_CRITICAL_DEPTH(r.flow, 1.0), r.depth, 0.001) << r.flow;
    // A pipe of 2 m carries 2^2.5 times the flow at the same relative depth.
    EXPECT_NEAR(PIPE_CRITICAL_DEPTH(r.flow * std::pow(2.0, 2.5), 2.0), 2.0 * r.depth, 0.002) << r.flow;
  }
  EXPECT_NEAR(PIPE_CRITICAL_DEPTH(1.0, 1.0), 0.573, 0.001);
  // The critical depth rises with the flow.
  EXPECT_LT(PIPE_CRITICAL_DEPTH(0.01, 1.0), PIPE_CRITICAL_DEPTH(0.1, 1.0));
}

TEST(PipeInletControl, PassesTheCriticalFlowOfTheHeadLessTheEntranceLoss) {
  struct Row {
    double head, loss, flow;
  };
  // D = 1 m. Worked by hand: the depth y where y + (1 + K) A / (2 T) = H,
  // then Q = A sqrt(g A / T); for H = 0.05 m without loss y = 0.037428 m,
  // A = 0.009545 m^2, T = 0.379615 m, and with K = 0.5 y = 0.033257 m.
  for (const Row& r : std::vector<Row>{{0.05, 0.0, 0.004741},
                                       {0.10, 0.0, 0.018743},
                                       {0.50, 0.0, 0.422101},
                                       {0.05, 0.5, 0.003746},
                                       {0.10, 0.5, 0.014814},
                                       {0.50, 0.5, 0.334233},
                                       {0.90, 0.5, 0.953650}}) {
    EXPECT_NEAR(INLET_CONTROL_FLOW(r.head, r.loss, 1.0), r.flow, 1e-6) << r.head << " " << r.loss;
    // Similar sections: twice the head in twice the pipe passes 2^2.5 times the flow.
    EXPECT_NEAR(INLET_CONTROL_FLOW(2.0 * r.head, r.loss, 2.0), std::pow(2.0, 2.5) * r.flow, 1e-5) << r.head;
  }
  // No head, no flow; a film of water passes a film of flow.
  EXPECT_EQ(INLET_CONTROL_FLOW(0.0, 0.5, 1.0), 0.0);
  EXPECT_EQ(INLET_CONTROL_FLOW(-1.0, 0.5, 1.0), 0.0);
  const double film = INLET_CONTROL_FLOW(1e-9, 0.5, 1.0);
  EXPECT_TRUE(std::isfinite(film));
  EXPECT_GE(film, 0.0);
  EXPECT_LT(film, 1e-12);
}

TEST(PipeCriticalDepth, ZeroFlowWidensTheBracketAndReturnsFarAboveTheCrown) {
  // Without flow the function is -1 everywhere: the lower bound is divided 40
  // times by 10, the upper one widened 50 times by a tenth, and the search
  // stops somewhere in that interval.
  double x1 = 1.0 / 10000000.0;
  double x2 = 1.0;
  const double y = BRACKET_AND_FIND_ROOT(x1, x2, 0.001, 0.0, 1.0);
  EXPECT_NEAR(x1, 1e-47, 1e-60);
  EXPECT_NEAR(x2, std::pow(1.1, 50), 1e-9);
  EXPECT_NEAR(x2, 117.39, 0.01);
  EXPECT_GT(y, 1.0);
  EXPECT_LT(y, x2);
  EXPECT_EQ(PIPE_CRITICAL_DEPTH(0.0, 1.0), y);
}

// Column-major storage with leading dimension ld, as the solver keeps it.
struct Matrix {
  int ld;
  std::vector<double> v;
  explicit Matrix(int n) : ld(n), v(static_cast<std::size_t>(n * n), 0.0) {}
  double& operator()(int i, int j) { return v[static_cast<std::size_t>((i - 1) + (j - 1) * ld)]; }
};

TEST(PipeLinearSolve, SolvesASevenBySevenSystemToRoundOff) {
  // The solver's shape: a banded, non-symmetric system with rows of very
  // different scales, and a leading dimension larger than the order.
  const int n = 7, ld = 19;
  Matrix a(ld);
  std::vector<double> x_known{1.5, -0.25, 2.0, 0.125, -3.0, 0.75, 1.0};
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const int d = j - i;
      if (d >= -2 && d <= 2) a(i, j) = (i % 2 == 1 ? 1000.0 : 0.01) * (d == 0 ? 4.0 : 1.0 / (1.0 + d * d + i));
    }
  a(3, 3) = 0.0;  // a zero on the diagonal needs a row swap
  std::vector<double> b(static_cast<std::size_t>(ld), 0.0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      b[static_cast<std::size_t>(i - 1)] += a(i, j) * x_known[static_cast<std::size_t>(j - 1)];
  std::vector<int32_t> pivot(static_cast<std::size_t>(ld), 0);
  double parity = 0.0;
  LU_FACTOR(a.v.data(), n, ld, pivot.data(), parity);
  LU_SOLVE(a.v.data(), n, ld, pivot.data(), b.data());
  for (int i = 1; i <= n; ++i)
    EXPECT_NEAR(b[static_cast<std::size_t>(i - 1)], x_known[static_cast<std::size_t>(i - 1)], 1e-12) << i;
  EXPECT_TRUE(parity == 1.0 || parity == -1.0);
  // Entries beyond the order are left alone.
  for (int i = n + 1; i <= ld; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i - 1)], 0.0);
}

TEST(PipeLinearSolve, ATieTakesTheLaterRowAndAZeroPivotStaysFinite) {
  {
    // Both rows scale to 1 in column 1: the later row is the pivot.
    Matrix a(2);
    a(1, 1) = 2.0, a(1, 2) = 1.0, a(2, 1) = 2.0, a(2, 2) = 1.5;
    std::vector<int32_t> pivot(2, 0);
    double parity = 0.0;
    LU_FACTOR(a.v.data(), 2, 2, pivot.data(), parity);
    EXPECT_EQ(pivot[0], 2);
    EXPECT_EQ(parity, -1.0);
    std::vector<double> b{4.0, 5.0};  // x = (1, 2)
    LU_SOLVE(a.v.data(), 2, 2, pivot.data(), b.data());
    EXPECT_NEAR(b[0], 1.0, 1e-14);
    EXPECT_NEAR(b[1], 2.0, 1e-14);
  }
  {
    // A singular system: the second pivot is exactly 0 and becomes 1e-20.
    Matrix a(2);
    a(1, 1) = 1.0, a(1, 2) = 1.0, a(2, 1) = 1.0, a(2, 2) = 1.0;
    std::vector<int32_t> pivot(2, 0);
    double parity = 0.0;
    LU_FACTOR(a.v.data(), 2, 2, pivot.data(), parity);
    EXPECT_EQ(a(2, 2), 1e-20);
    std::vector<double> b{2.0, 2.0};
    LU_SOLVE(a.v.data(), 2, 2, pivot.data(), b.data());
    EXPECT_TRUE(std::isfinite(b[0]) && std::isfinite(b[1]));
    EXPECT_EQ(b[0] + b[1], 2.0);
  }
}

TEST(PipeLinearSolve, LeadingZerosOfTheRightHandSideAreSkipped) {
  // A lower-triangular system with b = (0, 0, 1): the forward sweep starts at
  // row 3 and the solution is exact.
  Matrix a(3);
  a(1, 1) = 2.0;
  a(2, 1) = 1.0, a(2, 2) = 4.0;
  a(3, 1) = 1.0, a(3, 2) = 1.0, a(3, 3) = 8.0;
  std::vector<int32_t> pivot(3, 0);
  double parity = 0.0;
  LU_FACTOR(a.v.data(), 3, 3, pivot.data(), parity);
  std::vector<double> b{0.0, 0.0, 1.0};
  LU_SOLVE(a.v.data(), 3, 3, pivot.data(), b.data());
  EXPECT_EQ(b[0], 0.0);
  EXPECT_EQ(b[1], 0.0);
  EXPECT_EQ(b[2], 0.125);
}

}  // namespace
}  // namespace tv
