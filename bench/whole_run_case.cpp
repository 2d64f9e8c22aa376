// Writes the channel cases of the whole-run timing (bench/whole_runs.sh) into
// the current directory: the basin of hydrodynamics_bench (200 segments of
// 500 m x 50 water layers of 0.5 m, 200 m wide, a 5 m/s wind along its axis,
// 50 m^3/s in at its upstream end, an external head at its downstream end)
// carrying generic tracers, for `days` days (0.25 by default) from day 60
// with steps of at most 60 s. The tracers start at 10, 20, ... g/m^3 in the whole basin and the
// inflow brings clean water, so that every cell's concentration moves.
// Outputs: snapshots of three segments and time series of two cells every
// 0.05 days, and one restart file at the end.
//
//   whole_run_case threads tracers scheme [days]
//
// The scheme is the transport word of the case, UPWIND or ULTIMATE.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/hydro_cases.h"

namespace {

using namespace tv::testing;

constexpr int SEGMENTS = 200, WATER_LAYERS = 50;
constexpr double LAYER = 0.5, WIDTH = 200.0, DEPTH = WATER_LAYERS * LAYER;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::printf("usage: whole_run_case threads tracers scheme [days]\n");
    return 1;
  }
  const int threads = std::max(1, std::atoi(argv[1]));
  const int tracers = std::max(1, std::atoi(argv[2]));
  const std::string scheme = argv[3];
  const double days = argc > 4 ? std::atof(argv[4]) : 0.25;
  if (scheme != "UPWIND" && scheme != "ULTIMATE") {
    std::printf("the scheme is UPWIND or ULTIMATE, not \"%s\"\n", scheme.c_str());
    return 1;
  }

  // layer 1 above, layer 2 headroom, layers 3-52 water, layer 53 under the floor
  const int layers = WATER_LAYERS + 3;
  HydroCase c = hydro_case(SEGMENTS, layers, 0.0, 0.0, 0, -1);
  CaseShape s = c.shape();
  s.generic = tracers;
  s.threads = threads;
  ControlFile f(s);
  for (int n = 0; n <= 93; ++n)
    if (n != 3) f.card(n) = c.control.card(n);
  c.control = f;
  ControlFile& k = c.control;
  k.set(1, 1, 5, std::to_string(threads));
  k.set(19, 1, 1, scheme);
  c.layer_heights.assign(static_cast<std::size_t>(layers), LAYER);
  for (std::size_t i = 0; i < c.lengths.size(); ++i) {
    c.lengths[i] = 500.0;
    c.surface[i] = DEPTH;
    if (i == 0 || i + 1 == c.lengths.size()) continue;
    for (int l = 2; l <= layers - 1; ++l) c.widths[i][static_cast<std::size_t>(l - 1)] = WIDTH;
  }
  c.wind_speed = 5.0;
  c.inflow = 50.0;
  c.downstream_head = DEPTH;
  c.steps(60.0).days(60.0, 60.0 + days);

  // The tracers (constituents 2 .. 1 + tracers), with their inflow on.
  k.set(94, 1, 1, "      ON");
  for (int j = 1; j <= tracers; ++j) {
    k.set(95, 1 + j, 1, "      ON");
    k.set(98, 1 + j, 1, fit8(10.0 * j));
    k.set(99, 1 + j, 1, "      ON");
    k.set(100, 1 + j, 1, "      ON");
  }
  // Snapshots of the first, a middle and the last segment; time series 1 m
  // below the surface of segment 30 and in layer 40 of segment 150.
  k.line(58, 1, data_line("SNP PRIN", {"      ON", "1", "3"}));
  k.lines(59, {data_line("SNP DATE", {"60.0"})});
  k.lines(60, {data_line("SNP FREQ", {"0.05"})});
  k.lines(61, {data_line("SNP SEG", {"2", "101", std::to_string(SEGMENTS + 1)})});
  k.line(82, 1, data_line("TSR PLOT", {"      ON", "1", "2"}));
  k.lines(83, {data_line("TSR DATE", {"60.0"})});
  k.lines(84, {data_line("TSR FREQ", {"0.05"})});
  k.lines(85, {data_line("TSR SEG", {"30", "150"})});
  k.lines(86, {data_line("TSR LAYE", {"1.0", "-40"})});
  k.line(91, 1, data_line("RESTART", {"      ON", "1", "     OFF"}));
  k.lines(92, {data_line("RSO DATE", {fit8(60.0 + days)})});
  k.lines(93, {data_line("RSO FREQ", {"1000.0"})});
  c.write();
  // The downstream head's tracers, should the flow turn there: clean water
  // in layers 2 to the bottom layer, one record per tracer.
  std::string profile = "Downstream head concentrations, written by the benchmark\n\n\n";
  for (const char* day : {"0.0", "99999.0"})
    for (int j = 1; j <= tracers; ++j) {
      profile += f8(day);
      for (int v = 0; v < layers - 2; ++v) profile += std::string(v > 0 && v % 9 == 0 ? "\n        " : "") + fit8(0.0);
      profile += "\n";
    }
  write_file("cdh_br1.npt", profile);
  return 0;
}
