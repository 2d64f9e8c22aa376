// Whole runs with constituents on through the run driver: the initialisation
// computes the multipliers and rates of every branch, and runs that read no
// temperature curve, have no group at all or declare a CBOD group that is off
// run clean under the floating-point traps.
#include <gtest/gtest.h>

#include <functional>

#include "common/control_scalars.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "kinetics/kinetics_work.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The still basin of the hydrodynamic cases with the group counts of `groups`
// (the cards before the constituents do not depend on them), one day of
// 600 s steps, constituents on.
HydroCase basin_with(CaseShape groups) {
  HydroCase c = lake_at_rest();
  CaseShape s = c.shape();
  s.generic = groups.generic;
  s.suspended_solids = groups.suspended_solids;
  s.cbod = groups.cbod;
  s.algae = groups.algae;
  s.epiphyton = groups.epiphyton;
  s.macrophytes = groups.macrophytes;
  s.zooplankton = groups.zooplankton;
  ControlFile f(s);
  for (int n = 0; n <= 93; ++n)
    if (n != 3) f.card(n) = c.control.card(n);
  c.control = f;
  c.control.set(94, 1, 1, "      ON");
  return c;
}

void blank_curves(ControlFile& c) {
  for (int card : {111, 118, 123, 132})
    for (std::size_t l = 1; l <= c.card(card).lines.size(); ++l)
      for (int f = 1; f <= 8; ++f) c.set(card, static_cast<int>(l), f, "0.0");
  for (int card : {137, 142, 144, 155})
    for (int f = 1; f <= 4; ++f) c.set(card, 1, f, "0.0");
}

struct Seen {
  double process_multipliers = -1.0;  // largest magnitude after the initialisation
  double oxic = -1.0;                 // the oxygen switch of a cell
};

std::string run(const HydroCase& c, Seen& seen) {
  c.write();
  return run_case_in_process([&](RunOperations& ops) {
    call_after(ops.initialize_model, [&] {
      double m = 0.0;
      for (auto* a : {&NITRIFICATION_TEMP_FACTOR, &DENITRIFICATION_TEMP_FACTOR, &OM_DECAY_TEMP_FACTOR,
                      &SEDIMENT_DECAY_TEMP_FACTOR})
        for (double v : *a) m = std::max(m, std::fabs(v));
      seen.process_multipliers = m;
      seen.oxic = OXIC_SWITCH(3, 2);
    });
  });
}

TEST(CaseKineticsRun, RunsThatReadNoCurveOrHaveNoGroupRunClean) {
  struct Case {
    const char* what;
    CaseShape groups;
    std::function<void(ControlFile&)> change;
    bool multipliers;    // the four process curves are computed
    double oxic_switch;  // of the top cell of the first segment: oxic where oxygen is not simulated
  };
  const std::vector<Case> cases = {
      {"a tracer and a generic constituent with blank curve cards",
       {.generic = 1},
       [](ControlFile& f) {
         blank_curves(f);
         f.set(95, 1, 1, "      ON").set(95, 2, 1, "      ON");
         f.set(98, 1, 1, "1.0").set(98, 2, 1, "1.0");
       },
       false,
       1.0},
      {"every group count 0", {}, [](ControlFile& f) { f.set(95, 1, 1, "      ON"); }, true, 1.0},
      {"a declared CBOD group off with blank cards, ammonium and oxygen on",
       {.cbod = 1},
       [](ControlFile& f) {
         for (int n = 1; n <= 4; ++n) f.set(138, 1, n, "");
         for (int n = 1; n <= 3; ++n) f.set(139, 1, n, "");
         // State variables 3 ammonium and 15 dissolved oxygen of this layout.
         f.set(95, 3, 1, "      ON").set(95, 15, 1, "      ON");
         f.set(98, 3, 1, "0.5").set(98, 15, 1, "9.0");
       },
       true,
       1.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScratchDir dir;
    HydroCase c = basin_with(k.groups);
    k.change(c.control);
    Seen seen;
    EXPECT_TRUE(normal_termination(run(c, seen)));
    EXPECT_FALSE(exists("tv.err"));
    EXPECT_NEAR(JDAY, 61.0, 1e-6);  // the whole day was run
    if (k.multipliers)
      EXPECT_GT(seen.process_multipliers, 0.0);
    else
      EXPECT_EQ(seen.process_multipliers, 0.0);
    EXPECT_EQ(seen.oxic, k.oxic_switch);
  }
}

}  // namespace
}  // namespace tv
