// Extents and element types of the model arrays of the group, cell-field, flag,
// structure, shading/zooplankton and macrophyte tables for a few dimension tuples,
// and a whole allocation with the units' work arrays released without residue.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "common/model_arrays.h"
#include "kinetics/kinetics.h"
#include "numerics/branch_junction.h"
#include "structures/pipe_flow.h"
#include "support/dimension_setup.h"
#include "transport/transport.h"

namespace tv {
namespace {

// Element types and text lengths that the restart file and the output writers rely on.
static_assert(std::is_same_v<decltype(HYDRO_LONG_NAME)::value_type, Text<43>>);
static_assert(std::is_same_v<decltype(HYDRO_OUTPUT_FORMAT)::value_type, Text<9>>);
static_assert(std::is_same_v<decltype(KINETIC_FLUX_NAMES)::value_type, Text<45>>);
static_assert(std::is_same_v<decltype(KINETIC_FLUX_SHORT_NAMES)::value_type, Text<8>>);
static_assert(std::is_same_v<decltype(LIMITING_FACTOR_TEXT)::value_type, Text<10>>);
static_assert(std::is_same_v<decltype(TRIBUTARY_FILE)::value_type, Text<72>>);
static_assert(std::is_same_v<decltype(MACROPHYTE_SWITCH)::value_type, Text<3>>);
static_assert(std::is_same_v<decltype(MACROPHYTE_LIMIT_TEXT)::value_type, Text<10>>);
static_assert(std::is_same_v<decltype(ALGAL_NH4_PREFERENCE_OPTION)::value_type, Integer>);
static_assert(std::is_same_v<decltype(PUMP_RUNNING)::value_type, Logical>);
static_assert(std::is_same_v<decltype(PUMP_DOWNSTREAM_PLACEMENT)::value_type, Text<8>>);
static_assert(std::is_same_v<decltype(MACROPHYTE_INITIAL_CONCENTRATION)::value_type, Real>);
static_assert(decltype(ZOOPLANKTON_ALGAE_GRAZING)::rank == 4);
static_assert(decltype(MACROPHYTE_COLUMN_MASS)::rank == 4);

// Collects the extents through the one-based dimension index. An unallocated array is reported by
// name, but EXPECT does not stop the function, so the comparison at the call still runs.
template <class A>
std::vector<int64_t> extents(const A& a) {
  EXPECT_TRUE(a.allocated()) << a.name();
  std::vector<int64_t> e;
  for (int d = 1; d <= A::rank; ++d) e.push_back(a.extent(d));
  return e;
}
using E = std::vector<int64_t>;

// Allocates the tables for one dimension tuple and releases them (the unit rows
// through the transport unit) at the end of the test.
class ModelArrayExtents : public ::testing::Test {
 protected:
  // The counters are process-wide, so the release check compares them with their values before the
  // test and not with zero.
  void SetUp() override {
    bytes0_ = array_bytes_allocated();
    count0_ = arrays_allocated();
  }
  // allocate_model_arrays takes no arguments: it works from the dimensions set just before, so the
  // two calls cannot change places.
  void allocate(const testing::DimensionTuple& d) {
    testing::set_dimensions_and_layout(d);
    allocate_model_arrays();
  }
  // Both releases are needed, because the table release leaves the vertical work rows to the
  // transport unit and the counters would stay above their starting values. A test may already
  // have released the arrays itself, so both calls have to accept arrays that are no longer
  // allocated.
  void TearDown() override {
    release_model_arrays();
    RELEASE_TRANSPORT_ARRAYS();
    EXPECT_EQ(array_bytes_allocated(), bytes0_);
    EXPECT_EQ(arrays_allocated(), count0_);
    // The default tuple has zero counts, so the dimensions of this test do not carry over into the
    // next one.
    testing::set_dimensions_and_layout({});
  }
  int64_t bytes0_ = 0, count0_ = 0;
};

// With no counts given, three kinds of extent remain: plain counts give 0; fixed tables keep their
// size, such as 15 hydrodynamic outputs, 120 fluxes and 23 derived values; and parameter arrays of
// epiphyton, zooplankton and macrophytes are raised to 1.
TEST_F(ModelArrayExtents, AllCountsZeroLeaveFixedAndRaisedExtents) {
  allocate({});
  // Groups and output names.
  EXPECT_EQ(extents(ALGAL_GROWTH_RATE), E{0});
  EXPECT_EQ(extents(EPIPHYTON_GROWTH_RATE), E{1});
  EXPECT_EQ(extents(EPIPHYTON_NH4_PREFERENCE_OPTION), E{1});
  EXPECT_EQ(extents(HYDRO_LONG_NAME), E{15});
  EXPECT_EQ(extents(KINETIC_FLUX_NAMES), E{120});
  EXPECT_EQ(extents(KINETIC_FLUX_LIST), (E{120, 0}));
  EXPECT_EQ(extents(DERIVED_NAME_UNDERSCORED), E{23});
  // The 22 constituents that exist without any optional group. The raised epiphyton, zooplankton
  // and macrophyte extents do not add to this number.
  EXPECT_EQ(extents(CONSTITUENT_OUTPUT_FORMAT), E{22});
  // Cell fields, lists and epiphyton.
  EXPECT_EQ(extents(H1), (E{0, 0}));
  EXPECT_EQ(extents(WITHDRAWAL_OUTPUT_DERIVED), (E{23, 0}));
  EXPECT_EQ(extents(WITHDRAWAL_DERIVED_LAYER_SUM), E{23});
  EXPECT_EQ(extents(RESTART_OUTPUT_DATES), E{0});
  EXPECT_EQ(extents(EPIPHYTON_SWITCH), (E{0, 1}));
  // The profile takes the true epiphyton count, 0 here, while EPIPHYTON_MASS on the next line has
  // its last extent raised to 1.
  EXPECT_EQ(extents(VERTICAL_PROFILE_EPIPHYTON), (E{0, 0, 0}));
  EXPECT_EQ(extents(EPIPHYTON_MASS), (E{0, 0, 1}));
  // Flags.
  EXPECT_EQ(extents(EPI), (E{0, 0, 1}));
  EXPECT_EQ(extents(EPIPHYTON_ON), (E{0, 1}));
  EXPECT_EQ(extents(CBOD_GROUP_ON), E{0});
  EXPECT_EQ(extents(HYDRO_PRINT_ON), (E{15, 0}));
  // Structures.
  EXPECT_EQ(extents(QTR), E{0});
  EXPECT_EQ(extents(BARRIER_SEGMENT), E{0});
  // Shading and zooplankton.
  EXPECT_EQ(extents(TOPOGRAPHIC_ANGLE), (E{0, 18}));
  EXPECT_EQ(extents(ZOOPLANKTON_GROWTH_RATE), E{1});
  EXPECT_EQ(extents(ZOOPLANKTON_ZOO_PREFERENCE), (E{1, 1}));
  // Algal groups come first and zooplankton groups second: the algal count stays 0 and the
  // zooplankton count is raised to 1. The large grid below gives (3, 2) for the same array.
  EXPECT_EQ(extents(ZOOPLANKTON_ALGAE_PREFERENCE), (E{0, 1}));
  EXPECT_EQ(extents(ZOOPLANKTON_INGESTION), (E{0, 0, 0}));
  EXPECT_EQ(extents(CBOD_SETTLING_RATE), E{0});
  // Macrophytes keep one group.
  EXPECT_EQ(extents(MACROPHYTE_GROWTH_RATE), E{1});
  EXPECT_EQ(extents(MACROPHYTE_FRONTAL_AREA), E{1});
  EXPECT_EQ(extents(MACROPHYTE_SWITCH), (E{0, 1}));
  EXPECT_EQ(extents(MACROPHYTE_COLUMN_MASS), (E{0, 0, 0, 1}));
  EXPECT_EQ(extents(LAYER_CHANGED), E{0});
}

// One gate, one spillway, one pipe and one pump make four structures. Arrays that cover
// tributaries or withdrawals together with the structures therefore have 4 entries, although the
// tuple has no tributary or withdrawal of its own.
TEST_F(ModelArrayExtents, OneGroupOfEachKindAndStructuresWithoutFileEntries) {
  allocate({.waterbodies = 1, .branches = 1, .segments = 5, .layers = 4, .tributaries = 0, .structmax = 2,
            .barrier_ranges = 1, .withdrawals = 0, .gates = 1, .spillways = 1, .pipes = 1, .pumps = 1,
            .generic = 1, .suspended_solids = 1, .algal = 1, .epiphyton = 1, .cbod = 1, .macrophyte = 1,
            .zooplankton = 1, .datesmax = 3});
  // 22 fixed constituents, 1 generic, 1 suspended solid, 3 for the CBOD group, 1 algal and 1
  // zooplankton give 29. Epiphyton and macrophytes add none. ASSERT stops here on a mismatch,
  // since the extents of 29 below depend on it.
  ASSERT_EQ(NCONSTITUENTS, 29);
  EXPECT_EQ(extents(ALGAL_N_FRACTION), E{1});
  EXPECT_EQ(extents(INITIAL_CONCENTRATION), (E{29, 1}));
  // Sized by the file tributaries alone: no columns without them.
  EXPECT_EQ(extents(TRIBUTARY_CONSTITUENT_LIST), (E{29, 0}));
  EXPECT_EQ(extents(SNAPSHOT_INACTIVE_POSITIONS), (E{5, 1}));
  EXPECT_EQ(extents(UPSTREAM_HEAD_CONCENTRATION), (E{4, 29, 1}));
  EXPECT_EQ(extents(WITHDRAWAL_OUTPUT_CONCENTRATION), (E{29, 3}));
  EXPECT_EQ(extents(FLUX_OUTPUT_FREQUENCY), (E{3, 1}));
  EXPECT_EQ(extents(BOUNDARY_SOURCE_SINK), (E{4, 5, 29}));
  // One entry per structure when there are no file tributaries or withdrawals.
  EXPECT_EQ(extents(TRIBUTARY_DENSITY_PLACEMENT), E{4});
  EXPECT_EQ(extents(SPILLWAY_GAS_WITHDRAWAL), (E{4, 1}));
  // Structures per branch: structmax is 2 and there is one branch. This count is separate from the
  // four gates, spillways, pipes and pumps.
  EXPECT_EQ(extents(STRUCTURE_INTERPOLATE), (E{2, 1}));
  EXPECT_EQ(extents(QTR), E{4});
  EXPECT_EQ(extents(ITR), E{4});
  EXPECT_EQ(extents(IWD), E{4});
  EXPECT_EQ(extents(WD_ELEVATION), E{4});
  // A file name is held for a tributary of the input alone, so this stays empty while QTR and ITR
  // have an entry for each of the four structures.
  EXPECT_EQ(extents(TRIBUTARY_FILE), E{0});
  EXPECT_EQ(extents(TRIBUTARY_LAYER_FRACTION), (E{4, 4}));
  EXPECT_EQ(extents(PUMP_RUNNING), E{1});
  EXPECT_EQ(extents(GATE_DOWNSTREAM_PLACEMENT), E{1});
  EXPECT_EQ(extents(QSW), (E{4, 4}));
  EXPECT_EQ(extents(CTR), (E{29, 4}));
  EXPECT_EQ(extents(ZOOPLANKTON_ALGAE_GRAZING), (E{4, 5, 1, 1}));
  EXPECT_EQ(extents(ZOOPLANKTON_TEMP_FALL_FACTOR), (E{4, 5, 1}));
  EXPECT_EQ(extents(MACROPHYTE_COLUMN_TEXT), (E{4, 4}));
  // The first two extents both equal the layer count, since the columns within a segment are
  // numbered up to the number of layers; then come segment and macrophyte group.
  EXPECT_EQ(extents(MACROPHYTE_LIMIT_TEXT), (E{4, 4, 5, 1}));
  EXPECT_EQ(extents(MACMBRT), (E{1, 1}));
}

// Segments, layers and branches differ clearly here, so swapped extents in a grid array give a
// different result. Two gates, three spillways, one pipe and two pumps make eight structures.
TEST_F(ModelArrayExtents, LargeGridWithSeveralGroups) {
  allocate({.waterbodies = 3, .branches = 6, .segments = 200, .layers = 50, .tributaries = 4, .structmax = 3,
            .barrier_ranges = 2, .withdrawals = 2, .gates = 2, .spillways = 3, .pipes = 1, .pumps = 2,
            .generic = 2, .suspended_solids = 2, .algal = 3, .epiphyton = 2, .cbod = 2, .macrophyte = 1,
            .zooplankton = 2, .datesmax = 10});
  // The terms are generic, suspended solids, three per CBOD group (3 * 2 = 6), algae and
  // zooplankton, 37 in total.
  ASSERT_EQ(NCONSTITUENTS, 22 + 2 + 2 + 6 + 3 + 2);
  EXPECT_EQ(extents(DISTANCE_FROM_BRANCH_START), (E{200, 6}));
  EXPECT_EQ(extents(PRECIPITATION_CONSTITUENT_LIST), (E{37, 6}));
  EXPECT_EQ(extents(TRIBUTARY_CONSTITUENT_LIST), (E{37, 4}));
  EXPECT_EQ(extents(EPIPHYTON_K4), E{2});
  EXPECT_EQ(extents(QOUT), (E{50, 6}));
  EXPECT_EQ(extents(LAYER_HEIGHT), (E{50, 3}));
  EXPECT_EQ(extents(VERTICAL_PROFILE_EPIPHYTON), (E{50, 3, 2}));
  EXPECT_EQ(extents(CONSTITUENT_CONCENTRATION_OLD), (E{50, 200, 37}));
  EXPECT_EQ(extents(VERTICAL_PROFILE_CONCENTRATION), (E{50, 37, 3}));
  EXPECT_EQ(extents(CONSTITUENT_PRINT_ON), (E{37, 3}));
  EXPECT_EQ(extents(BARRIER_CELL), (E{50, 200}));
  // The first extent is the 2 withdrawals plus the 8 structures, the second the 2 gates.
  EXPECT_EQ(extents(GATE_GAS_WITHDRAWAL), (E{10, 2}));
  EXPECT_EQ(extents(TRIBUTARY_INTERPOLATE), E{4});
  // 4 tributaries plus 8 structures. The interpolation switches above and the file names below
  // cover the 4 tributaries alone.
  EXPECT_EQ(extents(TRIBUTARY_PLACEMENT_OPTION), E{12});
  EXPECT_EQ(extents(TRIBUTARY_FILE), E{4});
  EXPECT_EQ(extents(QWD), E{10});
  EXPECT_EQ(extents(SPILLWAY_GAS_COEFF_C), E{3});
  EXPECT_EQ(extents(HYDRO_OUTPUT_SWITCH), (E{15, 3}));
  EXPECT_EQ(extents(VERTICAL_CURVATURE_WEIGHT_BELOW), (E{50, 3}));
  EXPECT_EQ(extents(ZOOPLANKTON_ZOO_GRAZING), (E{50, 200, 2, 2}));
  EXPECT_EQ(extents(ZOOPLANKTON_ALGAE_PREFERENCE), (E{3, 2}));
  EXPECT_EQ(extents(CELL_SEDIMENT_DECAY_RATE), (E{50, 200}));
  EXPECT_EQ(extents(MACROPHYTE_COLUMN_CONCENTRATION_SAVED), (E{50, 50, 200, 1}));
  EXPECT_EQ(extents(COLUMN_LIGHT_EXTINCTION), (E{50, 50, 200}));
  EXPECT_EQ(extents(MACROPHYTE_SURFACE_PLANT_VOLUME), (E{200, 1}));
}

// The table release leaves the rows that the transport unit owns; the transport
// release takes them.
TEST_F(ModelArrayExtents, UnitRowsOutliveTheTableRelease) {
  // Counts left out of the tuple stay zero; a small grid is enough, because this test looks at
  // which release frees an array and not at its size.
  allocate({.waterbodies = 1, .branches = 1, .segments = 3, .layers = 2});
  release_model_arrays();
  EXPECT_FALSE(H1.allocated());
  EXPECT_FALSE(HORIZONTAL_FACE_FLUX.allocated());
  EXPECT_TRUE(VERTICAL_TRIDIAG_RHS.allocated());
  EXPECT_TRUE(VERTICAL_SPACING_RATIO.allocated());
  RELEASE_TRANSPORT_ARRAYS();
  EXPECT_FALSE(VERTICAL_TRIDIAG_RHS.allocated());
  EXPECT_FALSE(VERTICAL_CURVATURE_WEIGHT_ABOVE.allocated());
}

// Two runs in one process: the tables and every unit's work arrays, allocated in
// the reader's order and released as the end of run does, leave nothing behind.
TEST(ModelArrayRuns, TwoFullAllocationsReleaseEverything) {
  // This test has no fixture, so it takes its own starting counters and has to release everything
  // it allocates.
  const int64_t bytes0 = array_bytes_allocated();
  const int64_t count0 = arrays_allocated();
  // The second pass shows that the releases leave the arrays in a state from which they can be
  // allocated again.
  for (int run = 0; run < 2; ++run) {
    testing::set_dimensions_and_layout({.waterbodies = 2, .branches = 3, .segments = 12, .layers = 8, .tributaries = 1,
                          .structmax = 2, .withdrawals = 1, .gates = 1, .spillways = 1, .pipes = 2, .pumps = 1,
                          .algal = 2, .epiphyton = 1, .cbod = 1, .macrophyte = 2, .zooplankton = 1,
                          .datesmax = 4});
    allocate_model_arrays();
    // Sized by the pipe count, 2 in this tuple, and paired with its own release at the end of the
    // loop body.
    PIPE_PREVIOUS_FLOW.allocate(NPIPES);
    ALLOCATE_TRANSPORT_ARRAYS();
    ALLOCATE_KINETICS_ARRAYS();
    JUNCTION_WORK_ALLOCATE();
    ALLOCATE_CULVERT_ARRAYS();
    ALLOCATE_PIPE_ARRAYS();
    // Makes sure that the counter moves at all; otherwise the equality after the releases would
    // prove nothing.
    EXPECT_GT(array_bytes_allocated(), bytes0);

    RELEASE_TRANSPORT_ARRAYS();
    RELEASE_KINETICS_ARRAYS();
    JUNCTION_WORK_RELEASE();
    RELEASE_PIPE_ARRAYS();
    RELEASE_CULVERT_ARRAYS();
    release_model_arrays();
    PIPE_PREVIOUS_FLOW.release();
    // Compared inside the loop, so that a leftover is reported for the run that caused it and not
    // only after both.
    EXPECT_EQ(array_bytes_allocated(), bytes0) << "run " << run;
    EXPECT_EQ(arrays_allocated(), count0) << "run " << run;
  }
  testing::set_dimensions_and_layout({});
}

}  // namespace
}  // namespace tv
