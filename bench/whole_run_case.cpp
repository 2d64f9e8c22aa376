// Writes the channel cases of the whole-run timing (bench/whole_runs.sh) into
// the current directory: the tracer channel of the tests at 200 segments of
// 500 m x 50 water layers of 0.5 m (the basin of hydrodynamics_bench: 200 m
// wide, a 5 m/s wind along its axis, 50 m^3/s in at its upstream end, an
// external head at its downstream end) carrying generic tracers, for `days`
// days (0.25 by default) from day 60 with steps of at most 60 s, with
// snapshots, time series and a restart file to compare.
//
//   whole_run_case threads tracers scheme [days [segments [water layers]]]
//
// The scheme is the transport word of the case, UPWIND or ULTIMATE. Other
// sizes than 200 x 50 serve to measure where a team of threads starts to pay.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/tracer_channel.h"

int main(int argc, char** argv) {
  using namespace tv::testing;
  if (argc < 4) {
    std::printf("usage: whole_run_case threads tracers scheme [days [segments [water layers]]]\n");
    return 1;
  }
  TracerChannel t;
  t.threads = std::max(1, std::atoi(argv[1]));
  t.tracers = std::max(1, std::atoi(argv[2]));
  t.scheme = argv[3];
  if (argc > 4) t.days = std::atof(argv[4]);
  if (argc > 5) t.segments = std::max(2, std::atoi(argv[5]));
  if (argc > 6) t.water_layers = std::max(2, std::atoi(argv[6]));
  if (t.scheme != "UPWIND" && t.scheme != "ULTIMATE") {
    std::printf("the scheme is UPWIND or ULTIMATE, not \"%s\"\n", t.scheme.c_str());
    return 1;
  }
  write_tracer_channel(t);
  return 0;
}
