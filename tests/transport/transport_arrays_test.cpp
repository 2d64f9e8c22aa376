// The transport unit's work arrays: their extents (through the bytes they take),
// the arrays that the allocator zeroes, and a release that takes the model arrays
// the unit owns and is safe before an allocation and when repeated.
#include <gtest/gtest.h>

#include "common/model_arrays.h"
#include "support/dimension_setup.h"
#include "transport/transport.h"

namespace tv {
namespace {

class TransportArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes0_ = array_bytes_allocated();
    count0_ = arrays_allocated();
  }
  void TearDown() override {
    RELEASE_TRANSPORT_ARRAYS();
    release_model_arrays();
    EXPECT_EQ(array_bytes_allocated(), bytes0_);
    EXPECT_EQ(arrays_allocated(), count0_);
    testing::set_dimensions_and_layout({});
  }
  int64_t bytes0_ = 0, count0_ = 0;
};

// 4 per segment, 25 layer x segment, 1 layer x waterbody, 12 layer x segment x 2
// and 9 layer x 2 x waterbody, all 8-byte reals, and one layer x segment of
// 4-byte integers.
int64_t transport_bytes(int64_t l, int64_t s, int64_t w) {
  return 8 * (4 * s + 25 * l * s + l * w + 12 * l * s * 2 + 9 * l * 2 * w) + 4 * l * s;
}

TEST_F(TransportArrays, ExtentsFollowTheGrid) {
  struct Case {
    testing::DimensionTuple d;
  };
  for (const Case& c : {Case{{}}, Case{{.waterbodies = 1, .branches = 1, .segments = 1, .layers = 1}},
                        Case{{.waterbodies = 3, .branches = 5, .segments = 200, .layers = 50}}}) {
    testing::set_dimensions_and_layout(c.d);
    const int64_t before = array_bytes_allocated();
    const int64_t count = arrays_allocated();
    ALLOCATE_TRANSPORT_ARRAYS();
    EXPECT_EQ(array_bytes_allocated() - before, transport_bytes(NLAYERS, NSEGMENTS, NWATERBODIES));
    EXPECT_EQ(arrays_allocated() - count, 52);
    RELEASE_TRANSPORT_ARRAYS();
    EXPECT_EQ(array_bytes_allocated(), before);
  }
}

TEST_F(TransportArrays, AllocationZeroesTheFluxesAndTheVerticalDiagonals) {
  testing::set_dimensions_and_layout({.waterbodies = 1, .branches = 1, .segments = 4, .layers = 3});
  allocate_model_arrays();
  // Left over from a previous use of the storage.
  for (Array<Real, 2>* a : {&VERTICAL_TRIDIAG_UPPER, &VERTICAL_TRIDIAG_LOWER, &VERTICAL_TRIDIAG_DIAGONAL,
                            &VERTICAL_TRIDIAG_RHS, &VERTICAL_FACE_FLUX, &HORIZONTAL_FACE_FLUX})
    a->fill(7.5);
  ALLOCATE_TRANSPORT_ARRAYS();
  for (Array<Real, 2>* a : {&VERTICAL_TRIDIAG_UPPER, &VERTICAL_TRIDIAG_LOWER, &VERTICAL_TRIDIAG_DIAGONAL,
                            &VERTICAL_TRIDIAG_RHS, &VERTICAL_FACE_FLUX, &HORIZONTAL_FACE_FLUX})
    for (double v : *a) EXPECT_EQ(v, 0.0) << a->name();
}

TEST_F(TransportArrays, ReleaseTakesTheEightModelArraysTheUnitOwns) {
  testing::set_dimensions_and_layout({.waterbodies = 2, .branches = 2, .segments = 6, .layers = 5});
  allocate_model_arrays();
  ALLOCATE_TRANSPORT_ARRAYS();
  RELEASE_TRANSPORT_ARRAYS();
  for (Array<Real, 2>* a : {&VERTICAL_TRIDIAG_UPPER, &VERTICAL_TRIDIAG_LOWER, &VERTICAL_TRIDIAG_DIAGONAL,
                            &VERTICAL_TRIDIAG_RHS, &VERTICAL_SPACING_RATIO, &VERTICAL_CURVATURE_WEIGHT_ABOVE,
                            &VERTICAL_CURVATURE_WEIGHT_CENTRE, &VERTICAL_CURVATURE_WEIGHT_BELOW})
    EXPECT_FALSE(a->allocated()) << a->name();
  // The face fluxes go with the tables.
  EXPECT_TRUE(HORIZONTAL_FACE_FLUX.allocated());
  EXPECT_TRUE(VERTICAL_FACE_FLUX.allocated());
}

TEST_F(TransportArrays, ReleaseBeforeAllocationAndTwiceIsHarmless) {
  RELEASE_TRANSPORT_ARRAYS();
  EXPECT_EQ(array_bytes_allocated(), bytes0_);
  for (int run = 0; run < 2; ++run) {
    testing::set_dimensions_and_layout({.waterbodies = 1, .branches = 2, .segments = 9, .layers = 7});
    allocate_model_arrays();
    ALLOCATE_TRANSPORT_ARRAYS();
    RELEASE_TRANSPORT_ARRAYS();
    RELEASE_TRANSPORT_ARRAYS();
    release_model_arrays();
    EXPECT_EQ(array_bytes_allocated(), bytes0_) << "run " << run;
  }
}

}  // namespace
}  // namespace tv
