// The time loop of a whole run allocates nothing on the heap, counted through
// operator new and through the C library's allocation calls (the OpenMP
// runtime's included): the example reservoir, shortened to a few days, runs
// in this process on one thread and with four configured (its grid is below
// the size at which a loop starts a team, so neither starts one), once as it
// stands and once with the outputs it leaves off switched on (the contour
// file's zone layout, every hydrodynamic print of the snapshot, a time
// series at more depths) and every kind of output, the restart file
// included, due every day. Every operation the driver calls per step is
// counted, each against its own start (the reading of the input files, the
// interpolation, the sources, the hydrodynamic loops and the decision, the
// acceptance, temperature, constituents, the grid adjustment, the balance
// checks, the end-of-step update, the outputs with the restart writes, the
// status refresh), and so is the whole loop from a step head to the end of
// the run. The first step is not counted: every output file's record buffer
// grows to its longest record there (each kind writes on the first day), the
// input files' line and record buffers to their longest, and the graph.npt
// formats are parsed at their first use.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "driver/run_model.h"
#include "support/allocation_counter.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using testing::heap_allocations;
using testing::malloc_allocations;

// Steps of the run that are not counted: buffers grow in them.
constexpr int WARM_UP_STEPS = 1;

struct Count {
  std::string name;
  int64_t calls = 0, news = 0, mallocs = 0;
};

struct Counts {
  std::vector<Count> ops;
  Count loop{"whole loop"};
  int64_t steps = 0;
  int threads_at_end = 0;  // threads of the process as the run ends
  std::string status;
  std::string table() const {
    std::ostringstream s;
    for (const Count& c : ops)
      s << c.name << ": " << c.calls << " calls, " << c.news << " news, " << c.mallocs << " mallocs\n";
    s << loop.name << ": " << loop.news << " news, " << loop.mallocs << " mallocs\n";
    return s.str();
  }
};

// The threads of this process. The OpenMP runtime keeps a team's threads
// for the next region while the thread that started it lives, so a run that
// started a team ends with more threads than one that did not.
int process_threads() {
  int n = 0;
  for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

void replace_once(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// The example over days 60-63 with `threads` (8 columns) on its grid card,
// the restart file written every day; `more` switches on what it leaves off.
Counts count_loop(const std::string& threads, bool more) {
  testing::ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), std::filesystem::current_path() / f.path().filename());
  std::string control = testing::read_file("tv_con.npt");
  replace_once(control, "TIME CON    60.0   120.0", "TIME CON    60.0    63.0");
  replace_once(control, "GRID           1       2      16      14       1",
               "GRID           1       2      16      14" + threads);
  replace_once(control, "RSO DATE    90.0", "RSO DATE    61.0");
  replace_once(control, "RSO FREQ    30.0", "RSO FREQ     1.0");
  if (more) {
    replace_once(control, "CPL PLOT      ON       1     OFF", "CPL PLOT      ON       1      ON");
    replace_once(control, "SNP FREQ    10.0     5.0", "SNP FREQ     1.0     1.0");
    replace_once(control, "VPL FREQ     5.0", "VPL FREQ     1.0");
    replace_once(control, "CPL FREQ     5.0", "CPL FREQ     1.0");
    const std::string off = "HYD PRIN     OFF";
    for (std::size_t at = control.find(off); at != std::string::npos; at = control.find(off))
      control.replace(at, off.size(), "HYD PRIN      ON");
  }
  testing::write_file("tv_con.npt", control);

  Counts c;
  c.ops.reserve(32);
  bool counting = false;
  int64_t loop_news = 0, loop_mallocs = 0;
  auto wrap = [&c, &counting](const char* name, auto& op) {
    c.ops.push_back(Count{name});
    Count* n = &c.ops.back();
    auto inner = op;
    op = [inner, n, &counting](auto&&... args) {
      const int64_t news = heap_allocations(), mallocs = malloc_allocations();
      auto done = [&] {
        if (!counting) return;
        n->calls += 1;
        n->news += heap_allocations() - news;
        n->mallocs += malloc_allocations() - mallocs;
      };
      if constexpr (std::is_void_v<decltype(inner(args...))>) {
        inner(args...);
        done();
      } else {
        auto r = inner(args...);
        done();
        return r;
      }
    };
  };
  c.status = testing::run_case_in_process([&](RunOperations& ops) {
    wrap("read_input_files", ops.read_input_files);
    wrap("interpolate_inputs", ops.interpolate_inputs);
    wrap("assemble_sources_sinks", ops.assemble_sources_sinks);
    wrap("waterbody_loop_1", ops.waterbody_loop_1);
    wrap("waterbody_loop_2", ops.waterbody_loop_2);
    wrap("waterbody_loop_3", ops.waterbody_loop_3);
    wrap("accept_step", ops.accept_step);
    wrap("temperature_step", ops.temperature_step);
    wrap("constituent_step", ops.constituent_step);
    wrap("adjust_active_grid", ops.adjust_active_grid);
    wrap("check_balances", ops.check_balances);
    wrap("end_of_step_update", ops.end_of_step_update);
    wrap("write_outputs", ops.write_outputs);
    wrap("update_status", ops.update_status);
    // The whole loop: from the head of the first counted step to the end of
    // the run (the step heads before read_input_files included).
    auto step_head = ops.interpolate_inputs;
    ops.interpolate_inputs = [step_head, &c, &counting, &loop_news, &loop_mallocs] {
      if (!counting && c.steps == WARM_UP_STEPS) {
        counting = true;
        loop_news = heap_allocations();
        loop_mallocs = malloc_allocations();
      }
      step_head();
    };
    testing::call_after(ops.write_outputs, [&c] { ++c.steps; });
    auto finish = ops.finish_run;
    ops.finish_run = [finish, &c, &counting, &loop_news, &loop_mallocs] {
      if (counting) {
        c.loop.news = heap_allocations() - loop_news;
        c.loop.mallocs = malloc_allocations() - loop_mallocs;
        counting = false;
      }
      c.threads_at_end = process_threads();  // after the counts: it allocates
      finish();
    };
  });
  return c;
}

TEST(CaseTimeLoop, TheWholeLoopAllocatesNothingAndStartsNoTeamOnOneThreadOrFour) {
  // The counters see an allocation of either kind.
  const int64_t news = heap_allocations(), mallocs = malloc_allocations();
  void* volatile p = std::malloc(64);
  std::free(p);
  auto* q = new std::string(100, 'x');
  delete q;
  EXPECT_GE(malloc_allocations() - mallocs, 2);
  EXPECT_EQ(heap_allocations() - news, 2);

  for (const bool more : {false, true}) {
    // The example's loops are far below the work at which a team pays, so
    // with four threads configured none starts and the run ends with the
    // threads of the one-thread run.
    int one_thread_threads = 0;
    for (const std::string threads : {"       1", "       4"}) {
      SCOPED_TRACE(threads + (more ? ", every output" : ", the example's outputs"));
      const Counts c = count_loop(threads, more);
      EXPECT_TRUE(testing::normal_termination(c.status)) << c.status;
      EXPECT_GT(c.steps, 50);
      int64_t calls = 0;
      for (const Count& o : c.ops) {
        calls += o.calls;
        EXPECT_GT(o.calls, 0) << o.name;
        EXPECT_EQ(o.news, 0) << o.name << "\n" << c.table();
        EXPECT_EQ(o.mallocs, 0) << o.name << "\n" << c.table();
      }
      EXPECT_GT(calls, 800);
      EXPECT_EQ(c.loop.news, 0) << c.table();
      EXPECT_EQ(c.loop.mallocs, 0) << c.table();
      if (threads == "       1")
        one_thread_threads = c.threads_at_end;
      else
        EXPECT_EQ(c.threads_at_end, one_thread_threads) << "a team started";
    }
  }
}

}  // namespace
}  // namespace tv
