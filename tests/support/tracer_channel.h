// Test fixture writer: a wind-driven channel carrying generic tracers, written
// as a whole run into the current directory. `segments` segments of 500 m,
// `water_layers` water layers of 0.5 m, 200 m wide, under a 5 m/s wind along
// its axis, with 50 m^3/s in at its upstream end and an external head at its
// downstream end, so that every cell moves; steps of at most 60 s from day 60.
// The tracers start at 10, 20, ... g/m^3 and the inflow brings clean water.
// Outputs: snapshots of the first, a middle and the last segment and time
// series of two cells every 0.05 days, and one restart file at the end.
// The whole-run timing of bench/ runs it at 200 x 50; the tests run it smaller.
#pragma once

#include <string>

#include "support/hydro_cases.h"

namespace tv::testing {

struct TracerChannel {
  int segments = 200, water_layers = 50, tracers = 1, threads = 1;
  std::string scheme = "ULTIMATE";  // the transport word, UPWIND or ULTIMATE
  double days = 0.25;
};

inline void write_tracer_channel(const TracerChannel& t) {
  constexpr double LAYER = 0.5, WIDTH = 200.0;
  const double depth = t.water_layers * LAYER;
  // layer 1 above, layer 2 headroom, the water layers, one under the floor
  const int layers = t.water_layers + 3;
  HydroCase c = hydro_case(t.segments, layers, 0.0, 0.0, 0, -1);
  CaseShape s = c.shape();
  s.generic = t.tracers;
  s.threads = t.threads;
  ControlFile f(s);
  for (int n = 0; n <= 93; ++n)
    if (n != 3) f.card(n) = c.control.card(n);
  c.control = f;
  ControlFile& k = c.control;
  k.set(1, 1, 5, std::to_string(t.threads));
  k.set(19, 1, 1, t.scheme);
  c.layer_heights.assign(static_cast<std::size_t>(layers), LAYER);
  for (std::size_t i = 0; i < c.lengths.size(); ++i) {
    c.lengths[i] = 500.0;
    c.surface[i] = depth;
    if (i == 0 || i + 1 == c.lengths.size()) continue;
    for (int l = 2; l <= layers - 1; ++l) c.widths[i][static_cast<std::size_t>(l - 1)] = WIDTH;
  }
  c.wind_speed = 5.0;
  c.inflow = 50.0;
  c.downstream_head = depth;
  c.steps(60.0).days(60.0, 60.0 + t.days);

  // The tracers (constituents 2 .. 1 + tracers), printed, with their inflow on.
  k.set(94, 1, 1, "      ON");
  for (int j = 1; j <= t.tracers; ++j) {
    k.set(95, 1 + j, 1, "      ON");
    k.set(98, 1 + j, 1, fit8(10.0 * j));
    k.set(99, 1 + j, 1, "      ON");
    k.set(100, 1 + j, 1, "      ON");
  }
  // Snapshots of the first, a middle and the last segment; time series 1 m
  // below the surface of a segment near the upstream end and in the deepest
  // layer but two of one near the downstream end.
  const int middle = 1 + (t.segments + 1) / 2, up = 1 + (t.segments + 6) / 7, down = t.segments - t.segments / 4;
  k.line(58, 1, data_line("SNP PRIN", {"      ON", "1", "3"}));
  k.lines(59, {data_line("SNP DATE", {"60.0"})});
  k.lines(60, {data_line("SNP FREQ", {"0.05"})});
  k.lines(61, {data_line("SNP SEG", {"2", std::to_string(middle), std::to_string(t.segments + 1)})});
  k.line(82, 1, data_line("TSR PLOT", {"      ON", "1", "2"}));
  k.lines(83, {data_line("TSR DATE", {"60.0"})});
  k.lines(84, {data_line("TSR FREQ", {"0.05"})});
  k.lines(85, {data_line("TSR SEG", {std::to_string(up), std::to_string(down)})});
  k.lines(86, {data_line("TSR LAYE", {"1.0", std::to_string(-(t.water_layers * 4 / 5))})});
  k.line(91, 1, data_line("RESTART", {"      ON", "1", "     OFF"}));
  k.lines(92, {data_line("RSO DATE", {fit8(60.0 + t.days)})});
  k.lines(93, {data_line("RSO FREQ", {"1000.0"})});
  c.write();
  // The downstream head's tracers, should the flow turn there: clean water
  // in layers 2 to the bottom layer, one record per tracer.
  std::string profile = "Downstream head concentrations, written by the tests\n\n\n";
  for (const char* day : {"0.0", "99999.0"})
    for (int j = 1; j <= t.tracers; ++j) {
      profile += f8(day);
      for (int v = 0; v < layers - 2; ++v) profile += std::string(v > 0 && v % 9 == 0 ? "\n        " : "") + fit8(0.0);
      profile += "\n";
    }
  write_file("cdh_br1.npt", profile);
}

}  // namespace tv::testing
