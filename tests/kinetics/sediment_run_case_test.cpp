// A whole run with the sediment compartment on, in a still basin whose sides
// narrow downwards so that every cell has a shelf: organic matter settles,
// the sediment decays, is buried and slides down the slope, with the kinetic
// rates renewed every third step. The flux output reads the rates that the
// sediment integrates in the steps between; writing it after every step must
// leave the model as it is, so the run with flux output and the run without
// write the same snapshot and time-series files and end with the same bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// State variables of a layout without groups: 2 PO4, 3 NH4, 10 LPOM, 11 RPOM,
// 12 dissolved oxygen.
constexpr int PO4 = 2, NH4 = 3, LPOM = 10, RPOM = 11, DO = 12;

// Four segments of 500 m, water layers 3-6 of 1 m from 200 m wide at the top
// to 60 m at the floor under a headroom layer; half a day of 600 s steps.
HydroCase sediment_basin(bool flux_output) {
  HydroCase c = hydro_case(4, 7, 0.0, 0.0, 0, 0);
  const std::vector<double> widths = {200.0, 200.0, 160.0, 110.0, 60.0};  // layers 2-6
  for (std::size_t i = 0; i < c.lengths.size(); ++i) {
    c.lengths[i] = 500.0;
    c.surface[i] = 4.0;
    if (i == 0 || i + 1 == c.lengths.size()) continue;
    for (std::size_t k = 0; k < widths.size(); ++k) c.widths[i][k + 1] = widths[k];
  }
  c.days(60.0, 60.5).steps(600.0).limits(false, false);
  ControlFile& f = c.control;
  f.set(94, 1, 1, "      ON").set(94, 1, 3, "3");
  const std::vector<std::pair<int, const char*>> initial = {
      {PO4, "0.01"}, {NH4, "0.05"}, {LPOM, "1.0"}, {RPOM, "2.0"}, {DO, "8.0"}};
  for (const auto& [v, c0] : initial) {
    f.set(95, v, 1, "      ON");
    f.set(98, v, 1, c0);
    f.set(99, v, 1, "      ON");
  }
  f.set(135, 1, 4, "0.5");  // POM settling, m/day
  f.line(154, 1, data_line("SEDIMENT", {"      ON", "      ON", "2.0", "0.1", "0.5", "1.0", "1.0", "0.01", "      ON"}));
  // Snapshot of two segments and time series of two cells, both with the
  // sediment; the time series carry the settling, net settling and decay fluxes.
  f.set(58, 1, 1, "      ON").set(58, 1, 2, "1").set(58, 1, 3, "2");
  f.lines(59, list_lines("SNP DATE", {"60.0"})).lines(60, list_lines("SNP FREQ", {"0.125"}));
  f.lines(61, list_lines("SNP SEG", {"2", "4"}));
  f.line(82, 1, data_line("TSR PLOT", {"      ON", "1", "2"}));
  f.lines(83, list_lines("TSR DATE", {"60.0"})).lines(84, list_lines("TSR FREQ", {"0.02"}));
  f.lines(85, list_lines("TSR SEG", {"3", "5"})).lines(86, list_lines("TSR LAYE", {"1.5", "3.5"}));
  for (int slot : {69, 71, 72}) f.set(97, slot, 1, "      ON");
  if (flux_output) {
    f.set(79, 1, 1, "      ON").set(79, 1, 2, "1");
    f.lines(80, list_lines("FLX DATE", {"60.0"})).lines(81, list_lines("FLX FREQ", {"0.001"}));
  }
  return c;
}

// Every line but those that carry the clock of the run.
std::string without_clock(const std::string& text) {
  std::string out, line;
  for (char ch : text) {
    if (ch != '\n') {
      line += ch;
      continue;
    }
    if (line.find("termination at") == std::string::npos && line.find("CPU") == std::string::npos &&
        line.find("Model run at") == std::string::npos)
      out += line + "\n";
    line.clear();
  }
  return out;
}

TEST(CaseSedimentRun, FluxOutputAfterEveryStepLeavesTheModelAlone) {
  std::string files[2];
  std::vector<double> sediment[2];
  double first_sed[2] = {0.0, 0.0}, last_sed[2] = {0.0, 0.0};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "flux output after every step" : "no flux output");
    ScratchDir dir;
    sediment_basin(pass == 0).write();
    int steps = 0;
    const std::string status = run_case_in_process([&](RunOperations& ops) {
      call_after(ops.constituent_step, [&] {
        if (steps++ == 0) first_sed[pass] = SED(3, 3);
        last_sed[pass] = SED(3, 3);
        for (Array<Real, 2>* a : {&SED, &SEDP, &SEDN, &SEDC, &CELL_SEDIMENT_DECAY_RATE})
          sediment[pass].insert(sediment[pass].end(), a->begin(), a->end());
      });
    });
    ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
    EXPECT_EQ(steps, 72);
    EXPECT_EQ(exists("kflux_jw1.opt"), pass == 0);
    for (const char* name : {"snp1.npt", "tsr_1_seg3.opt", "tsr_2_seg5.opt"}) {
      ASSERT_TRUE(exists(name)) << name;
      files[pass] += without_clock(read_file(name));
    }
  }
  // The sediment of a shelf cell changed over the run: settling, decay,
  // burial and the slope all acted on it.
  EXPECT_NE(first_sed[0], last_sed[0]);
  ASSERT_EQ(sediment[0].size(), sediment[1].size());
  EXPECT_TRUE(sediment[0] == sediment[1]) << "the sediment pools differ";
  EXPECT_TRUE(files[0] == files[1]) << "the output records differ";
}

}  // namespace
}  // namespace tv
