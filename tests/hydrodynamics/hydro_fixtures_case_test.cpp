// The hydrodynamic fixture cases start from the grid they describe: surface
// layer, bottom layers, depths and water volume after initialisation, and
// each runs to its normal termination.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

struct FixtureCase {
  const char* name;
  std::function<HydroCase()> make;
  int surface_layer, bottom_layer;
  double depth;   // at every segment of the branch, m (to the text's rounding)
  double volume;  // of the branch's cells, m^3
};

// Water volume of segments `first`..`last`, from the surface cell down.
double water_volume(int first, int last) {
  double v = 0.0;
  for (int i = first; i <= last; ++i)
    for (int k = KT; k <= KBOT(i); ++k) v += CELL_AREA(k, i) * SEGMENT_LENGTH(i);
  return v;
}

TEST(CaseHydroFixtures, EachCaseStartsFromItsGridAndRunsToNormalTermination) {
  const double basin = BASIN_LENGTH * BASIN_WIDTH * BASIN_DEPTH;
  const double channel = CHANNEL_SEGMENTS * 1000.0 * CHANNEL_WIDTH * CHANNEL_DEPTH;
  const FixtureCase cases[] = {
      {"lake at rest", lake_at_rest, 3, 12, BASIN_DEPTH, basin},
      // the tilt puts the lower half's surface into layer 3: the surface
      // cell of every segment is layer 4 with what lies above it
      {"seiche", [] { return seiche(); }, 4, 12, 0.0, basin},
      {"wind set-up", wind_setup, 3, 12, BASIN_DEPTH, basin},
      {"uniform flow", uniform_flow, 3, 3, CHANNEL_DEPTH, channel},
  };
  for (const FixtureCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    ScratchDir dir;
    HydroCase c = fc.make();
    c.days(60.0, 60.0);  // one step is enough here
    c.write();
    const int last = 1 + c.shape().segments_per_branch;
    bool seen = false;
    std::string status = run_case_in_process([&](RunOperations& ops) {
      call_after(ops.initialize_model, [&] {
        seen = true;
        KT = WATERBODY_SURFACE_LAYER(1);
        EXPECT_EQ(KT, fc.surface_layer);
        for (int i = 1; i <= last + 1; ++i) {
          EXPECT_EQ(KBOT(i), fc.bottom_layer) << "segment " << i;
          EXPECT_GT(H2(KT, i), 0.0) << "segment " << i;
          // a one-layer segment is a branch segment with only its surface layer
          EXPECT_EQ(ONE_LAYER_SEGMENT(i), i != 1 && i != last + 1 && KT == KBOT(i)) << "segment " << i;
          const double depth = ELWS(i) - LAYER_TOP_ELEVATION(KBOT(i) + 1, i);
          // the seiche's depth is its surface over the floor at 0, to the file's five decimals
          const double expected = fc.depth > 0.0 ? fc.depth : c.surface[static_cast<std::size_t>(i - 1)];
          EXPECT_NEAR(depth, expected, 1e-5) << "segment " << i;
          // the surface cell's thickness is the water above layer KT's bottom
          EXPECT_NEAR(H2(KT, i), ELWS(i) - LAYER_TOP_ELEVATION(KT + 1, i), 1e-6) << "segment " << i;
        }
        EXPECT_NEAR(water_volume(2, last), fc.volume, 1e-6 * fc.volume);
      });
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(normal_termination(status)) << status;
    EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
  }
}

}  // namespace
}  // namespace tv
