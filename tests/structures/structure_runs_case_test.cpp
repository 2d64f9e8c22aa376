// Whole runs with structures: a basin drains over a free spillway by the
// analytic law of its falling head, and two basins joined only by a gate or
// a spillway exchange water, heat and tracer until their levels meet, with
// every entry carrying what it drew, the total volume kept, and reverse flow
// when they start the other way round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "structure_cases.h"
#include "structures/sources_sinks.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Mean surface of segments first..last, m.
double mean_surface(int first, int last) {
  double s = 0.0;
  for (int i = first; i <= last; ++i) s += ELWS(i);
  return s / (last - first + 1);
}

TEST(CaseStructureRuns, BasinDrainsOverASpillwayByTheLawOfItsHead) {
  ScratchDir dir;
  write_drain_case(drain_case());
  double head = 0.0, zmin = 1e30, zmax = -1e30, dlt_max = 0.0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&] {
      for (int i = 2; i <= 5; ++i) {
        zmin = std::min(zmin, Z(i));
        zmax = std::max(zmax, Z(i));
      }
      dlt_max = std::max(dlt_max, DLT);
      head = mean_surface(2, 5) - DRAIN_CREST;
    });
  });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  // h(t) = (h0^-1/2 + a1 t / (2 A))^-2 after one day.
  const double h0 = DRAIN_START - DRAIN_CREST;
  const double expected = std::pow(1.0 / std::sqrt(h0) + DRAIN_COEFF * 86400.0 / (2.0 * DRAIN_AREA), -2.0);
  EXPECT_NEAR(expected, 0.18970, 5e-6);
  EXPECT_NEAR(head, expected, 0.01 * (h0 - expected));
  EXPECT_LE(dlt_max, 600.0);
  // No layer was added or removed on the way.
  EXPECT_GT(zmin, -1.7);
  EXPECT_LT(zmax, 1.2);
}

// Volume of both basins (vertical walls, 1000 m x 500 m segments), m^3.
double basins_volume() {
  double v = 0.0;
  for (int i : {2, 3, 6, 7}) v += ELWS(i) * 1000.0 * 500.0;
  return v;
}

struct ExchangeResult {
  std::string status;
  int entries_checked = 0;
  bool started_reversed = false, reverse_placed_between = true;
  double worst_flow = 0.0, worst_heat = 0.0, worst_tracer = 0.0;
  double volume_start = 0.0, volume_drift = 0.0;
  double first_difference = 0.0, last_difference = 0.0, worst_after_meeting = 0.0;
  bool met = false;
};

// Run two basins and check every attempt's structure entry against the cells
// it was drawn from.
ExchangeResult exchange(Link link, double s1, double s2) {
  TwoBasins(link, s1, s2, 20.0, 10.0, 5.0, 1.0).write();
  ExchangeResult r;
  r.first_difference = s1 - s2;
  r.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.initialize_model, [&] { r.volume_start = basins_volume(); });
    call_after(ops.assemble_sources_sinks, [&] {
      if (NWITHDRAWALS_IN_STEP == 0) return;
      const int w = NWITHDRAWALS_IN_STEP, t = NTRIBUTARIES_IN_STEP;
      const int s = std::max(IWD(w), CUS(WITHDRAWAL_BRANCH(w)));
      double q = 0.0, heat = 0.0, tracer = 0.0;
      for (int k = WD_TOP_LAYER(w); k <= WD_BOTTOM_LAYER(w); ++k) {
        q += QSW(k, w);
        heat += QSW(k, w) * T2(k, s);
        tracer += QSW(k, w) * CONSTITUENT_CONCENTRATION(k, s, 2);
      }
      const double scale = std::fabs(QTR(t)) + 1e-300;
      r.worst_flow = std::max(r.worst_flow, std::fabs(q - QTR(t)) / scale);
      r.worst_heat = std::max(r.worst_heat, std::fabs(heat - QTR(t) * TTR(t)) / (scale * 20.0));
      r.worst_tracer = std::max(r.worst_tracer, std::fabs(tracer - QTR(t) * CTR(2, t)) / (scale * 5.0));
      if (r.entries_checked++ == 0) r.started_reversed = IWD(w) == 7;
      // Reverse flow (also in the small swings once the levels have met).
      if (IWD(w) == 7) {
        r.reverse_placed_between = r.reverse_placed_between && ITR(t) == 3 && TRIBUTARY_SPECIFY_PLACEMENT(t) &&
                                   TRIBUTARY_TOP_ELEVATION(t) == 11.0 && TRIBUTARY_BOTTOM_ELEVATION(t) == 7.0;
      }
    });
    call_after(ops.end_of_step_update, [&] {
      r.volume_drift = std::max(r.volume_drift, std::fabs(basins_volume() - r.volume_start) / r.volume_start);
      const double d = std::fabs(mean_surface(2, 3) - mean_surface(6, 7));
      r.last_difference = d;
      if (d < 0.01) r.met = true;
      if (r.met) r.worst_after_meeting = std::max(r.worst_after_meeting, d);
    });
  });
  return r;
}

TEST(CaseStructureRuns, TwoBasinsMeetThroughAGateOrASpillway) {
  for (Link link : {Link::gate, Link::spillway}) {
    const char* what = link == Link::gate ? "gate" : "spillway";
    for (bool reversed : {false, true}) {
      ScratchDir dir;
      const ExchangeResult r = reversed ? exchange(link, 10.0, 10.5) : exchange(link, 10.5, 10.0);
      ASSERT_TRUE(normal_termination(r.status)) << what << ": " << r.status << read_file("tv.err");
      EXPECT_GT(r.entries_checked, 10) << what;
      // What each entry delivers is what its withdrawal took, water, heat and tracer.
      EXPECT_LT(r.worst_flow, 1e-13) << what;
      EXPECT_LT(r.worst_heat, 1e-13) << what;
      EXPECT_LT(r.worst_tracer, 1e-13) << what;
      EXPECT_LT(r.volume_drift, 1e-9) << what;
      EXPECT_TRUE(r.met) << what;
      EXPECT_LT(r.worst_after_meeting, 0.01) << what;
      EXPECT_EQ(r.started_reversed, reversed) << what;
      EXPECT_TRUE(r.reverse_placed_between) << what;
    }
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Two structures at the end of branch 1: a gate into the first segment of
// branch 2 arrives as its outlet inflow and upstream inflow QIN, a spillway
// into its last segment as a tributary entry placed although the model has no
// tributaries. The water leaves branch 1 and arrives in branch 2, once.
TEST(CaseStructureRuns, BranchEndStructuresDeliverIntoAnotherBranch) {
  ScratchDir dir;
  write_branch_end_case(branch_end_case());
  double volume_start = 0.0, worst_drift = 0.0, moved = 0.0, worst_inflow = 0.0, worst_entry = 0.0;
  int steps = 0;
  bool tributaries_present = true;
  auto volume = [](int first, int last) {
    double v = 0.0;
    for (int i = first; i <= last; ++i) v += ELWS(i) * 1000.0 * 500.0;
    return v;
  };
  double branch2_start = 0.0, step_flow = 0.0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.initialize_model, [&] {
      volume_start = volume(2, 3) + volume(6, 7);
      branch2_start = volume(6, 7);
      tributaries_present = TRIBUTARIES_PRESENT;
    });
    call_after(ops.assemble_sources_sinks, [&] {
      double entry = 0.0;
      for (int k = 1; k <= NLAYERS; ++k) entry += CELL_SOURCE_FLOW(k, 7);
      worst_entry = std::max(worst_entry, std::fabs(entry - QSPILL(1)));
      step_flow = OUTLET_INFLOW(2) + QSPILL(1);
    });
    call_after(ops.waterbody_loop_1, [&] { worst_inflow = std::max(worst_inflow, std::fabs(QIN(2) - 2.0)); });
    call_after(ops.end_of_step_update, [&] {
      ++steps;
      moved += step_flow * DLT;
      worst_drift = std::max(worst_drift, std::fabs(volume(2, 3) + volume(6, 7) - volume_start) / volume_start);
      // what branch 2 gained is what the structures moved
      EXPECT_NEAR(volume(6, 7) - branch2_start, moved, 1e-9 * volume_start);
    });
  });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_FALSE(tributaries_present);
  EXPECT_GT(steps, 10);
  EXPECT_LT(worst_inflow, 1e-13);
  EXPECT_LT(worst_entry, 1e-13);
  EXPECT_LT(worst_drift, 1e-9);
  EXPECT_GT(moved, 2.0 * 0.25 * 86400.0);
}

}  // namespace
}  // namespace tv
