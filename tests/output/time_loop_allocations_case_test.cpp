// The step of a whole run allocates nothing on the heap, counted through
// operator new and through the C library's allocation calls (the OpenMP
// runtime's included): the example reservoir, shortened to a few days, runs
// in this process on one thread and with four configured (its grid is below
// the size at which a loop starts a team, so neither starts one), and every call of the step's
// operations after the sources are assembled (the hydrodynamic loops and the
// decision, the acceptance, temperature, constituents, the grid adjustment,
// the balance checks and the end-of-step update) is counted, each against
// its own start.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "model/run_model.h"
#include "support/allocation_counter.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using testing::heap_allocations;
using testing::malloc_allocations;

struct Counts {
  int64_t calls = 0, news = 0, mallocs = 0;
  std::string status;
};

// The example with `threads` (8 columns) on its grid card, over days 60-63.
Counts count_step(const std::string& threads) {
  testing::ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), std::filesystem::current_path() / f.path().filename());
  std::string control = testing::read_file("tv_con.npt");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"TIME CON    60.0   120.0", "TIME CON    60.0    63.0"},
        {"GRID           1       2      16      14       1", "GRID           1       2      16      14" + threads}}) {
    const std::size_t at = control.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) control.replace(at, from.size(), to);
  }
  testing::write_file("tv_con.npt", control);

  Counts c;
  auto counted = [&c](std::function<void()>& op) {
    std::function<void()> inner = op;
    op = [inner, &c] {
      const int64_t news = heap_allocations(), mallocs = malloc_allocations();
      inner();
      c.calls += 1;
      c.news += heap_allocations() - news;
      c.mallocs += malloc_allocations() - mallocs;
    };
  };
  c.status = testing::run_case_in_process([&](RunOperations& ops) {
    for (std::function<void()>* op :
         {&ops.waterbody_loop_1, &ops.waterbody_loop_2, &ops.accept_step, &ops.temperature_step,
          &ops.constituent_step, &ops.adjust_active_grid, &ops.check_balances, &ops.end_of_step_update})
      counted(*op);
    auto decide = ops.waterbody_loop_3;
    ops.waterbody_loop_3 = [decide, &c] {
      const int64_t news = heap_allocations(), mallocs = malloc_allocations();
      const StepDecision d = decide();
      c.news += heap_allocations() - news;
      c.mallocs += malloc_allocations() - mallocs;
      return d;
    };
  });
  return c;
}

TEST(CaseTimeLoop, TheStepAllocatesNothingOnOneThreadOrFour) {
  // The counters see an allocation of either kind.
  const int64_t news = heap_allocations(), mallocs = malloc_allocations();
  void* volatile p = std::malloc(64);
  std::free(p);
  auto* q = new std::string(100, 'x');
  delete q;
  EXPECT_GE(malloc_allocations() - mallocs, 2);
  EXPECT_EQ(heap_allocations() - news, 2);

  for (const std::string threads : {"       1", "       4"}) {
    SCOPED_TRACE(threads);
    const Counts c = count_step(threads);
    EXPECT_TRUE(testing::normal_termination(c.status)) << c.status;
    EXPECT_GT(c.calls, 100);
    EXPECT_EQ(c.news, 0);
    EXPECT_EQ(c.mallocs, 0);
  }
}

}  // namespace
}  // namespace tv
