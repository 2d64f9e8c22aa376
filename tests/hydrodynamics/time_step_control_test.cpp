// The decision on an attempt: the stable step of a cell against hand-worked
// values, acceptance and rejection with the cut step, the restore of the
// start-of-step state, the negative surface-layer warnings and fatal stop,
// and the depths recomputed after acceptance.
#include "hydrodynamics/time_step_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "step_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class StepDecisionTest : public ::testing::Test {
 protected:
  StepDecisionTest() {
    VISCOSITY_LIMIT_ON(1) = false;
    CELERITY_LIMIT_ON(1) = false;
    IMPLICIT_VERTICAL_VISCOSITY(1) = false;
  }
  // 0.5 m/s through every face of the surface layer of the branch: each
  // surface cell passes 5 m^3/s through a volume of 10^4 m^3.
  static void throughflow() {
    for (int i = 1; i <= StillBasin::ID; ++i) {
      U(2, i) = 0.5;
      SU(2, i) = 0.5;
    }
  }
  StillBasin basin_;
};

TEST_F(StepDecisionTest, StableStepOfACellMatchesHandWorkedValues) {
  // DX = 1000 m, area 10 m^2; tau = 1 / ((Q/A + cw)/DX + h + v + 1e-20).
  struct Case {
    const char* what;
    std::function<void()> set;
    double tau;
  } cases[] = {
      {"throughflow alone: DX/U", [] { throughflow(); }, 2000.0},
      {"celerity of a 1 kg/m^3 density step over 10 m",
       [] {
         throughflow();
         CELERITY_LIMIT_ON(1) = true;
         for (int i = 1; i <= 7; ++i) RHO(3, i) = 1001.0;
       },
       1386.05},
      {"horizontal viscosity 1 m^2/s",
       [] {
         throughflow();
         VISCOSITY_LIMIT_ON(1) = true;
         HORIZONTAL_EDDY_VISCOSITY(1) = 1.0;
       },
       1992.03},
      {"vertical viscosity 1e-3 m^2/s in a layer of 1 m",
       [] {
         throughflow();
         VISCOSITY_LIMIT_ON(1) = true;
         for (int i = 1; i <= 7; ++i) VERTICAL_EDDY_VISCOSITY(2, i) = 1.0e-3;
         DLT = 100.0;
       },
       400.0},
      {"implicit vertical viscosity leaves its term out",
       [] {
         throughflow();
         VISCOSITY_LIMIT_ON(1) = true;
         IMPLICIT_VERTICAL_VISCOSITY(1) = true;
         for (int i = 1; i <= 7; ++i) VERTICAL_EDDY_VISCOSITY(2, i) = 1.0e-3;
       },
       2000.0},
      {"mixing terms are left out with the limit off",
       [] {
         throughflow();
         HORIZONTAL_EDDY_VISCOSITY(1) = 1.0;
         for (int i = 1; i <= 7; ++i) VERTICAL_EDDY_VISCOSITY(2, i) = 1.0e-3;
       },
       2000.0},
      {"1e-3 m/s through the 10 m wide bottom face of the surface layer",
       [] {
         for (int i = 1; i <= 7; ++i) {
           W(2, i) = 1.0e-3;
           LAYER_BOTTOM_WIDTH(2, i) = 10.0;
         }
       },
       2000.0},
      {"a source of 10 m^3/s", [] { for (int i = 1; i <= 7; ++i) CELL_SOURCE_FLOW(2, i) = 10.0; }, 2000.0},
      {"an area change of 5 m^2 in a step of 1000 s, to 5 m^2",
       [] { for (int i = 1; i <= 7; ++i) CELL_AREA_NEW(2, i) = 5.0; },
       2000.0},
  };
  for (const Case& c : cases) {
    StillBasin basin;
    VISCOSITY_LIMIT_ON(1) = CELERITY_LIMIT_ON(1) = IMPLICIT_VERTICAL_VISCOSITY(1) = false;
    c.set();
    EXPECT_EQ(TIME_STEP_DECISION(), StepDecision::accepted) << c.what;
    EXPECT_NEAR(DLT_STABLE, c.tau, 0.005) << c.what;
    // Every surface cell has the same step: the first one visited keeps it.
    EXPECT_EQ(KLOC, 2) << c.what;
    EXPECT_EQ(ILOC, 2) << c.what;
  }
}

TEST_F(StepDecisionTest, StillWaterNeverLimitsTheStep) {
  KLOC = 4;
  ILOC = 5;
  CELERITY_LIMIT_ON(1) = true;  // no density difference: no internal wave
  EXPECT_EQ(TIME_STEP_DECISION(), StepDecision::accepted);
  EXPECT_EQ(DLT_STABLE, 3600.0 / 0.9);
  EXPECT_EQ(KLOC, 4);
  EXPECT_EQ(ILOC, 5);
  for (int i = StillBasin::IU; i <= StillBasin::ID; ++i) EXPECT_EQ(CELL_THROUGHFLOW(2, i), 0.0);
}

TEST_F(StepDecisionTest, MinimumLimitCellMovesOnlyBelowTheSmallestStepOfTheRun) {
  throughflow();
  MINDLT = 1800.5;  // 0.9 x 2000 = 1800 lies below it
  TIME_STEP_DECISION();
  EXPECT_EQ(KMIN, 2);
  EXPECT_EQ(IMIN, 2);

  StillBasin basin;
  throughflow();
  MINDLT = 1799.5;
  TIME_STEP_DECISION();
  EXPECT_EQ(KMIN, 1);
  EXPECT_EQ(IMIN, 1);
}

TEST_F(StepDecisionTest, StepEqualToTheStableStepIsAccepted) {
  throughflow();
  DLT = 1.0 / ((5.0 / 10.0 + 0.0) / 1000.0 + 0.0 + 0.0 + 1e-20);
  EXPECT_EQ(TIME_STEP_DECISION(), StepDecision::accepted);
  EXPECT_EQ(DLT_STABLE, DLT);
  EXPECT_EQ(NV, 0);
}

TEST_F(StepDecisionTest, LongStepIsCutBelowTheStableStepAndRedone) {
  throughflow();
  DLT = 3000.0;
  Z(4) = 0.3;  // moved by the attempt
  SZ(4) = 0.1;
  EXPECT_EQ(TIME_STEP_DECISION(), StepDecision::rejected);
  EXPECT_NEAR(DLT, 0.9 * 2000.0, 1e-9);
  EXPECT_EQ(NV, 1);
  EXPECT_EQ(DLT_PREVIOUS, DLT);
  EXPECT_EQ(DLT_STABLE, 3600.0 / 0.9);
  EXPECT_EQ(Z(4), 0.1);
  EXPECT_EQ(StillBasin::warnings(), "");
  // The repeated attempt from the same state stands at the cut step.
  EXPECT_EQ(TIME_STEP_DECISION(), StepDecision::accepted);
  EXPECT_EQ(NV, 1);
}

TEST_F(StepDecisionTest, CutBelowTheMinimumWarnsAndTakesTheMinimum) {
  throughflow();
  DLT = 3000.0;
  DLT_MINIMUM = 2500.0;
  EXPECT_EQ(TIME_STEP_DECISION(), StepDecision::rejected);
  EXPECT_EQ(DLT, 2500.0);
  EXPECT_EQ(NV, 1);
  EXPECT_TRUE(WARNING_WRITTEN);
  EXPECT_EQ(StillBasin::warnings(), "Computational warning at Julian day = 100.500\n timestep = 1800.000 sec\n");
  // At the minimum the step stands, however short the stable step.
  EXPECT_EQ(TIME_STEP_DECISION(), StepDecision::accepted);
}

TEST_F(StepDecisionTest, SurfaceLayerWithoutThicknessAboveTheMinimumStepRedoesTheStepAtTheMinimum) {
  for (double thickness : {-0.01, 0.0}) {
    StillBasin basin;
    DLT = 100.0;
    DLT_MINIMUM = 10.0;
    Z(4) = 0.25;
    H1(2, 4) = thickness;
    H1(2, 5) = -1.0;  // a second thin segment is not reached
    EXPECT_EQ(TIME_STEP_DECISION(), StepDecision::rejected) << thickness;
    EXPECT_EQ(NV, 1);
    EXPECT_EQ(DLT, 10.0);  // 0.9 x the minimum, raised to the minimum
    EXPECT_FALSE(ERROR_STOP);
    const std::string h = thickness < 0.0 ? "-0.010" : "0.000";
    EXPECT_EQ(StillBasin::warnings(),
              "Computational warning at Julian day = 100.500 at segment 4\n"
              "timestep = 100.000 water surface deviation [Z] = 0.250 m  layer thickness = " + h + " m\n"
              "Negative surface layer thickness in segment 4\n"
              "  time step reduced to 10.000 s on day 100.500 at iteration 7\n"
              "Computational warning at Julian day = 100.500\n"
              " timestep = 9.000 sec\n");
    EXPECT_EQ(StillBasin::errors(), "");
  }
}

TEST_F(StepDecisionTest, SurfaceLayerWithoutThicknessAtTheMinimumStepEndsTheRun) {
  struct Case {
    int segment;
    std::string rows;
  } cases[] = {
      {2,
       "       2                 -0.02\n"
       "       3                  1.00\n"
       "       4                  1.00\n"},
      {5,
       "       3                  1.00\n"
       "       4                  1.00\n"
       "       5                 -0.02\n"
       "       6                  1.00\n"},
  };
  for (const Case& c : cases) {
    StillBasin basin;
    DLT = 10.0;
    DLT_MINIMUM = 10.0;
    Z(c.segment) = 1.02;
    H1(2, c.segment) = -0.02;
    EXPECT_EQ(TIME_STEP_DECISION(), StepDecision::fatal);
    EXPECT_TRUE(ERROR_STOP);
    EXPECT_EQ(STATUS_TEXT.trimmed(), "Runtime error - see tv.err");
    EXPECT_EQ(NV, 0);
    EXPECT_EQ(StillBasin::errors(),
              "Unstable water surface elevation on day 100.500\n"
              "negative surface layer thickness using minimum timestep at iteration 7\n"
              "Segment, Surface layer thickness, m\n" +
                  c.rows);
    const std::string s = std::to_string(c.segment);
    EXPECT_EQ(StillBasin::warnings(), "Computational warning at Julian day = 100.500 at segment " + s +
                                          "\ntimestep = 10.000 water surface deviation [Z] = 1.020 m  layer "
                                          "thickness = -0.020 m\n");
  }
}

TEST_F(StepDecisionTest, RestorePutsBackTheStartOfTheStep) {
  PIPES_PRESENT = true;
  MACROPHYTE_GROUP_ON(1, 1) = true;
  MACROPHYTE_COLUMN_AT_SURFACE.fill(true);
  // The saved state (1) and what the attempt left (2).
  SZ.fill(1.0);
  Z.fill(2.0);
  SU.fill(1.0);
  U.fill(2.0);
  SAVED_W.fill(1.0);
  W.fill(2.0);
  SAVED_VERTICAL_EDDY_VISCOSITY.fill(1.0);
  VERTICAL_EDDY_VISCOSITY.fill(2.0);
  SAVED_LAYER_CENTRE_DISTANCE.fill(1.0);
  LAYER_CENTRE_DISTANCE.fill(2.0);
  SAVED_FACE_LAYER_THICKNESS.fill(1.0);
  FACE_LAYER_THICKNESS.fill(2.0);
  SAVED_SEGMENT_SURFACE_LAYER.fill(2);
  KTI.fill(3);
  SAVED_SURFACE_LAYER_MEAN_WIDTH.fill(1.0);
  SURFACE_LAYER_MEAN_WIDTH.fill(2.0);
  CELL_SOURCE_FLOW.fill(2.0);
  BOTTOM_FRICTION_TERM.fill(2.0);
  PIPE_NODE_DEPTH_SAVED.fill(1.0);
  PIPE_NODE_DEPTH.fill(2.0);
  PIPE_NODE_VELOCITY_SAVED.fill(1.0);
  PIPE_NODE_VELOCITY.fill(2.0);
  PIPE_NODE_VELOCITY_OLD_SAVED.fill(1.0);
  PIPE_NODE_VELOCITY_OLD.fill(2.0);
  PIPE_NODE_DEPTH_OLD_SAVED.fill(1.0);
  PIPE_NODE_DEPTH_OLD.fill(2.0);
  PIPE_TIME_STEP_SAVED.fill(1.0);
  PIPE_TIME_STEP.fill(2.0);
  PIPE_PREVIOUS_FLOW_SAVED.fill(1.0);
  PIPE_PREVIOUS_FLOW.fill(2.0);
  MACROPHYTE_CONCENTRATION_SAVED.fill(1.0);
  MAC.fill(2.0);
  MACROPHYTE_COLUMN_CONCENTRATION_SAVED.fill(1.0);
  MACROPHYTE_COLUMN_CONCENTRATION.fill(2.0);
  MACROPHYTE_COLUMN_MASS_SAVED.fill(1.0);
  MACROPHYTE_COLUMN_MASS.fill(2.0);
  CELL_VOLUME.fill(0.0);
  BATHYMETRY_WIDTH.fill(0.0);
  for (int i = 1; i <= 7; ++i) {
    CELL_AREA(2, i) = 10.0 + i;
    BATHYMETRY_WIDTH(2, i) = 20.0;
    BATHYMETRY_WIDTH(3, i) = 15.0;
  }
  DLT = 123.0;
  DLT_STABLE = 50.0;

  RESTORE_SAVED_STATE();

  auto all = [](const auto& a, double v) {
    for (auto x : a)
      if (x != v) return false;
    return true;
  };
  EXPECT_TRUE(all(Z, 1.0));
  EXPECT_TRUE(all(U, 1.0));
  EXPECT_TRUE(all(W, 1.0));
  EXPECT_TRUE(all(VERTICAL_EDDY_VISCOSITY, 1.0));
  EXPECT_TRUE(all(LAYER_CENTRE_DISTANCE, 1.0));
  EXPECT_TRUE(all(FACE_LAYER_THICKNESS, 1.0));
  EXPECT_TRUE(all(KTI, 2));
  EXPECT_TRUE(all(SURFACE_LAYER_MEAN_WIDTH, 1.0));
  EXPECT_TRUE(all(CELL_SOURCE_FLOW, 0.0));
  EXPECT_TRUE(all(BOTTOM_FRICTION_TERM, 0.0));
  EXPECT_EQ(DLT_PREVIOUS, 123.0);
  EXPECT_EQ(DLT_STABLE, 3600.0 / 0.9);
  // The surface cells of the whole branch and its boundary segments, with the
  // width of the restored surface layer.
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(CELL_VOLUME(2, i), (10.0 + i) * 1000.0) << i;
    EXPECT_EQ(CELL_WIDTH(2, i), 20.0) << i;
  }
  EXPECT_TRUE(all(PIPE_NODE_DEPTH, 1.0));
  EXPECT_TRUE(all(PIPE_NODE_VELOCITY, 1.0));
  EXPECT_TRUE(all(PIPE_NODE_VELOCITY_OLD, 1.0));
  EXPECT_TRUE(all(PIPE_NODE_DEPTH_OLD, 1.0));
  EXPECT_TRUE(all(PIPE_TIME_STEP, 1.0));
  EXPECT_TRUE(all(PIPE_PREVIOUS_FLOW, 1.0));
  // Macrophytes of the active cells of the branch; the boundary segments and
  // the layers above the surface keep what they had.
  EXPECT_EQ(MAC(2, 2, 1), 1.0);
  EXPECT_EQ(MAC(3, 6, 1), 1.0);
  EXPECT_EQ(MAC(2, 1, 1), 2.0);
  EXPECT_EQ(MAC(1, 3, 1), 2.0);
  EXPECT_EQ(MACROPHYTE_COLUMN_CONCENTRATION(2, 2, 3, 1), 1.0);
  EXPECT_EQ(MACROPHYTE_COLUMN_MASS(3, 3, 3, 1), 1.0);
  EXPECT_EQ(MACROPHYTE_COLUMN_MASS(1, 2, 3, 1), 2.0);
}

TEST_F(StepDecisionTest, AcceptanceCountsTheLimitCellAndDeepensTheLayers) {
  KMIN = 3;
  IMIN = 4;
  TIME_STEP_LIMIT_COUNT(3, 4) = 5.0;
  // Segment 4 lowered by one layer of 9 m below its bathymetric bottom
  // (layer 2): 10 m of surface layer leaves 1 m above the old bed. Segment 5
  // lowered alike with 0.5 m of water: dry, counted whole.
  SEGMENT_ORIGINAL_BOTTOM_LAYER(4) = 2;
  H1(2, 4) = 10.0;
  SEGMENT_ORIGINAL_BOTTOM_LAYER(5) = 2;
  H1(2, 5) = 0.5;
  LAYER_BOTTOM_DEPTH.fill(-7.0);
  LAYER_CENTRE_DEPTH.fill(-7.0);

  ACCEPT_STEP();

  EXPECT_EQ(TIME_STEP_LIMIT_COUNT(3, 4), 6.0);
  struct Row {
    int segment;
    double bottom_2, centre_2, bottom_3, centre_3;
    const char* what;
  } rows[] = {
      {1, 1.0, 0.5, 10.0, 5.5, "the upstream boundary segment"},
      {3, 1.0, 0.5, 10.0, 5.5, "a segment on its bathymetric bottom"},
      {4, 1.0, 0.5, 10.0, 0.5 + 0.5 * (10.0 + 9.0), "a lowered segment: without the added layer"},
      {5, 0.5, 0.25, 9.5, 0.25 + 0.5 * (0.5 + 9.0), "a dry lowered segment: the layer whole"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(LAYER_BOTTOM_DEPTH(2, r.segment), r.bottom_2) << r.what;
    EXPECT_EQ(LAYER_CENTRE_DEPTH(2, r.segment), r.centre_2) << r.what;
    EXPECT_EQ(LAYER_BOTTOM_DEPTH(3, r.segment), r.bottom_3) << r.what;
    EXPECT_EQ(LAYER_CENTRE_DEPTH(3, r.segment), r.centre_3) << r.what;
    // Below the bottom the depth stays that of the bed.
    EXPECT_EQ(LAYER_BOTTOM_DEPTH(5, r.segment), r.bottom_3) << r.what;
  }
  EXPECT_EQ(LAYER_BOTTOM_DEPTH(2, 7), -7.0);  // the downstream boundary is not a column of the branch
}

}  // namespace
}  // namespace tv
