// The state reset: values planted before it are zeroed on every start (first
// table), given their start values on a new run and kept on a restart
// (second table), and set to 1 on every start (third table). Values outside
// the tables, and the slots of the hydrodynamic field that the restart file
// carries, are left alone.
#include <gtest/gtest.h>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "output/output_state.h"
#include "setup/setup_fixture.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

// Fills every element with v converted to the element type, so the 7.0 used below becomes 7 in an
// integer array and true in a bool array. The cast truncates: 0.5 would end up as 0 in an integer
// array.
template <class T, int N>
void plant(Array<T, N>& a, double v) {
  if constexpr (std::is_same_v<T, bool>)
    a.fill(v != 0.0);
  else
    a.fill(static_cast<T>(v));
}
// Compares exactly, without tolerance, and stops at the first mismatch, reporting the array's name
// and the zero-based position in its storage. A NaN counts as a mismatch because it is unequal to
// any v.
template <class T, int N>
::testing::AssertionResult all_are(const Array<T, N>& a, double v) {
  for (int64_t n = 0; n < a.size(); ++n) {
    const double x = static_cast<double>(a.data()[n]);
    // Bool elements are compared by truth value: a stored true reads back as 1.0, which must still
    // match a planted 7.0.
    const bool differs = std::is_same_v<T, bool> ? (x != 0.0) != (v != 0.0) : x != v;
    if (differs) return ::testing::AssertionFailure() << a.name() << " element " << n << " is " << x << ", not " << v;
  }
  // The loop passes an empty array without looking at anything, so that case is made a failure.
  // The fixture's dimensions must therefore give each checked array at least one element.
  if (a.size() == 0) return ::testing::AssertionFailure() << a.name() << " has no element to check";
  return ::testing::AssertionSuccess();
}

// The macro expands to a plain argument list, so planting and checking use the same set of arrays.
// An array added here is covered by both at once.
#define FIRST_TABLE                                                                                               \
  KBOT, SNAPSHOT_MAX_BOTTOM_LAYER, WATERBODY_MAX_BOTTOM_LAYER, DERIVED_OUTPUT_COUNT, KINETIC_FLUX_COUNT, KQIN,    \
      INFLOW_BOTTOM_LAYER, INFLOW_CONSTITUENT_COUNT, DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT,                     \
      PRECIPITATION_CONSTITUENT_COUNT, TRIBUTARY_CONSTITUENT_COUNT, LAYER_TOP_ELEVATION, LAYER_BOTTOM_DEPTH,      \
      LAYER_CENTRE_DEPTH, CELL_AREA, CELL_AREA_NEW, FACE_AREA, BHR, FACE_LAYER_THICKNESS, LAYER_PRESSURE,          \
      CELL_SOURCE_FLOW, HEAT_SOURCE, JUNCTION_MOMENTUM_ALONG, JUNCTION_MOMENTUM_ACROSS, WIND_STRESS_DECAY,        \
      HORIZONTAL_DIFFUSIVITY, VERTICAL_MIXING_DIFFUSIVITY, TRANSPORT_VERTICAL_DIFFUSIVITY,                        \
      VERTICAL_EDDY_DIFFUSIVITY, CELL_EDDY_VISCOSITY, RHO, VERTICAL_SHEAR_SQUARED, SHEAR_STRESS_TERM,             \
      BOTTOM_FRICTION_TERM, HORIZONTAL_ADVECTION_TERM, HORIZONTAL_DIFFUSION_TERM, PRESSURE_GRADIENT_TERM,         \
      VERTICAL_ADVECTION_TERM, SURFACE_PRESSURE_GRADIENT_TERM, GRAVITY_SLOPE_TERM, TISS, BOUNDARY_SOURCE_SINK,    \
      ALGAL_RATE, EPIPHYTON_RATE, Z_EQ_LOWER, Z_EQ_UPPER, Z_EQ_RHS, Z_EQ_MOMENTUM_SUM, Z_EQ_AREA_DENSITY_SUM, Q,    \
      WIND_FETCH, EV_SEGMENT, CSHE, ET, SEGMENT_REAERATION_COEFFICIENT, DISTANCE_FROM_BRANCH_START,                 \
      DISTANCE_FROM_BRANCH_END, QIN, TIN, QDTR, TDTR, CIN, DOWNSTREAM_HEAD_FLOW, TTR, CTR, QWD, SRON, VOLSR, VOLTR,  \
      KINETIC_FLUX_WATERBODY_SUM, PIPE_NODE_VELOCITY, PIPE_NODE_DEPTH, PIPE_NODE_VELOCITY_OLD, PIPE_NODE_DEPTH_OLD, \
      PIPE_NODE_VELOCITY_SAVED, PIPE_NODE_DEPTH_SAVED, PIPE_NODE_VELOCITY_OLD_SAVED, PIPE_NODE_DEPTH_OLD_SAVED,     \
      PIPE_TIME_STEP, PIPE_PREVIOUS_FLOW, PIPE_TIME_STEP_SAVED, PIPE_PREVIOUS_FLOW_SAVED

// The second table without its four entries of other start values.
#define SECOND_TABLE_ZEROED                                                                                          \
  PROFILE_OUTPUT_COUNT, IZMIN, KINETIC_FLUX_INTERVAL, Z, QC, MACROPHYTE_COLUMN_AT_SURFACE, U, W, T2,                \
      VERTICAL_EDDY_VISCOSITY, TIME_STEP_LIMIT_COUNT, T1, SU, SAVED_W, SAVED_VERTICAL_EDDY_VISCOSITY,               \
      LAYER_CENTRE_DISTANCE, LAYER_CENTRE_DISTANCE_NEW, SAVED_LAYER_CENTRE_DISTANCE, SAVED_FACE_LAYER_THICKNESS, SED, \
      SEDC, SEDN, SEDP, CONSTITUENT_CONCENTRATION_NEW, CONSTITUENT_CONCENTRATION, CONSTITUENT_CONCENTRATION_OLD,     \
      KINETIC_SOURCE_SINK, KINETIC_FLUX, KINETIC_FLUX_SUM, EPI,                                                     \
      TURBULENT_KINETIC_ENERGY, MAC, MACROPHYTE_CONCENTRATION_SAVED, MACROPHYTE_COLUMN_MASS,                        \
      MACROPHYTE_COLUMN_CONCENTRATION, MACROPHYTE_COLUMN_CONCENTRATION_SAVED, MACMBRT, BRANCH_VOLUME_INFLOW,        \
      BRANCH_VOLUME_OUTFLOW, BRANCH_VOLUME_UPSTREAM_HEAD, BRANCH_VOLUME_DOWNSTREAM_HEAD, BRANCH_VOLUME_PRECIPITATION, \
      BRANCH_VOLUME_TRIBUTARY, BRANCH_VOLUME_DISTRIBUTED_TRIBUTARY, BRANCH_VOLUME_WITHDRAWAL, VOLEV, VOLSBR,         \
      BRANCH_ENERGY_INFLOW, BRANCH_ENERGY_OUTFLOW, BRANCH_ENERGY_UPSTREAM_HEAD, BRANCH_ENERGY_DOWNSTREAM_HEAD,       \
      BRANCH_ENERGY_PRECIPITATION, BRANCH_ENERGY_TRIBUTARY, BRANCH_ENERGY_DISTRIBUTED_TRIBUTARY,                    \
      BRANCH_ENERGY_WITHDRAWAL, BRANCH_ENERGY_EVAPORATION, BRANCH_ENERGY_SURFACE, BRANCH_ENERGY_SEDIMENT,            \
      BRANCH_ENERGY_ICE, BRANCH_ENERGY_INITIAL, ESBR, ETBR, CMBRT, UPSTREAM_HEAD_FLOW, UPSTREAM_HEAD_STEP_VOLUME,    \
      DOWNSTREAM_HEAD_STEP_VOLUME, UPSTREAM_HEAD_HEAT_FLUX, DOWNSTREAM_HEAD_HEAT_FLUX, UPSTREAM_HEAD_STEP_HEAT,     \
      DOWNSTREAM_HEAD_STEP_HEAT, UPSTREAM_HEAD_CONSTITUENT_FLUX, DOWNSTREAM_HEAD_CONSTITUENT_FLUX,                  \
      UPSTREAM_HEAD_STEP_MASS, DOWNSTREAM_HEAD_STEP_MASS, QIN_FROM_FILE, TIN_FROM_FILE, CIN_FROM_FILE

// These start at 1 rather than 0, on a new run and on a restart alike.
#define THIRD_TABLE                                                                                               \
  ALGAL_NITROGEN_LIMITATION, ALGAL_PHOSPHORUS_LIMITATION, ALGAL_SILICA_LIMITATION, ALGAL_LIGHT_LIMITATION,        \
      EPIPHYTON_NITROGEN_LIMITATION, EPIPHYTON_PHOSPHORUS_LIMITATION, EPIPHYTON_SILICA_LIMITATION,                \
      EPIPHYTON_LIGHT_LIMITATION, MACROPHYTE_NITROGEN_LIMIT, MACROPHYTE_PHOSPHORUS_LIMIT, MACROPHYTE_CARBON_LIMIT, \
      MACROPHYTE_LIGHT_LIMIT, ICE_FREE_FACTOR

// The fold calls plant once per array, from left to right, so one call can mix element types and
// ranks.
template <class... A>
void plant_all(double v, A&... a) {
  (plant(a, v), ...);
}
// EXPECT_TRUE is a statement and cannot stand inside a fold expression, hence this wrapper. It is
// non-fatal, so one failing array does not hide the arrays after it.
template <class T, int N>
void expect_one(double v, const Array<T, N>& a) {
  EXPECT_TRUE(all_are(a, v));
}
template <class... A>
void expect_all(double v, const A&... a) {
  (expect_one(v, a), ...);
}
// A table name arrives as a single macro argument and expands into its separate arrays only when
// the call to expect_all is formed.
#define EXPECT_ALL(v, ...) expect_all(v, __VA_ARGS__)

// SetUp fills the state with recognisable values. Each test then chooses the kind of start through
// RESTART_IN, runs RESET_STATE, checks the shared results with expect_every_start and finally
// checks what differs between the two starts.
class StateReset : public testing::SetupTest {
 protected:
  void SetUp() override {
    auto d = testing::one_of_each();
    d.waterbodies = 2;
    d.branches = 2;
    d.epiphyton = d.algal = 2;
    // Must come before the planting, since plant fills only the elements an array has at that
    // moment.
    build(d);
    // Every entry of every table, and a few values outside them, hold
    // something other than their start value.
    plant_all(7.0, FIRST_TABLE);
    plant_all(7.0, SECOND_TABLE_ZEROED);
    // Kept out of the tables because a restart treats its slots differently: slot 18 is cleared
    // while the others keep their values.
    plant_all(7.0, DERIVED_CONSTITUENT_VALUES);
    // Planted apart from the zeroed entries because a new run gives these 2 and -1000.
    plant_all(7.0, WATERBODY_SURFACE_LAYER, ZMIN);
    // 0.5 rather than 1, so that a reset which skipped a floating-point entry would show.
    plant_all(0.5, THIRD_TABLE);
    plant_all(7.0, ELWS, KTI, H2, ICETH);
    // KLOC and ILOC return to 1 on either start, whereas KMIN and IMIN do so only on a new run and
    // keep the 7 on a restart.
    KMIN = IMIN = KLOC = ILOC = 7;
    CPU_SECONDS = 7.0;
    NACTIVE_CONSTITUENTS = NACTIVE_CELLS = DATES_BEFORE_END_COUNT = 7;
    MAX_LAYER_THICKNESS = MAX_SEGMENT_LENGTH = SECONDS_TO_UPDATE = ACCUMULATED_STEP_SECONDS = 7.0;
    REPOSITION_DAY = REPOSITION_VALUE = STEP_WORK_1 = STEP_WORK_2 = STEP_WORK_3 = 7.0;
    ICE_WORK_1 = ICE_WORK_2 = ICE_WORK_3 = OUTPUT_WORK_1 = 7.0;
  }

  // Holds only what both kinds of start share, and must be called after RESET_STATE. Entries whose
  // result depends on RESTART_IN are checked in the tests themselves.
  void expect_every_start() {
    EXPECT_ALL(0.0, FIRST_TABLE);
    EXPECT_ALL(1.0, THIRD_TABLE);
    EXPECT_EQ(KLOC, 1);
    EXPECT_EQ(ILOC, 1);
    // The counters are converted to double because a braced list in a range-for needs a single
    // element type.
    for (double x : {double(NACTIVE_CONSTITUENTS), double(NACTIVE_CELLS), double(DATES_BEFORE_END_COUNT),
                     MAX_LAYER_THICKNESS, MAX_SEGMENT_LENGTH, SECONDS_TO_UPDATE, ACCUMULATED_STEP_SECONDS,
                     REPOSITION_DAY, REPOSITION_VALUE, STEP_WORK_1, STEP_WORK_2, STEP_WORK_3, ICE_WORK_1, ICE_WORK_2,
                     ICE_WORK_3, OUTPUT_WORK_1})
      EXPECT_EQ(x, 0.0);
    // Outside the tables nothing changes.
    EXPECT_ALL(7.0, ELWS, KTI, H2, ICETH);
  }
};

// RESTART_IN has to be set before RESET_STATE, which gives the second table its start values only
// when the flag is false.
TEST_F(StateReset, new_run_starts_every_entry) {
  RESTART_IN = false;
  RESET_STATE();
  expect_every_start();
  EXPECT_ALL(0.0, SECOND_TABLE_ZEROED);
  EXPECT_ALL(0.0, DERIVED_CONSTITUENT_VALUES);
  EXPECT_ALL(2.0, WATERBODY_SURFACE_LAYER);
  EXPECT_ALL(-1000.0, ZMIN);
  EXPECT_EQ(KMIN, 1);
  EXPECT_EQ(IMIN, 1);
  EXPECT_EQ(CPU_SECONDS, 0.0);
  // Every slot of the hydrodynamic field, the third turbulence slot included.
  EXPECT_ALL(0.0, HYDRODYNAMIC_FIELD);
  // Confirms that a third turbulence slot exists, so the zero checks above really covered it.
  EXPECT_EQ(TURBULENT_KINETIC_ENERGY.extent(3), 3);
}

// The planted 7.0 stands in for values read from a restart file: whatever still holds 7 afterwards
// was left alone by the reset.
TEST_F(StateReset, restart_keeps_every_restored_value) {
  RESTART_IN = true;
  RESET_STATE();
  expect_every_start();
  EXPECT_ALL(7.0, SECOND_TABLE_ZEROED);
  EXPECT_ALL(7.0, WATERBODY_SURFACE_LAYER, ZMIN);
  EXPECT_EQ(KMIN, 7);
  EXPECT_EQ(IMIN, 7);
  EXPECT_EQ(CPU_SECONDS, 7.0);
  // Of the hydrodynamic field the restart file carries slots 1-4 and 6; the
  // other ten are per-step terms.
  for (int32_t slot = 1; slot <= NHYDRODYNAMIC_FIELDS; ++slot) {
    // Slots 1, 2, 3, 4 and 6 must still hold 7.0, while slot 5 and those from 7 upwards must be 0.
    // SetUp never plants HYDRODYNAMIC_FIELD by that name; the 7.0 gets there through table arrays
    // that share its storage.
    const bool kept = slot <= 4 || slot == 6;
    EXPECT_EQ(HYDRODYNAMIC_FIELD(1, 2, slot), kept ? 7.0 : 0.0) << "slot " << slot;
  }
  // The total suspended solids slot of the derived values is recomputed each
  // step; the others stay.
  EXPECT_EQ(DERIVED_CONSTITUENT_VALUES(1, 1, 18), 0.0);
  // The neighbouring slot shows that the clearing of slot 18 does not spill over.
  EXPECT_EQ(DERIVED_CONSTITUENT_VALUES(1, 1, 17), 7.0);
}

}  // namespace
}  // namespace tv
