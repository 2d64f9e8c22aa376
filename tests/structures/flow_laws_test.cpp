// The spillway and gate flow laws on a branch of two segments: free and
// drowned flow, the inclusive crest test of spillways against the strict one
// of gates, the 0.67 submergence ratio, the gate's weir form, a closed gate,
// a flow series, and the fixed levels below a structure that leaves the model.
#include <gtest/gtest.h>

#include <cmath>

#include "common/model_arrays.h"
#include "setup/grid_fixture.h"
#include "structures/gate_discharge.h"
#include "structures/spillway_discharge.h"

namespace tv {
namespace {

using namespace tv::testing;

// Segments 2 (upstream) and 3 (downstream) of one branch, still water.
class FlowLaws : public ::testing::Test {
 protected:
  FlowLaws() : arrays_(dimensions()) {
    waterbody(1, 1, 1, 0.0, 1);
    branch(1, 2, 3);
    CUS(1) = 2;
    for (int i = 1; i <= NSEGMENTS; ++i) SEGMENT_LENGTH(i) = 100.0;
    for (int j = 1; j <= 1; ++j) {
      SPILLWAY_UPSTREAM_SEGMENT(j) = GATE_UPSTREAM_SEGMENT(j) = 2;
      SPILLWAY_UPSTREAM_BRANCH(j) = GATE_UPSTREAM_BRANCH(j) = 1;
      SPILLWAY_UPSTREAM_WATERBODY(j) = GATE_UPSTREAM_WATERBODY(j) = 1;
      SPILLWAY_DOWNSTREAM_BRANCH(j) = GATE_DOWNSTREAM_BRANCH(j) = 1;
      SPILLWAY_LATERAL(j) = GATE_LATERAL(j) = true;
    }
  }
  static DimensionTuple dimensions() {
    DimensionTuple d;
    d.waterbodies = 1;
    d.branches = 1;
    d.segments = 4;
    d.layers = 4;
    d.spillways = 1;
    d.gates = 1;
    return d;
  }
  // Levels up and down (m); a downstream segment only when `down` is given.
  static void levels(double up, double down, bool downstream = true) {
    ELWS(2) = up;
    ELWS(3) = down;
    SPILLWAY_DOWNSTREAM_SEGMENT(1) = GATE_DOWNSTREAM_SEGMENT(1) = downstream ? 3 : 0;
  }
  static double spillway(double crest, double a1, double b1, double a2, double b2) {
    SPILLWAY_CREST(1) = crest;
    SPILLWAY_FREE_COEFF(1) = a1;
    SPILLWAY_FREE_EXPONENT(1) = b1;
    SPILLWAY_SUBMERGED_COEFF(1) = a2;
    SPILLWAY_SUBMERGED_EXPONENT(1) = b2;
    SPILLWAY_DISCHARGE();
    return QSPILL(1);
  }

 private:
  ModelArrays arrays_;
};

TEST_F(FlowLaws, spillway_free_and_drowned) {
  struct Row {
    const char* what;
    double up, down;
    bool downstream;
    double crest, a2, b2, q;
  } rows[] = {
      {"free, leaving the model", 101.0, 0.0, false, 100.0, 0.0, 0.0, 3.0},
      {"drowned at ratio 0.8", 101.0, 100.8, true, 100.0, 3.0, 0.5, 1.341641},
      {"downstream at the crest counts: back over it", 99.5, 100.0, true, 100.0, 3.0, 0.5, -1.060660},
      {"upstream on the crest, still water: denominator 0 is drowned", 100.0, 100.5, true, 100.0, 3.0, 0.5,
       -2.121320},
      {"ratio exactly 0.67 is free", 1.0, 0.67, true, 0.0, 3.0, 0.5, 3.0},
      {"both below the crest", 99.9, 99.0, true, 100.0, 3.0, 0.5, 0.0},
  };
  for (const Row& r : rows) {
    levels(r.up, r.down, r.downstream);
    EXPECT_NEAR(spillway(r.crest, 3.0, 1.5, r.a2, r.b2), r.q, 5e-7) << r.what;
  }
  // 100.67 - 100 is 0.6700000000000017: above 0.67, drowned.
  levels(101.0, 100.67);
  EXPECT_EQ(spillway(100.0, 3.0, 1.5, 3.0, 0.5), 3.0 * std::pow(101.0 - 100.67, 0.5));
}

TEST_F(FlowLaws, spillway_without_downstream_falls_to_minus_one) {
  // Upstream below the crest, the fixed level -1 m at or above it: flow back
  // by the depth below the crest; the crest test is inclusive.
  levels(-10.0, 0.0, false);
  EXPECT_EQ(spillway(-1.0, 3.0, 1.5, 3.0, 0.5), -3.0 * std::pow(9.0, 1.5));
  EXPECT_EQ(spillway(-0.999, 3.0, 1.5, 3.0, 0.5), 0.0);
}

TEST_F(FlowLaws, gate_orifice_weir_and_series) {
  auto gate = [](double opening, double crest, double weir_coeff, double submerged_opening_exponent) {
    GATE_SERIES_KIND(1) = "        ";
    GATE_OPENING(1) = opening;
    GATE_CREST(1) = crest;
    GATE_FREE_COEFF(1) = 1.5;
    GATE_FREE_HEAD_EXPONENT(1) = 0.5;
    GATE_FREE_OPENING_EXPONENT(1) = 1.0;
    GATE_SUBMERGED_COEFF(1) = 0.0;
    GATE_SUBMERGED_OPENING_EXPONENT(1) = submerged_opening_exponent;
    GATE_WEIR_FREE_COEFF(1) = weir_coeff;
    GATE_WEIR_FREE_EXPONENT(1) = 1.5;
    GATE_DISCHARGE();
    return QGATE(1);
  };
  levels(102.0, 99.0);
  EXPECT_NEAR(gate(1.0, 100.0, 0.0, 0.0), 2.121320, 5e-7) << "orifice";
  EXPECT_NEAR(gate(1.6, 100.0, 2.0, 0.0), 5.656854, 5e-7) << "opening exactly 0.8 of the head: weir";
  EXPECT_NEAR(gate(1.0, 100.0, 0.0, 100.5), 1.837117, 5e-7) << "the exponent field as the crest";
  EXPECT_EQ(gate(0.0, 100.0, 0.0, 0.0), 0.0) << "closed";
  // The same levels as the spillway that flows back over its crest: the
  // gate's test is strict.
  levels(99.5, 100.0);
  EXPECT_EQ(gate(1.0, 100.0, 0.0, 0.0), 0.0);
  // Without a downstream segment the water falls to -100 m.
  levels(-200.0, 0.0, false);
  EXPECT_EQ(gate(1.0, -150.0, 0.0, 0.0), -1.5 * std::sqrt(50.0));
  EXPECT_EQ(gate(1.0, -100.0, 0.0, 0.0), 0.0);
  // A flow series gives its setting, negative included, whatever the levels.
  levels(102.0, 99.0);
  GATE_SERIES_KIND(1) = "    FLOW";
  GATE_OPENING(1) = -2.5;
  GATE_DISCHARGE();
  EXPECT_EQ(QGATE(1), -2.5);
}

TEST_F(FlowLaws, drowned_gate_orifice_and_weir) {
  levels(101.0, 100.8);
  GATE_SERIES_KIND(1) = "        ";
  GATE_CREST(1) = 100.0;
  GATE_OPENING(1) = 0.5;
  GATE_SUBMERGED_COEFF(1) = 2.0;
  GATE_SUBMERGED_HEAD_EXPONENT(1) = 0.5;
  GATE_SUBMERGED_OPENING_EXPONENT(1) = 1.0;
  GATE_WEIR_FREE_COEFF(1) = 0.0;
  GATE_DISCHARGE();
  EXPECT_EQ(QGATE(1), 2.0 * std::pow(101.0 - 100.8, 0.5) * 0.5);
  // Opening above 0.8 of the 1 m head: the drowned weir.
  GATE_OPENING(1) = 0.8;
  GATE_WEIR_FREE_COEFF(1) = 9.0;
  GATE_WEIR_SUBMERGED_COEFF(1) = 4.0;
  GATE_WEIR_SUBMERGED_EXPONENT(1) = 1.5;
  GATE_DISCHARGE();
  EXPECT_EQ(QGATE(1), 4.0 * std::pow(101.0 - 100.8, 1.5));
  // The other way round the flow turns.
  levels(100.8, 101.0);
  GATE_DISCHARGE();
  EXPECT_EQ(QGATE(1), -(4.0 * std::pow(101.0 - 100.8, 1.5)));
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// A spillway on a segment that a drawdown has cut off upstream of the
// branch's current upstream segment takes its level from that segment: it
// stops when the water there falls below its crest and starts again when it
// rises, whatever its own stale level says.
TEST_F(FlowLaws, a_cut_off_segment_reads_the_level_where_its_water_is) {
  branch(1, 2, 3);
  CUS(1) = 3;
  SPILLWAY_DOWNSTREAM_SEGMENT(1) = 0;
  ELWS(2) = 101.0;  // the level it had when it was cut off
  ELWS(3) = 99.0;
  EXPECT_EQ(spillway(100.0, 3.0, 1.5, 0.0, 0.0), 0.0);
  ELWS(3) = 101.0;
  EXPECT_EQ(spillway(100.0, 3.0, 1.5, 0.0, 0.0), 3.0);
}

}  // namespace
}  // namespace tv
