// The sediment oxygen demand as a listed kinetic flux over a whole run: in a
// closed box whose widths narrow downwards, every step adds to each column's
// flux sum the demand of its whole channel bottom, SOD x temperature factor x
// surface width x length x DLT (the bed under the surface cell's width, in
// steps down the narrowing walls), and the kinetic-flux file prints that
// mass as a rate in kg/day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "resting_box.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr int SOD_SLOT = 73;
constexpr int DISSOLVED_OXYGEN = 12;  // without groups: after the organic matter

// The rising temperature curve of the sediment decay, as its card gives it
// (4-25 deg C, 0.1-0.99), at temperature t.
double rising_curve(double t) {
  const double t1 = 4.0, t2 = 25.0, k1 = 0.1, k2 = 0.99;
  const double e = std::exp(std::log(k2 * (1.0 - k1) / (k1 * (1.0 - k2))) / (t2 - t1) * (t - t1));
  return k1 * e / (1.0 + k1 * (e - 1.0));
}

TEST(CaseSedimentOxygenDemand, ListedFluxSumsTheDemandOfTheWholeBottom) {
  ScratchDir dir;
  HydroCase c = resting_box({}, 3, 3);
  c.days(60.0, 62.0);
  // Layers 3-5 of the water 100, 60 and 25 m wide; layer 2 as the surface layer.
  for (std::size_t i = 1; i + 1 < c.widths.size(); ++i) c.widths[i] = {0.0, 100.0, 100.0, 60.0, 25.0, 0.0};
  ControlFile& f = c.control;
  switch_on(f, DISSOLVED_OXYGEN, 9.0);
  // A demand of its own in each segment, g/m^2/day (boundary segments included).
  const std::vector<double> sod = {0.0, 0.3, 1.1, 0.7, 0.0};
  std::vector<std::string> values;
  for (double v : sod) values.push_back(fit8(v));
  f.lines(156, list_lines("S DEMAND", values));
  // The demand listed, a flux record every day.
  f.line(79, 1, data_line("FLUXES", {"      ON", "1"}));
  f.lines(80, {data_line("FLX DATE", {"60.0"})});
  f.lines(81, {data_line("FLX FREQ", {"1.0"})});
  f.line(97, SOD_SLOT, data_line("SOD", {"      ON"}));  // the name the file heads it with
  c.write();

  // The demand of a segment per second, g/s: the bottom under the surface width.
  const double factor = rising_curve(10.0);
  auto demand = [&](int i) { return sod[static_cast<std::size_t>(i - 1)] / 86400.0 * factor * 100.0 * BOX_SEGMENT_LENGTH; };
  std::vector<double> expected(5, 0.0);  // g, since the last flux record
  double worst = 0.0, bottom_share = 0.0;
  int steps = 0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.constituent_step, [&] {
      ++steps;
      for (int i = 2; i <= 4; ++i) {
        expected[static_cast<std::size_t>(i - 1)] += demand(i) * DLT;
        double sum = 0.0;
        for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) sum += KINETIC_FLUX_SUM(k, i, SOD_SLOT);
        const double e = expected[static_cast<std::size_t>(i - 1)];
        worst = std::max(worst, std::fabs(sum - e) / e);
        // the bottom cell takes the floor under its own width, 25 of 100 m
        bottom_share = KINETIC_FLUX_SUM(KBOT(i), i, SOD_SLOT) / sum;
      }
    });
    call_after(ops.write_outputs, [&] {
      if (KINETIC_FLUX_INTERVAL(1) == 0.0) expected.assign(5, 0.0);
    });
  });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_EQ(steps, 48);
  EXPECT_LT(worst, 1e-12);
  EXPECT_NEAR(bottom_share, 0.25, 1e-12);

  // The records: the first step, then days 61 and 62, each the mean rate of
  // the whole box in kg/day.
  std::istringstream in(read_file("kflux_jw1.opt"));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "JDAY,  ELTM,     SOD,") << line;
  const double total = (demand(2) + demand(3) + demand(4)) * 86400.0 / 1000.0;
  int records = 0;
  while (std::getline(in, line)) {
    ++records;
    const double v = std::strtod(line.substr(line.find(',', 11) + 1).c_str(), nullptr);
    EXPECT_NEAR(v, total, 1e-4 * total) << line;
  }
  EXPECT_EQ(records, 3);
}

}  // namespace
}  // namespace tv
