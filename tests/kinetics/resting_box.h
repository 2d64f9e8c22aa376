// Test fixture writer: a closed box of still water for whole runs of the
// kinetics. `segments` segments of 1000 m, 100 m wide, `water_layers` water
// layers of 1 m over a floor at elevation 0 under one layer of headroom, the
// surface on the top face of the first water layer (layer 3); a uniform
// temperature, no heat exchange, no wind, no flow, and both limits of the
// stable step off, so that every step is the longest one, 3600 s. Constituents
// on, with the group counts of `groups`; every state variable off until a test
// switches it on.
#pragma once

#include <string>

#include "support/hydro_cases.h"

namespace tv::testing {

constexpr double BOX_SEGMENT_LENGTH = 1000.0;
constexpr double BOX_WIDTH = 100.0;
constexpr double BOX_STEP = 3600.0;

inline HydroCase resting_box(const CaseShape& groups, int segments = 2, int water_layers = 2) {
  const int layers = water_layers + 3;  // 1 above, 2 headroom, the water, one under the floor
  HydroCase c = hydro_case(segments, layers, 0.0, 0.0, 0, 0);
  for (std::size_t i = 0; i < c.lengths.size(); ++i) {
    c.lengths[i] = BOX_SEGMENT_LENGTH;
    c.surface[i] = water_layers;
    if (i == 0 || i + 1 == c.lengths.size()) continue;
    for (int k = 2; k <= layers - 1; ++k) c.widths[i][static_cast<std::size_t>(k - 1)] = BOX_WIDTH;
  }
  c.days(60.0, 70.0).steps(BOX_STEP).limits(false, false);
  // The group counts change the cards from the constituents on; those before
  // them stay.
  CaseShape s = c.shape();
  s.generic = groups.generic;
  s.suspended_solids = groups.suspended_solids;
  s.cbod = groups.cbod;
  s.algae = groups.algae;
  s.epiphyton = groups.epiphyton;
  s.macrophytes = groups.macrophytes;
  s.zooplankton = groups.zooplankton;
  s.threads = groups.threads;
  ControlFile f(s);
  for (int n = 0; n <= 93; ++n)
    if (n != 3) f.card(n) = c.control.card(n);
  f.set(1, 1, 5, std::to_string(groups.threads));
  f.set(94, 1, 1, "      ON");
  c.control = f;
  return c;
}

// State variable `jc` on at a uniform initial concentration.
inline void switch_on(ControlFile& f, int jc, double initial) {
  f.set(95, jc, 1, "      ON");
  for (int w = 1; w <= f.shape().waterbodies; ++w) f.set(98, jc, w, fit8(initial));
}

// Generic constituent n: theta, zero-order decay (g/m^3/day), first-order
// decay (1/day), settling velocity (m/day).
inline void generic_kinetics(ControlFile& f, int n, double theta, double zero_order, double first_order,
                             double settling) {
  f.set(108, n, 1, fit8(theta)).set(108, n, 2, fit8(zero_order)).set(108, n, 3, fit8(first_order));
  f.set(108, n, 4, fit8(settling));
}

// Time series of one cell (the layer `depth` m below the surface of
// `segment`), every `frequency` days from the start.
inline void time_series(ControlFile& f, int segment, double depth, double frequency) {
  f.line(82, 1, data_line("TSR PLOT", {"      ON", "1", "1"}));
  f.lines(83, {data_line("TSR DATE", {f.card(5).lines[0].substr(8, 8)})});
  f.lines(84, {data_line("TSR FREQ", {fit8(frequency)})});
  f.lines(85, {data_line("TSR SEG", {std::to_string(segment)})});
  f.lines(86, {data_line("TSR LAYE", {fit8(depth)})});
}

}  // namespace tv::testing
