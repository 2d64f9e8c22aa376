// The branch-junction unit's work arrays: extents (through the bytes they take)
// and a release that is safe before an allocation and when repeated.
#include <gtest/gtest.h>

#include "common/model_arrays.h"
#include "numerics/branch_junction.h"
#include "support/dimension_setup.h"

namespace tv {
namespace {

// Two layer elevation lists, one sum per state variable, two layer x segment flows.
int64_t junction_bytes(int64_t l, int64_t s, int64_t nc) { return 8 * (2 * l + nc + 2 * l * s); }

TEST(JunctionWork, ExtentsFollowTheGridAndTheStateVariables) {
  const int64_t bytes0 = array_bytes_allocated();
  for (const testing::DimensionTuple& d :
       {testing::DimensionTuple{}, testing::DimensionTuple{.segments = 3, .layers = 2, .cbod = 1},
        testing::DimensionTuple{.segments = 200, .layers = 50, .generic = 2, .algal = 3, .zooplankton = 2}}) {
    testing::set_dimensions_and_layout(d);
    const int64_t count = arrays_allocated();
    JUNCTION_WORK_ALLOCATE();
    EXPECT_EQ(array_bytes_allocated() - bytes0, junction_bytes(NLAYERS, NSEGMENTS, NCONSTITUENTS));
    EXPECT_EQ(arrays_allocated() - count, 5);
    JUNCTION_WORK_RELEASE();
    EXPECT_EQ(array_bytes_allocated(), bytes0);
  }
  testing::set_dimensions_and_layout({});
}

TEST(JunctionWork, ReleaseBeforeAllocationAndTwiceIsHarmless) {
  const int64_t bytes0 = array_bytes_allocated();
  const int64_t count0 = arrays_allocated();
  JUNCTION_WORK_RELEASE();
  for (int run = 0; run < 2; ++run) {
    testing::set_dimensions_and_layout({.segments = 7, .layers = 6});
    JUNCTION_WORK_ALLOCATE();
    JUNCTION_WORK_RELEASE();
    JUNCTION_WORK_RELEASE();
    EXPECT_EQ(array_bytes_allocated(), bytes0) << "run " << run;
    EXPECT_EQ(arrays_allocated(), count0) << "run " << run;
  }
  testing::set_dimensions_and_layout({});
}

}  // namespace
}  // namespace tv
