// Culverts in whole runs, in process: two closed basins of one waterbody
// joined only by a culvert even out their levels with the volume of both kept
// to round-off, and a rejected first attempt redoes the pipe from the state
// it had when the attempt began.
//
// These runs need the pipe stage of the sources and sinks (the save of the
// pipe state, PIPE_DISCHARGE and the transfer of each pipe's flow), which is
// built beside the pipes; until it is in, the stage moves nothing and the
// tests are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "model/run_model.h"
#include "model/time_step_control.h"
#include "output/finish_run.h"
#include "support/boundary_files.h"
#include "support/hydro_run.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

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
    write_file("met1.npt", "meteorology\n\n\n" + f8("0.0") + f8("10.0") + f8("5.0") + f8("0.0") + f8("0.0") +
                               f8("5.0") + "\n" + f8("99999.0") + f8("10.0") + f8("5.0") + f8("0.0") + f8("0.0") +
                               f8("5.0") + "\n");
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

}  // namespace
}  // namespace tv
