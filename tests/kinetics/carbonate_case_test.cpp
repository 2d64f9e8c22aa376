// Whole runs of a still lake with inorganic carbon and alkalinity: the
// waterbody's pH output switches the carbonate system on, and every
// constituent step then leaves a pH and species that add up to the inorganic
// carbon they were computed from (the last result, before the transport of
// the step) in every active cell, while the surface exchanges carbon dioxide
// with the air; with the switch off the carbon is neither computed into
// species nor exchanged, and a waterbody that needs the system says so at the
// start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "resting_box.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

struct Watch {
  double ph_low = 1e9, ph_high = -1e9;  // over the active cells of every step
  double species_error = 0.0;           // largest |CO2 + HCO3 + CO3 - TIC| / TIC
  double tic_change = 0.0;              // largest |TIC - 12| of a cell
  bool alkalinity_kept = true;
};

void watch(Watch& w) {
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) {
        const double tic = TIC_CONCENTRATION(k, i);
        w.ph_low = std::min(w.ph_low, PH(k, i));
        w.ph_high = std::max(w.ph_high, PH(k, i));
        w.tic_change = std::max(w.tic_change, std::abs(tic - 12.0));
        if (PH(k, i) > 0.0)
          w.species_error = std::max(w.species_error, std::abs(CO2(k, i) + HCO3(k, i) + CO3(k, i) - tic) / tic);
        if (std::abs(ALKALINITY_CONCENTRATION(k, i) - 50.0) > 1e-9) w.alkalinity_kept = false;
      }
}

// The still basin of the hydrodynamic cases, six hours of 600 s steps, with
// 1 mmol/L of inorganic carbon and 1 meq/L of alkalinity (state variables 13
// and 14 of a layout without groups) and the pH output (derived variable 20)
// of the waterbody on or off.
Watch run_lake(bool ph_output) {
  HydroCase c = lake_at_rest();
  c.days(60.0, 60.25);
  ControlFile f(c.shape());
  for (int n = 0; n <= 93; ++n)
    if (n != 3) f.card(n) = c.control.card(n);
  c.control = f;
  c.control.set(94, 1, 1, "      ON");
  c.control.set(95, 13, 1, "      ON").set(95, 14, 1, "      ON");
  c.control.set(98, 13, 1, "12.0").set(98, 14, 1, "50.0");
  if (ph_output) c.control.set(96, 20, 1, "      ON");
  c.write();
  Watch w;
  const std::string status = run_case_in_process(
      [&](RunOperations& ops) { call_after(ops.constituent_step, [&] { watch(w); }); });
  EXPECT_TRUE(normal_termination(status)) << status;
  EXPECT_FALSE(exists("tv.err"));
  return w;
}

TEST(CaseCarbonate, ThePhOutputSwitchesTheCarbonateSystemOn) {
  {
    SCOPED_TRACE("pH output on");
    ScratchDir dir;
    const Watch w = run_lake(true);
    EXPECT_GT(w.ph_low, 7.8);
    EXPECT_LT(w.ph_high, 8.8);
    EXPECT_LT(w.species_error, 1e-14);
    EXPECT_GT(w.tic_change, 1e-4) << w.tic_change;  // the surface exchanged carbon dioxide
    EXPECT_TRUE(w.alkalinity_kept);
  }
  {
    SCOPED_TRACE("pH output off");
    ScratchDir dir;
    const Watch w = run_lake(false);
    EXPECT_EQ(w.ph_low, 0.0);
    EXPECT_EQ(w.ph_high, 0.0);
    EXPECT_LT(w.tic_change, 1e-12);
    EXPECT_TRUE(w.alkalinity_kept);
  }
}


// Two hours of the resting box: a waterbody with inorganic carbon simulated,
// or with macrophytes whose growth a carbon-dioxide half-saturation limits,
// and its pH output off writes one line at the start; with the output on, or
// with plants that carbon does not limit, nothing is written.
TEST(CaseCarbonate, AWaterbodyThatNeedsTheCarbonateSystemWithItsPhOutputOffSaysSo) {
  const std::string line = "Waterbody 1: the carbonate system is off, as its pH output switch (derived variable 20) is off: ";
  struct Case {
    const char* what;
    bool carbon, plants, ph_output;
    double carbon_half_saturation;
    std::string expected;  // the whole of tv.wrn
  };
  const std::vector<Case> cases = {
      {"inorganic carbon", true, false, false, 0.0, line + "inorganic carbon is only transported\n"},
      {"macrophytes limited by carbon", false, true, false, 0.1,
       line + "the macrophytes find no carbon dioxide and do not grow\n"},
      {"both", true, true, false, 0.1,
       line + "inorganic carbon is only transported and the macrophytes find no carbon dioxide and do not grow\n"},
      {"both with the pH output on", true, true, true, 0.1, ""},
      {"macrophytes that carbon does not limit", false, true, false, 0.0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScratchDir dir;
    HydroCase c = resting_box({.macrophytes = 1});
    c.days(60.0, 60.0 + 2.0 / 24.0);
    ControlFile& f = c.control;
    // State variables 12, 13 and 14 of this layout: oxygen, inorganic carbon, alkalinity.
    switch_on(f, 12, 9.0);
    if (k.carbon) {
      switch_on(f, 13, 12.0);
      switch_on(f, 14, 50.0);
    }
    if (k.plants) {
      f.line(125, 1, data_line("MACROPHY", {"      ON"}));
      f.line(127, 1, data_line("MAC INI", {"5.0"}));
      f.set(128, 1, 7, fit8(k.carbon_half_saturation));
    }
    if (k.ph_output) f.set(96, 20, 1, "      ON");
    c.write();
    const std::string status = run_case_in_process();
    ASSERT_TRUE(normal_termination(status)) << status << (exists("tv.err") ? read_file("tv.err") : "");
    EXPECT_EQ(exists("tv.wrn") ? read_file("tv.wrn") : "", k.expected);
  }
}

}  // namespace
}  // namespace tv
