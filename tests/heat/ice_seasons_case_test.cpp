// Whole runs of simple ice through a cold spell and a warm spell: a closed
// basin of one segment, 1000 m by 100 m and 2 m deep, starts at 4 deg C under
// two weeks of air at -15 deg C (dew point -18 deg C, 2 m/s of wind, no sun),
// then two weeks of air at +15 deg C (dew point 8 deg C) under 250 W/m^2 of
// sun. The ice must grow in the cold and melt in the warmth under either heat
// method: the growth law reads the equilibrium temperature of the weather of
// each step, whichever method heats the open water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double START = 60.0, THAW = 74.0, END = 88.0;

HydroCase ice_basin(const char* method) {
  CaseShape s;
  s.segments_per_branch = 1;
  s.layers = 4;
  HydroCase c(s);
  ControlFile& f = c.control;
  f.line(11, 1, data_line("BRANCH G", {"2", "2", "0", "0", "0", "0", "1", "0.0"}));
  f.set(12, 1, 3, "100.0");
  f.set(13, 1, 1, "4.0");
  f.set(17, 1, 1, method);
  f.set(17, 1, 2, "      ON");  // short wave from the meteorology file
  f.set(17, 1, 4, "     OFF");  // the weather changes at once at the thaw
  f.set(17, 1, 5, "     OFF").set(17, 1, 9, "2.0");
  f.set(18, 1, 1, "      ON").set(18, 1, 2, "  SIMPLE");
  f.set(20, 1, 3, "0.0");  // no heat through the bed
  f.set(21, 1, 1, "  MIXLEN");
  c.lengths.assign(3, 1000.0);
  c.orientation.assign(3, 0.0);
  c.friction.assign(3, 0.03);
  c.layer_heights = {1.0, 1.0, 2.0, 1.0};
  c.surface.assign(3, 102.0);
  c.widths = {{0.0, 0.0, 0.0, 0.0}, {0.0, 100.0, 100.0, 0.0}, {0.0, 0.0, 0.0, 0.0}};
  c.limits(false, false);
  c.days(START, END).steps(3600.0);
  return c;
}

void write_ice_basin(const HydroCase& c) {
  c.write();
  // Air, dew point, wind, its direction, cloud, short wave.
  std::string met = hydro_detail::series_header("Meteorology");
  met += f8("0.0") + fit8(-15.0) + fit8(-18.0) + fit8(2.0) + fit8(0.0) + fit8(0.0) + fit8(0.0) + "\n";
  for (const char* day : {"74.0", "99999.0"})
    met += f8(day) + fit8(15.0) + fit8(8.0) + fit8(2.0) + fit8(0.0) + fit8(0.0) + fit8(250.0) + "\n";
  write_file("met1.npt", met);
}

struct IceRun {
  std::string status;
  double at_thaw = 0.0;       // thickness at the end of the cold spell, m
  double gone_on = 0.0;       // day at whose step's end the ice is gone (0: never)
  double last = 0.0;          // thickness at the end, m
  double coldest_water = 1e30, warmest_water = -1e30;
};

IceRun run_ice_basin() {
  IceRun r;
  r.status = run_case_in_process([&](RunOperations& ops) {
    ops.show_run_end = [](Dialog*, const Text<72>&, int) {};
    auto inner = ops.temperature_step;
    ops.temperature_step = [&r, inner] {
      inner();
      const double day = JDAY + DLT / 86400.0;
      const int kt = WATERBODY_SURFACE_LAYER(1);
      r.last = ICETH(2);
      if (day <= THAW + 1e-9) r.at_thaw = ICETH(2);
      if (day > THAW && ICETH(2) == 0.0 && r.gone_on == 0.0) r.gone_on = day;
      r.coldest_water = std::min(r.coldest_water, T1(kt, 2));
      r.warmest_water = std::max(r.warmest_water, T1(kt, 2));
    };
  });
  return r;
}

TEST(CaseIceSeasons, SimpleIceFormsInTheColdAndThawsInTheWarmthUnderEitherHeatMethod) {
  IceRun runs[2];
  const char* methods[2] = {"      ET", "    TERM"};
  for (int m = 0; m < 2; ++m) {
    SCOPED_TRACE(methods[m]);
    ScratchDir dir;
    write_ice_basin(ice_basin(methods[m]));
    const IceRun& r = runs[m] = run_ice_basin();
    ASSERT_TRUE(normal_termination(r.status)) << r.status << read_file("tv.err");
    EXPECT_GT(r.at_thaw, 0.05);
    EXPECT_GT(r.gone_on, THAW);
    EXPECT_LT(r.gone_on, END);
    EXPECT_EQ(r.last, 0.0);
    // Under the ice the water only gives up heat to it, towards 0 deg C;
    // open again, it warms in the sun.
    EXPECT_GT(r.coldest_water, -0.5);
    EXPECT_GT(r.warmest_water, 4.0);
    std::printf("[ %s ] ice %.4f m on day %.0f, gone on day %.3f, water %.3f to %.3f deg C\n", methods[m],
                r.at_thaw, THAW, r.gone_on, r.coldest_water, r.warmest_water);
  }
  // The same growth law against the same weather: the two methods differ
  // only in how the open water cooled before the ice closed it.
  EXPECT_LT(runs[0].at_thaw / runs[1].at_thaw, 2.0);
  EXPECT_LT(runs[1].at_thaw / runs[0].at_thaw, 2.0);
}

}  // namespace
}  // namespace tv
