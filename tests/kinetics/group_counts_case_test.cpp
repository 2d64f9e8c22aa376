// A run with constituents on and every group count 0, but every state
// variable of the cycles on (phosphorus, nitrogen, silica, iron, organic
// matter, oxygen, carbon and the organic P and N): each operation that loops
// over groups meets empty lists and runs clean, under the sanitizers and the
// floating-point traps too, and the oxygen still reacts to the decays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "resting_box.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(CaseKineticsGroups, EveryGroupCountZeroWithEveryStateVariableOnRunsClean) {
  ScratchDir dir;
  HydroCase c = resting_box({}, 2, 2);
  c.days(60.0, 61.0);
  ControlFile& f = c.control;
  ASSERT_EQ(f.shape().constituents(), 22);
  for (int jc = 1; jc <= 22; ++jc) switch_on(f, jc, 0.5);
  switch_on(f, 12, 9.0);  // dissolved oxygen of this layout
  f.set(15, 1, 4, "      ON");  // heat exchange: the water warms and cools
  c.write();
  bool finite = true;
  double oxygen_change = 0.0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&] {
      for (int jc = 1; jc <= NCONSTITUENTS; ++jc)
        for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
          for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k)
            finite = finite && std::isfinite(CONSTITUENT_CONCENTRATION(k, i, jc));
      oxygen_change = std::fabs(DO_CONCENTRATION(3, 2) - 9.0);
    });
  });
  EXPECT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
  EXPECT_EQ(NACTIVE_CONSTITUENTS, 22);
  EXPECT_TRUE(finite);
  EXPECT_GT(oxygen_change, 1e-3);
}

}  // namespace
}  // namespace tv
