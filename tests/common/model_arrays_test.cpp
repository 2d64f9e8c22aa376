/*
 * Checks that the model arrays get the extents that a set of dimension counts calls for. A test
 * fills a dimension tuple and build() turns it into dimensions, state layout and allocated arrays;
 * the expectations then compare extents with products worked out by hand. The counts and the
 * arrays are globals shared by the tests, so TearDown releases the arrays before the next test
 * builds its own. The tuples range from zero and negative counts to a large grid, and the last
 * test covers lists that are allocated later than the rest.
 */
#include "common/model_arrays.h"

#include <gtest/gtest.h>

#include "common/state_layout.h"
#include "dimension_tuple.h"
#include "output/release_model_arrays.h"

namespace tv {
namespace {

using testing::DimensionTuple;

class ModelArrays : public ::testing::Test {
 protected:
  // The steps hand their results on through globals: the counts first, then the layout computed
  // from them, then the arrays. A call made too early would work with the counts of the previous
  // test.
  void build(const DimensionTuple& d) {
    testing::set_dimensions(d);
    COMPUTE_STATE_LAYOUT();
    allocate_model_arrays();
  }
  // Runs after a failed assertion too, and after the test that releases the arrays itself, so a
  // second release has to be harmless.
  void TearDown() override { RELEASE_MODEL_ARRAYS(); }
};

TEST_F(ModelArrays, AllCountsZeroLeaveOnlyTheFixedAndRaisedExtents) {
  build(DimensionTuple{});
  // options, buffers and lists
  EXPECT_TRUE(SEGMENT_CENTRE_DISTANCE.allocated());
  // Allocated with no elements, which is a different state from not allocated; loops over a zero
  // count then need no special case.
  EXPECT_EQ(SEGMENT_CENTRE_DISTANCE.size(), 0);
  EXPECT_EQ(TIME_SERIES_CONSTITUENT_TEXT.extent(1), 22);
  EXPECT_EQ(TIME_SERIES_EPIPHYTON_TEXT.extent(1), 1);
  EXPECT_EQ(TIME_SERIES_MACROPHYTE_TEXT.extent(1), 1);
  EXPECT_EQ(TIME_SERIES_FLUX_TEXT.extent(1), 120);
  EXPECT_EQ(HYDRO_OUTPUT_LINE_SWITCH.extent(1), 15);
  EXPECT_EQ(DERIVED_OUTPUT_REAL_3.extent(1), 23);
  EXPECT_EQ(PIPE_PREVIOUS_FLOW.size(), 0);
  EXPECT_EQ(GATE_SERIES_KIND.size(), 0);
  // cell fields
  EXPECT_EQ(CONSTITUENT_CONCENTRATION.extent(3), 22);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW.extent(3), 22);
  EXPECT_EQ(KINETIC_SOURCE_SINK.extent(3), 22);
  EXPECT_EQ(KINETIC_FLUX_SUM.extent(3), 120);
  EXPECT_EQ(DERIVED_CONSTITUENT_VALUES.extent(3), 23);
  EXPECT_EQ(TURBULENT_KINETIC_ENERGY.extent(3), 3);
  EXPECT_EQ(CBOD_DECAY_RATE.extent(3), 0);
  // The last extent is a fixed 5 and does not depend on the number of algal groups, which is zero
  // here.
  EXPECT_EQ(ALGAL_RATE.extent(4), 5);
  // This rate field takes the true epiphyton count, unlike the epiphyton text and ratio arrays,
  // whose extent is raised to 1.
  EXPECT_EQ(EPIPHYTON_RATE.extent(3), 0);
  EXPECT_EQ(HYDRO_OUTPUT_LINE_ON.extent(1), 15);
  // waterbody parameters
  EXPECT_EQ(ELKT.size(), 0);
  EXPECT_EQ(FLUX_TABLE_FILE.size(), 0);
  // schedules and kinetic parameters
  EXPECT_EQ(EPIPHYTON_RESPIRATION_OXYGEN_RATIO.extent(1), 1);
  EXPECT_EQ(CBOD_OXYGEN_RATIO.size(), 0);
  EXPECT_EQ(WITHDRAWN_DERIVED_SUM.extent(1), 23);
  EXPECT_EQ(ACTIVE_CONSTITUENT_LIST.extent(1), 22);
  // branches and segments
  EXPECT_EQ(DLT_MAXIMUM.size(), 0);
  EXPECT_EQ(WITHDRAWAL_VELOCITY_PROFILE.size(), 0);
  EXPECT_EQ(TRIBUTARY_CONSTITUENT_COUNT.size(), 0);
}

TEST_F(ModelArrays, OneOfEachSizesEveryKindOfDimension) {
  DimensionTuple d = testing::one_of_each();
  d.withdrawals = 2;
  d.pumps = 1;
  build(d);
  // options, buffers and lists: two withdrawals, four structures
  EXPECT_EQ(WITHDRAWAL_IS_STRUCTURE.extent(1), 6);
  EXPECT_EQ(WITHDRAWAL_INTERPOLATION_SWITCH.extent(1), 2);
  EXPECT_EQ(TIME_SERIES_CONSTITUENT_TEXT.extent(1), 29);
  EXPECT_EQ(CONSTITUENT_OUTPUT_REAL_2.extent(1), 29);
  EXPECT_EQ(WIND_SHELTER.extent(1), 5);
  // Allocation fills a text with blanks, here to its full length of 8.
  EXPECT_EQ(FRICTION_TYPE(1), "        ");
  // cell fields: layer, segment, slot
  EXPECT_EQ(WATERBODY_OUTPUT_UNIT.extent(1), 1);
  EXPECT_EQ(WATERBODY_OUTPUT_UNIT.extent(2), 7);
  EXPECT_EQ(CIN_FROM_FILE.extent(1), 29);
  EXPECT_EQ(PIPE_NODE_VELOCITY_OLD.extent(1), 19);
  // The first extent is a fixed 19 nodes, the second the number of pipes.
  EXPECT_EQ(PIPE_NODE_VELOCITY_OLD.extent(2), 1);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION.extent(1), 4);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION.extent(2), 5);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION.extent(3), 29);
  // 4 layers, 5 segments, 1 algal group and 5 rates: 100 elements.
  EXPECT_EQ(ALGAL_RATE.size(), 4 * 5 * 1 * 5);
  EXPECT_EQ(EPIPHYTON_SILICA_LIMITATION.extent(3), 1);
  EXPECT_EQ(KINETIC_FLUX_WATERBODY_SUM.extent(2), 120);
  EXPECT_EQ(TURBULENT_KINETIC_ENERGY.size(), 4 * 5 * 3);
  EXPECT_EQ(STRUCTURE_ELEVATION_INPUT.size(), 1);
  // waterbody parameters: one each, two per segment
  EXPECT_EQ(WIND_AT_2M.extent(1), 5);
  EXPECT_EQ(CSHE.extent(1), 5);
  EXPECT_EQ(CLOSURE_KIND.extent(1), 1);
  // The length belongs to the text type, so it is 72 even though no file name has been stored.
  EXPECT_EQ(BATHYMETRY_FILE(1).length(), 72u);
  // schedules, parameters and texts
  EXPECT_EQ(CBOD_DECAY_CONSTANT.extent(1), 1);
  EXPECT_EQ(CONSTITUENT_LONG_NAME.extent(1), 29);
  EXPECT_EQ(CONSTITUENT_LONG_NAME(1).length(), 43u);
  EXPECT_EQ(CONSTITUENT_SHORT_NAME(29).length(), 19u);
  EXPECT_EQ(CONSTITUENT_MASS_UNIT(1).length(), 4u);
  EXPECT_EQ(CONSTITUENT_UNIT(1).length(), 6u);
  // branches and segments
  EXPECT_EQ(DLT_MAXIMUM.extent(1), 1);
  EXPECT_EQ(WITHDRAWAL_OUTPUT_FLOW.extent(1), 5);
  EXPECT_EQ(WITHDRAWAL_VELOCITY_PROFILE.extent(1), 4);
  EXPECT_EQ(PRECIPITATION_TEMPERATURE_FILE.extent(1), 1);
  // Segment 5 is the last one, and flags start as false after allocation.
  EXPECT_FALSE(ICE_COVERED(5));
}

TEST_F(ModelArrays, LargeGridSizesTheCellFields) {
  DimensionTuple d;
  d.waterbodies = 3;
  d.branches = 7;
  d.segments = 200;
  d.layers = 50;
  d.tributaries = 4;
  d.structmax = 3;
  d.pipes = 2;
  d.algal = 3;
  d.epiphyton = 2;
  d.cbod = 2;
  d.datesmax = 12;
  build(d);
  // Three constituents per CBOD group (3 * 2 = 6) and one per algal group (3) give 31. The two
  // epiphyton groups add none.
  EXPECT_EQ(NCONSTITUENTS, 22 + 6 + 3);
  EXPECT_EQ(KINETIC_FLUX.size(), 50 * 200 * 120);
  EXPECT_EQ(HYDRODYNAMIC_FIELD.size(), 50 * 200 * 15);
  EXPECT_EQ(EPIPHYTON_RATE.size(), 50 * 200 * 2 * 5);
  EXPECT_EQ(CBOD_DECAY_RATE.size(), 50 * 200 * 2);
  EXPECT_EQ(VERTICAL_EDDY_DIFFUSIVITY.size(), 50 * 200);
  EXPECT_EQ(KINETIC_FLUX_SWITCH.size(), 120 * 3);
  // structmax times branches: 3 * 7 = 21.
  EXPECT_EQ(STRUCTURE_INTERPOLATION_SWITCH.size(), 3 * 7);
  EXPECT_EQ(TRIBUTARY_CONSTITUENT_SWITCH.size(), 31 * 4);
  EXPECT_EQ(PIPE_NODE_DEPTH.size(), 19 * 2);
  EXPECT_EQ(OUTLET_INFLOW_TEMPERATURE.extent(1), 7);
  EXPECT_EQ(SPREADSHEET_NEXT_OUTPUT_DAY.extent(1), 3);
  EXPECT_EQ(ALGAL_GROWTH_OXYGEN_RATIO.extent(1), 3);
  EXPECT_EQ(EPIPHYTON_GROWTH_OXYGEN_RATIO.extent(1), 2);
  EXPECT_EQ(TIME_SERIES_EPIPHYTON_TEXT.extent(1), 2);
  EXPECT_EQ(SNAPSHOT_INACTIVE_COUNT.extent(1), 3);
  EXPECT_EQ(Z.extent(1), 200);
  EXPECT_EQ(CUS.extent(1), 7);
  EXPECT_EQ(VOLTR.extent(1), 3);
  EXPECT_EQ(DLT_MAXIMUM.extent(1), 12);
  EXPECT_EQ(TRIBUTARY_CONSTITUENT_COUNT.extent(1), 4);
}

// A negative count gives an extent of 0, as in a Fortran ALLOCATE, and so empties each array that
// has it as a dimension.
TEST_F(ModelArrays, NegativeCountsBehaveLikeZero) {
  DimensionTuple d;
  d.waterbodies = 1;
  d.segments = -3;
  d.layers = 2;
  d.pipes = -1;
  d.datesmax = -5;
  build(d);
  EXPECT_TRUE(Z.allocated());
  EXPECT_EQ(Z.size(), 0);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION.size(), 0);
  EXPECT_EQ(PIPE_NODE_DEPTH.size(), 0);
  EXPECT_EQ(DLT_MAXIMUM.size(), 0);
  // This array depends on the layer count alone, so the negative segment count does not touch it.
  EXPECT_EQ(WITHDRAWAL_VELOCITY_PROFILE.extent(1), 2);
}

TEST_F(ModelArrays, ReaderAllocatedListsWaitForTheirCounts) {
  build(testing::one_of_each());
  EXPECT_FALSE(TITLE.allocated());
  EXPECT_FALSE(TIME_SERIES_SEGMENTS.allocated());
  EXPECT_FALSE(WITHDRAWAL_OUTPUT_UNIT.allocated());
  // The test takes the reader's part here, with lengths that do not come from the dimension tuple.
  TITLE.allocate(11);
  WITHDRAWAL_OUTPUT_UNIT.allocate(2, 4);
  EXPECT_EQ(TITLE(11).length(), 72u);
  // the release takes them with the rest
  RELEASE_MODEL_ARRAYS();
  EXPECT_FALSE(TITLE.allocated());
  EXPECT_FALSE(WITHDRAWAL_OUTPUT_UNIT.allocated());
}

}  // namespace
}  // namespace tv
