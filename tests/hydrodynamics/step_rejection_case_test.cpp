// A step too long for the scheme, run through the driver: the attempt is
// rejected, the state put back and the step redone at the cut length, exactly
// as a step started at that length; a surface cell emptied by a long step is
// warned about and redone at the minimum step, or ends the run when even
// that empties it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/control_scalars.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Z, U and W of the whole grid.
struct Snapshot {
  std::vector<double> z, u, w;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot() {
  Snapshot s;
  s.z.assign(Z.begin(), Z.end());
  s.u.assign(U.begin(), U.end());
  s.w.assign(W.begin(), W.end());
  return s;
}

// Run `ops` with a hook before every attempt's first operation.
template <class F>
void before_attempt(RunOperations& ops, F seen) {
  auto inner = ops.assemble_sources_sinks;
  ops.assemble_sources_sinks = [inner, seen]() {
    seen();
    inner();
  };
}

std::string f3(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.3f", v);
  return b;
}

// The tilted basin with a horizontal eddy viscosity of 100 m^2/s: its mixing
// term alone limits the stable step to DX^2 / (2 x 100) = 1250 s, so a first
// step of 3600 s is rejected.
HydroCase viscous_seiche() {
  HydroCase c = seiche();
  c.control.set(20, 1, 1, "100.0");
  c.limits(true, false).steps(3600.0).days(60.0, 60.0);
  return c;
}

TEST(CaseStepRejection, RejectedStepIsRedoneFromTheSavedStateAsAStepOfTheCutLength) {
  ScratchDir dir;
  viscous_seiche().write();
  std::vector<Snapshot> start, end;
  std::vector<StepDecision> decisions;
  std::vector<double> dlt, dlt_after;
  double previous_after_rejection = 0.0;
  int nv = -1;
  std::string status = run_case_in_process([&](RunOperations& ops) {
    before_attempt(ops, [&] {
      start.push_back(snapshot());
      dlt.push_back(DLT);
    });
    call_after(ops.waterbody_loop_2, [&] { end.push_back(snapshot()); });
    after_decision(ops, [&](StepDecision d) {
      decisions.push_back(d);
      dlt_after.push_back(DLT);
      if (d == StepDecision::rejected) previous_after_rejection = DLT_PREVIOUS;
    });
    call_after(ops.end_of_step_update, [&] { nv = NV; });
  });
  EXPECT_TRUE(normal_termination(status)) << status;
  ASSERT_EQ(decisions.size(), 2u);
  EXPECT_EQ(decisions[0], StepDecision::rejected);
  EXPECT_EQ(decisions[1], StepDecision::accepted);
  EXPECT_EQ(nv, 1);
  EXPECT_EQ(dlt[0], 3600.0);
  // cut to the fraction 0.9 of a stable step of at most 1250 s
  EXPECT_EQ(dlt[1], dlt_after[0]);
  EXPECT_LE(dlt[1], 0.9 * 1250.0);
  EXPECT_GT(dlt[1], 0.8 * 0.9 * 1250.0);
  EXPECT_EQ(previous_after_rejection, dlt[1]);
  // the rejected attempt moved the water; the repeat starts from where it started
  EXPECT_NE(end[0], start[0]);
  EXPECT_TRUE(start[1] == start[0]);

  // A fresh run whose first step has the cut length gives the same step.
  const double cut = dlt[1];
  std::vector<Snapshot> fresh;
  std::vector<StepDecision> fresh_decisions;
  status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.initialize_model, [&] { DLT = cut; });
    call_after(ops.waterbody_loop_2, [&] { fresh.push_back(snapshot()); });
    after_decision(ops, [&](StepDecision d) { fresh_decisions.push_back(d); });
  });
  EXPECT_TRUE(normal_termination(status)) << status;
  ASSERT_EQ(fresh_decisions.size(), 1u);
  EXPECT_EQ(fresh_decisions[0], StepDecision::accepted);
  EXPECT_TRUE(fresh[0].z == end[1].z);
  EXPECT_TRUE(fresh[0].u == end[1].u);
  EXPECT_TRUE(fresh[0].w == end[1].w);
}

// The first segment whose new surface-layer thickness is below 0, with its Z
// and thickness, as the attempt left them.
struct Emptied {
  int segment = 0;
  double z = 0.0, thickness = 0.0;
  std::vector<double> column;  // H1(KT, J) of every segment J
};

Emptied emptied_segment() {
  Emptied e;
  const int kt = WATERBODY_SURFACE_LAYER(1);
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1) && e.segment == 0; ++i)
    if (H1(kt, i) < 0.0) e = {i, Z(i), H1(kt, i), {}};
  for (int j = 1; j <= NSEGMENTS; ++j) e.column.push_back(H1(kt, j));
  return e;
}

TEST(CaseStepRejection, EmptiedSurfaceCellIsWarnedAndTheStepRedoneAtTheMinimum) {
  ScratchDir dir;
  drawdown(1000.0, 1.0).write();
  std::vector<Emptied> attempts;
  int nv = -1;
  std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.waterbody_loop_2, [&] { attempts.push_back(emptied_segment()); });
    call_after(ops.end_of_step_update, [&] { nv = NV; });
  });
  EXPECT_TRUE(normal_termination(status)) << status;
  ASSERT_EQ(attempts.size(), 2u);
  const Emptied& e = attempts[0];
  ASSERT_GT(e.segment, 0) << "the long step did not empty a surface cell";
  EXPECT_EQ(attempts[1].segment, 0) << "the step at the minimum emptied segment " << attempts[1].segment;
  EXPECT_EQ(nv, 1);
  const std::string i = std::to_string(e.segment);
  EXPECT_EQ(read_file("tv.wrn"),
            "Computational warning at Julian day = 60.000 at segment " + i + "\n" +
                "timestep = 1000.000 water surface deviation [Z] = " + f3(e.z) +
                " m  layer thickness = " + f3(e.thickness) + " m\n" +
                "Negative surface layer thickness in segment " + i + "\n" +
                "  time step reduced to 1.000 s on day 60.000 at iteration 0\n" +
                // the cut step 0.9 x 1 s lies below the minimum and is raised to it
                "Computational warning at Julian day = 60.000\n" + " timestep = 0.900 sec\n");
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
}

TEST(CaseStepRejection, SurfaceCellEmptiedAtTheMinimumStepEndsTheRun) {
  ScratchDir dir;
  drawdown(1000.0, 500.0).write();
  std::vector<Emptied> attempts;
  std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.waterbody_loop_2, [&] { attempts.push_back(emptied_segment()); });
  });
  EXPECT_EQ(status, "Runtime error - see tv.err");
  EXPECT_TRUE(ERROR_STOP);
  ASSERT_EQ(attempts.size(), 2u);
  ASSERT_GT(attempts[0].segment, 0);
  const Emptied& e = attempts[1];
  ASSERT_GT(e.segment, 0) << "the step at the minimum did not empty a surface cell";
  std::string rows;
  for (int j = std::max(2, e.segment - 2); j <= std::min(BASIN_SEGMENTS + 1, e.segment + 2); ++j) {
    char b[64];
    std::snprintf(b, sizeof b, "     %3d            %10.2f\n", j, e.column[static_cast<std::size_t>(j - 1)]);
    rows += b;
  }
  EXPECT_EQ(read_file("tv.err"),
            "Unstable water surface elevation on day 60.000\n"
            "negative surface layer thickness using minimum timestep at iteration 0\n"
            "Segment, Surface layer thickness, m\n" +
                rows);
  // The warnings of both attempts stand before it: the cut step 0.9 x 500 s
  // was raised to the minimum.
  const std::string wrn = read_file("tv.wrn");
  const std::string i = std::to_string(e.segment);
  EXPECT_NE(wrn.find("Negative surface layer thickness in segment " + std::to_string(attempts[0].segment) +
                     "\n  time step reduced to 500.000 s on day 60.000 at iteration 0\n"
                     "Computational warning at Julian day = 60.000\n timestep = 450.000 sec\n"
                     "Computational warning at Julian day = 60.000 at segment " + i + "\n" +
                     "timestep = 500.000 water surface deviation [Z] = " + f3(e.z) + " m  layer thickness = " +
                     f3(e.thickness) + " m\n"),
            std::string::npos)
      << wrn;
  EXPECT_EQ(wrn.find("time step reduced to 500.000 s on day 60.000 at iteration 0",
                     wrn.find("at segment " + i + "\ntimestep = 500.000")),
            std::string::npos)
      << "the attempt at the minimum step is not cut again";
  EXPECT_TRUE(exists("TVErrordump.opt"));
}

}  // namespace
}  // namespace tv
