// The water quality of the example reservoir over its first five days: every
// state variable stays a number and at or above zero, oxygen below one and a
// half times saturation and the pH between 6.5 and 9.5 in every active cell;
// the phosphorus and nitrogen members of the CBOD group keep the content that
// the initial state and every inflow give them, through transport, inflows,
// outflows, decay and settling; the time-series file shows every state
// variable, the totals of nitrogen and phosphorus, chlorophyll and the
// carbonate species. The organic sediment, the epiphyton and the macrophytes
// stay numbers and at or above zero, the sediment takes up what settles, and
// the plant mass of every branch stays close to its running balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "numerics/do_saturation.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

struct Worst {
  std::vector<double> least, most;  // of each state variable
  double oxygen_excess = 0.0;   // the highest DO / saturation
  double ratio_error = 0.0;     // the largest relative departure of a content
  double ph_low = 14.0, ph_high = 0.0;
  double sediment_low = 0.0, sediment_high = 0.0, epiphyton_low = 0.0, epiphyton_high = 0.0;
  double macrophyte_low = 0.0, macrophyte_high = 0.0;
  double plant_balance = 0.0;  // the largest |MACMBRS / MACMBRT - 1| of any branch
  bool plants_present = true;
  bool finite = true;
  int steps = 0;
};

// The departure of part / whole from the content r, where there is matter.
void content(Worst& w, double part, double whole, double r) {
  if (whole > 1e-6) w.ratio_error = std::max(w.ratio_error, std::abs(part / whole - r) / r);
}

void check_step(Worst& w) {
  ++w.steps;
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) {
        auto c = [&](int v) { return CONSTITUENT_CONCENTRATION_NEW(k, i, v); };
        w.least.resize(static_cast<std::size_t>(NCONSTITUENTS) + 1, 0.0);
        w.most.resize(w.least.size(), 0.0);
        for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
          const int v = ACTIVE_CONSTITUENT_LIST(n);
          const double x = c(v);
          w.finite = w.finite && std::isfinite(x);
          w.least[static_cast<std::size_t>(v)] = std::min(w.least[static_cast<std::size_t>(v)], x);
          w.most[static_cast<std::size_t>(v)] = std::max(w.most[static_cast<std::size_t>(v)], x);
        }
        const double cs = DO_SATURATION(T2(k, i), c(DISSOLVED_SOLIDS_INDEX), PRESSURE_RATIO(i), false);
        w.oxygen_excess = std::max(w.oxygen_excess, c(DO_INDEX) / cs);
        w.ph_low = std::min(w.ph_low, PH(k, i));
        w.ph_high = std::max(w.ph_high, PH(k, i));
        for (double x : {SED(k, i), EPI(k, i, 1), MAC(k, i, 1)}) w.finite = w.finite && std::isfinite(x);
        w.sediment_low = std::min(w.sediment_low, SED(k, i));
        w.sediment_high = std::max(w.sediment_high, SED(k, i));
        w.epiphyton_low = std::min(w.epiphyton_low, EPI(k, i, 1));
        w.epiphyton_high = std::max(w.epiphyton_high, EPI(k, i, 1));
        w.macrophyte_low = std::min(w.macrophyte_low, MAC(k, i, 1));
        w.macrophyte_high = std::max(w.macrophyte_high, MAC(k, i, 1));
        content(w, c(CBOD_P_INDEX(1)), c(CBOD_INDEX(1)), 0.004);
        content(w, c(CBOD_N_INDEX(1)), c(CBOD_INDEX(1)), 0.06);
      }
}

void check_plant_balance(Worst& w) {
  for (int jb = 1; jb <= NBRANCHES; ++jb) {
    w.plants_present = w.plants_present && MACMBRT(jb, 1) > 0.0;
    if (MACMBRT(jb, 1) > 0.0)
      w.plant_balance = std::max(w.plant_balance, std::abs(MACMBRS(jb, 1) / MACMBRT(jb, 1) - 1.0));
  }
}

TEST(CaseExampleWaterQuality, StaysPhysicalAndKeepsTheContentOfItsCbod) {
  ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  std::string control = read_file("tv_con.npt");
  const std::string days = "TIME CON    60.0   120.0";
  ASSERT_NE(control.find(days), std::string::npos);
  control.replace(control.find(days), days.size(), "TIME CON    60.0    65.0");
  write_file("tv_con.npt", control);
  Worst w;
  const std::string status =
      run_case_in_process([&](RunOperations& ops) {
        call_after(ops.constituent_step, [&] { check_step(w); });
        call_after(ops.check_balances, [&] { check_plant_balance(w); });
      });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_GT(w.steps, 50);
  EXPECT_TRUE(w.finite);
  // The third-order scheme may undershoot a little at a front (the
  // tracer's, entering a clean reservoir, by some 0.1 %).
  for (std::size_t v = 1; v < w.least.size(); ++v)
    EXPECT_GE(w.least[v], -0.01 * w.most[v]) << "state variable " << v;
  EXPECT_LT(w.oxygen_excess, 1.5);
  EXPECT_GT(w.ph_low, 6.5);
  EXPECT_LT(w.ph_high, 9.5);
  EXPECT_LT(w.ratio_error, 1e-9);
  EXPECT_GE(w.sediment_low, 0.0);
  EXPECT_GE(w.epiphyton_low, 0.0);
  EXPECT_GE(w.macrophyte_low, 0.0);
  // The sediment started at 0.5 g/m3 everywhere: what settles raises it.
  EXPECT_GT(w.sediment_high, 0.5);
  EXPECT_GT(w.epiphyton_high, 0.0);
  EXPECT_GT(w.macrophyte_high, 0.0);
  // The plant mass of each branch against the balance that its growth, death
  // and respiration keep in every step (1.4e-7 apart after five days: the
  // widths that the plants narrow make them part a little).
  EXPECT_TRUE(w.plants_present);
  EXPECT_LT(w.plant_balance, 1e-5);

  // The time series of the dam's surface layer names every state variable.
  std::istringstream tsr(read_file("tsr_1_seg9.opt"));
  std::string line, header;
  while (std::getline(tsr, line))
    if (line.find("JDAY") != std::string::npos) header = line;
  for (const char* name : {"FCOLI", "PO4", "NH4", "NO3", "LDOM", "RPOM", "CBOD", "CBOD-P", "CBOD-N", "ALG1", "DO", "TIC", "ALK",
                           "ZOO1", "TN", "TP", "CHLA", "PH", "CO2", "HCO3", "CO3"})
    EXPECT_NE(header.find(std::string(" ") + name + " "), std::string::npos) << name;
}

}  // namespace
}  // namespace tv
