#include "kinetics/kinetics.h"
#include "numerics/branch_junction.h"
#include "output/release_model_arrays.h"
#include "structures/pipe_flow.h"
#include "transport/transport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/state_layout.h"
#include "dimension_tuple.h"

namespace tv {
namespace {

using testing::DimensionTuple;

// What the reader allocates up to the named views, for one tuple.
void allocate_run(const DimensionTuple& d) {
  testing::set_dimensions(d);
  TITLE.allocate(11);
  COMPUTE_STATE_LAYOUT();
  allocate_model_arrays();
  ALLOCATE_TRANSPORT_ARRAYS();
  ALLOCATE_KINETICS_ARRAYS();
  JUNCTION_WORK_ALLOCATE();
  ALLOCATE_CULVERT_ARRAYS();
  ALLOCATE_PIPE_ARRAYS();
  ASSOCIATE_NAMED_VIEWS();
}

TEST(ReleaseModelArrays, TwoRunsInOneProcessLeaveNothingAllocated) {
  ASSERT_EQ(arrays_allocated(), 0);
  DimensionTuple first = testing::one_of_each();
  first.cbod = 2;
  DimensionTuple second;
  second.waterbodies = 2;
  second.branches = 3;
  second.segments = 30;
  second.layers = 12;
  second.algal = 2;
  second.pipes = 2;
  for (const DimensionTuple& d : {first, second}) {
    allocate_run(d);
    EXPECT_GT(arrays_allocated(), model_array_count() / 2);
    EXPECT_TRUE(PO4_CONCENTRATION.is_view());
    TIME_SERIES_UNIT.allocate(2);
    WITHDRAWAL_OUTPUT_UNIT.allocate(1, 4);
    RELEASE_MODEL_ARRAYS();
    EXPECT_EQ(arrays_allocated(), 0);
    EXPECT_EQ(array_bytes_allocated(), 0);
    EXPECT_FALSE(CBOD_INDEX.allocated());
    EXPECT_FALSE(PO4_CONCENTRATION.allocated());
    EXPECT_FALSE(ALGAE_CONCENTRATION.allocated());
    EXPECT_FALSE(SNAPSHOT_UNIT.allocated());
  }
}

TEST(ReleaseModelArrays, AfterAnEarlyInputErrorOnlyWhatExistsIsReleased) {
  // The control file failed on card 3: only the title exists.
  DimensionTuple d = testing::one_of_each();
  testing::set_dimensions(d);
  TITLE.allocate(11);
  RELEASE_MODEL_ARRAYS();
  EXPECT_EQ(arrays_allocated(), 0);
  // The layout has run, with CBOD groups, but no table array is allocated yet.
  COMPUTE_STATE_LAYOUT();
  ASSERT_TRUE(CBOD_INDEX.allocated());
  RELEASE_MODEL_ARRAYS();
  EXPECT_EQ(arrays_allocated(), 0);
  // Nothing at all, twice.
  RELEASE_MODEL_ARRAYS();
  RELEASE_MODEL_ARRAYS();
  EXPECT_EQ(array_bytes_allocated(), 0);
}

TEST(ReleaseModelArrays, StructureInputListsReleasedEarlierAreSkipped) {
  allocate_run(testing::one_of_each());
  // initialisation releases the structure input lists once copied
  STRUCTURE_SINK_TYPE_INPUT.release();
  STRUCTURE_ELEVATION_INPUT.release();
  STRUCTURE_WIDTH_INPUT.release();
  STRUCTURE_TOP_LAYER_LIMIT_INPUT.release();
  STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT.release();
  RELEASE_MODEL_ARRAYS();
  EXPECT_EQ(arrays_allocated(), 0);
}

// The account of the memory that the tables hold, for one group of each
// kind on 50 layers x 200 segments; printed for the record, not asserted.
TEST(ReleaseModelArrays, MemoryOfFiftyLayersByTwoHundredSegments) {
  DimensionTuple d = testing::one_of_each();
  d.layers = 50;
  d.segments = 200;
  allocate_run(d);
  const int64_t bytes = array_bytes_allocated();
  RecordProperty("bytes", std::to_string(bytes));
  std::printf("model arrays, 50 x 200, one group of each kind: %lld bytes in %lld arrays\n",
              static_cast<long long>(bytes), static_cast<long long>(arrays_allocated()));
  EXPECT_GT(bytes, 50 * 200 * 120 * 8 * 2);
  RELEASE_MODEL_ARRAYS();
  EXPECT_EQ(array_bytes_allocated(), 0);
}

}  // namespace
}  // namespace tv
