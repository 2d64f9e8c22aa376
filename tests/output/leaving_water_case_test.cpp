// Whole runs on small hand-set cases of what the flux and withdrawal outputs
// report: a process of known rate in cells of known volume averages to the
// exact kg/day over every output interval, whatever the step; water that
// leaves an isothermal column carries its temperature; and water that passes
// a spillway with its gas option on carries the oxygen below the structure
// only while it flows, and only in the withdrawal the spillway appended.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/control_scalars.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "structures/sources_sinks.h"
#include "structures/structure_cases.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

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

// The records of a withdrawal-output file: every line after the three header
// lines.
std::vector<std::string> records_of(const std::string& name) {
  std::vector<std::string> l = lines_of(read_file(name));
  if (l.size() <= 3) return {};
  return std::vector<std::string>(l.begin() + 3, l.end());
}

// ---------------------------------------------------------------------------
// Averaging over the flux intervals.

// Five segments of 100 m, 10 m wide, two water layers of 1 m (layers 3 and 4
// over a floor at 0 m, layer 2 of headroom) under a still surface on the top
// face of layer 3: ten cells of 1000 m^3. No flow, no wind, no heat exchange;
// constituents on with none active. Steps of 3600 s up to midday of day 61,
// then of 1800 s; flux output of slot 15 every day from the start, a time
// series in layer 4 of segment 4 every six hours.
constexpr int FLUX_SLOT = 15;
constexpr double FLUX_RATE = 1.0e-6;  // g/m^3/s in every cell

HydroCase averaging_basin() {
  HydroCase c = hydro_case(5, 5, 0.0, 0.0, 0, 0);
  for (std::size_t i = 0; i < c.lengths.size(); ++i) {
    c.lengths[i] = 100.0;
    c.surface[i] = 2.0;
    if (i == 0 || i + 1 == c.lengths.size()) continue;
    c.widths[i] = {0.0, 10.0, 10.0, 10.0, 0.0};
  }
  c.limits(false, false).days(60.0, 63.0).steps(3600.0);
  ControlFile& f = c.control;
  f.set(6, 1, 1, "2");
  f.lines(7, list_lines("DLT DATE", {"60.0", "61.5"}));
  f.lines(8, list_lines("DLT MAX", {"3600.0", "1800.0"}));
  f.lines(9, list_lines("DLT FRN", {"0.9", "0.9"}));
  // The flux table's columns are the snapshot segments (the snapshot itself off).
  f.set(58, 1, 3, "5");
  f.lines(61, list_lines("SNP SEG", {"2", "3", "4", "5", "6"}));
  f.set(94, 1, 1, "      ON");
  f.line(79, 1, data_line("FLUXES", {"      ON", "1"}));
  f.lines(80, list_lines("FLX DATE", {"60.0"}));
  f.lines(81, list_lines("FLX FREQ", {"1.0"}));
  f.set(97, FLUX_SLOT, 1, "      ON");
  f.line(192, 1, "FLX FILEflx.opt");
  f.line(82, 1, data_line("TSR PLOT", {"      ON", "1", "1"}));
  f.lines(83, list_lines("TSR DATE", {"60.0"}));
  f.lines(84, list_lines("TSR FREQ", {"0.25"}));
  f.lines(85, list_lines("TSR SEG", {"4"}));
  f.lines(86, list_lines("TSR LAYE", {"-4"}));
  return c;
}

// The stand-in process: the listed slot at its known rate in every cell of
// the waterbody, set before the model's constituent step, whose flux pass
// then sums it with the step's own length.
void set_known_rate() {
  for (int jb = FIRST_BRANCH(1); jb <= LAST_BRANCH(1); ++jb)
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) KINETIC_FLUX(k, i, FLUX_SLOT) = FLUX_RATE;
}

// 1e-6 g/m^3/s in 1000 m^3 is 1e-3 g/s, 0.0864 kg/day a cell, 0.864 kg/day
// in the ten cells, over every interval: the first step alone (ELTM 1/24),
// the rest of the first day, and the day the step is halved at midday (an
// interval grown by the next step's length would read 0.8824E+00 there).
TEST(CaseFluxAveraging, KnownRateInTenCellsOf1000CubicMetresAveragesExactly) {
  ScratchDir dir;
  averaging_basin().write();
  double worst_volume = 0.0;
  std::vector<double> steps;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    auto inner = ops.constituent_step;
    ops.constituent_step = [inner, &worst_volume, &steps] {
      set_known_rate();
      for (int i = 2; i <= 6; ++i)
        for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k)
          worst_volume = std::max(worst_volume, std::fabs(CELL_VOLUME(k, i) - 1000.0));
      steps.push_back(DLT);
      inner();
    };
  });
  ASSERT_TRUE(normal_termination(status)) << status << "\n" << (exists("tv.err") ? read_file("tv.err") : "");
  // The premises: ten cells of 1000 m^3, and both step lengths taken.
  EXPECT_LT(worst_volume, 1e-9);
  ASSERT_EQ(steps.size(), 36u + 72u);
  EXPECT_DOUBLE_EQ(steps.front(), 3600.0);
  EXPECT_DOUBLE_EQ(steps.back(), 1800.0);

  // The kinetic-flux file: every record in full.
  const std::vector<std::string> k = lines_of(read_file("kflux_jw1.opt"));
  const std::vector<std::string> expected = {
      "    60.042,   0.042,  0.8640E+00,",
      "    61.000,   0.958,  0.8640E+00,",
      "    62.000,   1.000,  0.8640E+00,",
      "    63.000,   1.000,  0.8640E+00,",
  };
  ASSERT_EQ(k.size(), expected.size() + 1);
  EXPECT_EQ(k[0].substr(0, 12), "JDAY,  ELTM,");
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(k[n + 1], expected[n]);

  // The flux table: one table a date, every cell of its two rows the same rate.
  const std::vector<std::string> t = lines_of(read_file("flx.opt"));
  const std::string cells = " 0.864E-01 0.864E-01 0.864E-01 0.864E-01 0.864E-01";
  int tables = 0;
  for (std::size_t n = 0; n < t.size(); ++n) {
    if (t[n].rfind("New date", 0) != 0) continue;
    ++tables;
    ASSERT_LT(n + 4, t.size());
    EXPECT_EQ(t[n + 2], "            2         3         4         5         6");
    EXPECT_EQ(t[n + 3], "  3" + cells) << t[n];
    EXPECT_EQ(t[n + 4], "  4" + cells) << t[n];
  }
  EXPECT_EQ(tables, 4);

  // The time series prints the cell's rate in the same form: its last column.
  const std::vector<std::string> ts = lines_of(read_file("tsr_1_seg4.opt"));
  ASSERT_GT(ts.size(), 12u);
  for (std::size_t n = 12; n < ts.size(); ++n) EXPECT_EQ(ts[n].substr(ts[n].size() - 10), " 0.864E-01") << ts[n];
}

// ---------------------------------------------------------------------------
// Water leaving an isothermal column.

// Five segments of 1000 m, 50 m wide, four water layers of 1 m (layers 2-5
// over a floor at 0 m) with the surface at 3.5 m, all at 12.5 deg C with no
// heat exchange at the surface or the bed. 10 m^3/s flow in at 12.5 deg C;
// 4 m^3/s leave through a withdrawal at segment 4 and 6 m^3/s through a point
// outlet at the end of the branch (segment 6). Fixed one-hour steps, a
// withdrawal output at both segments after every step.
TEST(CaseWithdrawalOutputs, IsothermalColumnReleasesItsOwnTemperature) {
  ScratchDir dir;
  HydroCase c = hydro_case(5, 6, 0.0, 0.0, 0, 0, 0, 1);
  for (std::size_t i = 0; i < c.surface.size(); ++i) {
    c.surface[i] = 3.5;
    if (i == 0 || i + 1 == c.surface.size()) continue;
    c.widths[i] = {0.0, 50.0, 50.0, 50.0, 50.0, 0.0};
  }
  c.inflow = 10.0;
  c.inflow_temperature = 12.5;
  c.limits(false, false).days(60.0, 61.0).steps(3600.0);
  ControlFile& f = c.control;
  f.set(13, 1, 1, "12.5");
  f.set(20, 1, 3, "0.0");  // no bed heat exchange
  f.set(47, 1, 1, "4").set(48, 1, 1, "1.5").set(49, 1, 1, "2").set(50, 1, 1, "5");
  f.set(2, 1, 2, "1").set(22, 1, 1, "1");  // one outlet structure
  f.lines(23, list_lines("STR INT", {"     OFF"}));
  f.lines(24, list_lines("STR TOP", {"2"}));
  f.lines(25, list_lines("STR BOT", {"5"}));
  f.lines(26, list_lines("STR SINK", {"   POINT"}));
  f.lines(27, list_lines("STR ELEV", {"1.5"}));
  f.lines(28, list_lines("STR WIDT", {"0.0"}));
  f.line(87, 1, data_line("WITH OUT", {"      ON", "1", "2"}));
  f.lines(88, list_lines("WITH DAT", {"60.0"}));
  f.lines(89, list_lines("WITH FRE", {"0.0"}));
  f.lines(90, list_lines("WITH SEG", {"4", "6"}));
  c.write();
  write_file("qwd.npt", hydro_detail::steady_value("Withdrawal", 4.0));
  write_file("qot_br1.npt", hydro_detail::steady_value("Outlet", 6.0));

  double reported = 0.0, removed = 0.0, worst_step = 0.0;
  int outputs = 0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.write_outputs, [&] {
      ++outputs;
      worst_step = std::max(worst_step, std::fabs(DLT_DISPLAY - 3600.0));
      for (int e = 1; e <= WITHDRAWAL_OUTPUT_SEGMENT_COUNT; ++e) {
        const int s = WITHDRAWAL_OUTPUT_SEGMENTS(e);
        reported += WITHDRAWAL_OUTPUT_FLOW(e) * 3600.0;
        for (int w = 1; w <= NWITHDRAWALS_IN_STEP; ++w)
          if (IWD(w) == s && QWD(w) != 0.0) removed += QWD(w) * 3600.0;
        for (int jb = 1; jb <= NBRANCHES; ++jb)
          if (BRANCH_DOWN_SEGMENT(jb) == s) removed += BRANCH_TOTAL_OUTFLOW(jb) * 3600.0;
      }
    });
  });
  ASSERT_TRUE(normal_termination(status)) << status << "\n" << (exists("tv.err") ? read_file("tv.err") : "");
  EXPECT_EQ(outputs, 24);
  EXPECT_EQ(worst_step, 0.0);
  // 24 hours of 10 m^3/s: 864000 m^3, all of it reported.
  EXPECT_NEAR(removed, 864000.0, 1e-6);
  EXPECT_NEAR(reported, removed, 1e-12 * removed);

  for (const char* flow : {"4", "6"}) {
    const std::vector<std::string> q = records_of(std::string("qwo_") + flow + ".opt");
    const std::vector<std::string> t = records_of(std::string("two_") + flow + ".opt");
    ASSERT_EQ(q.size(), 24u) << flow;
    ASSERT_EQ(t.size(), 24u) << flow;
    for (std::size_t n = 0; n < t.size(); ++n) {
      EXPECT_EQ(q[n].substr(8), std::string("    ") + flow + ".00") << q[n];
      EXPECT_EQ(t[n].substr(8), "   12.50") << t[n];
    }
  }
  EXPECT_FALSE(exists("cwo_4.opt"));  // constituents off: flow and temperature only
}

// ---------------------------------------------------------------------------
// Oxygen below a spillway.

// Two basins at 20 deg C, each a waterbody of one branch of two segments of
// 500 m, 1000 m wide (layers of 2 m over a floor at 0 m): basin 1 (segments 2
// and 3) at 11.0 m, basin 2 (segments 6 and 7) at 6.5 m. A free lateral
// spillway (crest 10.8 m, a1 = 20, b1 = 1.5) runs from segment 3 into the
// last segment of basin 2, the tributary path, with its gas switch on; the
// dissolved oxygen (state variable 13) starts at 8.0 and 5.0 g/m^3, the
// tracer at 5 and 1. With `pump`, a lateral pump moves 10 m^3/s from segment 2
// into segment 7 as well, so that basin 1 falls below the crest and the
// spillway closes after some hours. Withdrawal outputs at segments 2 and 3
// after every step of 300 s for half a day. Every elevation may be moved by
// `datum` (m): with -11 m basin 1 starts at sea level, where the pressure
// ratio is 1.
ControlFile spillway_basins(const std::string& equation, const std::string& k1, const std::string& k2,
                            const std::string& k3, bool pump, double datum = 0.0) {
  CaseShape s = TwoBasins::shape(Link::spillway);
  s.pumps = pump ? 1 : 0;
  ControlFile f(s);
  structure_case_cards(f, 60.5, 300.0);
  const auto at = [datum](double e) { return fit8(e + datum); };
  for (int w = 1; w <= 2; ++w) f.set(12, w, 3, at(0.0));
  f.set(13, 1, 1, "20.0").set(13, 2, 1, "20.0");
  for (int w = 1; w <= 2; ++w) f.set(15, w, 4, "     OFF").set(20, w, 3, "0.0");  // no heat exchange
  f.set(94, 1, 1, "      ON");
  f.set(95, 2, 1, "      ON").set(98, 2, 1, "5.0").set(98, 2, 2, "1.0");
  f.set(95, 13, 1, "      ON").set(98, 13, 1, "8.0").set(98, 13, 2, "5.0");
  f.set(96, 16, 1, "      ON");
  f.line(32, 1, data_line("SPILLWAY", {"3", "7", at(10.8), "20.0", "1.5", "0.0", "0.0", "     LAT"}));
  f.line(33, 1, data_line("SPILL UP", {" SPECIFY", at(11.0), at(7.0), "2", "7"}));
  f.line(34, 1, data_line("SPILL DN", {" DENSITY", "0.0", "0.0", "2", "7"}));
  f.line(35, 1, data_line("SPILL GA", {"      ON", equation, k1, k2, k3}));
  if (pump) {
    f.line(41, 1,
           data_line("PUMPS 1", {"2", "7", at(9.0), "60.0", "61.0", at(10.0), at(9.0), "10.0", "     LAT"}));
    f.line(42, 1, data_line("PUMPS 2", {" DENSITY", "0.0", "0.0", "2", "7"}));
  }
  f.line(87, 1, data_line("WITH OUT", {"      ON", "1", "2"}));
  f.lines(88, list_lines("WITH DAT", {"60.0"}));
  f.lines(89, list_lines("WITH FRE", {"0.0"}));
  f.lines(90, list_lines("WITH SEG", {"2", "3"}));
  return f;
}

void write_spillway_basins(const ControlFile& f, double datum = 0.0) {
  write_structure_case_files(f);
  write_file("bth1.npt", basin_bathymetry(2, 500.0, 1000.0, 11.0 + datum));
  write_file("bth2.npt", basin_bathymetry(2, 500.0, 1000.0, 6.5 + datum));
}

// The water of withdrawal w taken from the cells of its zone: flow, and
// flow-weighted temperature and oxygen.
struct ZoneWater {
  double q = 0.0, t = 0.0, o = 0.0;
};
ZoneWater zone_water(int w) {
  ZoneWater z;
  const int s = IWD(w);
  for (int k = WD_TOP_LAYER(w); k <= WD_BOTTOM_LAYER(w); ++k) {
    z.q += QSW(k, w);
    z.t += T2(k, s) * QSW(k, w);
    z.o += CONSTITUENT_CONCENTRATION(k, s, DO_INDEX) * QSW(k, w);
  }
  z.t /= z.q;
  z.o /= z.q;
  return z;
}

// The step's withdrawal entry at segment s (0 when none).
int entry_at(int s) {
  for (int w = 1; w <= NWITHDRAWALS_IN_STEP; ++w)
    if (IWD(w) == s && QWD(w) != 0.0) return w;
  return 0;
}

// The first gas form with k1 = 0 gives G = k2 percent of saturation, and
// the saturation itself below 100 %: at sea level (pressure ratio 1) and
// 20 deg C that is 9.0953 g/m^3, so the water leaving over the spillway reads
// "    9.10" at 100 % for k2 = 50, and 10.914 g/m^3 ("    10.9") at 120 %
// for k2 = 120, on every record.
TEST(CaseWithdrawalOutputs, SpillwayGasAtSeaLevelGivesTheSaturationOfFreshWater) {
  struct Case {
    const char* k2;
    const char* oxygen;
    const char* percent;
  } cases[] = {{"50.0", "    9.10", "    100."}, {"120.0", "    10.9", "    120."}};
  for (const Case& c : cases) {
    ScratchDir dir;
    write_spillway_basins(spillway_basins("1", "0.0", c.k2, "0.0", false, -11.0), -11.0);
    double ratio = 0.0;
    int marked = 0;
    const std::string status = run_case_in_process([&](RunOperations& ops) {
      call_after(ops.write_outputs, [&] {
        ratio = PRESSURE_RATIO(3);
        const int w = entry_at(3);
        if (w != 0 && SPILLWAY_GAS_WITHDRAWAL(w, 1)) ++marked;
      });
    });
    ASSERT_TRUE(normal_termination(status)) << status;
    EXPECT_EQ(ratio, 1.0);
    const std::vector<std::string> o = records_of("cwo_3.opt");
    const std::vector<std::string> d = records_of("dwo_3.opt");
    ASSERT_EQ(o.size(), static_cast<std::size_t>(marked)) << "a record without the spillway's water";
    ASSERT_EQ(d.size(), o.size());
    EXPECT_GT(o.size(), 100u);
    for (std::size_t n = 0; n < o.size(); ++n) {
      EXPECT_EQ(o[n].substr(16), c.oxygen) << o[n];
      EXPECT_EQ(d[n].substr(8), c.percent) << d[n];
    }
  }
}

// The third form moves the arriving oxygen towards saturation by the deficit
// ratio r = 1 + 0.38 k1 k2 k3 (1 - 0.11 k3)(1 + 0.046 T): with k1 = 0 (r = 1)
// the water leaves with its cells' oxygen, below saturation; with k1 = k2 =
// k3 = 1 at 20 deg C (r = 1.649344) it leaves 1 - 1/r = 39.4 % of its deficit
// nearer saturation. The arriving water is the zone's flow-weighted oxygen.
TEST(CaseWithdrawalOutputs, ThirdGasFormMovesTheZonesOxygenByItsDeficitRatio) {
  struct Case {
    const char* k1;
    double r;  // at 20 deg C
  } cases[] = {{"0.0", 1.0}, {"1.0", 1.0 + 0.38 * 0.89 * (1.0 + 0.046 * 20.0)}};
  for (const Case& c : cases) {
    ScratchDir dir;
    write_spillway_basins(spillway_basins("3", c.k1, "1.0", "1.0", false));
    int checked = 0;
    double worst = 0.0, deficit = 0.0;
    const std::string status = run_case_in_process([&](RunOperations& ops) {
      call_after(ops.write_outputs, [&] {
        const int w = entry_at(3);
        if (w == 0 || QSPILL(1) <= 0.0) return;
        ASSERT_TRUE(SPILLWAY_GAS_WITHDRAWAL(w, 1));
        const ZoneWater z = zone_water(w);
        const double saturation = std::exp(7.7117 - 1.31403 * std::log(z.t + 45.93)) * PRESSURE_RATIO(3);
        const double expected = saturation - (saturation - z.o) / c.r;
        const double reported = WITHDRAWAL_OUTPUT_CONCENTRATION(DO_INDEX, 2);
        worst = std::max(worst, std::fabs(reported - expected) / expected);
        deficit = std::max(deficit, saturation - z.o);
        ++checked;
      });
    });
    ASSERT_TRUE(normal_termination(status)) << status << "\n" << (exists("tv.err") ? read_file("tv.err") : "");
    EXPECT_GT(checked, 100) << c.k1;
    EXPECT_GT(deficit, 0.5) << c.k1;  // the cells lie well below saturation
    EXPECT_LT(worst, 1e-12) << c.k1;
  }
}

// While the spillway flows its entry (the first of the step's list) carries
// 120 % of saturation; once basin 1 has fallen below the crest the spillway
// appends nothing, the pump's entry takes that place in the list and
// carries its own cells' oxygen, segment 3 reports zeros, and every record
// stays finite.
TEST(CaseWithdrawalOutputs, ClosedSpillwayLeavesItsPlaceToTheNextStructuresOwnOxygen) {
  ScratchDir dir;
  write_spillway_basins(spillway_basins("1", "0.0", "120.0", "0.0", true));
  int spill_entry = 0, flowing = 0, reused = 0, worst_finite = 0, outputs = 0;
  double worst_gas = 0.0, worst_pump = 0.0;
  bool closed = false;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.write_outputs, [&] {
      ++outputs;
      for (int e = 1; e <= 2; ++e) {
        bool finite = std::isfinite(WITHDRAWAL_OUTPUT_FLOW(e)) && std::isfinite(WITHDRAWAL_OUTPUT_TEMPERATURE(e));
        for (int j = 1; j <= NCONSTITUENTS; ++j) finite = finite && std::isfinite(WITHDRAWAL_OUTPUT_CONCENTRATION(j, e));
        for (int d = 1; d <= NDERIVED_CONSTITUENTS; ++d) finite = finite && std::isfinite(WITHDRAWAL_OUTPUT_DERIVED(d, e));
        if (!finite) ++worst_finite;
      }
      const int pump = entry_at(2);
      ASSERT_NE(pump, 0);
      const ZoneWater zp = zone_water(pump);
      worst_pump = std::max(worst_pump, std::fabs(WITHDRAWAL_OUTPUT_CONCENTRATION(DO_INDEX, 1) - zp.o) / zp.o);
      if (QSPILL(1) > 0.0) {
        ASSERT_FALSE(closed) << "the spillway opened again on day " << JDAY;
        const int w = entry_at(3);
        ASSERT_NE(w, 0);
        ASSERT_TRUE(SPILLWAY_GAS_WITHDRAWAL(w, 1));
        if (spill_entry == 0) spill_entry = w;
        EXPECT_EQ(w, spill_entry);
        const ZoneWater z = zone_water(w);
        const double saturation = std::exp(7.7117 - 1.31403 * std::log(z.t + 45.93)) * PRESSURE_RATIO(3);
        worst_gas = std::max(worst_gas,
                             std::fabs(WITHDRAWAL_OUTPUT_CONCENTRATION(DO_INDEX, 2) - 1.2 * saturation) / saturation);
        ++flowing;
        return;
      }
      closed = closed || flowing > 0;
      if (!closed) return;
      // Closed: nothing leaves at segment 3; the pump sits where the spillway was.
      EXPECT_EQ(entry_at(3), 0);
      EXPECT_EQ(WITHDRAWAL_OUTPUT_FLOW(2), 0.0);
      EXPECT_EQ(WITHDRAWAL_OUTPUT_CONCENTRATION(DO_INDEX, 2), 0.0);
      EXPECT_EQ(WITHDRAWAL_OUTPUT_DERIVED(16, 2), 0.0);
      if (pump == spill_entry) ++reused;
    });
  });
  ASSERT_TRUE(normal_termination(status)) << status << "\n" << (exists("tv.err") ? read_file("tv.err") : "");
  EXPECT_GT(flowing, 10);
  EXPECT_GT(reused, 10);
  EXPECT_EQ(worst_finite, 0);
  EXPECT_LT(worst_gas, 1e-12);
  EXPECT_LT(worst_pump, 1e-12);

  // The files: one record a step in each, none of them a NaN or infinity;
  // the pump's water near the 8 g/m^3 of basin 1, never the 10.9 below the
  // spillway.
  for (const char* n : {"qwo_2.opt", "two_2.opt", "cwo_2.opt", "dwo_2.opt", "qwo_3.opt", "two_3.opt", "cwo_3.opt",
                        "dwo_3.opt"}) {
    const std::vector<std::string> r = records_of(n);
    EXPECT_EQ(r.size(), static_cast<std::size_t>(outputs)) << n;
    for (const std::string& l : r) {
      EXPECT_EQ(l.find("NaN"), std::string::npos) << n << ": " << l;
      EXPECT_EQ(l.find("Inf"), std::string::npos) << n << ": " << l;
    }
  }
  for (const std::string& l : records_of("cwo_2.opt")) {
    const double o = std::atof(l.substr(l.size() - 8).c_str());
    EXPECT_GT(o, 7.5) << l;
    EXPECT_LT(o, 9.0) << l;
  }
}

}  // namespace
}  // namespace tv
