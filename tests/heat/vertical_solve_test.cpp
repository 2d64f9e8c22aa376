// The implicit vertical part of the temperature transport on hand-set
// columns: diffusion across a thermocline against the erfc solution, heat kept
// to round-off with the surface and the bed closed whatever their faces hold,
// and the rows' limits (no mixing, one layer, the cells outside the column,
// the implicit weight's two ends, a closed branch with moving water).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "heat/heat_fixture.h"
#include "heat/temperature_transport.h"
#include "numerics/tridiagonal_solve.h"
#include "transport/transport_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

// Transport of branch jb, as the transport pass runs it.
void transport(int jb) {
  HeatBranches::loop_state(jb);
  TEMPERATURE_TRANSPORT();
}

// A column of 40 layers of 0.25 m, 1 m wide, 20 deg C over 10 deg C, with
// 1e-4 m^2/s on its 39 interior faces and W = 0; DLT = 60 s.
struct Thermocline {
  static constexpr int N = 40;
  HeatBranches b{HeatGrid{{{1}}, N, 100.0, 0.25, 1.0}};
  Thermocline() {
    DLT = 60.0;
    for (int k = 2; k <= N + 1; ++k) T2(k, 2) = T1(k, 2) = k <= N / 2 + 1 ? 20.0 : 10.0;
    for (int k = 2; k <= N; ++k) VERTICAL_MIXING_DIFFUSIVITY(k, 2) = 1e-4;
    b.weights();
  }
  double heat() const { return HeatBranches::heat(T1, CELL_AREA_NEW, 1) / 100.0; }
  void run(int steps) {
    for (int n = 0; n < steps; ++n) {
      transport(1);
      HeatBranches::advance();
    }
  }
};

TEST(VerticalSolve, ThermoclineDiffusesAsTheErfcSolution) {
  Thermocline c;
  c.run(150);
  const double t = 150 * 60.0, spread = 2.0 * std::sqrt(1e-4 * t);
  double worst = 0.0;
  for (int k = 2; k <= Thermocline::N + 1; ++k) {
    const double z = (k - 1.5) * 0.25 - 5.0;  // centre below the interface, m
    worst = std::max(worst, std::fabs(T1(k, 2) - (10.0 + 5.0 * std::erfc(z / spread))));
  }
  EXPECT_LT(worst, 0.03);
  // 0.375 m below the interface (layer 23): 13.899 analytic, 13.890 by the rows.
  EXPECT_NEAR(10.0 + 5.0 * std::erfc(0.375 / spread), 13.899, 5e-4);
  EXPECT_NEAR(T1(23, 2), 13.890, 5e-4);
  EXPECT_NEAR(c.heat() / 150.0, 1.0, 1e-13);
}

// Diffusivity and vertical velocity planted at the surface face above KT and
// the bed face below KBOT change nothing: no heat crosses a wall.
TEST(VerticalSolve, SurfaceAndBedAreWalls) {
  const int kb = Thermocline::N + 1;
  std::vector<double> expected;
  {
    Thermocline plain;
    plain.run(150);
    for (int k = 1; k <= NLAYERS; ++k) expected.push_back(T1(k, 2));
  }
  {
    Thermocline walls;
    for (int k : {1, kb}) {
      VERTICAL_MIXING_DIFFUSIVITY(k, 2) = 1e-4;
      LAYER_CENTRE_DISTANCE_NEW(k, 2) = 0.25;
      W(k, 2) = k == 1 ? -3e-5 : 2e-5;
    }
    walls.run(150);
    EXPECT_NEAR(walls.heat() / 150.0, 1.0, 1e-13);
    for (int k = 2; k <= kb; ++k) EXPECT_EQ(T1(k, 2), expected[static_cast<std::size_t>(k - 1)]) << k;
  }
  // The rows as first written keep the wall faces' terms on the diagonal, as
  // if a cell at 0 deg C lay beyond: the bed face alone (half the width of a
  // rectangular bottom cell) drains the column.
  Thermocline drained;
  LAYER_BOTTOM_WIDTH(kb, 2) = 0.5;
  VERTICAL_MIXING_DIFFUSIVITY(kb, 2) = 1e-4;
  LAYER_CENTRE_DISTANCE_NEW(kb, 2) = 0.25;
  for (int n = 0; n < 150; ++n) {
    transport(1);
    VERTICAL_TRIDIAG_DIAGONAL(kb, 2) += DLT / CELL_AREA_NEW(kb, 2) * LAYER_BOTTOM_WIDTH(kb, 2) * (1e-4 / 0.25);
    TRIDIAGONAL_SOLVE(&VERTICAL_TRIDIAG_LOWER(1, 2), &VERTICAL_TRIDIAG_DIAGONAL(1, 2), &VERTICAL_TRIDIAG_UPPER(1, 2),
                      &VERTICAL_TRIDIAG_RHS(1, 2), 2, kb, NLAYERS, &T1(1, 2));
    HeatBranches::advance();
  }
  EXPECT_NEAR(drained.heat(), 142.31, 0.005);
  EXPECT_NEAR(T1(kb, 2), 2.8, 0.05);
}

// A branch of 8 segments and 5 water layers whose bed steps up and down,
// random flows, diffusivities and cell areas (the surface cells change area in
// the step), random temperatures and sources.
struct RandomBranch {
  HeatBranches b{HeatGrid{{{8}}, 5, 100.0, 1.0, 10.0}};
  explicit RandomBranch(Scheme scheme, double theta, unsigned seed = 11) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> r(0.0, 1.0);
    UPWIND(1) = scheme == Scheme::upwind;
    ULTIMATE(1) = scheme == Scheme::ultimate;
    VERTICAL_IMPLICIT_WEIGHT(1) = theta;
    DLT = 30.0;
    const int kbots[] = {6, 6, 5, 6, 3, 6, 4, 6, 6, 6};
    for (int i = 1; i <= NSEGMENTS; ++i) {
      KBOT(i) = kbots[i - 1];
      for (int k = 1; k <= NLAYERS; ++k) {
        U(k, i) = 0.1 * (r(rng) - 0.5);
        W(k, i) = 4e-4 * (r(rng) - 0.5);
        HORIZONTAL_DIFFUSIVITY(k, i) = 2.0 * r(rng);
        VERTICAL_MIXING_DIFFUSIVITY(k, i) = 1e-3 * r(rng);
        TRANSPORT_VERTICAL_DIFFUSIVITY(k, i) = VERTICAL_MIXING_DIFFUSIVITY(k, i);
        CELL_AREA(k, i) = 8.0 + 4.0 * r(rng);
        CELL_AREA_NEW(k, i) = CELL_AREA(k, i);
        BHR(k, i) = 8.0 + 4.0 * r(rng);
        LAYER_BOTTOM_WIDTH(k, i) = 8.0 + 4.0 * r(rng);
        T2(k, i) = 5.0 + 20.0 * r(rng);
        HEAT_SOURCE(k, i) = r(rng) - 0.5;
      }
      CELL_AREA_NEW(2, i) = CELL_AREA(2, i) * (0.9 + 0.2 * r(rng));
    }
    b.weights();
  }
  // The explicit result of the step, by the transport unit alone.
  static Array<Real, 2> explicit_step() {
    Array<Real, 2> out{"explicit"};
    out.allocate(NLAYERS, NSEGMENTS);
    HeatBranches::loop_state(1);
    aim_transport_field(TRANSPORT_OLD_FIELD, T2);
    TRANSPORT_HORIZONTAL_COEFFICIENTS();
    TRANSPORT_VERTICAL_COEFFICIENTS();
    TRANSPORT_HORIZONTAL_FLUXES();
    TRANSPORT_VERTICAL_FLUXES();
    aim_transport_field(TRANSPORT_NEW_FIELD, out);
    aim_transport_field(TRANSPORT_BOUNDARY_SOURCE, HEAT_SOURCE);
    aim_transport_field(TRANSPORT_KINETIC_SOURCE, BOUNDARY_SOURCE_SINK, 1);
    TRANSPORT_EXPLICIT_UPDATE();
    return out;
  }
};

TEST(VerticalSolve, ClosedBranchKeepsItsHeatWithMovingWater) {
  for (Scheme s : {Scheme::upwind, Scheme::quickest, Scheme::ultimate}) {
    SCOPED_TRACE(scheme_name(s));
    RandomBranch c(s, 0.55);
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 1; k <= NLAYERS; ++k) HEAT_SOURCE(k, i) = 0.0;
    const double before = HeatBranches::heat(T2, CELL_AREA, 1);
    transport(1);
    EXPECT_NEAR(HeatBranches::heat(T1, CELL_AREA_NEW, 1) / before, 1.0, 1e-13);
  }
}

TEST(VerticalSolve, RowsAtTheirLimits) {
  for (Scheme s : {Scheme::upwind, Scheme::quickest, Scheme::ultimate}) {
    SCOPED_TRACE(scheme_name(s));
    {
      // Without mixing and vertical flow the solve returns the explicit result.
      RandomBranch c(s, 0.55);
      for (int i = 1; i <= NSEGMENTS; ++i)
        for (int k = 1; k <= NLAYERS; ++k) W(k, i) = VERTICAL_MIXING_DIFFUSIVITY(k, i) = 0.0;
      const Array<Real, 2> ex = RandomBranch::explicit_step();
      transport(1);
      for (int i = 2; i <= 9; ++i)
        for (int k = 2; k <= KBOT(i); ++k) ASSERT_EQ(T1(k, i), ex(k, i)) << k << " " << i;
    }
    {
      // A one-layer column (segment 6) solves its single row, and nothing
      // crosses its walls whatever their faces hold. The cells outside every
      // column keep their T1 and the coefficient columns are 0 there.
      RandomBranch c(s, 0.55);
      KBOT(6) = 2;
      KBOT(5) = KBOT(7) = 6;
      c.b.weights();
      for (int i = 1; i <= NSEGMENTS; ++i) {
        T1(1, i) = -1.0;
        for (int k = KBOT(i) + 1; k <= NLAYERS; ++k) T1(k, i) = -2.0;
      }
      const Array<Real, 2> ex = RandomBranch::explicit_step();
      transport(1);
      EXPECT_EQ(VERTICAL_TRIDIAG_DIAGONAL(2, 6), 1.0);
      EXPECT_EQ(T1(2, 6), ex(2, 6));
      for (int i = 2; i <= 9; ++i) {
        EXPECT_EQ(T1(1, i), -1.0);
        for (int k = KBOT(i) + 1; k <= NLAYERS; ++k) {
          EXPECT_EQ(T1(k, i), -2.0) << k << " " << i;
          for (const Array<Real, 2>* a : {&VERTICAL_TRIDIAG_LOWER, &VERTICAL_TRIDIAG_DIAGONAL,
                                          &VERTICAL_TRIDIAG_UPPER, &VERTICAL_TRIDIAG_RHS})
            EXPECT_EQ((*a)(k, i), 0.0);
        }
        for (const Array<Real, 2>* a :
             {&VERTICAL_TRIDIAG_LOWER, &VERTICAL_TRIDIAG_DIAGONAL, &VERTICAL_TRIDIAG_UPPER, &VERTICAL_TRIDIAG_RHS})
          EXPECT_EQ((*a)(1, i), 0.0);
      }
    }
    // theta = 1: the explicit update carries no vertical advection, so its
    // result (the right-hand side) is that of still water; theta = 0: the
    // rows carry no advection, so they are those of still water.
    for (double theta : {1.0, 0.0}) {
      SCOPED_TRACE(theta);
      std::vector<double> rhs, rows;
      for (bool still : {true, false}) {
        RandomBranch c(s, theta);
        if (still)
          for (int i = 1; i <= NSEGMENTS; ++i)
            for (int k = 1; k <= NLAYERS; ++k) W(k, i) = 0.0;
        transport(1);
        std::vector<double> r, m;
        for (int i = 2; i <= 9; ++i)
          for (int k = 2; k <= KBOT(i); ++k) {
            r.push_back(VERTICAL_TRIDIAG_RHS(k, i));
            m.push_back(VERTICAL_TRIDIAG_LOWER(k, i));
            m.push_back(VERTICAL_TRIDIAG_DIAGONAL(k, i));
            m.push_back(VERTICAL_TRIDIAG_UPPER(k, i));
          }
        if (still) {
          rhs = r;
          rows = m;
        } else if (theta == 1.0) {
          EXPECT_EQ(r, rhs);
          EXPECT_NE(m, rows);
        } else {
          EXPECT_EQ(m, rows);
          EXPECT_NE(r, rhs);
        }
      }
    }
  }
}

// The elimination kept from one solve serves every further right-hand side
// of the same rows: random diagonally dominant columns of every length and
// placement, each with several right-hand sides, solved afresh and through
// the kept pivots and multipliers (in place too) give the same bits; a
// column of more rows than the stack work space holds is solved as well.
TEST(KeptElimination, GivesTheBitsOfAFreshSolve) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> r(-1.0, 1.0);
  for (int n : {1, 2, 3, 12, 60, 700}) {
    for (int first : {1, 2}) {
      const int last = first + n - 1;
      const std::size_t size = static_cast<std::size_t>(last + 1);
      std::vector<double> lo(size), di(size), up(size), pivot(size, -9.0), mult(size, -9.0);
      for (std::size_t k = 0; k < size; ++k) {
        lo[k] = 0.4 * r(rng);
        up[k] = 0.4 * r(rng);
        di[k] = 1.0 + std::fabs(lo[k]) + std::fabs(up[k]) + std::fabs(r(rng));
      }
      TRIDIAGONAL_ELIMINATE(lo.data(), di.data(), up.data(), first, last, pivot.data(), mult.data());
      EXPECT_EQ(pivot[static_cast<std::size_t>(first - 1)], di[static_cast<std::size_t>(first - 1)]);
      for (int trial = 0; trial < 3; ++trial) {
        std::vector<double> rhs(size), fresh(size, -7.0), kept(size, -7.0);
        for (double& v : rhs) v = 100.0 * r(rng);
        TRIDIAGONAL_SOLVE(lo.data(), di.data(), up.data(), rhs.data(), first, last, last, fresh.data());
        TRIDIAGONAL_SOLVE_ELIMINATED(pivot.data(), mult.data(), up.data(), rhs.data(), first, last, kept.data());
        EXPECT_EQ(std::memcmp(fresh.data(), kept.data(), sizeof(double) * size), 0) << n << " rows from " << first;
        std::vector<double> in_place = rhs;
        TRIDIAGONAL_SOLVE_ELIMINATED(pivot.data(), mult.data(), up.data(), in_place.data(), first, last,
                                     in_place.data());
        for (int k = first; k <= last; ++k)
          EXPECT_EQ(std::memcmp(&in_place[static_cast<std::size_t>(k - 1)], &fresh[static_cast<std::size_t>(k - 1)],
                                sizeof(double)),
                    0);
        // Several right-hand sides solved together, their recurrences
        // interleaved (in groups of four and the rest): each gets the bits
        // of its own solve, and only its rows are written.
        for (int count : {1, 2, 3, 4, 5, 7, 9}) {
          std::vector<std::vector<double>> many(static_cast<std::size_t>(count));
          std::vector<double*> columns;
          for (int c = 0; c < count; ++c) {
            std::vector<double>& m = many[static_cast<std::size_t>(c)];
            m.assign(size, -5.0);
            for (int k = first; k <= last; ++k) m[static_cast<std::size_t>(k - 1)] = rhs[static_cast<std::size_t>(k - 1)] * (1.0 + 0.25 * c);
            columns.push_back(m.data());
          }
          TRIDIAGONAL_SOLVE_ELIMINATED_IN_PLACE(pivot.data(), mult.data(), up.data(), columns.data(), count, first,
                                                last);
          for (int c = 0; c < count; ++c) {
            std::vector<double> scaled(size), alone(size, -5.0);
            for (int k = first; k <= last; ++k)
              scaled[static_cast<std::size_t>(k - 1)] = rhs[static_cast<std::size_t>(k - 1)] * (1.0 + 0.25 * c);
            TRIDIAGONAL_SOLVE_ELIMINATED(pivot.data(), mult.data(), up.data(), scaled.data(), first, last,
                                         alone.data());
            EXPECT_EQ(std::memcmp(alone.data(), many[static_cast<std::size_t>(c)].data(), sizeof(double) * size), 0)
                << n << " rows from " << first << ", column " << c << " of " << count;
          }
        }
        // Only the rows of the column are written.
        if (first > 1) {
          EXPECT_EQ(kept[0], -7.0);
        }
        // The residual of every row is round-off.
        for (int k = first; k <= last; ++k) {
          const std::size_t j = static_cast<std::size_t>(k - 1);
          double lhs = di[j] * fresh[j];
          if (k > first) lhs += lo[j] * fresh[j - 1];
          if (k < last) lhs += up[j] * fresh[j + 1];
          EXPECT_NEAR(lhs, rhs[j], 1e-9 * (1.0 + std::fabs(rhs[j])));
        }
      }
    }
  }
}

}  // namespace
}  // namespace tv
