// A small model set by hand for the output tests: one waterbody of two
// branches (segments 2-4 and 7-8, with their boundary segments), five layers
// with the surface in layer 2, one tributary, one withdrawal, one active
// constituent, snapshot and time-series output on. Every value that the
// snapshot block and the time-series records print is set here, so that the
// golden files in tests/fixtures/output/ can be checked value by value.
#pragma once

#include <string>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/unit_numbers.h"
#include "dimension_tuple.h"
#include "input/reader_state.h"
#include "kinetics/kinetics.h"
#include "numerics/branch_junction.h"
#include "output/pending_state.h"
#include "structures/pipe_flow.h"
#include "structures/sources_sinks.h"
#include "transport/transport.h"

namespace tv::testing {

// What the reader allocates for a run of these dimensions, units numbered.
inline void allocate_output_run(const DimensionTuple& d, int time_series_entries, int withdrawal_entries = 0) {
  set_dimensions(d);
  TITLE.allocate(11);
  COMPUTE_STATE_LAYOUT();
  allocate_model_arrays();
  ALLOCATE_TRANSPORT_ARRAYS();
  ALLOCATE_KINETICS_ARRAYS();
  JUNCTION_WORK_ALLOCATE();
  ALLOCATE_CULVERT_ARRAYS();
  ALLOCATE_PIPE_ARRAYS();
  ASSOCIATE_NAMED_VIEWS();
  TIME_SERIES_SEGMENTS.allocate(time_series_entries);
  TIME_SERIES_OUTPUT_DEPTH.allocate(time_series_entries);
  TIME_SERIES_UNIT.allocate(time_series_entries);
  WITHDRAWAL_OUTPUT_SEGMENTS.allocate(withdrawal_entries);
  WITHDRAWAL_OUTPUT_UNIT.allocate(withdrawal_entries, 4);
  NUMBER_OUTPUT_UNITS(INPUT_UNIT_START, NWATERBODIES, time_series_entries, withdrawal_entries, WATERBODY_OUTPUT_UNIT,
                      TIME_SERIES_UNIT, WITHDRAWAL_OUTPUT_UNIT);
  LAST_UNIT = INPUT_UNIT_START - 1;
  QSTR.allocate(1, NBRANCHES);
  for (int n = 1; n <= 11; ++n) TITLE(n) = "Output fixture, title line " + std::to_string(n);
  TEMPERATURE_UNIT_TEXT = std::string("\xF8") + "C";
}

inline void reset_run_scalars() {
  RESTART_IN = false;
  ERROR_STOP = false;
  WARNING_WRITTEN = false;
  STOP_REQUESTED = false;
  CONSTITUENTS_ON = false;
  TIME_SERIES_OUTPUT_ON = false;
  WITHDRAWAL_OUTPUT_ON = false;
  RESTART_OUTPUT_ON = false;
  TIME_SERIES_SEGMENT_COUNT = 0;
  ICE_ON = DO_ON = TRIBUTARIES_PRESENT = WITHDRAWALS_PRESENT = false;
  NACTIVE_CONSTITUENTS = 0;
  NTRIBUTARIES_IN_STEP = NWITHDRAWALS_IN_STEP = 0;
  NIT = NV = 0;
  KT = 0;
  JW = 1;
  CPU_SECONDS = CPU_START_SECONDS = 0.0;
}

inline void set_schedule(Array<Real, 2>& dates, Array<Real, 2>& frequency, Array<Real, 1>& next,
                         Array<Integer, 1>& index, double date, double every) {
  for (int j = 1; j <= NDATESMAX; ++j) {
    dates(j, 1) = END_DAY + 1.0;
    frequency(j, 1) = 0.0;
  }
  dates(1, 1) = date;
  frequency(1, 1) = every;
  next(1) = date;
  index(1) = 1;
}

// The fixture model at the end of its first step (day 140.25). Tests of
// longer lists may ask for more tributary entries, layers and segments (the
// segments after 9 belong to no branch), biology groups and withdrawal-output
// entries (their segments unset) and spillways and gates (none placed).
inline void build_output_fixture(int tributaries = 1, int layers = 5, int segments = 9, int algal_groups = 0,
                                 int epiphyton_groups = 0, int macrophyte_groups = 0, int withdrawal_entries = 0,
                                 int spillways = 0, int gates = 0) {
  reset_run_scalars();
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 2;
  d.segments = segments;
  d.layers = layers;
  d.tributaries = tributaries;
  d.withdrawals = 1;
  d.datesmax = 2;
  d.algal = algal_groups;
  d.epiphyton = epiphyton_groups;
  d.macrophyte = macrophyte_groups;
  d.spillways = spillways;
  d.gates = gates;
  allocate_output_run(d, 2, withdrawal_entries);

  START_DAY = 140.0;
  END_DAY = 141.0;
  JDAY = 140.25;
  ELTMJD = 0.25;
  ELAPSED_SECONDS = JDAY * 86400.0;
  DLT_DISPLAY = 3600.0;
  DLT = 5400.0;
  KLOC = 3;
  ILOC = 4;
  MINDLT = 1800.0;
  JDMIN = 140.125;
  KMIN = 2;
  IMIN = 8;
  DLTAV = 3599.5;
  NIT = 6;
  NV = 1;
  MONTH_NAME = "      May";
  GDAY = 20;
  YEAR = 2010;

  // Topology: branch 1 is segments 2-4, branch 2 segments 7-8.
  FIRST_BRANCH(1) = 1;
  LAST_BRANCH(1) = 2;
  WATERBODY_REFERENCE_BRANCH(1) = 2;
  BRANCH_UP_SEGMENT(1) = 2;
  BRANCH_DOWN_SEGMENT(1) = 4;
  BRANCH_UP_SEGMENT(2) = 7;
  BRANCH_DOWN_SEGMENT(2) = 8;
  CUS(1) = 3;
  CUS(2) = 7;
  SLOPE_COSINE(1) = 1.0;
  SLOPE_COSINE(2) = 1.0;
  WATERBODY_SURFACE_LAYER(1) = 2;
  KT = 2;
  for (int i = 1; i <= NSEGMENTS; ++i) {
    KBOT(i) = i == 8 ? 3 : 4;
    KTI(i) = 2;
    Z(i) = -0.25 + 0.01 * i;
    SZ(i) = Z(i);
    ELWS(i) = 102.0 - Z(i);
    Q(i) = 3.0 + 0.25 * i;
    QC(i) = 3.5 + 0.25 * i;
    SHADE(i) = 1.0;
    ICETH(i) = 0.0;
    LAYER_TOP_ELEVATION(2, i) = 102.0;
    LAYER_BOTTOM_DEPTH(2, i) = 1.3;
    LAYER_BOTTOM_DEPTH(3, i) = 2.3;
    LAYER_BOTTOM_DEPTH(4, i) = i == 8 ? 0.0 : 4.3;
    LAYER_CENTRE_DEPTH(2, i) = 0.65;
    LAYER_CENTRE_DEPTH(3, i) = 1.8;
    LAYER_CENTRE_DEPTH(4, i) = 3.3;
    for (int k = 2; k <= KBOT(i); ++k) {
      T1(k, i) = 16.013 - 0.5 * k - 0.1 * i;
      T2(k, i) = T1(k, i);
      U(k, i) = 0.02 * i - 0.0125 * k + 0.001;
      SU(k, i) = U(k, i);
      H1(k, i) = H2(k, i) = 1.0;
      EXT(k, i) = 0.45;
      CELL_WIDTH(k, i) = 30.0 - 2.0 * k - 0.5 * i;
      TIME_STEP_LIMIT_COUNT(k, i) = (k + i) % 3;
    }
  }
  H1(2, 3) = H2(2, 3) = 1.3;

  // Meteorology; ET and CSHE at the downstream segment of branch 2.
  TAIR(1) = 15.5;
  TDEW(1) = 8.25;
  PHI(1) = 1.57;
  CLOUD(1) = 5.0;
  SRON(1) = 250.0;
  ET(8) = 14.2;
  CSHE(8) = 1.2e-6;

  // Inflow at the head of branch 1, outflow at the end of branch 2.
  BRANCH_UPSTREAM_FLOW_BOUNDARY(1) = true;
  KQIN(1) = 2;
  INFLOW_BOTTOM_LAYER(1) = 4;
  QIN(1) = 3.5;
  TIN(1) = 10.25;
  BRANCH_DOWNSTREAM_FLOW_BOUNDARY(2) = true;
  BRANCH_OUTLET_COUNT(2) = 1;
  QSTR(1, 2) = 4.0;
  BRANCH_TOTAL_OUTFLOW(2) = 4.0;
  QOUT(2, 2) = 1.5;
  QOUT(3, 2) = 2.5;
  TRIBUTARIES_PRESENT = true;
  NTRIBUTARIES_IN_STEP = 1;
  ITR(1) = 3;
  TRIBUTARY_TOP_LAYER(1) = 2;
  TRIBUTARY_BOTTOM_LAYER(1) = 3;
  QTR(1) = 1.25;
  TTR(1) = 12.5;
  WITHDRAWALS_PRESENT = true;
  NWITHDRAWALS_IN_STEP = 1;
  IWD(1) = 7;
  WITHDRAWAL_BRANCH(1) = 2;
  QWD(1) = 2.5;
  WD_TOP_LAYER(1) = 2;
  WD_BOTTOM_LAYER(1) = 3;
  QSW(2, 1) = 1.0;
  QSW(3, 1) = 1.5;

  // One active constituent, total dissolved solids (state variable 1).
  CONSTITUENTS_ON = true;
  NACTIVE_CONSTITUENTS = 1;
  ACTIVE_CONSTITUENT_LIST(1) = 1;
  CONSTITUENT_NAME(1) = "     TDS";
  CONSTITUENT_SHORT_NAME(1) = "Total dissolved sol";
  CONSTITUENT_LONG_NAME(1) = "Total dissolved solids, g/m^3";
  CONSTITUENT_OUTPUT_UNIT(1) = "g/m^3";
  CONSTITUENT_MASS_UNIT(1) = "g";
  CONSTITUENT_OUTPUT_FORMAT(1) = "(F10.3)";
  CONSTITUENT_OUTPUT_MULTIPLIER(1) = 1.0;
  CONSTITUENT_PRINT_ON(1, 1) = true;
  INFLOW_CONSTITUENT_COUNT(1) = 1;
  INFLOW_CONSTITUENT_LIST(1, 1) = 1;
  CIN(1, 1) = 100.25;
  TRIBUTARY_CONSTITUENT_COUNT(1) = 1;
  TRIBUTARY_CONSTITUENT_LIST(1, 1) = 1;
  CTR(1, 1) = 80.5;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 2; k <= KBOT(i); ++k) CONSTITUENT_CONCENTRATION(k, i, 1) = 120.0 + 2.5 * i + 0.5 * k;

  // Surface terms and balances.
  EVAPORATION_ON(1) = true;
  EV(1) = 1.5e-8;
  EV(2) = 2.0e-8;
  VOLEV(1) = -1234.5;
  VOLEV(2) = -250.3;
  VOLUME_BALANCE_ON(1) = true;
  VOLSR(1) = 123456.75;
  VOLTR(1) = 123450.5;
  VOLUME_PERCENT_ERROR(1) = (VOLTR(1) - VOLSR(1)) / VOLSR(1) * 100.0;
  VOLSBR(1) = 80000.25;
  VOLTBR(1) = 79995.0;
  VOLSBR(2) = 43456.5;
  VOLTBR(2) = 43455.5;
  ENERGY_BALANCE_ON(1) = true;
  ESR(1) = 1.8e6;
  ETR(1) = 1.79e6;
  ESBR(1) = 1.2e6;
  ETBR(1) = 1.19e6;
  ESBR(2) = 0.0;
  ETBR(2) = 0.0;
  MASS_BALANCE_ON(1) = true;
  CMBRS(1, 1) = 9.6e6;
  CMBRT(1, 1) = 9.59e6;
  CMBRS(1, 2) = 5.2e6;
  CMBRT(1, 2) = 5.21e6;
  ELKT(1) = 101.75;

  // Output descriptions: slot 1 (the limiting count) and slot 4 (temperature).
  HYDRO_PRINT_ON(1, 1) = true;
  HYDRO_PRINT_ON(4, 1) = true;
  LIMITING_TIMESTEP_PRINT_ON(1) = true;
  HYDRO_LONG_NAME(1) = "Timestep violations, count";
  HYDRO_OUTPUT_FORMAT(1) = "(I6)";
  HYDRO_LONG_NAME(4) = "Temperature, C";
  HYDRO_OUTPUT_FORMAT(4) = "(F8.2)";
  HYDRO_OUTPUT_MULTIPLIER(4) = 1.0;

  // Snapshot of segments 2, 3, 4, 7 and 8; segment 2 lies upstream of CUS(1).
  SNAPSHOT_OUTPUT_ON(1) = true;
  SNAPSHOT_FILE(1) = "snapshot.opt";
  SNAPSHOT_OUTPUT_SEGMENT_COUNT(1) = 5;
  const int segs[] = {2, 3, 4, 7, 8};
  for (int p = 1; p <= 5; ++p) SNAPSHOT_OUTPUT_SEGMENTS(p, 1) = segs[p - 1];
  SNAPSHOT_MAX_BOTTOM_LAYER(1) = 4;
  set_schedule(SNAPSHOT_OUTPUT_DATES, SNAPSHOT_OUTPUT_FREQUENCY, SNAPSHOT_NEXT_OUTPUT_DAY,
               SNAPSHOT_OUTPUT_DATE_INDEX, 140.0, 1.0);

  // Time series: segment 3 at the surface, segment 8 in layer 3.
  TIME_SERIES_OUTPUT_ON = true;
  TIME_SERIES_FILE = "tsr.opt";
  TIME_SERIES_SEGMENT_COUNT = 2;
  TIME_SERIES_SEGMENTS(1) = 3;
  TIME_SERIES_OUTPUT_DEPTH(1) = 0.0;
  TIME_SERIES_SEGMENTS(2) = 8;
  TIME_SERIES_OUTPUT_DEPTH(2) = -3.0;
  for (int j = 1; j <= NDATESMAX; ++j) {
    TIME_SERIES_OUTPUT_DATES(j) = END_DAY + 1.0;
    TIME_SERIES_OUTPUT_FREQUENCY(j) = 0.0;
  }
  TIME_SERIES_OUTPUT_DATES(1) = 140.0;
  TIME_SERIES_OUTPUT_FREQUENCY(1) = 0.25;
  TIME_SERIES_NEXT_OUTPUT_DAY = 140.0;
  TIME_SERIES_OUTPUT_DATE_INDEX = 1;

  // Run statistics.
  NACTIVE_CELLS = MAX_ACTIVE_CELLS = 17;
  MIN_ACTIVE_CELLS = 14;
  MIN_SEGMENT_LENGTH = 1000.0;
  MAX_SEGMENT_LENGTH = 1500.0;
  MIN_LAYER_THICKNESS = 1.0;
  MAX_LAYER_THICKNESS = 2.5;
}

}  // namespace tv::testing
