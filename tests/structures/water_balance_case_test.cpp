// The sources and sinks with moving water, run in process on a closed basin
// and on a flow-through branch: evaporation lowers the basin by its rate,
// precipitation raises it, and a branch whose inflow equals its outflow keeps
// its volume and carries the flow through every face.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <string>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "driver/run_model.h"
#include "output/finish_run.h"
#include "support/boundary_files.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

// The initial surface of the bathymetry the fixture writes.
constexpr double START_SURFACE = 104.5;

// A basin of ten segments of 1000 m, 30 m wide, from day 60 to `end`:
// water at 20 deg C, air 15 deg C, dew point 10 deg C, 3 m/s of wind at 2 m.
struct Basin {
  ControlFile c;
  std::string wind = "3.0";
  explicit Basin(double end) : Basin(end, shape()) {}
  explicit Basin(double end, const CaseShape& s) : c(s) {
    c.set(5, 1, 2, std::to_string(end));
    c.set(13, 1, 1, "20.0");
    c.set(15, 1, 4, "     OFF");  // no heat exchange: the water stays at 20 deg C
    c.set(17, 1, 9, "2.0");
  }
  static CaseShape shape(int branches = 1) {
    CaseShape s;
    s.branches = branches;
    s.segments_per_branch = 10;
    s.structmax = 1;
    return s;
  }
  // The outlet of branch 1, a point sink at 102.5 m drawing from layers 2-5.
  void outlet() {
    c.set(22, 1, 1, "1");
    c.set(23, 1, 1, "     OFF").set(24, 1, 1, "2").set(25, 1, 1, "5").set(26, 1, 1, "   POINT");
    c.set(27, 1, 1, "102.5").set(28, 1, 1, "0.0");
  }
  // Write the case, run it, and return the mean surface of its segments at
  // the end of the run (m) with the flow through their faces (m^3/s).
  struct Result {
    int exit_status;
    double mean_surface;
    double least_face_flow, most_face_flow;
    std::vector<double> face_flow;  // Q of every segment
    double volume_change;           // m^3
    double unbooked_head_volume;    // m^3
    std::string warnings;
  };
  Result run(const std::function<void()>& files = [] {}) {
    write_case(c);
    write_boundary_files(c.shape());
    write_file("met1.npt", "meteorology\n\n\n" + f8("0.0") + f8("15.0") + f8("10.0") + f8(wind) + f8("0.0") +
                               f8("5.0") + "\n" + f8("99999.0") + f8("15.0") + f8("10.0") + f8(wind) + f8("0.0") +
                               f8("5.0") + "\n");
    write_file("el_obs.npt", observed_elevations());
    files();
    Result r{};
    RunOperations& ops = run_operations();
    const RunOperations saved = ops;
    ops.show_run_end = [](Dialog*, const Text<72>&, int) {};
    ops.finish_run = [&r] {
      double s = 0.0;
      r.least_face_flow = 1e30;
      r.most_face_flow = -1e30;
      // The flow a face carries is the one continuity fixed (QC); Q is the
      // flow the momentum step predicted before that correction.
      for (int i = 2; i <= 11; ++i) {
        s += ELWS(i);
        if (i < 11) {
          r.least_face_flow = std::min(r.least_face_flow, QC(i));
          r.most_face_flow = std::max(r.most_face_flow, QC(i));
        }
      }
      r.mean_surface = s / 10.0;
      r.face_flow.assign(QC.begin(), QC.end());
      // Volume above the start surface of every branch's segments, all 30 m
      // wide at the surface, and the last step's head volume not yet booked.
      r.volume_change = 0.0;
      for (int jb = 1; jb <= NBRANCHES; ++jb)
        for (int i = BRANCH_UP_SEGMENT(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
          r.volume_change += (ELWS(i) - START_SURFACE) * 30.0 * SEGMENT_LENGTH(i);
      r.unbooked_head_volume = 0.0;
      for (int k = 1; k <= NLAYERS; ++k) r.unbooked_head_volume += DOWNSTREAM_HEAD_STEP_VOLUME(k, NBRANCHES);

      FINISH_RUN();
    };
    RUN_MODEL(nullptr);
    ops = saved;
    r.exit_status = ERROR_STOP ? 1 : 0;
    r.warnings = exists("tv.wrn") ? read_file("tv.wrn") : "";
    return r;
  }
};

TEST(CaseWaterBalance, ClosedBasinFallsByItsEvaporation) {
  ScratchDir dir;
  Basin b(61.0);
  b.c.set(14, 1, 5, "      ON");
  const auto r = b.run();
  ASSERT_EQ(r.exit_status, 0) << read_file("tv.err");
  // 112.72 W/m^2 of latent heat: 3.975 mm a day.
  EXPECT_NEAR(START_SURFACE - r.mean_surface, 3.975e-3, 0.005 * 3.975e-3);
}

TEST(CaseWaterBalance, PrecipitationRaisesTheBasin) {
  ScratchDir dir;
  Basin b(61.0);
  b.c.set(14, 1, 6, "      ON");
  const auto r = b.run([] {
    write_file("pre_br1.npt", "precipitation\n\n\n" + f8("0.0") + f8("1.1574-7") + "\n" + f8("99999.0") +
                                  f8("1.1574-7") + "\n");
  });
  ASSERT_EQ(r.exit_status, 0) << read_file("tv.err");
  EXPECT_NEAR(r.mean_surface - START_SURFACE, 0.010, 0.005 * 0.010);
}

// The longest step of the moving-water cases. At the default 3600 s the
// explicit bottom friction of the deepest cell (a rate of 2 f (B + 2h) |U| / A
// = 7.4e-4 1/s at 0.055 m/s) is past its limit of about 2700 s and keeps a
// two-step oscillation of the face flows going; the k-epsilon viscosity still
// swings with the flow at 300-600 s and settles at 200 s and below; and the
// side arm's head booking, a step late, couples the junction stably only for
// steps of the order of sqrt(Xc A_h / (g A_face)), a few hundred seconds here.
const char* const MOVING_WATER_DLT_MAX = "120.0";

// Ten days of 10 m^3/s in at the upstream end and out through the outlet.
Basin::Result flow_through() {
  Basin b(70.0);
  b.wind = "0.0";  // no wind setup sloshing through the faces
  b.c.set(8, 1, 1, MOVING_WATER_DLT_MAX);
  b.outlet();
  return b.run([] {
    for (const char* name : {"qin_br1.npt", "qot_br1.npt"})
      write_file(name, "flow\n\n\n" + f8("0.0") + f8("10.0") + "\n" + f8("99999.0") + f8("10.0") + "\n");
    write_file("tin_br1.npt", "temperature\n\n\n" + f8("0.0") + f8("20.0") + "\n" + f8("99999.0") + f8("20.0") + "\n");
  });
}

TEST(CaseWaterBalance, FlowThroughBranchKeepsItsVolumeOverTenDays) {
  ScratchDir dir;
  const auto r = flow_through();
  ASSERT_EQ(r.exit_status, 0) << read_file("tv.err");
  // 0.1 % of the volume, 10 x 1000 m x 30 m x 4.5 m, is 4.5 mm of surface.
  EXPECT_NEAR(r.mean_surface, START_SURFACE, 4.5e-3);
}

TEST(CaseWaterBalance, FlowThroughBranchCarriesItsFlowThroughEveryFace) {
  ScratchDir dir;
  const auto r = flow_through();
  ASSERT_EQ(r.exit_status, 0) << read_file("tv.err");
  EXPECT_NEAR(r.least_face_flow, 10.0, 0.01);
  EXPECT_NEAR(r.most_face_flow, 10.0, 0.01);
}

// A side arm (branch 2) carrying 5 m^3/s ends at an internal head on segment
// 6 of the main stem, which takes 10 m^3/s in and releases 15 m^3/s.
Basin::Result side_arm() {
  Basin b(70.0, Basin::shape(2));
  b.wind = "0.0";
  b.c.set(8, 1, 1, MOVING_WATER_DLT_MAX);
  b.outlet();
  b.c.set(11, 2, 4, "6");
  return b.run([] {
    auto series = [](const char* name, const char* v) {
      write_file(name, "series\n\n\n" + f8("0.0") + f8(v) + "\n" + f8("99999.0") + f8(v) + "\n");
    };
    series("qin_br1.npt", "10.0");
    series("qin_br2.npt", "5.0");
    series("qot_br1.npt", "15.0");
    series("tin_br1.npt", "20.0");
    series("tin_br2.npt", "20.0");
  });
}

// The inflows equal the outflow: the volume of both branches changes only by
// the side arm's last step, which the main stem books a step later.
TEST(CaseWaterBalance, SideArmVolumeChangesByItsUnbookedLastStep) {
  ScratchDir dir;
  const auto r = side_arm();
  ASSERT_EQ(r.exit_status, 0) << read_file("tv.err");
  ASSERT_GT(r.unbooked_head_volume, 0.0);
  EXPECT_NEAR(r.volume_change, -r.unbooked_head_volume, 0.05 * r.unbooked_head_volume);
}

TEST(CaseWaterBalance, SideArmMainStemCarriesBothFlowsBelowTheJunction) {
  ScratchDir dir;
  const auto r = side_arm();
  ASSERT_EQ(r.exit_status, 0) << read_file("tv.err");
  for (int i = 6; i <= 10; ++i) EXPECT_NEAR(r.face_flow[static_cast<std::size_t>(i - 1)], 15.0, 0.015) << i;
}

}  // namespace
}  // namespace tv
