// After every end-of-step update of a whole run the old level and the saved
// copies equal the new level in every active cell, through the steps in which
// layers are added and removed: the update copies only the surface row of a
// column whose grid stands as it did at the previous update, so a change it
// failed to notice would leave a stale cell below the surface.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The same bits (a copy keeps the sign of a zero).
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first active cell whose old level or saved copy differs from the new
// level, as "NAME(k,i)", or "".
std::string stale_cell() {
  struct Pair {
    const char* name;
    const Array<Real, 2>& to;
    const Array<Real, 2>& from;
  };
  const Pair pairs[] = {{"H2", H2, H1},
                        {"CELL_AREA", CELL_AREA, CELL_AREA_NEW},
                        {"FACE_AREA", FACE_AREA, BHR},
                        {"LAYER_CENTRE_DISTANCE", LAYER_CENTRE_DISTANCE, LAYER_CENTRE_DISTANCE_NEW},
                        {"SAVED_LAYER_CENTRE_DISTANCE", SAVED_LAYER_CENTRE_DISTANCE, LAYER_CENTRE_DISTANCE_NEW},
                        {"SAVED_FACE_LAYER_THICKNESS", SAVED_FACE_LAYER_THICKNESS, FACE_LAYER_THICKNESS},
                        {"SU", SU, U},
                        {"SAVED_W", SAVED_W, W},
                        {"T2", T2, T1}};
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      for (int i = CUS(jb) - 1; i <= BRANCH_DOWN_SEGMENT(jb) + 1; ++i)
        for (int k = kt; k <= KBOT(i); ++k)
          for (const Pair& p : pairs)
            if (!same(p.to(k, i), p.from(k, i)))
              return std::string(p.name) + "(" + std::to_string(k) + "," + std::to_string(i) + ")";
  }
  return "";
}

TEST(CaseOldLevel, EqualsTheNewLevelAfterEveryUpdateThroughLayerChanges) {
  // The example reservoir to day 83 without its plants (which narrow the
  // cells of every layer, so that each update copies all of them): a layer
  // is added on days 73.0 and 78.7 and removed on day 82.1.
  ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  std::string text = read_file("tv_con.npt");
  const std::size_t time = text.find("\nTIME CON", text.find("\nTIME CON") + 1) + 1;
  ASSERT_EQ(text.substr(time + 16, 8), "   120.0");
  text.replace(time + 16, 8, "    83.0");
  const std::size_t plants = text.find("\nMACROPHY      ON\n");
  ASSERT_NE(plants, std::string::npos);
  text.replace(plants + 1, 16, "MACROPHY     OFF");
  write_file("tv_con.npt", text);

  std::string stale;
  double stale_day = 0.0;
  int steps = 0;
  std::set<int> layers;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&] {
      ++steps;
      layers.insert(WATERBODY_SURFACE_LAYER(1));
      if (!stale.empty()) return;
      stale = stale_cell();
      stale_day = JDAY;
    });
  });
  EXPECT_TRUE(normal_termination(status)) << status;
  EXPECT_GT(steps, 600);
  EXPECT_EQ(layers, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(stale, "") << "on day " << stale_day;
}

}  // namespace
}  // namespace tv
