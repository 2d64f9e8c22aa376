// Whole runs of a closed box of warm still water in sunlight with attached
// algae and rooted plants that no half-saturation limits: with only a
// conservative tracer beside them the kinetic rates still follow the water's
// temperature and light, so that the plants fare exactly as they do with
// phosphate on. The rooted plants grow; the attached algae take no more
// phosphorus and nitrogen in a step than the cell holds, none in either run,
// and lose their mass at the rates of the water's temperature. Rates computed
// only at the start gave the attached algae the temperature of the start and
// the rooted plants no growth at all.
#include <gtest/gtest.h>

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

// State variables of a layout with one generic constituent and no solids,
// algal or CBOD groups.
constexpr int TRACER = 2, PHOSPHATE = 3;

struct Plants {
  std::string status;
  std::vector<double> epiphyton, macrophytes;  // every active cell after every step
  double epiphyton_start = 0.0, epiphyton_end = 0.0, macrophytes_start = 0.0, macrophytes_end = 0.0;
};

double total(const Array<Real, 3>& a) {
  double s = 0.0;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = KT; k <= KBOT(i); ++k) s += a(k, i, 1);
  return s;
}

Plants plants_beside(bool phosphate) {
  ScratchDir dir;
  HydroCase c = resting_box({.generic = 1, .epiphyton = 1, .macrophytes = 1});
  c.days(170.0, 172.0);
  ControlFile& f = c.control;
  f.set(13, 1, 1, "20.0");      // warm water in June,
  f.set(15, 1, 4, "      ON");  // under the heat budget: sunlight, and water that warms and cools
  switch_on(f, TRACER, 1.0);
  if (phosphate) switch_on(f, PHOSPHATE, 0.05);
  f.line(113, 1, data_line("EPIPHYTE", {"      ON"}));
  f.line(115, 1, data_line("EPI INIT", {"1.0"}));
  f.set(116, 1, 6, "0.0").set(116, 1, 7, "0.0");  // no phosphorus or nitrogen half-saturation
  f.line(125, 1, data_line("MACROPHY", {"      ON"}));
  f.line(127, 1, data_line("MAC INI", {"5.0"}));
  f.set(128, 1, 1, "1.5");  // fast growth
  c.write();
  Plants p;
  p.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&] {
      if (p.epiphyton.empty()) {
        p.epiphyton_start = total(EPI);
        p.macrophytes_start = total(MAC);
      }
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = KT; k <= KBOT(i); ++k) {
          p.epiphyton.push_back(EPI(k, i, 1));
          p.macrophytes.push_back(MAC(k, i, 1));
        }
      p.epiphyton_end = total(EPI);
      p.macrophytes_end = total(MAC);
    });
  });
  if (!normal_termination(p.status)) p.status += "; " + read_file("tv.err");
  return p;
}

TEST(CasePlantRates, PlantsBesideATracerAloneFareAsBesideUnlimitingPhosphate) {
  const Plants tracer = plants_beside(false);
  const Plants nutrient = plants_beside(true);
  ASSERT_TRUE(normal_termination(tracer.status)) << tracer.status;
  ASSERT_TRUE(normal_termination(nutrient.status)) << nutrient.status;
  std::printf("two days beside a tracer: epiphyton %.6f -> %.6f, macrophytes %.6f -> %.6f g/m^3 (cell sums); "
              "beside phosphate %.6f and %.6f\n",
              tracer.epiphyton_start, tracer.epiphyton_end, tracer.macrophytes_start, tracer.macrophytes_end,
              nutrient.epiphyton_end, nutrient.macrophytes_end);
  EXPECT_GT(nutrient.macrophytes_end, 1.5 * nutrient.macrophytes_start);
  EXPECT_NE(nutrient.epiphyton_end, nutrient.epiphyton_start);
  ASSERT_FALSE(tracer.epiphyton.empty());
  ASSERT_EQ(tracer.epiphyton.size(), nutrient.epiphyton.size());
  const std::size_t bytes = tracer.epiphyton.size() * sizeof(double);
  EXPECT_EQ(std::memcmp(tracer.epiphyton.data(), nutrient.epiphyton.data(), bytes), 0);
  EXPECT_EQ(std::memcmp(tracer.macrophytes.data(), nutrient.macrophytes.data(), bytes), 0);
}

}  // namespace
}  // namespace tv
