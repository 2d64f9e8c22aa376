// Whole runs of the segment changes: a reservoir arm drained until its
// upstream segments fall dry one after the other and refilled until they all
// return, level and sloped, with the heat balance closing through every change
// and the boundary faces closed; the same arm drained past its last segment
// ends through the fatal stop; and the refused inputs of the branch card.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The arm: segments 2-10 of 1000 m, 100 m wide from layer 2 down to bottom
// layers 4, 5, 6, 6, 7, 8, 9, 9, 9, layers of 1 m over a floor at 0 m in 11
// layers, the surface 0.5 m above the top of layer 3. No surface heat
// exchange. One withdrawal and one tributary at the last segment; the
// branch inflow, the tributary and the withdrawal are set step by step by
// the tests.
constexpr double FLOW = 50.0;
const std::vector<int> ARM_BOTTOMS = {4, 5, 6, 6, 7, 8, 9, 9, 9};

HydroCase arm_case(int min_layers, double slope, const std::vector<int>& bottoms = ARM_BOTTOMS) {
  HydroCase c = hydro_case(9, 11, 0.0, slope, 0, 0, 1, 1);
  ControlFile& f = c.control;
  for (std::size_t i = 0; i < c.surface.size(); ++i) {
    c.surface[i] = 8.5;
    if (i == 0 || i + 1 == c.surface.size()) continue;
    for (int k = 2; k <= bottoms[i - 1]; ++k) c.widths[i][static_cast<std::size_t>(k - 1)] = 100.0;
  }
  f.set(11, 1, 7, std::to_string(min_layers));
  f.set(15, 1, 4, "     OFF");
  f.set(48, 1, 1, "1.5").set(50, 1, 1, "10");
  f.set(53, 1, 1, "10");  // a tributary at the last segment
  c.days(60.0, 64.0).steps(100.0);
  return c;
}

std::string series(const std::vector<std::pair<double, double>>& records) {
  std::string t = "Series written by the tests\n\n\n";
  for (const auto& [day, v] : records) t += fit8(day) + fit8(v) + "\n";
  return t;
}

// ETBR - ESBR of branch 1, and ESBR.
struct Heat {
  double balance = 0.0, content = 0.0;
};
Heat branch_heat() {
  const int b = 1, kt = WATERBODY_SURFACE_LAYER(1);
  const double etbr = BRANCH_ENERGY_INITIAL(b) + BRANCH_ENERGY_EVAPORATION(b) + BRANCH_ENERGY_PRECIPITATION(b) +
                      BRANCH_ENERGY_TRIBUTARY(b) + BRANCH_ENERGY_DISTRIBUTED_TRIBUTARY(b) +
                      BRANCH_ENERGY_WITHDRAWAL(b) + BRANCH_ENERGY_UPSTREAM_HEAD(b) + BRANCH_ENERGY_DOWNSTREAM_HEAD(b) +
                      BRANCH_ENERGY_INFLOW(b) + BRANCH_ENERGY_OUTFLOW(b) + BRANCH_ENERGY_SURFACE(b) +
                      BRANCH_ENERGY_SEDIMENT(b) + BRANCH_ENERGY_ICE(b);
  Heat h;
  for (int i = CUS(b); i <= BRANCH_DOWN_SEGMENT(b); ++i)
    for (int k = kt; k <= KBOT(i); ++k) h.content += T1(k, i) * SEGMENT_LENGTH(i) * CELL_AREA_NEW(k, i);
  h.balance = etbr - h.content;
  return h;
}

// The first boundary face that holds a value, or "" when all are closed.
std::string open_boundary_face() {
  const int kt = WATERBODY_SURFACE_LAYER(1), cus = CUS(1), last = BRANCH_DOWN_SEGMENT(1);
  auto at = [](const char* what, int k, int i) {
    return std::string(what) + "(" + std::to_string(k) + "," + std::to_string(i) + ")";
  };
  for (int k = 1; k <= NLAYERS; ++k) {
    if (HORIZONTAL_FACE_FLUX(k, cus - 1) != 0.0) return at("HORIZONTAL_FACE_FLUX", k, cus - 1);
    if (HORIZONTAL_FACE_FLUX(k, last) != 0.0) return at("HORIZONTAL_FACE_FLUX", k, last);
  }
  for (int i = cus - 1; i <= last + 1; ++i) {
    if (VERTICAL_FACE_FLUX(kt - 1, i) != 0.0) return at("VERTICAL_FACE_FLUX", kt - 1, i);
    if (LAYER_PRESSURE(kt - 1, i) != 0.0) return at("LAYER_PRESSURE", kt - 1, i);
    if (VERTICAL_EDDY_VISCOSITY(kt - 1, i) != 0.0) return at("VERTICAL_EDDY_VISCOSITY", kt - 1, i);
  }
  for (int i = cus; i <= last; ++i)
    if (VERTICAL_FACE_FLUX(KBOT(i), i) != 0.0) return at("VERTICAL_FACE_FLUX", KBOT(i), i);
  return "";
}

struct SegmentChange {
  int kt, cus;
};

struct CycleResult {
  std::string status;
  std::vector<SegmentChange> changes;
  double worst_balance = 0.0;  // relative to ESBR
  double worst_uniform = 0.0;  // deg C from the uniform temperature
  std::string open_face;  // the first face found open after a call
  bool state_copied = true;
};

// Drain the arm until its surface layer is `lowest`, then refill it until the
// surface layer is 4, then hold it, the water coming in at the upstream end
// or, with `downstream`, through the tributary at the last segment. With
// `uniform` every cell starts at 10 deg C like the inflow, otherwise segment
// i at 10 + 0.5 i.
CycleResult drain_and_refill(int lowest, bool uniform, bool downstream = false) {
  CycleResult r;
  bool filling = false, full = false;
  r.status = run_case_in_process([&](RunOperations& ops) {
    if (!uniform)
      call_after(ops.initialize_model, [] {
        for (int i = 1; i <= NSEGMENTS; ++i)
          for (int k = 1; k <= NLAYERS; ++k) T1(k, i) = T2(k, i) = 10.0 + 0.5 * i;
      });
    call_after(ops.interpolate_inputs, [&] {
      QWD(1) = filling || full ? 0.0 : FLOW;
      QIN_FROM_FILE(1) = filling && !downstream ? FLOW : 0.0;
      TIN_FROM_FILE(1) = 10.0;
      QTR(1) = filling && downstream ? FLOW : 0.0;
      TTR(1) = 10.0;
    });
    auto adjust = ops.adjust_active_grid;
    ops.adjust_active_grid = [&r, &filling, &full, lowest, adjust] {
      const int kt = WATERBODY_SURFACE_LAYER(1), cus = CUS(1);
      const Heat before = branch_heat();
      std::vector<double> upstream;
      for (int k = 1; k <= NLAYERS; ++k) upstream.push_back(T1(k, cus));
      // Planted values in faces that a change must leave closed; put back
      // when the call changes nothing.
      std::vector<double> kept;
      for (int i = 1; i <= NSEGMENTS; ++i) {
        kept.push_back(HORIZONTAL_FACE_FLUX(kt - 1, i));
        kept.push_back(VERTICAL_FACE_FLUX(kt - 1, i));
        HORIZONTAL_FACE_FLUX(kt - 1, i) = 1.0;
        VERTICAL_FACE_FLUX(kt - 1, i) = 1.0;
      }
      kept.push_back(HORIZONTAL_FACE_FLUX(kt, cus - 1));
      HORIZONTAL_FACE_FLUX(kt, cus - 1) = 1.0;
      adjust();
      if (WATERBODY_SURFACE_LAYER(1) == kt) {
        std::size_t n = 0;
        for (int i = 1; i <= NSEGMENTS; ++i) {
          HORIZONTAL_FACE_FLUX(kt - 1, i) = kept[n++];
          VERTICAL_FACE_FLUX(kt - 1, i) = kept[n++];
        }
        HORIZONTAL_FACE_FLUX(kt, cus - 1) = kept[n];
      }
      const Heat after = branch_heat();
      r.worst_balance = std::max(r.worst_balance, std::fabs(after.balance - before.balance) / after.content);
      const int kt_after = WATERBODY_SURFACE_LAYER(1);
      if (kt_after != kt) r.changes.push_back({kt_after, CUS(1)});
      if (r.open_face.empty() && kt_after != kt) r.open_face = open_boundary_face();
      for (int i = CUS(1); i < cus; ++i)
        for (int k = kt_after; k <= KBOT(i); ++k)
          r.state_copied = r.state_copied && T1(k, i) == upstream[static_cast<std::size_t>(k == kt_after ? k : k - 1)];
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = kt_after; k <= KBOT(i); ++k) r.worst_uniform = std::max(r.worst_uniform, std::fabs(T1(k, i) - 10.0));
      if (kt_after == lowest) filling = true;
      if (filling && kt_after == 4) {
        filling = false;
        full = true;
      }
    };
  });
  return r;
}

void write_arm(int min_layers, double slope, const std::vector<int>& bottoms = ARM_BOTTOMS) {
  arm_case(min_layers, slope, bottoms).write();
  write_file("qwd.npt", series({{0.0, FLOW}, {99999.0, FLOW}}));
  write_file("qtr1.npt", series({{0.0, 0.0}, {99999.0, 0.0}}));
  write_file("ttr1.npt", series({{0.0, 10.0}, {99999.0, 10.0}}));
  write_file("ctr1.npt", "No concentrations, written by the tests\n\n\n" + fit8(0.0) + "\n" + fit8(99999.0) + "\n");
}

TEST(CaseUpstreamSegments, ArmDrainedAndRefilledLosesAndRegainsItsSegmentsInTurn) {
  for (bool uniform : {false, true}) {
    SCOPED_TRACE(uniform ? "uniform temperature" : "a temperature per segment");
    ScratchDir dir;
    write_arm(1, 0.0);
    const CycleResult r = drain_and_refill(9, uniform);
    EXPECT_TRUE(normal_termination(r.status)) << r.status;
    // Removals to KT 4-9 cut off segments 2, 3, 4-5, 6 and 7; the additions of
    // layers 8-4 bring them back in the reverse order.
    const std::vector<std::pair<int, int>> expected = {{4, 2}, {5, 3}, {6, 4}, {7, 6}, {8, 7}, {9, 8},
                                                       {8, 7}, {7, 6}, {6, 4}, {5, 3}, {4, 2}};
    ASSERT_EQ(r.changes.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
      EXPECT_EQ(r.changes[n].kt, expected[n].first) << n;
      EXPECT_EQ(r.changes[n].cus, expected[n].second) << n;
    }
    EXPECT_LT(r.worst_balance, 1e-12);
    EXPECT_EQ(r.open_face, "");
    EXPECT_TRUE(r.state_copied);
    if (uniform) {
      EXPECT_LT(r.worst_uniform, 1e-9);
    }
    const std::string wrn = exists("tv.wrn") ? read_file("tv.wrn") : std::string();
    EXPECT_EQ(wrn.find("spatial change"), std::string::npos) << wrn;
  }
}

// A sloped arm, the first segment one layer shallower than the others (its
// bottom layer 7), BRANCH_MIN_LAYERS 2, drained to the surface layer 8 and
// refilled from the last segment: the first segment leaves at KT 7, its
// bottom is lowered at KT 8 and raised again by the next addition; it comes
// back at KT 6, when the water again covers two layers above its bed.
TEST(CaseUpstreamSegments, SlopedArmMovesItsBottomsThroughTheCycle) {
  ScratchDir dir;
  write_arm(2, 0.0001, {7, 9, 9, 9, 9, 9, 9, 9, 9});
  const CycleResult r = drain_and_refill(8, false, true);
  EXPECT_TRUE(normal_termination(r.status)) << r.status << (exists("tv.err") ? read_file("tv.err") : "");
  const std::vector<std::pair<int, int>> expected = {{5, 2}, {6, 2}, {7, 3}, {8, 3}, {7, 3}, {6, 2}, {5, 2}, {4, 2}};
  ASSERT_EQ(r.changes.size(), expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(r.changes[n].kt, expected[n].first) << n;
    EXPECT_EQ(r.changes[n].cus, expected[n].second) << n;
  }
  // The cells that a moved bottom takes in or gives up hold 1e-6 m of width.
  EXPECT_LT(r.worst_balance, 1e-9);
  EXPECT_EQ(r.open_face, "");
  // The warning file holds the bottom moves of the first segment and of the
  // boundary column before it, and no volume warning; the end of the run
  // keeps it.
  ASSERT_TRUE(exists("tv.wrn"));
  const std::string wrn = read_file("tv.wrn");
  std::istringstream lines(wrn);
  std::string moves;
  for (std::string l; std::getline(lines, l);) moves += l.substr(0, l.find(" at iteration ")) + "\n";
  EXPECT_EQ(moves,
            "Lowering bottom segment        1\nLowering bottom segment        2\n"
            "Raising bottom layer at segment        1\nRaising bottom layer at segment        2\n")
      << wrn;
}

TEST(CaseUpstreamSegments, ArmDrainedPastItsLastSegmentStops) {
  ScratchDir dir;
  write_arm(2, 0.0);
  double jday_at_stop = 0.0;
  int nit_at_stop = 0, after_stop = 0;
  bool stopped = false;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.adjust_active_grid, [&] {
      if (ERROR_STOP && !stopped) {
        stopped = true;
        jday_at_stop = JDAY;
        nit_at_stop = NIT;
      }
    });
    for (auto* op : {&ops.check_balances, &ops.end_of_step_update, &ops.write_outputs})
      call_after(*op, [&] { after_stop += stopped ? 1 : 0; });
  });
  EXPECT_EQ(status, "Runtime error - see tv.err");
  ASSERT_TRUE(stopped);
  EXPECT_EQ(after_stop, 0) << "no balance check, end-of-step update or output after the stop";
  EXPECT_EQ(JDAY, jday_at_stop);
  EXPECT_EQ(NIT, nit_at_stop);
  ASSERT_TRUE(exists("tv.err"));
  const std::string err = read_file("tv.err");
  const std::string second = "Julian day = " + edit_F(jday_at_stop, 0, 2) + " at iteration " +
                             std::to_string(nit_at_stop) + " with water surface layer = 9\n";
  EXPECT_EQ(err.substr(0, err.find('\n', err.find('\n') + 1) + 1),
            "Fatal error - insufficient segments in branch 1\n" + second)
      << err;
  EXPECT_NE(err.find("Minimum water surface located at segment "), std::string::npos);
  EXPECT_NE(err.find(" with bottom layer at 9\n"), std::string::npos);
  EXPECT_TRUE(exists("TVErrordump.opt"));

  std::filesystem::remove("tv.err");
  const ProgramResult p = run_program(TV_PROGRAM);
  EXPECT_NE(p.exit_status, 0);
  EXPECT_EQ(read_file("tv.err"), err);
}

// The branch card's refused values: the line each leaves in tv.err, and the
// program's exit status.
TEST(CaseUpstreamSegments, BranchCardValuesThatCannotWorkAreRefused) {
  struct Row {
    const char* what;
    int field;
    const char* text;
    double surface;
    const char* line;
  };
  const Row rows[] = {
      {"downstream head in no branch", 4, "11", 8.5,
       "Input error in tv_con.npt, line 46, columns 33-40, DOWNSTREAM_HEAD_SEGMENT: a downstream head segment must be "
       "a segment of a branch \"      11\""},
      {"no layer required", 7, "0", 8.5,
       "Input error in tv_con.npt, line 46, columns 57-64, BRANCH_MIN_LAYERS: a branch's segments need at least 1 "
       "active layer \"       0\""},
      {"a branch dry at the start", 7, "4", 4.5,
       "Input error in tv_con.npt, line 46, columns 57-64, BRANCH_MIN_LAYERS: branch 1 has no segment with this many "
       "active layers below the starting surface layer 7 \"       4\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScratchDir dir;
    HydroCase c = arm_case(1, 0.0);
    c.control.set(11, 1, r.field, r.text);
    for (double& s : c.surface) s = r.surface;
    c.write();
    const ProgramResult p = run_program(TV_PROGRAM);
    EXPECT_NE(p.exit_status, 0);
    ASSERT_TRUE(exists("tv.err"));
    EXPECT_EQ(read_file("tv.err"), std::string(r.line) + "\n");
  }
}

}  // namespace
}  // namespace tv
