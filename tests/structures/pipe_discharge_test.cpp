// The flow through a culvert: the steady flow of a drowned pipe against the
// solver's own steady balance, dry pipes, an unsubmerged inlet's bound in
// either direction, a flow that vanishes with the difference of the levels,
// the internal steps and their average, levels of two basins that the pipe
// evens out, the retry of a rejected attempt, the smoothing records of
// culvert.wrn and the restart of a pipe whose solution failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/control_scalars.h"
#include "common/units.h"
#include "hydrodynamics/time_step_control.h"
#include "structures/pipe_critical_depth.h"
#include "support/allocation_counter.h"
#include "pipe_fixture.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// QPIPE after n calls at the step DLT, the first one a cold start.
double settle(int n) {
  for (int s = 0; s < n; ++s) PIPE_DISCHARGE(s, JDAY);
  return QPIPE(1);
}

TEST(PipeDischarge, DrownedCulvertSettlesAtItsSteadyFlow) {
  // D = 1 m, L = 100 m, n = 0.013, K = 0.5, both ends drowned by 3 and 2 m.
  // The solver's steady state is 1.4871 m^3/s; by hand, with equal velocities
  // along the pipe, g dH = V^2 (1 + 4 dx (g n^2 / R^(4/3) + K / (2 L))) with
  // dx = L / 3 and R = D / 4 gives 1.4869 m^3/s.
  const double dx = 100.0 / 3.0;
  const double hand = std::sqrt(9.81 * 1.0 /
                                (1.0 + 4.0 * dx * (9.81 * 0.013 * 0.013 / std::pow(0.25, 4.0 / 3.0) + 0.5 / 200.0))) *
                      3.14159265359 * 0.25;
  EXPECT_NEAR(hand, 1.4869, 5e-5);
  {
    PipePair c;
    const double q = settle(300);
    EXPECT_NEAR(q, 1.4871, 0.005 * 1.4871);
    EXPECT_NEAR(q, hand, 0.005 * hand);
    // Settled: another step changes nothing that matters.
    PIPE_DISCHARGE(300, JDAY);
    EXPECT_NEAR(QPIPE(1), q, 1e-6);
    EXPECT_EQ(PIPE_PREVIOUS_FLOW(1), QPIPE(1));
  }
  {
    // Swapped levels drive the same flow the other way.
    PipePair c;
    PipePair::levels(102.0, 103.0);
    EXPECT_NEAR(settle(300), -1.4871, 0.005 * 1.4871);
  }
}

TEST(PipeDischarge, DryPipesPassNothingAndRestartFromTheProfile) {
  struct Row {
    const char* what;
    double diameter, up, down;
    bool dry;
  };
  // Inverts at 0 m, so that the margins are exact.
  for (const Row& r : std::vector<Row>{{"both levels at the invert + 0.001", 1.0, 0.001, 0.0005, true},
                                       {"high-end depth below 0.02 m", 1.0, 0.0199, 0.0, true},
                                       {"high end on the downstream side, 0.0199 m", 1.0, 0.0, 0.0199, true},
                                       {"diameter 0 in deep water", 0.0, 3.0, 2.0, true},
                                       {"high-end depth of exactly 0.02 m", 1.0, 0.02, 0.0, false},
                                       {"equal levels of 0.02 m", 1.0, 0.02, 0.02, false}}) {
    PipePair c;
    PipePair::pipe(1, 0.0, 0.0, r.diameter, 100.0, 0.013, 0.5);
    PipePair::levels(r.up, r.down);
    QPIPE(1) = 5.0;
    set_pipe_work_state(1, {true, false, 0.01});
    const int64_t calls = pipe_solver_calls();
    PIPE_DISCHARGE(0, JDAY);
    if (r.dry) {
      EXPECT_EQ(QPIPE(1), 0.0) << r.what;
      EXPECT_EQ(pipe_solver_calls(), calls) << r.what;
      EXPECT_TRUE(pipe_work_state(1).profile_reset) << r.what;
      EXPECT_EQ(PIPE_PREVIOUS_FLOW(1), 0.0) << r.what;
    } else {
      EXPECT_EQ(pipe_solver_calls() - calls, 10) << r.what;
      EXPECT_TRUE(std::isfinite(QPIPE(1))) << r.what;
    }
  }
}

TEST(PipeDischarge, EndLevelsComeFromWhereTheWaterIs) {
  // QPIPE of pipe 1 for one cold-start step after `setup`.
  auto flow = [](const std::function<void()>& setup) {
    PipePair c;
    setup();
    PIPE_DISCHARGE(0, JDAY);
    return QPIPE(1);
  };
  // No downstream segment: a fixed level of -1 m, here at the crown of a pipe
  // with inverts at -2 m.
  auto low_pipe = [] { PipePair::pipe(1, -2.0, -2.0, 1.0, 100.0, 0.013, 0.5); };
  EXPECT_EQ(flow([&] {
              low_pipe();
              PIPE_DOWNSTREAM_SEGMENT(1) = 0;
              PipePair::levels(0.5, 99.0);
            }),
            flow([&] {
              low_pipe();
              PipePair::levels(0.5, -1.0);
            }));
  // Ends on segments the branches have lost read the level of the current
  // upstream segment, not the level they had when they were cut off.
  EXPECT_EQ(flow([] {
              PIPE_UPSTREAM_SEGMENT(1) = 2;
              CUS(1) = 3;
              ELWS(2) = 110.0;
              PipePair::levels(103.0, 102.0);
            }),
            flow([] { PipePair::levels(103.0, 102.0); }));
  EXPECT_EQ(flow([] {
              PIPE_DOWNSTREAM_SEGMENT(1) = 6;
              CUS(2) = 7;
              ELWS(7) = 102.0;
              PipePair::levels(103.0, 95.0);
            }),
            flow([] {
              PIPE_DOWNSTREAM_SEGMENT(1) = 7;
              ELWS(7) = 102.0;
              PipePair::levels(103.0, 95.0);
            }));
  // A branch-end pipe on a sloped branch reads the downstream face of its
  // segment: 0.5 x sin x length below the centre.
  EXPECT_EQ(flow([] {
              PIPE_LATERAL(1) = false;
              SLOPE_SINE(1) = 0.01;
              PipePair::levels(103.5, 102.0);
            }),
            flow([] { PipePair::levels(103.0, 102.0); }));
}

TEST(PipeDischarge, AnUnsubmergedInletBoundsTheFlowEitherWay) {
  // A short steep culvert (10 m, 0.5 m drop) from a shallow pool to a free
  // outfall, and its mirror image, which drains the downstream segment
  // through the downstream end: the flow enters through whichever end has
  // the water and passes what that inlet lets in, no more.
  for (double water : {0.05, 0.1, 0.5}) {
    const double bound = INLET_CONTROL_FLOW(water, 0.5, 1.0);
    std::vector<double> forward, backward;
    for (bool mirrored : {false, true}) {
      PipePair c;
      if (mirrored) {
        PipePair::pipe(1, -0.5, 0.0, 1.0, 10.0, 0.013, 0.5);
        PipePair::levels(-1.5, water);
      } else {
        PipePair::pipe(1, 0.0, -0.5, 1.0, 10.0, 0.013, 0.5);
        PipePair::levels(water, -1.5);
      }
      for (int s = 0; s < 60; ++s) {
        PIPE_DISCHARGE(s, JDAY);
        (mirrored ? backward : forward).push_back(QPIPE(1));
      }
    }
    for (std::size_t s = 0; s < forward.size(); ++s) {
      EXPECT_GE(forward[s], 0.0) << water << " " << s;
      EXPECT_LE(forward[s], bound * (1.0 + 1e-15)) << water << " " << s;
      EXPECT_NEAR(backward[s], -forward[s], 1e-9 * bound) << water << " " << s;
    }
    // Reached: the steep pipe would draw more.
    EXPECT_NEAR(forward.back(), bound, 1e-15) << water;
  }
}

TEST(PipeDischarge, TheFlowBetweenTwoPoolsVanishesWithTheirDifference) {
  // A sloped culvert (100 m, 0.2 m drop) between two pools, neither of its
  // ends submerged or at critical depth: the flow follows the difference of
  // the levels, and none of the drop may add to it.
  auto settled = [](double difference) {
    PipePair c;
    PipePair::pipe(1, 0.1, -0.1, 1.0, 100.0, 0.013, 0.5);
    PipePair::levels(0.6, 0.6 - difference);
    return settle(300);
  };
  const double q = settled(0.1), small = settled(1e-4);
  EXPECT_GT(q, 0.1);
  EXPECT_GT(small, 0.0);
  // About sqrt(1e-4 / 0.1) = 0.03 of the flow.
  EXPECT_LT(small, 0.1 * q);
}

TEST(PipeDischarge, InternalStepsFollowTheCourantRule) {
  // An adaptive step of 25 s in a 60 s step: 25, then the 35 s left are
  // split in two halves.
  const double dx = 31.25, v = 1.0;  // 0.8 dx / v = 25 s
  double t = 0.0;
  std::vector<double> steps;
  while (!(t >= 60.0 - 0.0001)) {
    steps.push_back(PIPE_INTERNAL_STEP(60.0, t, dx, v));
    t += steps.back();
  }
  EXPECT_EQ(steps, (std::vector<double>{25.0, 17.5, 17.5}));
  // A remainder shorter than the step is taken whole; a pipe at rest takes
  // the whole step at once, without a division by its speed.
  EXPECT_EQ(PIPE_INTERNAL_STEP(60.0, 50.0, dx, v), 10.0);
  EXPECT_EQ(PIPE_INTERNAL_STEP(60.0, 0.0, dx, 0.0), 60.0);
  EXPECT_EQ(PIPE_INTERNAL_STEP(60.0, 20.0, dx, 0.0), 40.0);
}

TEST(PipeDischarge, SubCyclesAndAveragesTheFlowOverTheStep) {
  PipePair c;
  settle(3);
  // What the pipe holds before the step.
  const std::vector<double> depth(PIPE_NODE_DEPTH.begin(), PIPE_NODE_DEPTH.end());
  const std::vector<double> depth_old(PIPE_NODE_DEPTH_OLD.begin(), PIPE_NODE_DEPTH_OLD.end());
  const std::vector<double> velocity(PIPE_NODE_VELOCITY.begin(), PIPE_NODE_VELOCITY.end());
  const std::vector<double> velocity_old(PIPE_NODE_VELOCITY_OLD.begin(), PIPE_NODE_VELOCITY_OLD.end());
  const double time_step = PIPE_TIME_STEP(1), previous = PIPE_PREVIOUS_FLOW(1);
  const PipeWorkState state = pipe_work_state(1);

  // NIT = 0: ten internal steps of DLT / 10.
  const int64_t calls = pipe_solver_calls();
  PIPE_DISCHARGE(0, JDAY);
  EXPECT_EQ(pipe_solver_calls() - calls, 10);
  EXPECT_EQ(PIPE_TIME_STEP(1), 6.0);
  const double averaged = QPIPE(1);
  EXPECT_EQ(PIPE_PREVIOUS_FLOW(1), averaged);

  // The same ten steps by hand: QPIPE is their volume over DLT, while each
  // step leaves its own flow as the previous flow.
  std::copy(depth.begin(), depth.end(), PIPE_NODE_DEPTH.begin());
  std::copy(depth_old.begin(), depth_old.end(), PIPE_NODE_DEPTH_OLD.begin());
  std::copy(velocity.begin(), velocity.end(), PIPE_NODE_VELOCITY.begin());
  std::copy(velocity_old.begin(), velocity_old.end(), PIPE_NODE_VELOCITY_OLD.begin());
  PIPE_TIME_STEP(1) = time_step;
  PIPE_PREVIOUS_FLOW(1) = previous;
  set_pipe_work_state(1, state);
  SET_CURRENT_PIPE(1);
  double volume = 0.0, q = 0.0;
  for (int s = 0; s < 10; ++s) {
    ASSERT_TRUE(PIPE_FLOW_SOLVER(103.0, 102.0, q, 1, 6.0, JDAY));
    EXPECT_EQ(PIPE_PREVIOUS_FLOW(1), q);
    volume += 6.0 * q;
  }
  EXPECT_EQ(averaged, volume / 60.0);
  EXPECT_NE(q, averaged);  // the flow still changes within the step

  // A pipe whose last solution left it at rest takes the whole step at once.
  PIPE_NODE_VELOCITY.fill(0.0);
  PIPE_NODE_VELOCITY_OLD.fill(0.0);
  set_pipe_work_state(1, {false, false, 0.0});
  const int64_t before = pipe_solver_calls();
  PIPE_DISCHARGE(5, JDAY);
  EXPECT_EQ(pipe_solver_calls() - before, 1);
  EXPECT_EQ(PIPE_TIME_STEP(1), 60.0);
}

TEST(PipeDischarge, TheSolverAllocatesNothing) {
  PipePair c;
  settle(2);
  const int64_t before = heap_allocations();
  for (int s = 0; s < 20; ++s) PIPE_DISCHARGE(2 + s, JDAY);
  EXPECT_EQ(heap_allocations(), before);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

using namespace tv::testing;

int count_lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string culvert_file() {
  if (UnitFile* f = units::get(CULVERT_WARNING_UNIT)) f->flush();
  return read_file("culvert.wrn");
}

// Pipe 1 always dry, pipe 2 short and steep with its inlet just drowned:
// D = 1 m, L = 10 m, inverts 0 and -0.5 m, levels 1.05 and 0.0 m. Its first
// solutions smooth.
void steep_short_pipe() {
  PipePair::pipe(1, 0.0, 0.0, 0.0, 100.0, 0.013, 0.5);
  PipePair::pipe(2, 0.0, -0.5, 1.0, 10.0, 0.013, 0.5);
  PipePair::levels(1.05, 0.0);
}

const std::string SMOOTHED_123_5 =
    "water levels for culvert   2 on Julian Day    123.500 are <= 0 - predictions have been smoothed\n";

TEST(PipeCulvertWarnings, OneRecordPerSmoothedSolutionAndTheRunGoesOn) {
  ScratchDir dir;
  PipePair c(2);
  steep_short_pipe();
  PIPE_DISCHARGE(0, 123.5);
  const std::string first = culvert_file();
  const int n1 = count_lines(first);
  ASSERT_GE(n1, 1);
  EXPECT_LE(n1, 10);  // ten solutions at most one record each
  for (int l = 0; l < n1; ++l)
    EXPECT_EQ(first.substr(static_cast<std::size_t>(l) * SMOOTHED_123_5.size(), SMOOTHED_123_5.size()), SMOOTHED_123_5);
  EXPECT_TRUE(std::isfinite(QPIPE(2)));

  // Solution by solution: a smoothed one writes exactly one record and keeps
  // the linear profile between the end depths, with its own velocities.
  SET_CURRENT_PIPE(2);
  const double dx = 10.0 / 3.0, theta = std::asin(0.05);
  const double y1 = 0.05;  // the projected depth is below 0: the level over the invert
  const double y2 = (0.0 - (-0.5 - 0.05 * dx / 2.0)) * std::cos(theta);
  int smoothed = 0;
  for (int s = 0; s < 20; ++s) {
    const int before = count_lines(culvert_file());
    double q = 0.0;
    ASSERT_TRUE(PIPE_FLOW_SOLVER(0.05, 0.0, q, 2, 6.0, 123.5));
    const int added = count_lines(culvert_file()) - before;
    ASSERT_LE(added, 1);
    if (added == 0) continue;
    ++smoothed;
    bool moving = false;
    for (int k = 2; k <= 6; k += 2) {
      const double profile = y1 - ((y1 - y2) / (10.0 + dx)) * std::cos(theta) * ((k - 1) * 0.5 * dx + dx / 2.0);
      EXPECT_NEAR(PIPE_NODE_DEPTH(k, 2), profile, 1e-12) << k;
      EXPECT_GT(PIPE_NODE_DEPTH(k, 2), 0.0) << k;
    }
    for (int k = 1; k <= 7; k += 2) moving = moving || PIPE_NODE_VELOCITY(k, 2) != 0.0;
    EXPECT_TRUE(moving);
    EXPECT_TRUE(std::isfinite(q));
  }
  EXPECT_GE(smoothed, 1);
  // The dry pipe never wrote.
  EXPECT_EQ(culvert_file().find("culvert   1"), std::string::npos);
}

TEST(PipeCulvertWarnings, LaterRecordsFollowAndASecondRunStartsAfresh) {
  ScratchDir dir;
  PipePair c(2);
  steep_short_pipe();
  PIPE_DISCHARGE(0, 123.5);
  const std::string first = culvert_file();
  ASSERT_FALSE(first.empty());
  PIPE_DISCHARGE(0, 124.25);
  const std::string both = culvert_file();
  ASSERT_GT(both.size(), first.size());
  EXPECT_EQ(both.substr(0, first.size()), first);
  EXPECT_NE(both.find("on Julian Day    124.250 are <= 0"), std::string::npos);

  // The end of the run closes the file; the next run's pipes start unsolved
  // and their first record empties it.
  units::close(CULVERT_WARNING_UNIT);
  RELEASE_PIPE_ARRAYS();
  ALLOCATE_PIPE_ARRAYS();
  PIPE_PREVIOUS_FLOW.fill(0.0);
  for (auto* a : {&PIPE_NODE_DEPTH, &PIPE_NODE_DEPTH_OLD, &PIPE_NODE_VELOCITY, &PIPE_NODE_VELOCITY_OLD}) a->fill(0.0);
  PIPE_TIME_STEP.fill(0.0);
  PIPE_DISCHARGE(0, 200.0);
  const std::string second = culvert_file();
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.find("123.500"), std::string::npos);
  EXPECT_EQ(second.find("124.250"), std::string::npos);
  EXPECT_NE(second.find("on Julian Day    200.000 are <= 0"), std::string::npos);
}

const std::string NOT_FINITE_1 =
    "flow through culvert   1 on Julian Day    123.500 is not finite - culvert restarted from still water\n";

// Pipe 1 after a failed step: no flow, and the state of a pipe never solved.
void expect_restarted_from_still_water() {
  EXPECT_EQ(QPIPE(1), 0.0);
  EXPECT_EQ(PIPE_PREVIOUS_FLOW(1), 0.0);
  EXPECT_EQ(PIPE_TIME_STEP(1), 0.0);
  for (int k = 1; k <= 19; ++k) {
    EXPECT_EQ(PIPE_NODE_DEPTH(k, 1), 0.0);
    EXPECT_EQ(PIPE_NODE_DEPTH_OLD(k, 1), 0.0);
    EXPECT_EQ(PIPE_NODE_VELOCITY(k, 1), 0.0);
    EXPECT_EQ(PIPE_NODE_VELOCITY_OLD(k, 1), 0.0);
  }
  const PipeWorkState s = pipe_work_state(1);
  EXPECT_TRUE(s.first_solution);
  EXPECT_TRUE(s.profile_reset);
  EXPECT_EQ(s.max_velocity, 0.01);
}

TEST(PipeFailedSolution, NotANumberRestartsThePipeFromStillWater) {
  ScratchDir dir;
  // The flow of a fresh pipe's first step, for comparison.
  double fresh = 0.0;
  {
    PipePair c;
    PIPE_DISCHARGE(0, 123.5);
    fresh = QPIPE(1);
  }
  PipePair c;
  settle(5);
  set_pipe_solver_fault(PipeSolverFault::velocity_not_a_number);
  PIPE_DISCHARGE(5, 123.5);
  EXPECT_EQ(culvert_file(), NOT_FINITE_1);
  expect_restarted_from_still_water();
  // The next step starts from still water on the linear profile, as a fresh
  // pipe does, and gives the same flow.
  set_pipe_solver_fault(PipeSolverFault::none);
  PIPE_DISCHARGE(0, 123.5);
  EXPECT_EQ(QPIPE(1), fresh);
  EXPECT_EQ(culvert_file(), NOT_FINITE_1);
}

TEST(PipeFailedSolution, ASubCycleThatNeverEndsStopsAfterAMillionSteps) {
  ScratchDir dir;
  PipePair c;
  settle(3);
  // The first internal step leaves a speed of 1e300 m/s: every later step is
  // too short to move the clock.
  set_pipe_solver_fault(PipeSolverFault::sub_cycle_stalls);
  const int64_t calls = pipe_solver_calls();
  PIPE_DISCHARGE(3, 123.5);
  EXPECT_EQ(pipe_solver_calls() - calls, 1000000);
  EXPECT_EQ(culvert_file(), NOT_FINITE_1);
  expect_restarted_from_still_water();
  set_pipe_solver_fault(PipeSolverFault::none);
  PIPE_DISCHARGE(4, 123.5);
  EXPECT_TRUE(std::isfinite(QPIPE(1)));
  EXPECT_NE(QPIPE(1), 0.0);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

using namespace tv::testing;

// What the pipe stage keeps at the start of an attempt: the six solver arrays
// in their saved copies, and the pipe unit's own flags and speeds.
void save_for_the_attempt() {
  std::copy(PIPE_NODE_DEPTH.begin(), PIPE_NODE_DEPTH.end(), PIPE_NODE_DEPTH_SAVED.begin());
  std::copy(PIPE_NODE_VELOCITY.begin(), PIPE_NODE_VELOCITY.end(), PIPE_NODE_VELOCITY_SAVED.begin());
  std::copy(PIPE_NODE_VELOCITY_OLD.begin(), PIPE_NODE_VELOCITY_OLD.end(), PIPE_NODE_VELOCITY_OLD_SAVED.begin());
  std::copy(PIPE_NODE_DEPTH_OLD.begin(), PIPE_NODE_DEPTH_OLD.end(), PIPE_NODE_DEPTH_OLD_SAVED.begin());
  std::copy(PIPE_TIME_STEP.begin(), PIPE_TIME_STEP.end(), PIPE_TIME_STEP_SAVED.begin());
  std::copy(PIPE_PREVIOUS_FLOW.begin(), PIPE_PREVIOUS_FLOW.end(), PIPE_PREVIOUS_FLOW_SAVED.begin());
  SAVE_PIPE_UNIT_STATE();
  // The levels of the start of the step, as the end of the previous step keeps them.
  std::copy(ELWS.begin(), ELWS.end(), SAVED_ELWS.begin());
}

// What the restore of a rejected attempt needs beyond the pipes.
void prepare_restore() {
  DLT_INTERVAL = 1;
  DLT_MAXIMUM(1) = 60.0;
  DLT_FRACTION(1) = 0.5;
  SAVED_SEGMENT_SURFACE_LAYER.fill(2);
}

TEST(PipeRetry, ARedoneAttemptEqualsTheShorterStepTakenAtOnce) {
  // The run's first step (the pipe first solved in the rejected attempt) and
  // a later step; the redone attempt at 30 s must give the flow of the same
  // pipe stepping 30 s straight away.
  for (int accepted : {0, 5}) {
    double direct = 0.0;
    {
      PipePair c;
      settle(accepted);
      DLT = 30.0;
      PIPE_DISCHARGE(accepted, JDAY);
      direct = QPIPE(1);
    }
    PipePair c;
    prepare_restore();
    settle(accepted);
    save_for_the_attempt();
    PIPE_DISCHARGE(accepted, JDAY);  // the attempt at 60 s, rejected
    EXPECT_NE(QPIPE(1), direct) << accepted;
    DLT = 30.0;
    RESTORE_SAVED_STATE();
    PIPE_DISCHARGE(accepted, JDAY);
    EXPECT_TRUE(std::isfinite(QPIPE(1))) << accepted;
    EXPECT_EQ(QPIPE(1), direct) << accepted;
    EXPECT_EQ(PIPE_PREVIOUS_FLOW(1), direct) << accepted;
  }
}

TEST(PipeRetry, TheRestorePutsBackTheFlagsAndSpeedsOfTheAttemptsStart) {
  PipePair c(2);
  prepare_restore();
  set_pipe_work_state(1, {true, true, 0.01});
  set_pipe_work_state(2, {false, false, 1.25});
  save_for_the_attempt();
  set_pipe_work_state(1, {false, false, 3.0});
  set_pipe_work_state(2, {true, true, 0.5});
  RESTORE_SAVED_STATE();
  EXPECT_TRUE(pipe_work_state(1).first_solution);
  EXPECT_TRUE(pipe_work_state(1).profile_reset);
  EXPECT_EQ(pipe_work_state(1).max_velocity, 0.01);
  EXPECT_FALSE(pipe_work_state(2).first_solution);
  EXPECT_FALSE(pipe_work_state(2).profile_reset);
  EXPECT_EQ(pipe_work_state(2).max_velocity, 1.25);
}

TEST(PipeDischarge, TwoBasinsEvenOutThroughTheCulvert) {
  // Two basins of 2000 m^2 at 103 and 102 m, their levels moved by the pipe's
  // water each step: the flow runs from the higher to the lower level, the
  // water column's inertia carries it a little past level, and the swings
  // die away; swapped levels give the mirror image.
  constexpr double AREA = 2000.0;
  struct Run {
    std::vector<double> flow, difference;  // per step, the difference before it
  };
  auto run = [](double up, double down) {
    Run r;
    PipePair c;
    PipePair::levels(up, down);
    for (int s = 0; s < 240; ++s) {
      r.difference.push_back(ELWS(PIPE_UP_SEGMENT) - ELWS(PIPE_DOWN_SEGMENT));
      PIPE_DISCHARGE(s, JDAY);
      ELWS(PIPE_UP_SEGMENT) -= QPIPE(1) * DLT / AREA;
      ELWS(PIPE_DOWN_SEGMENT) += QPIPE(1) * DLT / AREA;
      r.flow.push_back(QPIPE(1));
    }
    return r;
  };
  const Run forward = run(103.0, 102.0);
  const Run backward = run(102.0, 103.0);
  auto largest = [](const std::vector<double>& v, std::size_t from, std::size_t to) {
    double m = 0.0;
    for (std::size_t s = from; s < to; ++s) m = std::max(m, std::fabs(v[s]));
    return m;
  };
  for (std::size_t s = 0; s < forward.flow.size(); ++s) {
    // Downhill wherever the levels differ by more than the swings.
    if (std::fabs(forward.difference[s]) > 0.3) {
      EXPECT_GT(forward.flow[s] * forward.difference[s], 0.0) << s;
    }
    EXPECT_NEAR(forward.flow[s], -backward.flow[s], 1e-9) << s;
  }
  EXPECT_GT(forward.flow.front(), 0.0);
  EXPECT_LT(backward.flow.front(), 0.0);
  EXPECT_LT(largest(forward.difference, 60, 120), 0.5 * largest(forward.difference, 20, 60));
  EXPECT_LT(largest(forward.difference, 180, 240), 0.02);
}

}  // namespace
}  // namespace tv
