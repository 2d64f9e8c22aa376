// The output fixture (output_fixture.h) extended for the profile,
// spreadsheet, vector-plot and contour files: a second active constituent
// that is not printed (with a multiplier of 0.25), two listed derived
// variables, eleven segments (the last two outside the branches), all of
// them listed for the profiles, segment 7 dry below its surface layer
// (KBOT = KT), layer heights, segment lengths, face areas, vertical
// velocities and densities. Every value is set by a formula that
// tests/fixtures/output/make_golden_plots.f90 repeats in the same order.
#pragma once

#include <string>

#include "output_fixture.h"

namespace tv::testing {

inline constexpr int PLOT_PROFILE_SEGMENTS[] = {3, 4, 7, 8, 2, 5, 6, 9, 10, 11, 1};
inline constexpr int PLOT_SPREADSHEET_SEGMENTS[] = {3, 7, 8};

inline void build_plot_fixture(bool zone_layout = false, int tributaries = 1) {
  build_output_fixture(tributaries, 5, 11);
  SNAPSHOT_OUTPUT_ON(1) = false;
  TIME_SERIES_OUTPUT_ON = false;
  MONTH_NUMBER = 5;
  KBOT(7) = 2;

  // Names, switches and multipliers of every state and derived variable.
  for (int q = 1; q <= NCONSTITUENTS; ++q) {
    CONSTITUENT_LONG_NAME(q) = "Constituent " + std::to_string(q) + ", g/m^3";
    CONSTITUENT_NAME(q) = std::string(q < 10 ? 6 : 5, ' ') + "C" + std::to_string(q);
    CONSTITUENT_NAME_UNDERSCORED(q) = "Constituent_" + std::to_string(q);
    CONSTITUENT_OUTPUT_SWITCH(q, 1) = "     OFF";
    CONSTITUENT_OUTPUT_MULTIPLIER(q) = 1.0;
    CONSTITUENT_PRINT_ON(q, 1) = false;
  }
  CONSTITUENT_LONG_NAME(1) = "Total dissolved solids, g/m^3";
  CONSTITUENT_NAME(1) = "     TDS";
  CONSTITUENT_NAME_UNDERSCORED(1) = "Total_dissolved_solids";
  CONSTITUENT_OUTPUT_SWITCH(1, 1) = "      ON";
  CONSTITUENT_PRINT_ON(1, 1) = true;
  // 43 characters: the contour label shows its first 38.
  CONSTITUENT_LONG_NAME(2) = "Labile dissolved organic matter, ash, g/m^3";
  CONSTITUENT_NAME(2) = "    LDOM";
  CONSTITUENT_SHORT_NAME(2) = "Labile dissolved or";
  CONSTITUENT_OUTPUT_MULTIPLIER(2) = 0.25;
  NACTIVE_CONSTITUENTS = 2;
  ACTIVE_CONSTITUENT_LIST(2) = 2;
  for (int d = 1; d <= NDERIVED_CONSTITUENTS; ++d) {
    DERIVED_LONG_NAME(d) = "Derived " + std::to_string(d) + ", g/m^3";
    DERIVED_NAME(d) = std::string(d < 10 ? 6 : 5, ' ') + "D" + std::to_string(d);
    DERIVED_NAME_UNDERSCORED(d) = "Derived_" + std::to_string(d);
    DERIVED_OUTPUT_SWITCH(d, 1) = "     OFF";
    DERIVED_OUTPUT_MULTIPLIER(d) = 1.0;
    DERIVED_PRINT_ON(d, 1) = false;
  }
  DERIVED_OUTPUT_COUNT(1) = 2;
  DERIVED_OUTPUT_LIST(1, 1) = 3;
  DERIVED_OUTPUT_LIST(2, 1) = 16;
  for (int d : {3, 16}) {
    DERIVED_OUTPUT_SWITCH(d, 1) = "      ON";
    DERIVED_PRINT_ON(d, 1) = true;
  }
  DERIVED_OUTPUT_MULTIPLIER(16) = 2.0;

  // Cell values of every layer and segment.
  for (int i = 1; i <= NSEGMENTS; ++i) {
    SEGMENT_LENGTH(i) = 1000.0 + 100.0 * i;
    for (int k = 1; k <= NLAYERS; ++k) {
      CONSTITUENT_CONCENTRATION(k, i, 2) = 3.25 + 0.125 * k * i;
      DERIVED_CONSTITUENT_VALUES(k, i, 3) = 1.5 + 0.25 * k + 0.125 * i;
      DERIVED_CONSTITUENT_VALUES(k, i, 16) = 95.0 - k - 0.5 * i;
      BHR(k, i) = 25.0 - 2.0 * k + 0.5 * i;
      W(k, i) = 1.0e-5 * (k + 1) - 2.0e-6 * i;
      RHO(k, i) = 999.5 + 0.05 * k - 0.01 * i;
    }
  }
  for (int k = 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, 1) = 0.5 + 0.5 * k;
  QIN(2) = 0.75;
  BRANCH_TOTAL_OUTFLOW(1) = 0.0;
  TRIBUTARY_CONSTITUENT_COUNT(1) = 2;
  TRIBUTARY_CONSTITUENT_LIST(2, 1) = 2;
  CTR(2, 1) = 4.5;
  WATERBODY_MAX_BOTTOM_LAYER(1) = 4;

  // Profiles every quarter day, spreadsheet and contour daily.
  PROFILE_OUTPUT_ON(1) = true;
  PROFILE_FILE(1) = "prf.opt";
  PROFILE_OUTPUT_SEGMENT_COUNT(1) = 11;
  for (int p = 1; p <= 11; ++p) PROFILE_OUTPUT_SEGMENTS(p, 1) = PLOT_PROFILE_SEGMENTS[p - 1];
  set_schedule(PROFILE_OUTPUT_DATES, PROFILE_OUTPUT_FREQUENCY, PROFILE_NEXT_OUTPUT_DAY, PROFILE_OUTPUT_DATE_INDEX,
               140.0, 0.25);
  SPREADSHEET_OUTPUT_ON(1) = true;
  SPREADSHEET_FILE(1) = "spr.opt";
  SPREADSHEET_OUTPUT_SEGMENT_COUNT(1) = 3;
  for (int p = 1; p <= 3; ++p) SPREADSHEET_OUTPUT_SEGMENTS(p, 1) = PLOT_SPREADSHEET_SEGMENTS[p - 1];
  set_schedule(SPREADSHEET_OUTPUT_DATES, SPREADSHEET_OUTPUT_FREQUENCY, SPREADSHEET_NEXT_OUTPUT_DAY,
               SPREADSHEET_OUTPUT_DATE_INDEX, 140.0, 1.0);
  CONTOUR_OUTPUT_ON(1) = true;
  CONTOUR_FILE(1) = zone_layout ? "cpl_zone.opt" : "cpl.opt";
  CONTOUR_ZONE_FORMAT_SWITCH(1) = zone_layout ? "      ON" : "     OFF";
  set_schedule(CONTOUR_OUTPUT_DATES, CONTOUR_OUTPUT_FREQUENCY, CONTOUR_NEXT_OUTPUT_DAY, CONTOUR_OUTPUT_DATE_INDEX,
               140.0, 1.0);
}

// The fixture's second accepted step: day 140.5, every temperature 0.25 up.
inline void second_plot_step() {
  JDAY = 140.5;
  ELTMJD = 0.5;
  NIT = 7;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 2; k <= KBOT(i); ++k) {
      T1(k, i) = T1(k, i) + 0.25;
      T2(k, i) = T1(k, i);
    }
}

}  // namespace tv::testing
