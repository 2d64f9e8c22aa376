// Whole runs of a closed box of still water in sunlight, with one algal group
// that no nutrient limits and zooplankton that graze it. Without simulated
// oxygen the grazers feed and respire as in water with oxygen ample, so that
// they follow the run with oxygen on and held at saturation; and every
// zooplankton group is simulated by its own switch, so that a run of two
// groups with one of them off follows the one-group run of the other bit for
// bit, although the group that is off has a concentration and is food for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "support/hydro_run.h"
#include "resting_box.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// State variables of a layout with one algal group and no generic, solids
// or CBOD groups.
constexpr int ALGAE = 12, OXYGEN = 13, FIRST_ZOOPLANKTON = 16;

const std::string NO_OXYGEN_LINE =
    "Dissolved oxygen is not simulated: the kinetics take every cell as oxic, with oxygen ample for decay, "
    "respiration, nitrification and grazing";

// The box of `groups` zooplankton groups over `days` days: 2 g/m^3 of algae
// limited by light alone, and, with `oxygen`, dissolved oxygen on at its
// saturation at 10 deg C.
HydroCase grazed_box(int groups, double days, bool oxygen) {
  HydroCase c = resting_box({.algae = 1, .zooplankton = groups});
  c.days(60.0, 60.0 + days);
  ControlFile& f = c.control;
  f.set(15, 1, 4, "      ON");                    // the heat budget, for the sunlight
  f.set(110, 1, 6, "0.0").set(110, 1, 7, "0.0");  // no phosphorus or nitrogen limit
  switch_on(f, ALGAE, 2.0);
  if (oxygen) switch_on(f, OXYGEN, 11.29);
  return c;
}

struct Trace {
  std::string status, warnings;
  std::vector<double> algae, zooplankton, oxygen;  // every active cell after every step
};

// Runs the case written in the scratch directory, tracing zooplankton group z.
Trace run(int z) {
  Trace t;
  t.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&] {
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = KT; k <= KBOT(i); ++k) {
          t.algae.push_back(ALGAE_CONCENTRATION(k, i, 1));
          t.zooplankton.push_back(ZOOPLANKTON_CONCENTRATION(k, i, z));
          t.oxygen.push_back(DO_CONCENTRATION(k, i));
        }
    });
  });
  if (exists("tv.wrn")) t.warnings = read_file("tv.wrn");
  return t;
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CaseZooplanktonOxygen, WithoutOxygenTheGrazersFollowTheRunWithOxygenAtSaturation) {
  Trace with, without;
  for (bool oxygen : {true, false}) {
    ScratchDir dir;
    HydroCase c = grazed_box(1, 5.0, oxygen);
    switch_on(c.control, FIRST_ZOOPLANKTON, 0.2);
    c.write();
    (oxygen ? with : without) = run(1);
  }
  ASSERT_TRUE(normal_termination(with.status)) << with.status;
  ASSERT_TRUE(normal_termination(without.status)) << without.status;
  ASSERT_EQ(with.zooplankton.size(), without.zooplankton.size());
  ASSERT_FALSE(with.zooplankton.empty());
  double gap = 0.0, lowest_oxygen = 1e9;
  for (std::size_t n = 0; n < with.zooplankton.size(); ++n) {
    gap = std::max(gap, std::fabs(without.zooplankton[n] - with.zooplankton[n]) / with.zooplankton[n]);
    lowest_oxygen = std::min(lowest_oxygen, with.oxygen[n]);
  }
  const double grown = with.zooplankton.back() / 0.2;
  std::printf("grazers over 5 days: %.4f of their start with oxygen at saturation (lowest %.3f g/m^3), "
              "largest gap without oxygen %.3e\n",
              grown, lowest_oxygen, gap);
  EXPECT_GT(lowest_oxygen, 2.0);    // the oxygen never limits the run with oxygen,
  EXPECT_GT(std::fabs(grown - 1.0), 0.2);  // the grazers change by far more than the gap,
  EXPECT_LT(gap, 0.03);                    // and the run without oxygen follows them
  EXPECT_EQ(count_of(without.warnings, NO_OXYGEN_LINE + "\n"), 1) << without.warnings;
  EXPECT_EQ(count_of(with.warnings, "Dissolved oxygen"), 0) << with.warnings;
}

// Two groups that differ in every rate and preference, each a grazer of the
// other: the group that is off keeps 0.5 g/m^3, which no grazer may find.
void two_groups(ControlFile& f) {
  f.line(120, 2, data_line("ZOOP RAT", {"1.0", "0.05", "0.02", "0.6", "0.3", "0.02", "0.5"}));
  f.line(121, 2, data_line("ZOOP ALG", {"0.7"}));
  f.line(122, 1, data_line("ZOOP ZOO", {"0.0", "0.4"}));
  f.line(122, 2, data_line("ZOOP ZOO", {"0.4", "0.0"}));
  f.set(106, 1, 2, "0.3");
}

TEST(CaseZooplanktonGroups, OneOfTwoGroupsOnFollowsTheOneGroupRunOfThatGroupBitForBit) {
  for (int on : {1, 2}) {
    SCOPED_TRACE("group " + std::to_string(on) + " on");
    Trace pair, single;
    {
      ScratchDir dir;
      HydroCase c = grazed_box(2, 2.0, true);
      two_groups(c.control);
      switch_on(c.control, FIRST_ZOOPLANKTON + on - 1, 0.2);
      c.control.set(98, FIRST_ZOOPLANKTON + 2 - on, 1, "0.5");
      c.write();
      pair = run(on);
    }
    {
      // The one group takes the cards of the group that is on.
      ScratchDir dir;
      HydroCase two = grazed_box(2, 2.0, true);
      two_groups(two.control);
      HydroCase c = grazed_box(1, 2.0, true);
      ControlFile& f = c.control;
      f.line(120, 1, two.control.card(120).lines.at(static_cast<std::size_t>(on - 1)));
      f.line(121, 1, two.control.card(121).lines.at(static_cast<std::size_t>(on - 1)));
      f.set(106, 1, 1, on == 1 ? "0.2" : "0.3");
      switch_on(f, FIRST_ZOOPLANKTON, 0.2);
      c.write();
      single = run(1);
    }
    ASSERT_TRUE(normal_termination(pair.status)) << pair.status;
    ASSERT_TRUE(normal_termination(single.status)) << single.status;
    ASSERT_FALSE(single.zooplankton.empty());
    ASSERT_EQ(pair.zooplankton.size(), single.zooplankton.size());
    EXPECT_GT(std::fabs(single.zooplankton.back() / 0.2 - 1.0), 0.05);  // the group is simulated
    const std::size_t bytes = single.zooplankton.size() * sizeof(double);
    EXPECT_EQ(std::memcmp(pair.zooplankton.data(), single.zooplankton.data(), bytes), 0);
    EXPECT_EQ(std::memcmp(pair.algae.data(), single.algae.data(), bytes), 0);
    EXPECT_EQ(std::memcmp(pair.oxygen.data(), single.oxygen.data(), bytes), 0);
  }
}

}  // namespace
}  // namespace tv
