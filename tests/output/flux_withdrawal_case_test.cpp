// The flux and withdrawal outputs of the example reservoir over whole runs:
// the averages are exact and move the mass the kinetics moved, the flux
// output leaves the simulation alone, the withdrawal files report the water
// that left the model, and a restarted run continues the flux files.
//
// The test's constituent step runs the model's step without its flux sums,
// then sets the listed rates of the waterbody's cells to known values and
// lets the model's accumulation sum them, while the test keeps its own sum
// of rate x volume x step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "common/clock.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/units.h"
#include "driver/end_of_step_update.h"
#include "driver/run_model.h"
#include "kinetics/accumulate_kinetic_fluxes.h"
#include "output/output_pass.h"
#include "output/pending_state.h"
#include "structures/sources_sinks.h"
#include "structures/structure_cases.h"
#include "support/hydro_run.h"
#include "support/restart_cases.h"
#include "test_support.h"
#include "window/dialog.h"

namespace tv {
namespace {

using namespace tv::testing;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

// The example in the scratch directory, its control file changed by `edits`
// (each text found once, replaced).
void copy_example(const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), std::filesystem::current_path() / f.path().filename());
  std::string control = read_file("tv_con.npt");
  for (const auto& [from, to] : edits) {
    const std::size_t at = control.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    control.replace(at, from.size(), to);
  }
  write_file("tv_con.npt", control);
}

// Six days, the step limit halved at midday of day 62.
const std::vector<std::pair<std::string, std::string>> kShortRun = {
    {"TIME CON    60.0   120.0", "TIME CON    60.0    66.0"},
    {"DLT DATE    60.0    90.0", "DLT DATE    60.0    62.5"},
};

// Rates of the two listed fluxes (NH4N, slot 15; DOAP, listed second) in the
// cells of the waterbody's branches: 1e-3 g/s in every cell, whatever its
// volume, and a rate per volume that varies in time.
double mass_moved_g = 0.0;  // the test's own sum, over every step
void stand_in_constituent_step() {
  const int jw = 1;
  const bool flux_output = FLUX_OUTPUT_ON(jw);
  FLUX_OUTPUT_ON(jw) = false;
  default_run_operations().constituent_step();
  FLUX_OUTPUT_ON(jw) = flux_output;
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  const int f1 = KINETIC_FLUX_LIST(1, jw);
  const int f2 = KINETIC_FLUX_LIST(2, jw);
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = kt; k <= KBOT(i); ++k) {
        if (KINETICS_DUE || KINETICS_INTERVAL == 1) {
          KINETIC_FLUX(k, i, f1) = 1.0e-3 / CELL_VOLUME(k, i);
          KINETIC_FLUX(k, i, f2) = 1.0e-6 * (1.0 + 0.5 * std::sin(7.0 * JDAY + 0.1 * i));
        }
        if (!FLUX_OUTPUT_ON(jw)) continue;
        for (int f : {f1, f2}) mass_moved_g += KINETIC_FLUX(k, i, f) * CELL_VOLUME(k, i) * DLT;
      }
  if (FLUX_OUTPUT_ON(jw)) {
    JW = jw;
    ACCUMULATE_KINETIC_FLUXES();
  }
}

struct ExampleRun {
  std::map<std::string, std::string> files;
  double mass_moved_kg = 0.0;        // up to the last flux output
  double total_times_interval = 0.0;  // sum over the records of total x ELTM, kg
  double withdrawal_volume = 0.0;    // sum of the entries' flows x step
  double removed_volume = 0.0;       // sum of the step's withdrawals and outlets x step
};

ExampleRun run_example(const std::vector<std::pair<std::string, std::string>>& edits, bool restart = false) {
  ExampleRun r;
  if (!restart) {
    copy_example(edits);
  } else {
    std::string control = read_file("tv_con.npt");
    for (const auto& [from, to] : edits) {
      const std::size_t at = control.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) control.replace(at, from.size(), to);
    }
    write_file("tv_con.npt", control);
  }
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  run_operations() = default_run_operations();
  STOP_REQUESTED = false;
  RESTART_REQUESTED = false;
  mass_moved_g = 0.0;
  double moved_at_last_output = 0.0;
  run_operations().constituent_step = stand_in_constituent_step;
  run_operations().write_outputs = [&r, &moved_at_last_output] {
    const int jw = 1;
    const double next = FLUX_NEXT_OUTPUT_DAY(jw);
    const double interval = KINETIC_FLUX_INTERVAL(jw);
    // The totals as the flux step builds them from the sums before it clears them.
    double totals = 0.0;
    if (FLUX_OUTPUT_ON(jw))
      for (int n = 1; n <= KINETIC_FLUX_COUNT(jw); ++n) {
        double total = 0.0;
        const int f = KINETIC_FLUX_LIST(n, jw);
        for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
          for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
            for (int k = WATERBODY_SURFACE_LAYER(jw); k <= KBOT(i); ++k)
              total = total + KINETIC_FLUX_SUM(k, i, f) / interval * 86400.0 / 1000.0;
        totals += total;
      }
    WRITE_OUTPUTS();
    if (FLUX_OUTPUT_ON(jw) && FLUX_NEXT_OUTPUT_DAY(jw) != next) {
      r.total_times_interval += totals * (interval / 86400.0);
      moved_at_last_output = mass_moved_g;
    }
    // The water each entry reports against the water the step removed there.
    for (int e = 1; e <= WITHDRAWAL_OUTPUT_SEGMENT_COUNT; ++e) {
      const int s = WITHDRAWAL_OUTPUT_SEGMENTS(e);
      r.withdrawal_volume += WITHDRAWAL_OUTPUT_FLOW(e) * DLT_DISPLAY;
      for (int w = 1; w <= NWITHDRAWALS_IN_STEP; ++w)
        if (IWD(w) == s && QWD(w) != 0.0 && WITHDRAWAL_IS_STRUCTURE(w) == 0) r.removed_volume += QWD(w) * DLT_DISPLAY;
      for (int jb = 1; jb <= NBRANCHES; ++jb)
        if (BRANCH_DOWN_SEGMENT(jb) == s) r.removed_volume += BRANCH_TOTAL_OUTFLOW(jb) * DLT_DISPLAY;
    }
  };
  Dialog dialog;
  RUN_MODEL(&dialog);
  EXPECT_EQ(STATUS_TEXT.trimmed(), "Normal termination at 08:00:00 on 12/21/26");
  EXPECT_EQ(units::open_count(), 0);
  r.mass_moved_kg = moved_at_last_output / 1000.0;
  for (const auto& f : std::filesystem::directory_iterator("."))
    if (f.path().extension() == ".opt" && f.path().filename().string().rfind("rso", 0) != 0)
      r.files[f.path().filename().string()] = read_file(f.path().string());
  run_operations() = default_run_operations();
  fix_clock_for_tests(std::nullopt);
  return r;
}

TEST(CaseFluxOutputs, AveragesAreExactAndMoveTheMassTheKineticsMoved) {
  ScratchDir dir;
  const ExampleRun r = run_example(kShortRun);
  ASSERT_EQ(r.files.count("kflux_jw1.opt"), 1u);
  const std::vector<std::string> k = lines_of(r.files.at("kflux_jw1.opt"));
  ASSERT_EQ(k.size(), 8u);  // the header, the first step, then days 61-66
  EXPECT_EQ(k[0], "JDAY,  ELTM,    NH4N,    DOAP,");
  EXPECT_EQ(k[1].substr(0, 20), "    60.042,   0.042,");
  EXPECT_EQ(k[2].substr(0, 20), "    61.000,   0.958,");
  for (std::size_t n = 3; n < k.size(); ++n) EXPECT_EQ(k[n].substr(10, 10), ",   1.000,") << k[n];
  // 1e-3 g/s in every cell is 0.0864 kg/day, on the days the step is halved too.
  int cells = 0;
  for (const std::string& l : lines_of(r.files.at("flx.opt"))) {
    if (l.rfind("New date", 0) == 0) {
      if (l.find("NH4 nitrification") == std::string::npos) break;
      continue;
    }
    if (l.size() < 13 || l[0] != ' ' || l.find("E") == std::string::npos) continue;
    for (std::size_t c = 3; c + 10 <= l.size(); c += 10)
      if (l.substr(c, 10) != "          ") {
        EXPECT_EQ(l.substr(c, 10), " 0.864E-01") << l;
        ++cells;
      }
  }
  EXPECT_GT(cells, 0);
  // The time series prints the same rate at its cells: the second-last column.
  const std::vector<std::string> ts = lines_of(r.files.at("tsr_1_seg9.opt"));
  for (std::size_t n = 12; n < ts.size(); ++n) EXPECT_EQ(ts[n].substr(ts[n].size() - 20, 10), " 0.864E-01") << ts[n];
  EXPECT_GT(r.mass_moved_kg, 0.0);
  EXPECT_NEAR(r.total_times_interval, r.mass_moved_kg, 1e-12 * r.mass_moved_kg);
}

// The kinetic rates held between kinetics passes are the simulation's own:
// a flux output after every step changes no snapshot or time-series line.
TEST(CaseFluxOutputs, FluxOutputLeavesTheSimulationAlone) {
  std::map<std::string, std::string> with, without;
  {
    ScratchDir dir;
    auto edits = kShortRun;
    edits.push_back({"FLX FREQ     1.0", "FLX FREQ     0.0"});
    edits.push_back({"CST COMP      ON     OFF       2", "CST COMP      ON     OFF       3"});
    with = run_example(edits).files;
  }
  {
    ScratchDir dir;
    auto edits = kShortRun;
    edits.push_back({"FLUXES        ON       1", "FLUXES       OFF       1"});
    edits.push_back({"CST COMP      ON     OFF       2", "CST COMP      ON     OFF       3"});
    without = run_example(edits).files;
  }
  for (const char* n : {"snp.opt", "tsr_1_seg9.opt", "tsr_2_seg13.opt"}) {
    ASSERT_EQ(with.count(n), 1u) << n;
    std::string a = with.at(n), b = without.at(n);
    const std::size_t cut = a.find("Total CPU runtime");
    if (cut != std::string::npos) {
      a = a.substr(0, cut);
      b = b.substr(0, std::min(cut, b.size()));
    }
    EXPECT_EQ(a, b) << n;
  }
}

TEST(CaseWithdrawalOutputs, FilesReportTheWaterThatLeftTheModel) {
  ScratchDir dir;
  auto edits = kShortRun;
  edits.push_back({"WITH OUT      ON       1       2", "WITH OUT      ON       1       3"});
  edits.push_back({"WITH SEG       8       9", "WITH SEG       8       9      15"});
  edits.push_back({"WITH FRE     0.5", "WITH FRE     0.0"});
  const ExampleRun r = run_example(edits);
  EXPECT_GT(r.removed_volume, 0.0);
  EXPECT_NEAR(r.withdrawal_volume, r.removed_volume, 1e-12 * r.removed_volume);
  for (const char* n : {"qwo_8.opt", "two_8.opt", "cwo_8.opt", "qwo_9.opt", "qwo_15.opt"})
    EXPECT_EQ(r.files.count(n), 1u) << n;
}

// A scheduled restart file at day 62.5, between two daily flux outputs, and a
// run continued from it.
TEST(CaseFluxOutputs, RestartedRunContinuesTheFluxAndWithdrawalFiles) {
  ScratchDir dir;
  auto edits = kShortRun;
  // Kinetic rates every step, extinction by the water alone and no attached
  // algae or rooted plants (a restart departs from them by design), so that
  // the continued run follows the straight one exactly.
  edits.push_back({"CST COMP      ON     OFF       2", "CST COMP      ON     OFF       1"});
  edits.push_back({"EX COEF     0.45    0.01     0.2    0.45", "EX COEF     0.45     0.0     0.0    0.45"});
  edits.push_back({"ALG EX       0.2", "ALG EX       0.0"});
  edits.push_back({"ZOO EXT      0.2", "ZOO EXT      0.0"});
  edits.push_back({"EPIPHYTE      ON", "EPIPHYTE     OFF"});
  edits.push_back({"MACROPHY      ON", "MACROPHY     OFF"});
  edits.push_back({"RSO DATE    90.0", "RSO DATE    62.5"});
  const ExampleRun straight = run_example(edits);
  ASSERT_TRUE(exists("rso62.opt"));
  const ExampleRun restarted = run_example({{"RESTART       ON       1     OFF", "RESTART       ON       1      ON"},
                                     {"RSI FILErso90.opt", "RSI FILErso62.opt"}},
                                    true);

  // Every stored kinetic-flux record stays; the continued run's follow, its
  // day-63 record the straight run's to the last digit.
  const std::vector<std::string> a = lines_of(straight.files.at("kflux_jw1.opt"));
  const std::vector<std::string> b = lines_of(restarted.files.at("kflux_jw1.opt"));
  ASSERT_EQ(b.size(), a.size() + 4);  // days 63-66 written again
  for (std::size_t n = 0; n < a.size(); ++n) EXPECT_EQ(b[n], a[n]);
  for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(b[a.size() + n], a[a.size() - 4 + n]);
  EXPECT_EQ(b[a.size()].substr(0, 20), "    63.000,   1.000,");

  // The dated tables from day 63 on are the straight run's.
  auto dated_from = [](const std::string& text, const std::string& day) {
    const std::vector<std::string> l = lines_of(text);
    std::vector<std::string> out;
    bool on = false;
    for (const std::string& s : l) {
      if (s.rfind("New date", 0) == 0 && s.substr(9, 10) == day) on = true;
      if (on && (s.rfind("New date", 0) == 0 || (s.size() > 3 && s[0] == ' '))) out.push_back(s);
    }
    return out;
  };
  const auto tables = dated_from(straight.files.at("flx.opt"), "    63.000");
  ASSERT_FALSE(tables.empty());
  EXPECT_EQ(dated_from(restarted.files.at("flx.opt"), "    63.000"), tables);

  // The withdrawal files continue as if the run had not stopped.
  for (const char* n : {"qwo_8.opt", "two_8.opt", "cwo_8.opt", "dwo_8.opt", "qwo_9.opt", "two_9.opt", "cwo_9.opt",
                        "dwo_9.opt"})
    EXPECT_EQ(restarted.files.at(n), straight.files.at(n)) << n;
}

// The moving channel of the restart cases, with withdrawal outputs at its
// middle segment (nothing leaves there) and at its last: the run continued
// from its restart file of day 5 leaves the files as the straight run did.
TEST(CaseWithdrawalOutputs, MovingChannelContinuedFromDay5WritesTheStraightRunsFiles) {
  auto with_outputs = [](MovingChannel c) {
    ControlFile& f = c.hydro.control;
    f.line(87, 1, data_line("WITH OUT", {"      ON", "1", "2"}));
    f.lines(88, {data_line("WITH DATE", {fit8(c.start)})});
    f.lines(89, {data_line("WITH FRE", {"0.1"})});
    f.lines(90, {data_line("WITH SEG", {"6", "11"})});
    return c;
  };
  auto run_channel = [] {
    fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
    run_operations() = default_run_operations();
    STOP_REQUESTED = false;
    RESTART_REQUESTED = false;
    Dialog dialog;
    RUN_MODEL(&dialog);
    EXPECT_EQ(STATUS_TEXT.trimmed(), "Normal termination at 08:00:00 on 12/21/26");
    fix_clock_for_tests(std::nullopt);
    std::map<std::string, std::string> files;
    for (const char* n : {"qwo_6.opt", "two_6.opt", "qwo_11.opt", "two_11.opt"}) files[n] = read_file(n);
    return files;
  };
  ScratchDir whole_dir;
  with_outputs(moving_channel(1.0, 10.0, 5.0)).write();
  const auto whole = run_channel();
  ASSERT_TRUE(exists("rso5.opt"));
  EXPECT_GT(lines_of(whole.at("qwo_11.opt")).size(), 80u);

  ScratchDir dir;
  MovingChannel c = with_outputs(moving_channel(1.0, 10.0, 5.0));
  restart_from(c, "rso5.opt");
  c.write();
  for (const auto& f : std::filesystem::directory_iterator(whole_dir.path()))
    if (f.path().extension() == ".opt")
      std::filesystem::copy_file(f.path(), f.path().filename(), std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(run_channel(), whole);
}

// Two isothermal basins at 20 deg C joined by a lateral spillway from
// segment 3 into segment 7, its gas switch on with the first equation and
// k1 = 0: the oxygen leaving at segment 3 is the saturation times k2 / 100
// (the saturation itself below 100 %) at the segment's pressure ratio, and
// its percent saturation k2 or 100. Dissolved oxygen is state variable 13.
TEST(CaseWithdrawalOutputs, SpillwayGasSetsTheOxygenOfTheWaterLeaving) {
  struct Case {
    const char* k2;
    const char* saturation;
    double percent;
  } cases[] = {{"50.0", "    100.", 100.0}, {"120.0", "    120.", 120.0}};
  for (const Case& c : cases) {
    ScratchDir dir;
    TwoBasins b(Link::spillway, 10.5, 9.5, 20.0, 20.0, 5.0, 1.0);
    ControlFile& f = b.control;
    f.set(15, 1, 4, "     OFF");  // no heat exchange: the basins stay at 20 deg C
    f.line(35, 1, data_line("SPILL GA", {"      ON", "1", "0.0", c.k2, "0.0"}));
    f.set(95, 13, 1, "      ON");
    f.set(98, 13, 1, "     8.0").set(98, 13, 2, "     8.0");
    f.set(96, 16, 1, "      ON");
    f.line(87, 1, data_line("WITH OUT", {"      ON", "1", "1"}));
    f.lines(88, {data_line("WITH DAT", {"60.0"})});
    f.lines(89, {data_line("WITH FRE", {"0.0"})});
    f.lines(90, {data_line("WITH SEG", {"3"})});
    b.write();
    double ratio = 0.0;
    bool marked = false;
    const std::string status = run_case_in_process([&](RunOperations& ops) {
      call_after(ops.write_outputs, [&] {
        ratio = PRESSURE_RATIO(3);
        marked = marked || (NWITHDRAWALS_IN_STEP > 0 && SPILLWAY_GAS_WITHDRAWAL(NWITHDRAWALS_IN_STEP, 1));
      });
    });
    ASSERT_EQ(status.rfind("Normal termination", 0), 0u) << status;
    EXPECT_TRUE(marked) << c.k2;
    const std::vector<std::string> o = lines_of(read_file("cwo_3.opt"));
    const std::vector<std::string> d = lines_of(read_file("dwo_3.opt"));
    ASSERT_GT(o.size(), 3u);
    ASSERT_EQ(d.size(), o.size());
    const double saturation = std::exp(7.7117 - 1.31403 * std::log(65.93)) * ratio;
    char text[16];
    std::snprintf(text, sizeof text, "%8.3g", saturation * c.percent / 100.0);
    // While the spillway flows; once the levels have met nothing leaves and
    // the records hold zeros.
    const std::vector<std::string> q = lines_of(read_file("qwo_3.opt"));
    ASSERT_EQ(q.size(), o.size());
    int flowing = 0;
    for (std::size_t n = 3; n < o.size(); ++n) {
      if (q[n].substr(8) == "    0.00") {
        EXPECT_EQ(o[n].substr(8), "    0.00    0.00") << o[n];
        EXPECT_EQ(d[n].substr(8), "    0.00") << d[n];
        continue;
      }
      ++flowing;
      EXPECT_EQ(o[n].substr(o[n].size() - 8), text) << o[n];
      EXPECT_EQ(d[n].substr(8), c.saturation) << d[n];
    }
    EXPECT_GT(flowing, 10) << c.k2;
  }
}

}  // namespace
}  // namespace tv
