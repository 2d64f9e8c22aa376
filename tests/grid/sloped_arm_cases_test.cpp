// Whole runs of sloped reservoir arms drawn down and refilled: the upper arm
// falls dry segment by segment as the level falls and wets again as it
// rises, the run ending normally. The days of the segment records are held
// against the days that the arm's hypsometry gives: the level of a basin
// whose surface area is that of its wet segments, drained and filled by the
// flows of the run, crosses the elevations at which the layer thresholds cut
// off or bring back each segment.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// An arm of segments of 500 m on a card slope of 2e-4 (its layer faces rise
// 0.1 m a segment upstream), layers of 1 m over a floor at 0 m at the last
// segment in 16 layers, each segment one width over all its layers. The base
// flow of 5 m^3/s comes in at the upstream end; a withdrawal at the last
// segment takes it and q more while the level falls, and q more comes in
// while it rises, so that inflow and outflow volumes match over the run.
constexpr int NL = 16;
constexpr double LENGTH = 500.0, SLOPE = 2.0e-4, BASE_FLOW = 5.0, START = 100.0;

struct Arm {
  std::vector<int> bottoms;    // bathymetric bottom layer of each segment of the branch
  std::vector<double> widths;  // m
  int min_layers = 1;
  bool trapezoidal = false;        // the waterbody's "    TRAP" cells
  bool rise_first = false;         // filled first, then drawn down
  double level = 0.0, fall = 0.0;  // starting level and the fall, m
  double days = 0.0;               // of the fall, and again of the rise
  double slope = SLOPE;            // the branch card's slope
};

// The reservoir arm: eight upper segments whose bed rises 1.1 m a segment
// (one layer a segment on the sloped grid) above sixteen deep ones, 100 m and
// 300 m wide; the level falls 6 m in seven days and comes back in seven.
Arm reservoir_arm(int min_layers) {
  Arm a;
  for (int i = 2; i <= 25; ++i) {
    a.bottoms.push_back(i <= 9 ? i + 5 : 15);
    a.widths.push_back(i <= 9 ? 100.0 : 300.0);
  }
  a.min_layers = min_layers;
  a.level = 12.75;
  a.fall = 6.0;
  a.days = 7.0;
  return a;
}

// The shelf: three segments on one bottom layer above five deep ones; the
// level falls 2 m in three days and comes back in three.
Arm shelf() {
  Arm a;
  for (int i = 2; i <= 9; ++i) {
    a.bottoms.push_back(i <= 4 ? 10 : 15);
    a.widths.push_back(i <= 4 ? 100.0 : 300.0);
  }
  a.level = 7.75;
  a.fall = 2.0;
  a.days = 3.0;
  return a;
}

int last_segment(const Arm& a) { return static_cast<int>(a.bottoms.size()) + 1; }
int bottom(const Arm& a, int i) { return a.bottoms[static_cast<std::size_t>(i - 2)]; }
double width(const Arm& a, int i) { return a.widths[static_cast<std::size_t>(i - 2)]; }

// Elevation of the top of layer k of segment i, m.
double top(const Arm& a, int k, int i) {
  const double sine = a.slope / std::sqrt(1.0 + a.slope * a.slope);
  return (NL - k) + sine * LENGTH * (last_segment(a) - i);
}

// One segment record: the day of its layer record and the segments.
struct SegmentRecord {
  double day;
  std::string what;
};

// The arm as its hypsometry sees it: a level basin whose surface area is that
// of the active segments, the surface layer and the first active segment
// following the layer thresholds at the first active segment, where the
// water stands lowest on its own layer faces. The water of a segment that
// leaves goes with it; one that comes back comes with the level of the rest.
struct Prediction {
  std::vector<SegmentRecord> records;
  double turn_level = 0.0, end_level = 0.0;
};

Prediction predict(const Arm& a, double q, bool fall_only = false) {
  Prediction p;
  const int first = 2, last = last_segment(a);
  int kt = 2;
  for (int i = first; i <= last; ++i) {
    int kti = 2;
    while (top(a, kti, i) > a.level) ++kti;
    kt = std::max(kt, kti);
  }
  auto first_active = [&](int k) {
    int n = first;
    for (int i = first; i <= last; ++i)
      if (bottom(a, i) - k < a.min_layers - 1) n = i + 1;
    return n;
  };
  int cus = first_active(kt);
  int deepest = 2;
  double e = a.level;
  const double dt = 30.0, span = a.days * 86400.0;
  for (double t = 0.0; t < (fall_only ? span : 2.0 * span) - 0.5 * dt; t += dt) {
    const bool falling = t < span - 0.5 * dt;
    if (!falling && p.turn_level == 0.0) p.turn_level = e;
    // The layer decisions of the step, taken on the level it ends with.
    double area = 0.0;
    for (int i = cus; i <= last; ++i) area += width(a, i) * LENGTH;
    if (area == 0.0) {
      // A flow that empties the arm: the run would end at its fatal stop.
      p.turn_level = p.end_level = -1.0e9;
      return p;
    }
    e += (falling ? -q : q) * dt / area;
    const double day = START + t / 86400.0;
    if (falling) {
      deepest = 2;
      for (int i = cus; i <= last; ++i) deepest = std::max(deepest, bottom(a, i));
      while (top(a, kt, cus) - e > 0.6 && kt < deepest) {
        ++kt;
        const int n = first_active(kt);
        if (n > cus)
          p.records.push_back({day, "Subtract segments " + std::to_string(cus) + " through " + std::to_string(n - 1)});
        cus = std::max(cus, n);
      }
    } else {
      double fraction = 0.85;
      while (top(a, kt, cus) - e < -fraction && kt != 2) {
        --kt;
        fraction = 0.8;
        const int n = first_active(kt);
        if (n < cus)
          p.records.push_back({day, "Add segments " + std::to_string(n) + " through " + std::to_string(cus - 1)});
        cus = std::min(cus, n);
      }
    }
  }
  if (fall_only) p.turn_level = e;
  p.end_level = e;
  return p;
}

// The net flow q that lowers the level by the fall in the days of the fall.
double drawdown_flow(const Arm& a) {
  double lo = 0.0, hi = 200.0;
  for (int n = 0; n < 40; ++n) {
    const double q = 0.5 * (lo + hi);
    (a.level - predict(a, q, true).turn_level < a.fall ? lo : hi) = q;
  }
  return 0.5 * (lo + hi);
}

std::string series(const std::vector<std::pair<double, double>>& records) {
  std::string t = "Series written by the tests\n\n\n";
  for (const auto& [day, v] : records) t += fit8(day) + fit8(v) + "\n";
  return t;
}

// `more`, when given, changes the control file before it is written.
void write_arm(const Arm& a, double q, double dlt_max, const std::function<void(ControlFile&)>& more = {}) {
  const int n = static_cast<int>(a.bottoms.size());
  HydroCase c = hydro_case(n, NL, 0.0, a.slope, 0, 0, 0, 1);
  ControlFile& f = c.control;
  f.set(11, 1, 7, std::to_string(a.min_layers));
  if (a.trapezoidal) f.set(13, 1, 4, "    TRAP");
  f.set(48, 1, 1, "3.0").set(50, 1, 1, std::to_string(NL - 1));
  // Daily snapshots from the start: their records and water balances.
  f.set(58, 1, 1, "      ON").set(58, 1, 2, "1").set(58, 1, 3, "1");
  f.lines(59, list_lines("SNP DATE", {fit8(START)})).lines(60, list_lines("SNP FREQ", {"1.0"}));
  f.lines(61, list_lines("SNP SEG", {std::to_string(n + 1)}));
  c.lengths.assign(c.lengths.size(), LENGTH);
  for (std::size_t i = 0; i < c.surface.size(); ++i) {
    c.surface[i] = a.level;
    if (i == 0 || i + 1 == c.surface.size()) continue;
    for (int k = 2; k <= a.bottoms[i - 1]; ++k) c.widths[i][static_cast<std::size_t>(k - 1)] = a.widths[i - 1];
  }
  const double turn = START + a.days, end = START + 2.0 * a.days;
  c.days(START, end).steps(dlt_max);
  if (more) more(f);
  c.write();
  const double in = a.rise_first ? q : 0.0, out = a.rise_first ? 0.0 : q;
  write_file("qin_br1.npt", series({{0.0, BASE_FLOW + in}, {turn, BASE_FLOW + out}, {99999.0, BASE_FLOW + out}}));
  write_file("qwd.npt", series({{0.0, BASE_FLOW + out}, {turn, BASE_FLOW + in}, {99999.0, BASE_FLOW + in}}));
}

// What a run shows: its segment records (from the snapshot file), the
// water balances of its snapshots, and what the steps held.
struct ArmRun {
  std::string status, warnings;
  std::vector<SegmentRecord> records;
  std::vector<double> snapshot_errors;  // VOLTBR - VOLSBR of the branch at each snapshot
  double worst_error = 0.0;             // the same after every step
  // The water that the active cells hold after every step against the water
  // they held at the start plus the flows plus what segments carried out and
  // brought back (VOLTBR), and against the start plus VOLSBR, m^3.
  double worst_held_gap = 0.0, worst_spatial_gap = 0.0;
  double segment_water = 0.0;  // BRANCH_VOLUME_SEGMENTS at the end, m^3
  double spatial = 0.0, temporal = 0.0;  // VOLSBR and VOLTBR at the end, m^3
  double held_change = 0.0;    // the water the active cells gained over the run, m^3
  // The largest part of a whole cell that an active cell below the surface
  // layer, down to its segment's bed, misses or has too much, after every step.
  double worst_cell_gap = 0.0;
  double worst_speed = 0.0;             // m/s, active cells
  bool finite = true, overflowed = false;
  double start_level = 0.0, end_level = 0.0;  // at the last segment, m
  double seconds = 0.0;
};

// The water that the active cells of the branch hold, m^3.
template <class A>
double held_water(const A& area) {
  const int kt = WATERBODY_SURFACE_LAYER(1);
  double v = 0.0;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = kt; k <= KBOT(i); ++k) v += area(k, i) * SEGMENT_LENGTH(i);
  return v;
}

double level_at_last_segment() {
  const int i = BRANCH_DOWN_SEGMENT(1);
  return LAYER_TOP_ELEVATION(WATERBODY_SURFACE_LAYER(1), i) - Z(i) * SLOPE_COSINE(1);
}

// `after_step`, when given, runs after the end-of-step update of every step.
ArmRun run_arm(const std::function<void()>& after_step = {}) {
  ArmRun r;
  const auto t0 = std::chrono::steady_clock::now();
  double start_water = 0.0;
  r.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.initialize_model, [&] {
      r.start_level = level_at_last_segment();
      start_water = held_water(CELL_AREA);
    });
    call_after(ops.check_balances, [&] {
      r.worst_error = std::max(r.worst_error, std::fabs(VOLTBR(1) - VOLSBR(1)));
      const double held = held_water(CELL_AREA_NEW);
      r.worst_held_gap = std::max(r.worst_held_gap, std::fabs(held - (start_water + VOLTBR(1))));
      r.worst_spatial_gap = std::max(r.worst_spatial_gap, std::fabs(held - (start_water + VOLSBR(1))));
      r.held_change = held - start_water;
      r.segment_water = BRANCH_VOLUME_SEGMENTS(1);
      r.spatial = VOLSBR(1);
      r.temporal = VOLTBR(1);
    });
    call_after(ops.end_of_step_update, [&] {
      const int kt = WATERBODY_SURFACE_LAYER(1);
      for (int i = CUS(1) - 1; i <= BRANCH_DOWN_SEGMENT(1) + 1; ++i) {
        r.finite = r.finite && std::isfinite(Z(i)) && std::isfinite(ELWS(i));
        for (int k = kt; k <= KBOT(i); ++k) {
          r.finite = r.finite && std::isfinite(U(k, i)) && std::isfinite(W(k, i)) && std::isfinite(T1(k, i)) &&
                     std::isfinite(H1(k, i)) && std::isfinite(CELL_AREA_NEW(k, i));
          if (i >= CUS(1) && i <= BRANCH_DOWN_SEGMENT(1)) r.worst_speed = std::max(r.worst_speed, std::fabs(U(k, i)));
        }
      }
      r.end_level = level_at_last_segment();
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = kt + 1; k <= std::min(KBOT(i), SEGMENT_ORIGINAL_BOTTOM_LAYER(i)); ++k)
          r.worst_cell_gap = std::max(r.worst_cell_gap, std::fabs(CELL_AREA_NEW(k, i) / FULL_CELL_AREA(k, i) - 1.0));
      if (after_step) after_step();
    });
  });
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (exists("tv.wrn")) r.warnings = read_file("tv.wrn");
  std::istringstream in(exists("snp1.npt") ? read_file("snp1.npt") : std::string());
  double day = 0.0;
  bool in_branch = false;
  for (std::string l; std::getline(in, l);) {
    const std::size_t at = l.find(" at Julian day = ");
    if (l.find("*************") != std::string::npos && at != std::string::npos) {
      day = std::stod(l.substr(at + 17));
      continue;
    }
    if (l.find("*") != std::string::npos) r.overflowed = true;
    for (const char* what : {" Add segments ", " Subtract segments "})
      if (l.rfind(std::string(17, ' ') + what, 0) == 0) r.records.push_back({day, l.substr(18)});
    if (l.rfind("   Branch ", 0) == 0) in_branch = true;
    if (l.rfind("   Waterbody ", 0) == 0) in_branch = false;
    if (in_branch && l.rfind("     Volume error             = ", 0) == 0)
      r.snapshot_errors.push_back(std::stod(l.substr(32)));
  }
  return r;
}

std::string listed(const std::vector<SegmentRecord>& v) {
  std::string t;
  char buf[32];
  for (const SegmentRecord& s : v) {
    std::snprintf(buf, sizeof buf, "%9.3f ", s.day);
    t += buf + s.what + "\n";
  }
  return t;
}

// The run against the arm's hypsometry: the same records in the same order,
// each within 0.06 d of its day; the balances, the fields and the level.
void expect_hypsometric_cycle(const Arm& a, double dlt_max, std::size_t removals) {
  const double q = drawdown_flow(a);
  const Prediction p = predict(a, q);
  ASSERT_EQ(p.records.size(), 2 * removals) << listed(p.records);
  ASSERT_NEAR(p.turn_level, a.level - a.fall, 1e-6);
  write_arm(a, q, dlt_max);
  const ArmRun r = run_arm();
  // The days against the hypsometry's, for the reader of a failure.
  const std::string days = "hypsometry:\n" + listed(p.records) + "run:\n" + listed(r.records);
  EXPECT_TRUE(normal_termination(r.status)) << r.status << (exists("tv.err") ? read_file("tv.err") : "");
  ASSERT_EQ(r.records.size(), p.records.size()) << days;
  for (std::size_t n = 0; n < p.records.size(); ++n) {
    SCOPED_TRACE(p.records[n].what);
    EXPECT_EQ(r.records[n].what, p.records[n].what);
    EXPECT_NEAR(r.records[n].day, p.records[n].day, 0.06) << days;
  }
  EXPECT_EQ(r.warnings.find("spatial change"), std::string::npos) << r.warnings;
  EXPECT_GE(r.snapshot_errors.size(), static_cast<std::size_t>(2.0 * a.days));
  for (double e : r.snapshot_errors) EXPECT_LT(std::fabs(e), 1000.0);
  EXPECT_LT(r.worst_error, 1000.0);
  // The grid's water is the start's, the flows' and the segments' to
  // round-off: the segments' share is the water they come back with above
  // what they left with.
  EXPECT_LT(r.worst_held_gap, 1.0);
  EXPECT_LT(r.worst_spatial_gap, 1.0);
  EXPECT_GT(r.segment_water, 0.0);
  EXPECT_LT(r.worst_cell_gap, 1e-12);
  EXPECT_TRUE(r.finite);
  EXPECT_FALSE(r.overflowed);
  EXPECT_LT(r.worst_speed, 2.0);
  // Inflow and outflow volumes match: the level comes back, higher only by
  // the water that returning segments bring (they come back wetter than they
  // left), which the hypsometry holds to the millimetre.
  EXPECT_NEAR(r.end_level, r.start_level, 0.05);
  EXPECT_NEAR(r.end_level, p.end_level, 0.01);
  std::printf("  %.2f s in the run; worst volume error %.3f m^3, |U| at most %.3f m/s, end level %.4f m "
              "(hypsometry %.4f m)\n  held water against start + VOLTBR at worst %.4f m^3, against start + VOLSBR "
              "%.4f m^3; segments brought back %.1f m^3 more than they took out; the grid gained %.1f m^3; cells below the surface off a whole cell by %.3g at most\n%s",
              r.seconds, r.worst_error, r.worst_speed, r.end_level, p.end_level, r.worst_held_gap,
              r.worst_spatial_gap, r.segment_water, r.held_change, r.worst_cell_gap, days.c_str());
}

TEST(CaseSlopedArms, ReservoirArmDriesAndWetsSegmentBySegment) {
  struct Row {
    int min_layers;
    bool trapezoidal;
    std::size_t removals;
  };
  for (const Row& row : {Row{1, false, 4}, Row{2, false, 5}, Row{2, true, 5}}) {
    SCOPED_TRACE("BRANCH_MIN_LAYERS " + std::to_string(row.min_layers) + (row.trapezoidal ? ", TRAP" : ""));
    ScratchDir dir;
    Arm a = reservoir_arm(row.min_layers);
    a.trapezoidal = row.trapezoidal;
    expect_hypsometric_cycle(a, 1200.0, row.removals);
  }
}

TEST(CaseSlopedArms, ShelfOnOneBottomLayerLeavesAndReturnsWhole) {
  for (int min_layers : {1, 3}) {
    SCOPED_TRACE("BRANCH_MIN_LAYERS " + std::to_string(min_layers));
    ScratchDir dir;
    Arm a = shelf();
    a.min_layers = min_layers;
    // Needing three layers, the shelf comes back with a layer below the one
    // under its surface, which the whole-cell check of every step looks at;
    // it starts a metre higher to have them, and falls 3 m.
    if (min_layers == 3) {
      a.level = 8.75;
      a.fall = 3.0;
    }
    expect_hypsometric_cycle(a, 1200.0, 1);
  }
}

// The shelf with BRANCH_MIN_LAYERS 2, out of the branch at the start with one
// layer of water, filled by 2 m and drawn down again: the branch takes in more
// than 100 000 m^3, so that the model's volume check looks at every step. The
// shelf returns as the water rises and leaves again as it falls; the check
// stays silent through it, and sees 2000 m^3 put into the last segment by
// hand (its level raised 1.33 cm) on day 102.
TEST(CaseSlopedArms, VolumeCheckSeesWaterPutInByHandAndNotTheShelfComingAndGoing) {
  const double q = drawdown_flow(shelf());
  for (bool fault : {false, true}) {
    SCOPED_TRACE(fault ? "2000 m^3 put in on day 102" : "no fault");
    ScratchDir dir;
    Arm a = shelf();
    a.min_layers = 2;
    a.level = 6.25;
    a.rise_first = true;
    write_arm(a, q, 1200.0);
    bool done = !fault;
    const ArmRun r = run_arm([&] {
      if (done || JDAY < 102.0) return;
      const int i = BRANCH_DOWN_SEGMENT(1);
      Z(i) -= 2000.0 / (width(a, i) * LENGTH);
      done = true;
    });
    EXPECT_TRUE(normal_termination(r.status)) << r.status << (exists("tv.err") ? read_file("tv.err") : "");
    ASSERT_EQ(r.records.size(), 2u) << listed(r.records);
    EXPECT_EQ(r.records[0].what, "Add segments 2 through 4");
    EXPECT_EQ(r.records[1].what, "Subtract segments 2 through 4");
    EXPECT_GT(r.segment_water, 0.0);
    std::printf("  %s: worst volume error %.3f m^3, held water against start + VOLTBR at worst %.4f m^3; segments "
                "%.1f m^3\n%s",
                fault ? "fault" : "no fault", r.worst_error, r.worst_held_gap, r.segment_water,
                listed(r.records).c_str());
    if (!fault) {
      EXPECT_EQ(r.warnings.find("spatial change"), std::string::npos) << r.warnings;
      EXPECT_LT(r.worst_error, 1.0);
      EXPECT_LT(r.worst_held_gap, 1.0);
    } else {
      EXPECT_NE(r.warnings.find("Computational warning at Julian day = 102.0"), std::string::npos) << r.warnings;
      EXPECT_NE(r.warnings.find("volume error    = 0.20000000E+04 m^3"), std::string::npos) << r.warnings;
    }
  }
}

// The shelf continued from a restart file of day 104.5, written after it left
// the branch and came back: the restarted run ends with the volume balance of
// the uninterrupted one, the water the shelf took out and brought back
// included.
TEST(CaseSlopedArms, ARestartAfterTheShelfLeftAndCameBackKeepsItsWaterInTheBalance) {
  ScratchDir dir;
  const Arm a = shelf();
  const double q = drawdown_flow(a);
  auto restart_out = [](ControlFile& f) {
    f.line(91, 1, data_line("RESTART", {"      ON", "1", "     OFF"}));
    f.lines(92, {data_line("RSO DATE", {fit8(104.5)})});
    f.lines(93, {data_line("RSO FREQ", {"1000.0"})});
  };
  write_arm(a, q, 1200.0, restart_out);
  const ArmRun whole = run_arm();
  ASSERT_TRUE(normal_termination(whole.status)) << whole.status;
  ASSERT_TRUE(exists("rso104.opt"));
  write_arm(a, q, 1200.0, [&](ControlFile& f) {
    restart_out(f);
    f.set(91, 1, 3, "      ON");
    f.line(158, 1, "        rso104.opt");
  });
  const ArmRun continued = run_arm();
  EXPECT_TRUE(normal_termination(continued.status)) << continued.status << (exists("tv.err") ? read_file("tv.err") : "");
  EXPECT_EQ(continued.segment_water, whole.segment_water);
  EXPECT_EQ(continued.spatial, whole.spatial);
  EXPECT_EQ(continued.temporal, whole.temporal);
  EXPECT_EQ(continued.end_level, whole.end_level);
}

// The files a run wrote (not its inputs, not the restart files, not tv.wrn,
// which holds the warnings of the run that ended last), without the lines of
// the processor time, of the run's stamp and of the clock time of its end.
std::map<std::string, std::string> outputs(const std::set<std::string>& inputs) {
  std::map<std::string, std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(".")) {
    const std::string name = f.path().filename().string();
    if (inputs.count(name) != 0 || name.rfind("rso", 0) == 0 || name == "tv.wrn") continue;
    std::istringstream in(read_file(name));
    std::string text;
    for (std::string l; std::getline(in, l);) {
      const std::size_t lead = l.find_first_not_of(' ');
      if (l.find("CPU runtime") != std::string::npos || l.find("Normal termination at ") != std::string::npos ||
          (lead != std::string::npos &&
           (l.compare(lead, 13, "Model run at ") == 0 || l.compare(lead, 19, "Model restarted at ") == 0)))
        continue;
      text += l + "\n";
    }
    files[name] = text;
  }
  return files;
}


std::set<std::string> present_files() {
  std::set<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(".")) names.insert(f.path().filename().string());
  return names;
}

// The shelf restarted from a file written while it is out of the branch (on
// the sloped grid its lowered, dry bottoms; on the level grid its bottoms at
// their beds), through the program in a process of its own and through the
// run driver in this process after the uninterrupted run: every output file
// ends as the uninterrupted run's, byte for byte.
TEST(CaseSlopedArms, ARunRestartedWhileTheShelfIsOutContinuesAsTheUninterruptedRun) {
  struct Row {
    const char* name;
    double slope, fall;
    double day;  // of the restart; 0: halfway between the shelf's leaving and its return
  };
  // Without slope the shelf's layer faces stand no higher than the deep
  // segments': the level falls 2.5 m to uncover its bed. The sloped shelf
  // leaves on day 102.6 and returns on day 103.6.
  for (const Row& row : {Row{"sloped, day 102.8", SLOPE, 2.0, 102.8}, Row{"sloped, day 103.1", SLOPE, 2.0, 0.0},
                         Row{"without slope", 0.0, 2.5, 0.0}}) {
    SCOPED_TRACE(row.name);
    ScratchDir dir;
    Arm a = shelf();
    a.slope = row.slope;
    a.fall = row.fall;
    const double q = drawdown_flow(a);
    const Prediction p = predict(a, q);
    ASSERT_EQ(p.records.size(), 2u) << listed(p.records);
    // Out on the restart day.
    const double day = row.day != 0.0 ? row.day : std::round(5.0 * (p.records[0].day + p.records[1].day)) / 10.0;
    ASSERT_GT(day, p.records[0].day + 0.05);
    ASSERT_LT(day, p.records[1].day - 0.05);
    auto restart_out = [day](ControlFile& f) {
      f.line(91, 1, data_line("RESTART", {"      ON", "1", "     OFF"}));
      f.lines(92, {data_line("RSO DATE", {fit8(day)})});
      f.lines(93, {data_line("RSO FREQ", {"1000.0"})});
    };
    write_arm(a, q, 1200.0, restart_out);
    const std::set<std::string> inputs = present_files();
    const ArmRun whole = run_arm();
    ASSERT_TRUE(normal_termination(whole.status)) << whole.status;
    ASSERT_EQ(whole.records.size(), 2u) << listed(whole.records);
    const std::string file = "rso" + std::to_string(static_cast<int>(day)) + ".opt";
    ASSERT_TRUE(exists(file));
    const std::map<std::string, std::string> expected = outputs(inputs);
    write_arm(a, q, 1200.0, [&](ControlFile& f) {
      restart_out(f);
      f.set(91, 1, 3, "      ON");
      f.line(158, 1, "        " + file);
    });
    for (bool own_process : {false, true}) {
      SCOPED_TRACE(own_process ? "through the program" : "in this process");
      if (own_process) {
        const ProgramResult r = run_program(TV_PROGRAM);
        EXPECT_EQ(r.exit_status, 0) << r.output << (exists("tv.err") ? read_file("tv.err") : "");
      } else {
        const ArmRun continued = run_arm();
        EXPECT_TRUE(normal_termination(continued.status)) << continued.status;
      }
      const std::map<std::string, std::string> actual = outputs(inputs);
      ASSERT_EQ(actual.size(), expected.size());
      for (const auto& [name, text] : expected) {
        SCOPED_TRACE(name);
        ASSERT_EQ(actual.count(name), 1u);
        EXPECT_TRUE(actual.at(name) == text) << "the restarted run's " << name << " differs first at\n"
                                             << first_difference(text, actual.at(name));
      }
    }
  }
}

// The shelf dry at the start, its water 0.25 m below its bed at the last
// segment of the three (level 5.25 m), filled by 2 m and drawn down again:
// the grid starts with the surface layer of the wet segments and without the
// shelf, as a fall would have left it, so that the first steps are quiet;
// the shelf comes and goes once, and the run ends normally with slow water
// and a silent volume check.
TEST(CaseSlopedArms, AShelfThatStartsBelowItsBedStartsOutOfTheBranchAndRunsQuietly) {
  for (int min_layers : {1, 2}) {
    SCOPED_TRACE("BRANCH_MIN_LAYERS " + std::to_string(min_layers));
    ScratchDir dir;
    Arm a = shelf();
    a.min_layers = min_layers;
    a.level = 5.25;
    a.rise_first = true;
    const double q = drawdown_flow(shelf());
    write_arm(a, q, 1200.0);
    int start_kt = 0, start_cus = 0;
    double smallest_step = 1e30;
    const ArmRun r = run_arm([&] {
      if (start_kt == 0) {
        start_kt = WATERBODY_SURFACE_LAYER(1);
        start_cus = CUS(1);
      }
      smallest_step = std::min(smallest_step, DLT);
    });
    EXPECT_TRUE(normal_termination(r.status)) << r.status << (exists("tv.err") ? read_file("tv.err") : "");
    // After the first step: the surface layer of the wet segments, the water
    // at the first deep one (its faces 0.4 m above the last segment's)
    // standing in layer 11, and the shelf out of the branch.
    EXPECT_EQ(start_kt, 11);
    EXPECT_EQ(start_cus, 5);
    ASSERT_EQ(r.records.size(), 2u) << listed(r.records);
    EXPECT_EQ(r.records[0].what, "Add segments 2 through 4");
    EXPECT_EQ(r.records[1].what, "Subtract segments 2 through 4");
    EXPECT_EQ(r.warnings.find("spatial change"), std::string::npos) << r.warnings;
    EXPECT_LT(r.worst_error, 1.0);
    EXPECT_TRUE(r.finite);
    EXPECT_LT(r.worst_speed, 2.0);
    EXPECT_GT(smallest_step, 60.0);
    std::printf("  start KT %d, CUS %d; |U| at most %.3f m/s, smallest step %.1f s, worst volume error %.3f m^3\n%s",
                start_kt, start_cus, r.worst_speed, smallest_step, r.worst_error, listed(r.records).c_str());
  }
}

}  // namespace
}  // namespace tv
