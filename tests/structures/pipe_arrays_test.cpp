// The pipe-flow solver's work arrays and the per-pipe state: fixed capacity
// whatever the pipe count, the presets of the pipe allocator, empty per-pipe
// arrays without pipes, and releases that are safe before an allocation and
// when repeated.
#include <gtest/gtest.h>

#include "common/model_arrays.h"
#include "structures/pipe_flow.h"
#include "support/dimension_setup.h"

namespace tv {
namespace {

// Sixteen real vectors of 19, an integer pivot vector of 19, 19 x 2 and 19 x 19.
constexpr int64_t CULVERT_BYTES = 16 * 19 * 8 + 19 * 4 + 19 * 2 * 8 + 19 * 19 * 8;

TEST(CulvertArrays, FixedCapacityWhateverThePipeCount) {
  const int64_t bytes0 = array_bytes_allocated();
  for (int32_t pipes : {0, 1, 25}) {
    testing::set_dimensions_and_layout({.pipes = pipes});
    const int64_t count = arrays_allocated();
    ALLOCATE_CULVERT_ARRAYS();
    EXPECT_EQ(array_bytes_allocated() - bytes0, CULVERT_BYTES) << pipes;
    EXPECT_EQ(arrays_allocated() - count, 19);
    RELEASE_CULVERT_ARRAYS();
    EXPECT_EQ(array_bytes_allocated(), bytes0);
  }
  testing::set_dimensions_and_layout({});
}

TEST(PipeArrays, EveryPipeStartsUnsolvedWithSmallFlowAndSpeed) {
  const int64_t bytes0 = array_bytes_allocated();
  testing::set_dimensions_and_layout({.pipes = 3});
  PIPE_PREVIOUS_FLOW.allocate(NPIPES);
  const int64_t before = array_bytes_allocated();
  ALLOCATE_PIPE_ARRAYS();
  // The flags and speeds, and their copies for a repeated attempt.
  EXPECT_EQ(array_bytes_allocated() - before, 2 * 3 * (2 * int64_t{sizeof(Logical)} + 8));
  ASSERT_EQ(PIPE_PREVIOUS_FLOW.extent(1), 3);
  for (int32_t p = 1; p <= NPIPES; ++p) {
    EXPECT_EQ(PIPE_PREVIOUS_FLOW(p), 0.01) << p;
    const PipeWorkState s = pipe_work_state(p);
    EXPECT_TRUE(s.first_solution) << p;
    EXPECT_TRUE(s.profile_reset) << p;
    EXPECT_EQ(s.max_velocity, 0.01) << p;
  }
  RELEASE_PIPE_ARRAYS();
  // The previous flow is a model array: the pipe release leaves it.
  EXPECT_TRUE(PIPE_PREVIOUS_FLOW.allocated());
  PIPE_PREVIOUS_FLOW.release();
  EXPECT_EQ(array_bytes_allocated(), bytes0);
  testing::set_dimensions_and_layout({});
}

TEST(PipeArrays, NoPipesGiveEmptyArraysAndNothingPreset) {
  const int64_t bytes0 = array_bytes_allocated();
  testing::set_dimensions_and_layout({.pipes = 0});
  PIPE_PREVIOUS_FLOW.allocate(NPIPES);
  const int64_t count = arrays_allocated();
  ALLOCATE_PIPE_ARRAYS();
  EXPECT_EQ(array_bytes_allocated(), bytes0);
  EXPECT_EQ(arrays_allocated() - count, 6);
  EXPECT_EQ(PIPE_PREVIOUS_FLOW.size(), 0);
  RELEASE_PIPE_ARRAYS();
  PIPE_PREVIOUS_FLOW.release();
  testing::set_dimensions_and_layout({});
}

TEST(PipeArrays, ReleasesBeforeAllocationAndTwiceAreHarmless) {
  const int64_t bytes0 = array_bytes_allocated();
  const int64_t count0 = arrays_allocated();
  RELEASE_PIPE_ARRAYS();
  RELEASE_CULVERT_ARRAYS();
  for (int run = 0; run < 2; ++run) {
    testing::set_dimensions_and_layout({.pipes = 2});
    PIPE_PREVIOUS_FLOW.allocate(NPIPES);
    ALLOCATE_CULVERT_ARRAYS();
    ALLOCATE_PIPE_ARRAYS();
    RELEASE_PIPE_ARRAYS();
    RELEASE_CULVERT_ARRAYS();
    RELEASE_PIPE_ARRAYS();
    RELEASE_CULVERT_ARRAYS();
    PIPE_PREVIOUS_FLOW.release();
    EXPECT_EQ(array_bytes_allocated(), bytes0) << "run " << run;
    EXPECT_EQ(arrays_allocated(), count0) << "run " << run;
  }
  testing::set_dimensions_and_layout({});
}

}  // namespace
}  // namespace tv
