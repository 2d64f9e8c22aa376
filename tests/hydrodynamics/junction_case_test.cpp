// Junctions between two waterbodies with different layerings (1 m and 1.5 m),
// run in process through the run driver: a channel whose upstream waterbody
// passes a steady through-flow to the downstream one across an internal head
// at either end of the junction, or by a branch that continues the other. At
// steady state every face of both carries the flow; each step the receiving
// side takes in exactly what crossed the junction (a head's water a step
// later, a continued branch's at once); the two together change their volume
// only by what the boundaries bring, less the head water not yet booked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "numerics/branch_junction.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Flow through the downstream face of segment i of a waterbody whose surface
// layer is kt, from the new velocities and face areas, m^3/s.
double face_flow(int kt, int i) {
  double q = 0.0;
  for (int k = kt; k <= KBOT(i); ++k) q += U(k, i) * BHR(k, i);
  return q;
}

// Sum over a column's layers kt..kb of a (layer x something) array, column c.
template <class A>
double column_sum(const A& a, int kt, int kb, int c) {
  double q = 0.0;
  for (int k = kt; k <= kb; ++k) q += a(k, c);
  return q;
}

// Water of both branches' segments above the floor, m^3 (vertical walls of
// one width from the floor to above the surface).
double channel_volume() {
  double v = 0.0;
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    for (int i = BRANCH_UP_SEGMENT(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      v += ELWS(i) * JUNCTION_WIDTH * SEGMENT_LENGTH(i);
  return v;
}

// True while no segment's surface has moved so far from the top face of its
// waterbody's surface layer that the grid would add or remove a layer (the
// grid's layer changes are not part of these runs).
bool surfaces_stay_in_their_layers() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    const int jb = FIRST_BRANCH(jw);
    for (int i = BRANCH_UP_SEGMENT(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      if (!(Z(i) > -0.85 * LAYER_HEIGHT(kt - 1, jw) && Z(i) < 0.6 * LAYER_HEIGHT(kt, jw))) return false;
  }
  return true;
}

struct JunctionRun {
  std::string status;
  std::vector<double> branch1, branch2;  // the faces' flows of the last step, m^3/s
  std::vector<double> given, received;   // per step: the flow across the junction and what the other side took in
  double initial = 0.0, final = 0.0, inflow = 0.0, outflow = 0.0;  // m^3
  double last_step_volume = 0.0, largest_step_volume = 0.0;  // through the junction face, m^3
  bool surfaces_in_layers = true;
};

JunctionRun run_junction(Junction j) {
  ScratchDir dir;
  TwoWaterbodyCase c = two_waterbodies(j);
  c.write();
  const CaseShape& s = c.control.shape();
  const int us1 = s.up_segment(1), ds1 = s.down_segment(1), us2 = s.up_segment(2), ds2 = s.down_segment(2);
  // The faces that carry the through-flow: all of branch 1 but a closed end,
  // all of branch 2 but the face of an upstream end without inflow.
  const int last1 = j == Junction::upstream_head ? ds1 - 1 : ds1;
  const int first2 = j == Junction::downstream_head ? us2 : us2 - 1;
  JunctionRun r;
  r.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.initialize_model, [&] { r.initial = channel_volume(); });
    call_after(ops.accept_step, [&] {
      const int kt1 = WATERBODY_SURFACE_LAYER(1), kt2 = WATERBODY_SURFACE_LAYER(2);
      r.branch1.clear();
      r.branch2.clear();
      for (int i = us1 - 1; i <= last1; ++i) r.branch1.push_back(face_flow(kt1, i));
      for (int i = first2; i <= ds2; ++i) r.branch2.push_back(face_flow(kt2, i));
      r.inflow += QIN(1) * DLT;
      r.outflow += column_sum(QOUT, kt2, KBOT(ds2), 2) * DLT;
      // The head flows of this step, and what the sources of this attempt
      // booked into the joining segment from the last step's; a continued
      // branch's upstream face against the face it continues.
      switch (j) {
        case Junction::downstream_head:
          r.given.push_back(column_sum(DOWNSTREAM_HEAD_FLOW, kt1, KBOT(ds1 + 1), 1));
          r.received.push_back(column_sum(junction_flow_down(), kt2, KBOT(us2), us2));
          break;
        case Junction::upstream_head:
          r.given.push_back(column_sum(UPSTREAM_HEAD_FLOW, kt2, KBOT(us2 - 1), 2));
          r.received.push_back(column_sum(junction_flow_up(), kt1, KBOT(ds1), ds1));
          break;
        case Junction::continued:
          r.given.push_back(face_flow(kt1, ds1));
          r.received.push_back(face_flow(kt2, us2 - 1));
          break;
      }
    });
    call_after(ops.end_of_step_update, [&] {
      // the water through the junction face in the step (a continued branch
      // continues from branch 1's downstream head face)
      const double v = j == Junction::upstream_head ? column_sum(UPSTREAM_HEAD_STEP_VOLUME, 1, NLAYERS, 2)
                                                    : column_sum(DOWNSTREAM_HEAD_STEP_VOLUME, 1, NLAYERS, 1);
      r.last_step_volume = v;
      r.largest_step_volume = std::max(r.largest_step_volume, std::abs(v));
      r.final = channel_volume();
      r.surfaces_in_layers = r.surfaces_in_layers && surfaces_stay_in_their_layers();
    });
  });
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
  // The volume check and every other check stay silent.
  EXPECT_FALSE(exists("tv.wrn")) << read_file("tv.wrn");
  return r;
}

TEST(CaseTwoWaterbodies, SteadyThroughFlowCrossesEachJunction) {
  const std::vector<std::pair<const char*, Junction>> kinds = {{"downstream head", Junction::downstream_head},
                                                               {"upstream head", Junction::upstream_head},
                                                               {"continued branch", Junction::continued}};
  for (const auto& [what, j] : kinds) {
    SCOPED_TRACE(what);
    const JunctionRun r = run_junction(j);
    ASSERT_TRUE(normal_termination(r.status)) << r.status;
    EXPECT_TRUE(r.surfaces_in_layers);

    // Both waterbodies carry the through-flow at every face.
    ASSERT_EQ(r.branch1.size(), static_cast<std::size_t>(j == Junction::upstream_head ? JUNCTION_SEGMENTS : JUNCTION_SEGMENTS + 1));
    ASSERT_EQ(r.branch2.size(), static_cast<std::size_t>(j == Junction::downstream_head ? JUNCTION_SEGMENTS : JUNCTION_SEGMENTS + 1));
    for (std::size_t n = 0; n < r.branch1.size(); ++n)
      EXPECT_NEAR(r.branch1[n], JUNCTION_FLOW, 0.01 * JUNCTION_FLOW) << "branch 1, face " << n;
    for (std::size_t n = 0; n < r.branch2.size(); ++n)
      EXPECT_NEAR(r.branch2[n], JUNCTION_FLOW, 0.01 * JUNCTION_FLOW) << "branch 2, face " << n;

    // Every step, through the transient too, the receiving side takes in all
    // the water that crossed: a head's in the next step, mapped onto the
    // joining segment's layers; a continued branch's in the same step.
    const std::size_t lag = j == Junction::continued ? 0 : 1;
    ASSERT_GT(r.given.size(), 100u);
    if (lag == 1) {
      EXPECT_EQ(r.received.front(), 0.0);
    }
    double worst = 0.0;
    for (std::size_t n = lag; n < r.given.size(); ++n)
      worst = std::max(worst, std::abs(r.received[n] - r.given[n - lag]) / JUNCTION_FLOW);
    EXPECT_LT(worst, 1e-12);

    // The volume of both changes by the inflow less the outflow, to within
    // one step's junction volume.
    const double change = r.final - r.initial, boundaries = r.inflow - r.outflow;
    EXPECT_NEAR(r.inflow, JUNCTION_FLOW * 3.0 * 86400.0, 1e-6 * r.inflow);
    EXPECT_NEAR(r.outflow, r.inflow, 1e-9 * r.inflow);
    EXPECT_LE(std::abs(change - boundaries), r.largest_step_volume + 1e-6 * JUNCTION_FLOW * 600.0);
    // Across a head the difference is the last step's head water, to
    // round-off: the branch has let it out (or in), the joining segment books
    // it only in the next step. (A continued branch differs by what its
    // surface solve took in at the joining face's start-of-step areas in
    // excess of the face's flow over the transient, well below one step's
    // flow.)
    if (lag == 1) {
      const double sign = j == Junction::downstream_head ? -1.0 : 1.0;
      EXPECT_NEAR(r.last_step_volume, JUNCTION_FLOW * 600.0, 1e-6 * JUNCTION_FLOW * 600.0);
      EXPECT_NEAR(change, boundaries + sign * r.last_step_volume, 1e-9 * r.initial);
    } else {
      EXPECT_LT(std::abs(change - boundaries), 0.001 * JUNCTION_FLOW * 600.0);
    }
  }
}

}  // namespace
}  // namespace tv
