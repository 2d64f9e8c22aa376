// The constituent step on hand-set states, with the tridiagonal columns set
// where the temperature step would set them: the external sources of every
// kind land in their cells with their sign rules and change a tracer's mass
// by exactly DLT x their sum; a uniform field stays uniform and takes its
// kinetic term also in a step without kinetics; the exchanges at a head
// boundary inside a waterbody keep the tracer mass in step with the booked
// step masses; one and several threads give the same bits; and the step
// allocates nothing once it has run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/allocation_counter.h"
#include "constituent_fixture.h"
#include "kinetics/constituent_step.h"

namespace tv {
namespace {

using namespace tv::testing;

// A random flow over the interior faces of every branch (the end faces and
// the faces above the surface and below the floor carry nothing), random
// diffusivities and surface cells that change area in the step.
void random_flow(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> r(0.0, 1.0);
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i) {
      for (int k = 2; k <= KBOT(i); ++k) {
        if (i < BRANCH_DOWN_SEGMENT(jb)) U(k, i) = 0.2 * (r(rng) - 0.5);
        HORIZONTAL_DIFFUSIVITY(k, i) = 2.0 * r(rng);
        if (k < KBOT(i)) {
          W(k, i) = 4e-4 * (r(rng) - 0.5);
          VERTICAL_MIXING_DIFFUSIVITY(k, i) = 1e-3 * r(rng);
        }
      }
      CELL_AREA_NEW(2, i) = CELL_AREA(2, i) * (0.95 + 0.1 * r(rng));
    }
}

void use_scheme(const std::string& scheme) {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    UPWIND(jw) = scheme == "UPWIND";
    ULTIMATE(jw) = scheme == "ULTIMATE";
  }
}

// One of each source of a branch of six segments (2-7) and four water layers
// (2-5), every term in cells of its own but the surface cells, which the
// distributed tributary and the precipitation share.
void place_sources() {
  const int tracer = GENERIC_FIRST_INDEX;
  for (int v : {DISSOLVED_SOLIDS_INDEX, tracer}) {
    const double scale = v == tracer ? 1.0 : 10.0;
    // tributaries: one upstream of the active branch, one flowing out, one at rest
    CTR(v, 1) = 1.5 * scale;
    CTR(v, 2) = 7.0 * scale;  // not read: the entry flows out
    CTR(v, 3) = 100.0;
    CDT(v, 1) = 4.0 * scale;
    PRECIPITATION_CONCENTRATION(v, 1) = 0.5 * scale;
    CIN(v, 1) = 2.0 * scale;
  }
  const int itr[] = {1, 4, 6}, top[] = {3, 4, 3}, bottom[] = {4, 4, 3};
  const double qtr[] = {2.0, -0.5, 0.0};
  for (int t = 1; t <= 3; ++t) {
    TRIBUTARY_BRANCH(t) = 1;
    ITR(t) = itr[t - 1];
    TRIBUTARY_TOP_LAYER(t) = top[t - 1];
    TRIBUTARY_BOTTOM_LAYER(t) = bottom[t - 1];
    QTR(t) = qtr[t - 1];
  }
  TRIBUTARY_LAYER_FRACTION(3, 1) = 0.25;
  TRIBUTARY_LAYER_FRACTION(4, 1) = 0.75;
  TRIBUTARY_LAYER_FRACTION(4, 2) = 1.0;
  TRIBUTARY_LAYER_FRACTION(3, 3) = 1.0;
  // withdrawals: one from two layers of segment 5, one without flow whose
  // layer outflows were left standing
  const int iwd[] = {5, 3};
  const double qwd[] = {0.8, 0.0};
  for (int w = 1; w <= 2; ++w) {
    WITHDRAWAL_BRANCH(w) = 1;
    IWD(w) = iwd[w - 1];
    WD_TOP_LAYER(w) = 3;
    WD_BOTTOM_LAYER(w) = 4;
    QWD(w) = qwd[w - 1];
  }
  QSW(3, 1) = 0.3;
  QSW(4, 1) = 0.5;
  QSW(3, 2) = QSW(4, 2) = 1.0;
  DISTRIBUTED_TRIBUTARY_ON(1) = true;
  PRECIPITATION_ON(1) = true;
  for (int i = 2; i <= 7; ++i) {
    SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW(i) = i < 7 ? 0.1 : -0.05;
    SEGMENT_PRECIPITATION_FLOW(i) = 0.02;
  }
  // branch inflow into the bottom layer, outlets from the two lowest layers
  QIN(1) = 3.0;
  BRANCH_INFLOW_LAYER_FRACTION(5, 1) = 1.0;
  QOUT(4, 1) = 0.4;
  QOUT(5, 1) = 0.6;
}

TEST(ConstituentSources, EveryKindLandsInItsCellsAndChangesTheMassByItsSum) {
  for (const char* scheme : {"UPWIND", "QUICKEST", "ULTIMATE"}) {
    SCOPED_TRACE(scheme);
    Basin basin({.active = {6}, .layers = 4, .generic = 1, .tributaries = 3, .withdrawals = 2});
    const int tracer = GENERIC_FIRST_INDEX;
    Basin::activate({DISSOLVED_SOLIDS_INDEX, tracer});
    use_scheme(scheme);
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> r(0.0, 1.0);
    random_flow(rng);
    for (int v : {DISSOLVED_SOLIDS_INDEX, tracer}) {
      Basin::fill(v, [&](int, int) { return 1.0 + r(rng); });
      // the previous step's result differs from the field transported now
      for (int i = 1; i <= NSEGMENTS; ++i)
        for (int k = 1; k <= NLAYERS; ++k) CONSTITUENT_CONCENTRATION_NEW(k, i, v) += 0.25;
    }
    place_sources();
    const double c_new_44 = CONSTITUENT_CONCENTRATION_NEW(4, 4, tracer);
    const double c_new_27 = CONSTITUENT_CONCENTRATION_NEW(2, 7, tracer);
    const double c_old_35 = CONSTITUENT_CONCENTRATION_OLD(3, 5, tracer);
    const double c_old_45 = CONSTITUENT_CONCENTRATION_OLD(4, 5, tracer);
    const double c_old_47 = CONSTITUENT_CONCENTRATION_OLD(4, 7, tracer);
    const double c_old_57 = CONSTITUENT_CONCENTRATION_OLD(5, 7, tracer);
    Basin::weights();
    Basin::temperature_columns();
    const double before[] = {Basin::mass_before(DISSOLVED_SOLIDS_INDEX), Basin::mass_before(tracer)};

    CONSTITUENT_STEP();

    auto S = [&](int k, int i) { return BOUNDARY_SOURCE_SINK(k, i, tracer); };
    // the tributary upstream of the active branch enters its first segment
    EXPECT_EQ(S(3, 2), 1.5 * 2.0 * 0.25);
    EXPECT_EQ(S(4, 2), 1.5 * 2.0 * 0.75);
    EXPECT_EQ(S(3, 1), 0.0);
    // the outflowing one takes the previous result of its cell
    EXPECT_EQ(S(4, 4), c_new_44 * -0.5 * 1.0);
    // a tributary at rest and a withdrawal without flow add nothing
    EXPECT_EQ(S(3, 6), 0.0);
    EXPECT_EQ(S(3, 3), 0.0);
    EXPECT_EQ(S(4, 3), 0.0);
    // the withdrawal takes the transported field
    EXPECT_EQ(S(3, 5), -(c_old_35 * 0.3));
    EXPECT_EQ(S(4, 5), -(c_old_45 * 0.5));
    // surface cells: distributed tributary (flowing out at the last
    // segment), then precipitation
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(S(2, i), 0.0 + 4.0 * 0.1 + 0.5 * 0.02) << i;
    EXPECT_EQ(S(2, 7), 0.0 + c_new_27 * -0.05 + 0.5 * 0.02);
    // branch inflow and outlets
    EXPECT_EQ(S(5, 2), 1.0 * 3.0 * 2.0);
    EXPECT_EQ(S(4, 7), -(0.4 * c_old_47));
    EXPECT_EQ(S(5, 7), -(0.6 * c_old_57));
    EXPECT_EQ(BOUNDARY_SOURCE_SINK(5, 2, DISSOLVED_SOLIDS_INDEX), 1.0 * 3.0 * 20.0);
    EXPECT_EQ(ACTIVE_CONSTITUENT_POSITION, 2);
    EXPECT_EQ(CONSTITUENT_INDEX, tracer);

    // The mass of each variable changes by the step times the sum of its sources.
    for (int n = 0; n < 2; ++n) {
      const int v = n == 0 ? DISSOLVED_SOLIDS_INDEX : tracer;
      const double change = Basin::mass_after(v) - before[n];
      EXPECT_NEAR(change, DLT * Basin::source_sum(v), 1e-12 * before[n]) << "variable " << v;
      EXPECT_GT(std::fabs(change), 1e-3 * before[n]);
    }
  }
}

// A still basin with horizontal and vertical diffusion, one column of a
// single layer and surface cells that keep their area: a uniform tracer stays
// uniform, and a uniform kinetic term raises it by rate x DLT in every step,
// in the steps without kinetics too.
TEST(ConstituentTransport, UniformFieldStaysUniformAndTakesItsKineticTermEveryStep) {
  for (const char* scheme : {"UPWIND", "QUICKEST", "ULTIMATE"}) {
    SCOPED_TRACE(scheme);
    Basin basin({.active = {5, 3}, .layers = 4});
    const int tracer = GENERIC_FIRST_INDEX;
    Basin::activate({tracer});
    use_scheme(scheme);
    KBOT(4) = 2;  // one active layer
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> r(0.0, 1.0);
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 2; k <= NLAYERS - 1; ++k) {
        HORIZONTAL_DIFFUSIVITY(k, i) = 5.0 * r(rng);
        if (k < KBOT(i)) VERTICAL_MIXING_DIFFUSIVITY(k, i) = 1e-2 * r(rng);
      }
    Basin::fill(tracer, [](int, int) { return 3.7; });
    const double rate = 2.0e-5;
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 1; k <= NLAYERS; ++k) KINETIC_SOURCE_SINK(k, i, tracer) = rate;
    Basin::weights();
    for (int step = 1; step <= 3; ++step) {
      // No kinetics pass: the rates of an earlier pass are reapplied (a pass
      // would recompute them from the generic constituent's own decay).
      KINETICS_DUE = false;
      Basin::temperature_columns();
      CONSTITUENT_STEP();
      const double expected = 3.7 + step * rate * DLT;
      for (int jb = 1; jb <= NBRANCHES; ++jb)
        for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
          for (int k = 2; k <= KBOT(i); ++k)
            ASSERT_NEAR(CONSTITUENT_CONCENTRATION_NEW(k, i, tracer), expected, 1e-12 * expected)
                << "step " << step << " cell " << k << " " << i;
      // the cells below the bottom of the single-layer column are not solved
      EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(3, 4, tracer), 3.7);
      Basin::advance();
      // the boundary columns follow, as the boundary computation would set them
      for (int jb = 1; jb <= NBRANCHES; ++jb)
        for (int k = 1; k <= NLAYERS; ++k) {
          CONSTITUENT_CONCENTRATION_OLD(k, CUS(jb) - 1, tracer) = expected;
          CONSTITUENT_CONCENTRATION_OLD(k, BRANCH_DOWN_SEGMENT(jb) + 1, tracer) = expected;
        }
    }
  }
}

// Two branches of one waterbody joined by a head boundary: the tracer that
// crosses the branch end is booked in the joined segment one step later, so
// that the tracer mass less the upstream step masses (plus the downstream
// ones) stays constant; in the first step of a cold start the joined segment
// loses or gains nothing.
TEST(ConstituentSources, HeadBoundaryInsideAWaterbodyKeepsTheMassInStep) {
  struct Case {
    const char* name;
    bool upstream;     // branch 2 starts on segment 4 of branch 1; else branch 1 ends on segment 11 of branch 2
    int current_head;  // where the downstream end books (the receiving branch may have moved on)
  };
  for (const Case& c : {Case{"upstream head", true, 0}, Case{"downstream head", false, 11},
                        Case{"downstream head, receiving segment moved on", false, 12}}) {
    SCOPED_TRACE(c.name);
    // branch 1: segments 2-7, branch 2: segments 10-15
    Basin basin({.active = {6, 6}, .layers = 4});
    const int tracer = GENERIC_FIRST_INDEX;
    Basin::activate({tracer});
    if (c.upstream) {
      branch(2, 10, 15, 0.0, 4, 0);
      UPSTREAM_HEAD_BRANCH(2) = 1;
    } else {
      branch(1, 2, 7, 0.0, 0, 11);
      DOWNSTREAM_HEAD_BRANCH(1) = 2;
      CURRENT_DOWNSTREAM_HEAD_SEGMENT(1) = c.current_head;
    }
    const int jb = c.upstream ? 2 : 1;
    const int joined = c.upstream ? 4 : c.current_head;
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> r(0.0, 1.0);
    Basin::fill(tracer, [&](int, int) { return 1.0 + r(rng); });
    Basin::weights();
    auto total = [&]() {
      double m = Basin::mass_after(tracer);
      for (int k = 1; k <= NLAYERS; ++k)
        m += c.upstream ? -UPSTREAM_HEAD_STEP_MASS(k, tracer, 2) : DOWNSTREAM_HEAD_STEP_MASS(k, tracer, 1);
      return m;
    };
    const double m0 = total();
    for (int step = 1; step <= 4; ++step) {
      random_flow(rng);
      // the face flow of the step, both ways, and the boundary column beyond
      // the end as the boundary computation copies it from the joined segment
      for (int k = 2; k <= 5; ++k) {
        const double q = (k % 2 == 0 ? 1.0 : -1.0) * (0.5 + r(rng));
        if (c.upstream) {
          UPSTREAM_HEAD_FLOW(k, jb) = q;
          CONSTITUENT_CONCENTRATION_OLD(k, 9, tracer) = CONSTITUENT_CONCENTRATION_OLD(k, 4, tracer);
        } else {
          DOWNSTREAM_HEAD_FLOW(k, jb) = q;
          CONSTITUENT_CONCENTRATION_OLD(k, 8, tracer) = CONSTITUENT_CONCENTRATION_OLD(k, joined, tracer);
        }
      }
      Basin::temperature_columns();
      CONSTITUENT_STEP();
      for (int k = 2; k <= 5; ++k) {
        if (c.upstream) {
          const int donor = UPSTREAM_HEAD_FLOW(k, jb) >= 0.0 ? 9 : 10;
          EXPECT_EQ(UPSTREAM_HEAD_CONSTITUENT_FLUX(k, tracer, jb),
                    CONSTITUENT_CONCENTRATION_OLD(k, donor, tracer) * UPSTREAM_HEAD_FLOW(k, jb));
          EXPECT_EQ(BOUNDARY_SOURCE_SINK(k, joined, tracer), -(UPSTREAM_HEAD_STEP_MASS(k, tracer, jb) / DLT));
        } else {
          const int donor = DOWNSTREAM_HEAD_FLOW(k, jb) >= 0.0 ? 7 : 8;
          EXPECT_EQ(DOWNSTREAM_HEAD_CONSTITUENT_FLUX(k, tracer, jb),
                    CONSTITUENT_CONCENTRATION_OLD(k, donor, tracer) * DOWNSTREAM_HEAD_FLOW(k, jb));
          EXPECT_EQ(BOUNDARY_SOURCE_SINK(k, joined, tracer), DOWNSTREAM_HEAD_STEP_MASS(k, tracer, jb) / DLT);
          if (c.current_head != 11) {
            EXPECT_EQ(BOUNDARY_SOURCE_SINK(k, 11, tracer), 0.0);
          }
        }
        if (step == 1) {
          EXPECT_EQ(BOUNDARY_SOURCE_SINK(k, joined, tracer), 0.0) << "cold start, layer " << k;
        }
      }
      // the end-of-step update's step masses, then the next step
      for (int k = 1; k <= NLAYERS; ++k) {
        UPSTREAM_HEAD_STEP_MASS(k, tracer, 2) = UPSTREAM_HEAD_CONSTITUENT_FLUX(k, tracer, 2) * DLT;
        DOWNSTREAM_HEAD_STEP_MASS(k, tracer, 1) = DOWNSTREAM_HEAD_CONSTITUENT_FLUX(k, tracer, 1) * DLT;
      }
      EXPECT_NEAR(total(), m0, 1e-12 * m0) << "step " << step;
      Basin::advance();
      for (int i = 1; i <= NSEGMENTS; ++i) CELL_AREA(2, i) = CELL_AREA_NEW(2, i);
    }
  }
}

// The transport's parallel face fluxes give the same bits on any team, and a
// step that has run once allocates nothing.
TEST(ConstituentStep, SameBitsOnAnyTeamAndNoAllocationInTheStep) {
  std::vector<double> first;
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    Basin basin({.active = {6}, .layers = 4, .generic = 1, .tributaries = 3, .withdrawals = 2});
    const int tracer = GENERIC_FIRST_INDEX;
    Basin::activate({DISSOLVED_SOLIDS_INDEX, tracer});
    use_scheme("ULTIMATE");
    omp_set_num_threads(threads);
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> r(0.0, 1.0);
    random_flow(rng);
    for (int v : {DISSOLVED_SOLIDS_INDEX, tracer}) Basin::fill(v, [&](int, int) { return 1.0 + r(rng); });
    place_sources();
    FLUX_OUTPUT_ON(1) = true;
    KINETIC_FLUX_COUNT(1) = 1;
    KINETIC_FLUX_LIST(1, 1) = 3;
    Basin::weights();
    Basin::temperature_columns();
    CONSTITUENT_STEP();  // the first step may set up the team and the solver's work space
    Basin::advance();
    const int64_t before = heap_allocations();
    for (int step = 0; step < 3; ++step) {
      KINETICS_DUE = step == 1;
      CONSTITUENT_STEP();
      Basin::advance();
    }
    EXPECT_EQ(heap_allocations(), before);
    std::vector<double> got(CONSTITUENT_CONCENTRATION_NEW.begin(), CONSTITUENT_CONCENTRATION_NEW.end());
    if (first.empty())
      first = got;
    else
      EXPECT_EQ(std::memcmp(first.data(), got.data(), got.size() * sizeof(double)), 0);
    omp_set_num_threads(1);
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

using namespace tv::testing;

// Implicit vertical mixing alone, in a still basin: every column of a
// layered tracer (1 g/m^3 in the surface layer, none below) mixes towards its
// own mean, and the mass stays what it was.
TEST(ConstituentTransport, VerticalMixingEvensOutEveryColumn) {
  Basin basin({.active = {4, 3}, .layers = 4});
  const int tracer = GENERIC_FIRST_INDEX;
  Basin::activate({tracer});
  KBOT(3) = 3;  // a column of two layers
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 2; k < KBOT(i); ++k) VERTICAL_MIXING_DIFFUSIVITY(k, i) = 0.05;
  Basin::fill(tracer, [](int k, int) { return k == 2 ? 1.0 : 0.0; });
  Basin::weights();
  const double m0 = Basin::mass_before(tracer);
  for (int step = 1; step <= 60; ++step) {
    Basin::temperature_columns();
    CONSTITUENT_STEP();
    Basin::advance();
  }
  EXPECT_NEAR(Basin::mass_after(tracer), m0, 1e-12 * m0);
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i) {
      const double mean = 1.0 / (KBOT(i) - 1);
      for (int k = 2; k <= KBOT(i); ++k)
        EXPECT_NEAR(CONSTITUENT_CONCENTRATION_NEW(k, i, tracer), mean, 1e-6) << "cell " << k << " " << i;
    }
}

// The flux pass: every listed slot of a waterbody whose flux output is on
// gains rate x volume x DLT in every step, in the steps without kinetics too,
// from the waterbody's own surface layer down, over its first active segment
// to its last segment with the end segments between its branches; a segment
// that a later branch has given up adds nothing while it is given up, and
// again once the branch has it back. No active state variable is needed.
TEST(KineticFluxSums, ListedSlotsSumTheActiveCellsOfEveryStep) {
  // waterbody 1: branches 1 (segments 2-5) and 2 (8-11); waterbody 2: branch 3 (14-17)
  Basin basin({.active = {4, 4, 4}, .layers = 4, .generic = 0, .waterbodies = 2});
  Basin::activate({});
  waterbody(1, 1, 2, 0.0, 1);
  waterbody(2, 3, 3, 0.0, 3);
  WATERBODY_SURFACE_LAYER(2) = 3;
  for (int jw = 1; jw <= 2; ++jw) FLUX_OUTPUT_ON(jw) = true;
  KINETIC_FLUX_COUNT(1) = 2;
  KINETIC_FLUX_LIST(1, 1) = 5;
  KINETIC_FLUX_LIST(2, 1) = 69;
  KINETIC_FLUX_COUNT(2) = 1;
  KINETIC_FLUX_LIST(1, 2) = 69;
  // The kinetics are stand-ins: plant the rates in every cell and slot.
  for (int f = 1; f <= NKINETIC_FLUXES; ++f)
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 1; k <= NLAYERS; ++k) KINETIC_FLUX(k, i, f) = 1e-3 * f + 1e-5 * i + 1e-7 * k;
  KINETICS_INTERVAL = 2;
  CUS(1) = 3;  // the first branch has given up segment 2
  const bool cus2_given_up[] = {false, true, true, false};
  for (int step = 0; step < 4; ++step) {
    KINETICS_DUE = step % 2 == 0;
    CUS(2) = cus2_given_up[step] ? 9 : 8;
    CONSTITUENT_STEP();
  }
  EXPECT_EQ(JW, 2);
  auto one_step = [](int k, int i, int f) { return KINETIC_FLUX(k, i, f) * CELL_VOLUME(k, i) * DLT; };
  auto steps_summed = [&](int k, int i, int f) -> int {
    const bool first = 3 <= i && i <= 11, second = 14 <= i && i <= 17;
    const bool listed = (first && (f == 5 || f == 69)) || (second && f == 69);
    const int kt = first ? 2 : 3;
    if (!listed || k < kt || k > KBOT(i)) return 0;
    if (i == 8) return 2;  // given up in the middle two steps
    return 4;
  };
  for (int f : {1, 5, 69, 70})
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 1; k <= NLAYERS; ++k) {
        const int n = steps_summed(k, i, f);
        double expected = 0.0;
        for (int s = 0; s < n; ++s) expected += one_step(k, i, f);
        ASSERT_EQ(KINETIC_FLUX_SUM(k, i, f), expected) << "slot " << f << " cell " << k << " " << i;
      }
  // the end segments 6-7 between the branches of waterbody 1 are summed;
  // 12-13 lie between the waterbodies, outside both ranges
  EXPECT_GT(KINETIC_FLUX_SUM(2, 6, 69), 0.0);
  EXPECT_GT(KINETIC_FLUX_SUM(2, 7, 5), 0.0);
  EXPECT_EQ(KINETIC_FLUX_SUM(3, 12, 69), 0.0);
}

}  // namespace
}  // namespace tv
