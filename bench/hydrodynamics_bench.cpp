// Speed of the hydrodynamic step: a basin of 50 water layers x 200 segments
// of 500 m (one branch, 25 m deep, 200 m wide, the default mixing-length
// closure unless another closure word is given), driven by a 5 m/s wind
// along its axis, an inflow of 50 m^3/s at its upstream end and an external
// head at its downstream end, so that every cell moves. The case is written
// and read through the reader and the initialisation like any run; then each
// step runs the operations the driver runs for it (sources and sinks, loops 1
// and 2, the decision until an attempt is accepted, the acceptance
// bookkeeping, the end-of-step update).
// Prints active cell-steps per second, the time per step, the thread count,
// the number of heap allocations made during the timed steps, the share of
// the step's time that the sources and sinks take, and the time of the two
// waterbody loops (the hydrodynamic loops proper, without the sources, the
// step decision and the end-of-step update).
//
//   hydrodynamics_bench [threads [timed steps [closure word [sources]]]]
//
// The closure word is that of the turbulence card, right-justified to its 8
// columns as the card holds it: "TKE" runs "     TKE", "TKE1" "    TKE1".
// A fourth argument "sources" adds 10 tributaries placed by density and 10
// withdrawals along the basin, 2 m^3/s each.
#include <omp.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "common/calendar.h"
#include "common/control_scalars.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/units.h"
#include "driver/end_of_step_update.h"
#include "driver/initialize_model.h"
#include "driver/run_model.h"
#include "hydrodynamics/time_step_control.h"
#include "hydrodynamics/waterbody_loops.h"
#include "input/read_input.h"
#include "output/release_model_arrays.h"
#include "structures/sources_sinks.h"
#include "support/hydro_cases.h"
#include "allocation_counter.h"

// Every heap allocation of the program is counted while `counting` is set.
using tv::bench::allocations;
using tv::bench::counting;

namespace {

using namespace tv;
using namespace tv::testing;

constexpr int SEGMENTS = 200, WATER_LAYERS = 50;
constexpr double LAYER = 0.5, WIDTH = 200.0, DEPTH = WATER_LAYERS * LAYER;

constexpr int SOURCES = 10;  // tributaries and withdrawals of the "sources" variant

void write_case(int threads, const std::string& closure, bool sources) {
  // layer 1 above, layer 2 headroom, layers 3-52 water, layer 53 under the floor
  const int layers = WATER_LAYERS + 3;
  const int n = sources ? SOURCES : 0;
  HydroCase c = hydro_case(SEGMENTS, layers, 0.0, 0.0, 0, -1, n, n);
  c.control.set(1, 1, 5, std::to_string(threads));
  c.control.set(21, 1, 1, closure);
  c.layer_heights.assign(static_cast<std::size_t>(layers), LAYER);
  for (std::size_t i = 0; i < c.lengths.size(); ++i) {
    c.lengths[i] = 500.0;
    c.surface[i] = DEPTH;
    if (i == 0 || i + 1 == c.lengths.size()) continue;
    for (int k = 2; k <= layers - 1; ++k) c.widths[i][static_cast<std::size_t>(k - 1)] = WIDTH;
  }
  c.wind_speed = 5.0;
  c.inflow = 50.0;
  c.downstream_head = DEPTH;
  c.steps(60.0).days(60.0, 100.0);
  // Tributaries and withdrawals spread along the basin, 9 to a card line;
  // the withdrawals at mid-depth.
  for (int j = 0; j < n; ++j) {
    const int line = 1 + j / 9, field = 1 + j % 9;
    const int segment = 2 + (j * SEGMENTS) / n + SEGMENTS / (2 * n);
    c.control.set(47, line, field, std::to_string(segment)).set(48, line, field, fit8(0.5 * DEPTH));
    c.control.set(49, line, field, "3").set(50, line, field, std::to_string(layers - 1));
    c.control.set(53, line, field, std::to_string(segment));
  }
  c.write();
  const std::string header = "written by the benchmark\n\n\n";
  for (int j = 1; j <= n; ++j) {
    const std::string t = std::to_string(j);
    write_file("qtr" + t + ".npt", header + f8("0.0") + fit8(2.0) + "\n" + f8("99999.0") + fit8(2.0) + "\n");
    write_file("ttr" + t + ".npt", header + f8("0.0") + fit8(8.0) + "\n" + f8("99999.0") + fit8(8.0) + "\n");
    write_file("ctr" + t + ".npt", header + f8("0.0") + "\n" + f8("99999.0") + "\n");
  }
  if (n > 0) {
    std::string qwd = header;
    for (const char* day : {"0.0", "99999.0"}) {
      qwd += f8(day);
      for (int j = 0; j < n; ++j) qwd += (j > 0 && j % 9 == 0 ? "\n        " : "") + fit8(2.0);
      qwd += "\n";
    }
    write_file("qwd.npt", qwd);
  }
}

// Seconds spent in the sources and sinks, and in the two waterbody loops,
// during the timed steps.
double sources_seconds = 0.0;
double loops_seconds = 0.0;

// One step as the driver takes it; false when the run cannot go on.
bool step() {
  for (;;) {
    const auto t0 = std::chrono::steady_clock::now();
    ASSEMBLE_SOURCES_SINKS();
    sources_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto t1 = std::chrono::steady_clock::now();
    WATERBODY_LOOP_1();
    WATERBODY_LOOP_2();
    loops_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    const StepDecision d = TIME_STEP_DECISION();
    if (d == StepDecision::accepted) break;
    if (d == StepDecision::fatal || ERROR_STOP) return false;
  }
  ACCEPT_STEP();
  END_OF_STEP_UPDATE();
  return !END_OF_RUN;
}

long active_cells() {
  long n = 0;
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b)
      for (int i = CUS(b); i <= BRANCH_DOWN_SEGMENT(b); ++i) n += KBOT(i) - kt + 1;
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int threads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const int timed = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  const std::string closure = f8(argc > 3 ? argv[3] : "  MIXLEN");
  const bool sources = argc > 4 && std::string(argv[4]) == "sources";
  const int warm_up = 20;
  if (closure.size() != 8) {
    std::printf("the closure word \"%s\" is longer than the 8 columns of its field\n", argv[3]);
    return 1;
  }

  char dir[] = "/tmp/tarnvale-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  write_case(threads, closure, sources);

  int status = 0;
  try {
    units::open(CONTROL_UNIT, "tv_con.npt", FileMode::read);
    READ_INPUT();
    JDAY = START_DAY;
    START_YEAR = YEAR;
    INITIALIZE_MODEL();
    OPEN_OBSERVED_ELEVATIONS();
    for (int n = 0; n < warm_up; ++n)
      if (!step()) throw std::runtime_error("the warm-up steps did not run");
    const long cells = active_cells();
    sources_seconds = 0.0;
    loops_seconds = 0.0;
    counting = true;
    const auto t0 = std::chrono::steady_clock::now();
    int taken = 0;
    while (taken < timed && step()) ++taken;
    const auto t1 = std::chrono::steady_clock::now();
    counting = false;
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    std::printf("hydrodynamic step: %d segments x %d layers, %ld active cells, %d timed steps after %d\n", SEGMENTS,
                WATER_LAYERS, cells, taken, warm_up);
    // a failing wall-function closure turns its waterbody to "     TKE"
    std::printf("closure                 \"%s\"", closure.c_str());
    if (!(CLOSURE_KIND(1) == closure)) std::printf(", \"%s\" at the end", CLOSURE_KIND(1).str().c_str());
    std::printf("\n");
    std::printf("threads                 %d\n", omp_get_max_threads());
    std::printf("time per step           %.6f s\n", seconds / taken);
    std::printf("active cell-steps / s   %.4e\n", static_cast<double>(cells) * taken / seconds);
    std::printf("tributaries/withdrawals %d/%d\n", NTRIBUTARIES, NWITHDRAWALS);
    std::printf("sources and sinks       %.1f %% of the step\n", 100.0 * sources_seconds / seconds);
    std::printf("waterbody loops 1 and 2 %.6f s per step, %.1f %% of the step\n", loops_seconds / taken,
                100.0 * loops_seconds / seconds);
    std::printf("heap allocations        %ld\n", allocations.load());
    std::printf("violations              %d\n", NV);
    if (taken < timed) {
      std::printf("the run ended after %d timed steps\n", taken);
      status = 1;
    }
  } catch (const InputError& e) {
    std::printf("%s\n", e.message().c_str());
    status = 1;
  } catch (const std::exception& e) {
    std::printf("%s\n", e.what());
    status = 1;
  }
  units::close_all();
  RELEASE_MODEL_ARRAYS();
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  return status;
}
