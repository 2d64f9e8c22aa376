// The control file's cards 5-21: the simulated period (Julian days) and the
// time-step schedule (s), the branches (segment ranges, head boundaries, bottom
// slope) and the waterbodies (location in degrees, bottom elevation in m,
// branch range), and the per-waterbody and per-branch options and coefficients
// of the hydrodynamics, the heat budget, ice and vertical turbulence. Values
// are stored as written; right after card 21 a wind roughness height of 0 or
// less becomes 0.001 m and every branch segment gets its waterbody's initial
// log-law constant.
#include <algorithm>

#include "common/constants.h"
#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "input/cards.h"

namespace tv {

namespace {

void read_period_and_time_step(CardReader& r) {
  // Card 5: the simulated period.
  r.begin_card(5, "START_DAY");
  r.next_line("START_DAY");
  START_DAY = r.real(1, "START_DAY");
  END_DAY = r.real(2, "END_DAY");
  YEAR = r.integer(3, "YEAR");

  // Card 6: the time-step schedule; fields 3-9 are not read.
  r.begin_card(6, "DLT_DATE_COUNT");
  r.next_line("DLT_DATE_COUNT");
  DLT_DATE_COUNT = r.integer(1, "DLT_DATE_COUNT");
  DLT_MINIMUM = r.real(2, "DLT_MINIMUM");

  // Cards 7-9: start day, largest step and stable-step fraction of each interval.
  r.begin_card(7, "DLT_DATE");
  r.list(DLT_DATE_COUNT, "DLT_DATE", [&](int j, int f) { put(DLT_DATE, r.real(f, "DLT_DATE"), j); });
  r.begin_card(8, "DLT_MAXIMUM");
  r.list(DLT_DATE_COUNT, "DLT_MAXIMUM", [&](int j, int f) { put(DLT_MAXIMUM, r.real(f, "DLT_MAXIMUM"), j); });
  r.begin_card(9, "DLT_FRACTION");
  r.list(DLT_DATE_COUNT, "DLT_FRACTION",
         [&](int j, int f) { put(DLT_FRACTION, r.real(f, "DLT_FRACTION"), j); });

  // Card 10: which terms limit the stable step.
  r.begin_card(10, "VISCOSITY_LIMIT_SWITCH");
  r.items(NWATERBODIES, "VISCOSITY_LIMIT_SWITCH", [&](int jw) {
    VISCOSITY_LIMIT_SWITCH(jw) = r.word(1);
    CELERITY_LIMIT_SWITCH(jw) = r.word(2);
  });
}

void read_branches_and_waterbodies(CardReader& r) {
  // Card 11: segment range, head boundaries and slope of every branch.
  r.begin_card(11, "BRANCH_UP_SEGMENT");
  r.items(NBRANCHES, "BRANCH_UP_SEGMENT", [&](int jb) {
    BRANCH_UP_SEGMENT(jb) = r.integer(1, "BRANCH_UP_SEGMENT");
    BRANCH_DOWN_SEGMENT(jb) = r.integer(2, "BRANCH_DOWN_SEGMENT");
    UPSTREAM_HEAD_SEGMENT(jb) = r.integer(3, "UPSTREAM_HEAD_SEGMENT");
    DOWNSTREAM_HEAD_SEGMENT(jb) = r.integer(4, "DOWNSTREAM_HEAD_SEGMENT");
    BRANCH_CARD_FIELD5(jb) = r.integer(5, "BRANCH_CARD_FIELD5");
    BRANCH_CARD_FIELD6(jb) = r.integer(6, "BRANCH_CARD_FIELD6");
    BRANCH_MIN_LAYERS(jb) = r.integer(7, "BRANCH_MIN_LAYERS");
    BRANCH_SLOPE(jb) = r.real(8, "BRANCH_SLOPE", 3);
  });

  // Card 12: location, bottom reference and branch range of every waterbody.
  r.begin_card(12, "LATITUDE");
  r.items(NWATERBODIES, "LATITUDE", [&](int jw) {
    LATITUDE(jw) = r.real(1, "LATITUDE");
    LONGITUDE(jw) = r.real(2, "LONGITUDE");
    WATERBODY_BOTTOM_ELEVATION(jw) = r.real(3, "WATERBODY_BOTTOM_ELEVATION");
    FIRST_BRANCH(jw) = r.integer(4, "FIRST_BRANCH");
    LAST_BRANCH(jw) = r.integer(5, "LAST_BRANCH");
    WATERBODY_REFERENCE_BRANCH(jw) = r.integer(6, "WATERBODY_REFERENCE_BRANCH");
  });

  // Card 13: initial conditions, water type and cell geometry.
  r.begin_card(13, "INITIAL_TEMPERATURE");
  r.items(NWATERBODIES, "INITIAL_TEMPERATURE", [&](int jw) {
    INITIAL_TEMPERATURE(jw) = r.real(1, "INITIAL_TEMPERATURE");
    INITIAL_ICE_THICKNESS(jw) = r.real(2, "INITIAL_ICE_THICKNESS");
    WATER_TYPE(jw) = r.word(3);
    GEOMETRY_OPTION(jw) = r.word(4);
  });

  // Card 14: balances and water-balance terms.
  r.begin_card(14, "VOLUME_BALANCE_SWITCH");
  r.items(NWATERBODIES, "VOLUME_BALANCE_SWITCH", [&](int jw) {
    VOLUME_BALANCE_SWITCH(jw) = r.word(1);
    ENERGY_BALANCE_SWITCH(jw) = r.word(2);
    MASS_BALANCE_SWITCH(jw) = r.word(3);
    INFLOW_DENSITY_PLACEMENT_SWITCH(jw) = r.word(4);
    EVAPORATION_SWITCH(jw) = r.word(5);
    PRECIPITATION_SWITCH(jw) = r.word(6);
  });

  // Card 15: forcings that can be switched off.
  r.begin_card(15, "WIND_SWITCH");
  r.items(NWATERBODIES, "WIND_SWITCH", [&](int jw) {
    WIND_SWITCH(jw) = r.word(1);
    INFLOW_SWITCH(jw) = r.word(2);
    OUTFLOW_SWITCH(jw) = r.word(3);
    HEAT_EXCHANGE_SWITCH(jw) = r.word(4);
  });

  // Card 16: time interpolation of the branch inputs.
  r.begin_card(16, "BRANCH_INFLOW_INTERPOLATION_SWITCH");
  r.items(NBRANCHES, "BRANCH_INFLOW_INTERPOLATION_SWITCH", [&](int jb) {
    BRANCH_INFLOW_INTERPOLATION_SWITCH(jb) = r.word(1);
    DISTRIBUTED_TRIBUTARY_INTERPOLATION_SWITCH(jb) = r.word(2);
    HEAD_INTERPOLATION_SWITCH(jb) = r.word(3);
  });
}

void read_heat_ice_transport(CardReader& r) {
  // Card 17: surface heat exchange and the evaporative wind function a + b w^c.
  r.begin_card(17, "HEAT_EXCHANGE_METHOD");
  r.items(NWATERBODIES, "HEAT_EXCHANGE_METHOD", [&](int jw) {
    HEAT_EXCHANGE_METHOD(jw) = r.word(1);
    SW_FROM_FILE_SWITCH(jw) = r.word(2);
    VIRTUAL_TEMP_WIND_FUNCTION_SWITCH(jw) = r.word(3);
    METEOROLOGY_INTERPOLATION_SWITCH(jw) = r.word(4);
    WIND_FETCH_SWITCH(jw) = r.word(5);
    WIND_FUNCTION_A(jw) = r.real(6, "WIND_FUNCTION_A");
    WIND_FUNCTION_B(jw) = r.real(7, "WIND_FUNCTION_B");
    WIND_FUNCTION_EXPONENT(jw) = r.real(8, "WIND_FUNCTION_EXPONENT");
    WIND_HEIGHT(jw) = r.real(9, "WIND_HEIGHT");
  });

  // Card 18: ice cover.
  r.begin_card(18, "ICE_COMPUTATION_SWITCH");
  r.items(NWATERBODIES, "ICE_COMPUTATION_SWITCH", [&](int jw) {
    ICE_COMPUTATION_SWITCH(jw) = r.word(1);
    ICE_METHOD(jw) = r.word(2);
    ICE_ALBEDO(jw) = r.real(3, "ICE_ALBEDO");
    ICE_WATER_HEAT_COEFFICIENT(jw) = r.real(4, "ICE_WATER_HEAT_COEFFICIENT");
    ICE_SURFACE_SW_FRACTION(jw) = r.real(5, "ICE_SURFACE_SW_FRACTION");
    ICE_SW_EXTINCTION(jw) = r.real(6, "ICE_SW_EXTINCTION");
    ICE_MINIMUM_THICKNESS(jw) = r.real(7, "ICE_MINIMUM_THICKNESS");
    ICE_MAXIMUM_WATER_TEMPERATURE(jw) = r.real(8, "ICE_MAXIMUM_WATER_TEMPERATURE");
  });

  // Card 19: scalar transport.
  r.begin_card(19, "TRANSPORT_SCHEME");
  r.items(NWATERBODIES, "TRANSPORT_SCHEME", [&](int jw) {
    TRANSPORT_SCHEME(jw) = r.word(1);
    VERTICAL_IMPLICIT_WEIGHT(jw) = r.real(2, "VERTICAL_IMPLICIT_WEIGHT");
  });

  // Card 20: eddy coefficients, sediment heat exchange and bottom friction.
  r.begin_card(20, "HORIZONTAL_EDDY_VISCOSITY");
  r.items(NWATERBODIES, "HORIZONTAL_EDDY_VISCOSITY", [&](int jw) {
    HORIZONTAL_EDDY_VISCOSITY(jw) = r.real(1, "HORIZONTAL_EDDY_VISCOSITY");
    HORIZONTAL_EDDY_DIFFUSIVITY(jw) = r.real(2, "HORIZONTAL_EDDY_DIFFUSIVITY");
    SEDIMENT_HEAT_EXCHANGE_COEFFICIENT(jw) = r.real(3, "SEDIMENT_HEAT_EXCHANGE_COEFFICIENT");
    SEDIMENT_TEMPERATURE(jw) = r.real(4, "SEDIMENT_TEMPERATURE");
    BRANCH_INFLOW_FRICTION_FACTOR(jw) = r.real(5, "BRANCH_INFLOW_FRICTION_FACTOR");
    BOTTOM_SW_HEAT_FRACTION(jw) = r.real(6, "BOTTOM_SW_HEAT_FRACTION");
    FRICTION_TYPE(jw) = r.word(7);
    WIND_ROUGHNESS_HEIGHT(jw) = r.real(8, "WIND_ROUGHNESS_HEIGHT");
  });

  // Card 21: vertical turbulence closure.
  r.begin_card(21, "CLOSURE_KIND");
  r.items(NWATERBODIES, "CLOSURE_KIND", [&](int jw) {
    CLOSURE_KIND(jw) = r.word(1);
    VERTICAL_VISCOSITY_SOLUTION(jw) = r.word(2);
    MAXIMUM_VERTICAL_EDDY_VISCOSITY(jw) = r.real(3, "MAXIMUM_VERTICAL_EDDY_VISCOSITY");
    TKEBC(jw) = r.integer(4, "TKEBC");
    INITIAL_LOG_LAW_CONSTANT(jw) = r.real(5, "INITIAL_LOG_LAW_CONSTANT");
    TKE_LENGTH_FRACTION(jw) = r.real(6, "TKE_LENGTH_FRACTION");
    TKE_ROUGHNESS_FACTOR(jw) = r.real(7, "TKE_ROUGHNESS_FACTOR");
    TKE_SIDEWALL_COEFFICIENT(jw) = r.real(8, "TKE_SIDEWALL_COEFFICIENT");
    TKE_SOLVE_MODE(jw) = r.word(9);
  });
}

// The roughness height that scales the wind to 2 m, and the initial log-law
// constant of the wall function on every segment of the waterbody's branches
// (the boundary segments beyond the branch ends are not set). Branch and
// segment numbers are validated after the whole file has been read, so only
// the part of a range that lies inside the arrays is filled here.
void set_roughness_and_log_law() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    if (WIND_ROUGHNESS_HEIGHT(jw) <= 0.0) WIND_ROUGHNESS_HEIGHT(jw) = MINIMUM_WIND_ROUGHNESS_HEIGHT;
    const int jb_first = std::max(FIRST_BRANCH(jw), 1);
    const int jb_last = std::min(LAST_BRANCH(jw), NBRANCHES);
    for (int jb = jb_first; jb <= jb_last; ++jb) {
      const int i_first = std::max(BRANCH_UP_SEGMENT(jb), 1);
      const int i_last = std::min(BRANCH_DOWN_SEGMENT(jb), NSEGMENTS);
      for (int i = i_first; i <= i_last; ++i) LOG_LAW_CONSTANT(i) = INITIAL_LOG_LAW_CONSTANT(jw);
    }
  }
}

}  // namespace

void READ_TIME_GRID_CARDS(CardReader& r) {
  read_period_and_time_step(r);
  read_branches_and_waterbodies(r);
  read_heat_ice_transport(r);
  set_roughness_and_log_law();
}

}  // namespace tv
