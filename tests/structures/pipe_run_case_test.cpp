// Culverts in whole runs, in process: two closed basins of one waterbody
// joined only by a culvert even out their levels with the volume of both kept
// to round-off, a rejected first attempt redoes the pipe from the state it
// had when the attempt began, and a basin draining through a culvert to a
// free outfall loses no more than the culvert's inlet lets in.
//
// These runs need the pipe stage of the sources and sinks (the save of the
// pipe state, PIPE_DISCHARGE and the transfer of each pipe's flow), which is
// built beside the pipes; until it is in, the stage moves nothing and the
// tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "driver/run_model.h"
#include "hydrodynamics/time_step_control.h"
#include "output/finish_run.h"
#include "support/boundary_files.h"
#include "support/hydro_run.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

// Weather without wind, so that a basin stays level.
std::string still_weather() {
  return "meteorology\n\n\n" + f8("0.0") + f8("10.0") + f8("5.0") + f8("0.0") + f8("0.0") + f8("5.0") + "\n" +
         f8("99999.0") + f8("10.0") + f8("5.0") + f8("0.0") + f8("0.0") + f8("5.0") + "\n";
}

// Two branches of ten segments of 1000 m, 30 m wide, bed at 100 m: basin 1
// (segments 2-11) at `up`, basin 2 (segments 14-23) at `down`, joined by a
// lateral culvert from segment 6 to segment 18 with its inverts at 100.5 m,
// D = 1 m, L = 100 m, n = 0.013, K = 0.5; no wind, no flows.
struct Basins {
  ControlFile c;
  double up, down;
  Basins(double up_level, double down_level) : c(shape()), up(up_level), down(down_level) {
    c.set(5, 1, 2, "61.0");
    c.set(8, 1, 1, "120.0");
    c.set(29, 1, 1, "6").set(29, 1, 2, "18").set(29, 1, 3, "100.5").set(29, 1, 4, "100.5");
    c.set(29, 1, 5, "1.0").set(29, 1, 6, "100.0").set(29, 1, 7, "0.013").set(29, 1, 8, "0.5");
    c.set(29, 1, 9, "     LAT");
  }
  static CaseShape shape() {
    CaseShape s;
    s.branches = 2;
    s.segments_per_branch = 10;
    s.pipes = 1;
    return s;
  }
  static bool in_basin_2(int i) { return i >= 13; }
  void write() const {
    write_case(c);
    write_boundary_files(c.shape());
    write_file("met1.npt", still_weather());
    write_file("el_obs.npt", observed_elevations());
    // The two basins' surfaces in place of the writer's uniform one.
    std::string bth = read_file("bth1.npt");
    const std::size_t from = bth.find("\nELWS\n") + 6, to = bth.find("\n\nPHI0");
    std::string block;
    const int n = c.shape().segments();
    for (int i = 1; i <= n; ++i) {
      block += f8(std::to_string(in_basin_2(i) ? down : up).substr(0, 7));
      if (i % 10 == 0 && i < n) block += "\n";
    }
    bth.replace(from, to - from, block);
    write_file("bth1.npt", bth);
  }
};

struct RunResult {
  std::string status;
  std::vector<double> flow;        // QPIPE of every attempt
  std::vector<double> difference;  // basin 1's mean level less basin 2's, before each attempt
  std::vector<std::pair<double, double>> ends;  // the levels at the culvert's ends, before each attempt
  double volume_start = 0.0, volume_end = 0.0;  // m^3 above the beds
};

double basin_level(int first, int last) {
  double s = 0.0;
  for (int i = first; i <= last; ++i) s += ELWS(i);
  return s / (last - first + 1);
}

double total_volume() {
  double v = 0.0;
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    for (int i = BRANCH_UP_SEGMENT(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      v += (ELWS(i) - 100.0) * 30.0 * SEGMENT_LENGTH(i);
  return v;
}

RunResult run(const Basins& b, const std::function<void(RunOperations&, RunResult&)>& more = {}) {
  b.write();
  RunResult r;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.initialize_model, [&r] { r.volume_start = total_volume(); });
    auto inner = ops.assemble_sources_sinks;
    ops.assemble_sources_sinks = [&r, inner] {
      r.difference.push_back(basin_level(2, 11) - basin_level(14, 23));
      r.ends.push_back({ELWS(6), ELWS(18)});
      inner();
      r.flow.push_back(QPIPE(1));
    };
    auto finish = ops.finish_run;
    ops.finish_run = [&r, finish] {
      r.volume_end = total_volume();
      finish();
    };
    ops.show_run_end = [](Dialog*, const Text<72>&, int) {};
    if (more) more(ops, r);
  });
  r.status = status;
  return r;
}

TEST(CasePipeRun, TwoBasinsEvenOutThroughTheCulvertKeepingTheirVolume) {
  for (bool swapped : {false, true}) {
    ScratchDir dir;
    const RunResult r = run(swapped ? Basins(103.0, 103.5) : Basins(103.5, 103.0));
    ASSERT_TRUE(normal_termination(r.status)) << r.status;
    ASSERT_GE(r.flow.size(), 10u);
    // Downhill at first, the other way round when the levels are swapped.
    EXPECT_GT(swapped ? -r.flow.front() : r.flow.front(), 0.0);
    for (std::size_t s = 0; s < r.flow.size(); ++s) {
      if (std::fabs(r.difference[s]) > 0.1) {
        EXPECT_GT(r.flow[s] * r.difference[s], 0.0) << s;
      }
    }
    // The difference decays, and no water is made or lost on the way.
    EXPECT_LT(std::fabs(r.difference.back()), 0.5 * 0.5);
    EXPECT_NEAR(r.volume_end, r.volume_start, 1e-9 * r.volume_start);
  }
}

TEST(CasePipeRun, ARejectedFirstAttemptRedoesThePipeFromItsStart) {
  // The first attempt is rejected and redone at half its step, as the
  // decision does it. The redone attempt must start from the state of the
  // start of the step: the pipe's own state, and the levels at its ends,
  // which the sources read before the attempt's surface solve rewrites them.
  // A second run that takes the half step straight away gives the same flow.
  double cut = 0.0;
  RunResult redone;
  {
    ScratchDir dir;
    redone = run(Basins(103.5, 103.0), [&cut](RunOperations& ops, RunResult&) {
      auto inner = ops.waterbody_loop_3;
      auto first = std::make_shared<bool>(true);
      ops.waterbody_loop_3 = [inner, first, &cut] {
        if (!*first) return inner();
        *first = false;
        DLT = DLT / 2.0;
        cut = DLT;
        NV = NV + 1;
        RESTORE_SAVED_STATE();
        return StepDecision::rejected;
      };
    });
    ASSERT_TRUE(normal_termination(redone.status)) << redone.status;
    ASSERT_GE(redone.flow.size(), 2u);
    EXPECT_EQ(redone.ends[1], redone.ends[0]);
  }
  RunResult fresh;
  {
    ScratchDir dir;
    fresh = run(Basins(103.5, 103.0), [&cut](RunOperations& ops, RunResult&) {
      auto inner = ops.assemble_sources_sinks;
      auto first = std::make_shared<bool>(true);
      ops.assemble_sources_sinks = [inner, first, &cut] {
        if (*first) DLT = cut;
        *first = false;
        inner();
      };
    });
    ASSERT_TRUE(normal_termination(fresh.status)) << fresh.status;
  }
  EXPECT_TRUE(std::isfinite(redone.flow[1]));
  EXPECT_GT(redone.flow[1], 0.0);
  EXPECT_EQ(redone.flow[1], fresh.flow[0]);
}

// A still basin of 2e7 m^2 (ten segments of 1000 m by 2000 m, surface at
// 103.5 m) draining through a lateral culvert of D = 1 m, n = 0.013, K = 0.5
// from its last segment to a free outfall: `head` of water over the inlet
// invert, the outlet `slope` x `length` lower.
struct Outfall {
  ControlFile c;
  Outfall(double length, double slope, double head) : c(shape()) {
    c.set(5, 1, 2, "60.1");
    c.set(8, 1, 1, "120.0");
    const double eu = 103.5 - head, ed = eu - slope * length;
    c.lines(29, {data_line("PIPES", {"11", "0", fixed(eu), fixed(ed), "1.0", fixed(length), "0.013", "0.5",
                                      "     LAT"})});
  }
  static std::string fixed(double v) {
    char b[16];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
  }
  static CaseShape shape() {
    CaseShape s;
    s.segments_per_branch = 10;
    s.pipes = 1;
    return s;
  }
  void write() const {
    write_case(c);
    write_boundary_files(c.shape());
    write_file("met1.npt", still_weather());
    write_file("el_obs.npt", observed_elevations());
    put_surface_inside_layer_2(c);
    std::string bth = read_file("bth1.npt");
    for (std::size_t p = bth.find("    30.0"); p != std::string::npos; p = bth.find("    30.0", p))
      bth.replace(p, 8, "  2000.0");
    write_file("bth1.npt", bth);
  }
};

TEST(CasePipeRun, AFreeOutfallPassesNoMoreThanItsInletLetsIn) {
  // The inlet-control flows of a 1 m pipe: the critical flow Q = A sqrt(g A / T)
  // of the depth y where y + A / (2 T) equals the head (before any entrance
  // loss): 0.0047 m^3/s for 5 cm, 0.0187 for 10 cm, 0.4221 for 0.5 m. The
  // entrance loss of 0.5 lowers them to 0.0037, 0.0148 and 0.3342.
  const double ic_5cm = 0.004741, ic_10cm = 0.018743, ic_50cm = 0.422101;
  struct Row {
    double length, slope, head;
    double low, high;  // the range of the flow once settled, m^3/s
  };
  // Free inlets: inlet control, within what the entrance loss and the
  // pipe's own friction take.
  for (const Row& r : std::vector<Row>{{10.0, 0.01, 0.05, 0.5 * ic_5cm, 1.2 * ic_5cm},
                                       {10.0, 0.05, 0.05, 0.5 * ic_5cm, 1.2 * ic_5cm},
                                       {100.0, 0.02, 0.05, 0.5 * ic_5cm, 1.2 * ic_5cm},
                                       {100.0, 0.05, 0.05, 0.5 * ic_5cm, 1.2 * ic_5cm},
                                       {10.0, 0.05, 0.10, 0.5 * ic_10cm, 1.2 * ic_10cm},
                                       {100.0, 0.05, 0.10, 0.5 * ic_10cm, 1.2 * ic_10cm},
                                       {100.0, 0.05, 0.50, 0.5 * ic_50cm, 1.2 * ic_50cm},
                                       {10.0, 0.01, 0.50, 0.5 * ic_50cm, 1.2 * ic_50cm},
                                       // The inlet submerged by 1 m: between the
                                       // orifice (2.09) and the full pipe (2.59).
                                       {100.0, 0.01, 2.00, 1.5, 3.0}}) {
    const std::string what = "L " + std::to_string(r.length) + ", slope " + std::to_string(r.slope) + ", head " +
                             std::to_string(r.head);
    ScratchDir dir;
    Outfall(r.length, r.slope, r.head).write();
    std::vector<double> day, volume, flow;  // after each accepted step
    const std::string status = run_case_in_process([&](RunOperations& ops) {
      call_after(ops.end_of_step_update, [&] {
        day.push_back(JDAY);
        double v = 0.0;
        for (int i = 2; i <= 11; ++i) v += ELWS(i) * 2000.0 * SEGMENT_LENGTH(i);
        volume.push_back(v);
        flow.push_back(QPIPE(1));
      });
      ops.show_run_end = [](Dialog*, const Text<72>&, int) {};
    });
    ASSERT_TRUE(normal_termination(status)) << what << ": " << status;
    ASSERT_GE(day.size(), 20u) << what;

    // The flow over the second half of the run is the basin's loss of water,
    // which is what the pipe passed.
    const std::size_t n = day.size(), h = n / 2;
    const double q = (volume[h] - volume[n - 1]) / ((day[n - 1] - day[h]) * 86400.0);
    double passed = 0.0;
    for (std::size_t s = h + 1; s < n; ++s) passed += flow[s] * (day[s] - day[s - 1]) * 86400.0;
    EXPECT_NEAR(q, passed / ((day[n - 1] - day[h]) * 86400.0), 1e-6 * q) << what;
    EXPECT_GE(q, r.low) << what;
    EXPECT_LE(q, r.high) << what;
    for (std::size_t s = h + 1; s < n; ++s) EXPECT_LE(flow[s], r.high) << what << ", step " << s;

    // A few smoothed solutions at most, while the pipe starts to run.
    std::istringstream records(read_file("culvert.wrn"));
    int count = 0;
    for (std::string line; std::getline(records, line); ++count) {
      ASSERT_EQ(line.rfind("water levels for culvert   1 on Julian Day ", 0), 0u) << what << ": " << line;
      EXPECT_LE(std::stod(line.substr(43, 10)), 60.01) << what << ": " << line;
    }
    EXPECT_LE(count, 3) << what;
  }
}

}  // namespace
}  // namespace tv
