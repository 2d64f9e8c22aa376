// The kinetics unit's work arrays: extents (through the bytes they take, with
// the epiphyton groups not raised to one) and a release that is safe before an
// allocation and when repeated.
#include <gtest/gtest.h>

#include "common/model_arrays.h"
#include "kinetics/kinetics.h"
#include "support/dimension_setup.h"

namespace tv {
namespace {

// 11 layer x segment, 3 per algal group, 3 per epiphyton group, 1 column x segment.
int64_t kinetics_bytes(int64_t l, int64_t s, int64_t a, int64_t e) {
  return 8 * (11 * l * s + 3 * l * s * a + 3 * l * s * e + l * s);
}

TEST(KineticsArrays, ExtentsFollowTheGridAndTheGroupCounts) {
  const int64_t bytes0 = array_bytes_allocated();
  struct Case {
    testing::DimensionTuple d;
    int64_t a, e;
  };
  for (const Case& c :
       {Case{{}, 0, 0}, Case{{.segments = 6, .layers = 4, .algal = 0, .epiphyton = 0}, 0, 0},
        Case{{.segments = 6, .layers = 4, .algal = 1, .epiphyton = 1}, 1, 1},
        Case{{.segments = 200, .layers = 50, .algal = 3, .epiphyton = 2}, 3, 2}}) {
    testing::set_dimensions_and_layout(c.d);
    const int64_t count = arrays_allocated();
    ALLOCATE_KINETICS_ARRAYS();
    EXPECT_EQ(array_bytes_allocated() - bytes0, kinetics_bytes(NLAYERS, NSEGMENTS, c.a, c.e));
    EXPECT_EQ(arrays_allocated() - count, 18);
    RELEASE_KINETICS_ARRAYS();
    EXPECT_EQ(array_bytes_allocated(), bytes0);
  }
  testing::set_dimensions_and_layout({});
}

TEST(KineticsArrays, ReleaseBeforeAllocationAndTwiceIsHarmless) {
  const int64_t bytes0 = array_bytes_allocated();
  const int64_t count0 = arrays_allocated();
  RELEASE_KINETICS_ARRAYS();
  for (int run = 0; run < 2; ++run) {
    testing::set_dimensions_and_layout({.segments = 8, .layers = 5, .algal = 2, .epiphyton = 1});
    ALLOCATE_KINETICS_ARRAYS();
    RELEASE_KINETICS_ARRAYS();
    RELEASE_KINETICS_ARRAYS();
    EXPECT_EQ(array_bytes_allocated(), bytes0) << "run " << run;
    EXPECT_EQ(arrays_allocated(), count0) << "run " << run;
  }
  testing::set_dimensions_and_layout({});
}

}  // namespace
}  // namespace tv
