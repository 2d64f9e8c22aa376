// A whole run of the k-epsilon closure in a steady, wide open channel, as a
// modeller would judge a turbulence closure: the bed layer carries Chezy's
// velocity, the eddy viscosity near the bed follows the parabolic profile
// kappa u* z (1 - z/h) of uniform channel flow, the velocity follows the log
// law u*/kappa ln z there, and the viscosity stays within its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/control_scalars.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double G = 9.81;
constexpr double KAPPA = 0.41;

// The velocities (m/s) and face viscosities (m^2/s) of the middle face,
// from the bed layer up: u[j] at the centre of the j-th cell above the bed,
// az[j] at the interface on top of it (none on top of the surface cell).
struct Profile {
  std::vector<double> u, az;
};

// What a run of the channel leaves: the middle face's profile at the end and
// an hour before it, the depths of the segments at the end, and the range of
// the viscosities of every face of every attempt.
struct ChannelRun {
  std::string status;
  Profile end, hour_before;
  std::vector<double> depth;
  double lowest_az = 1e300, highest_az = 0.0, az_max = 0.0;
};

ChannelRun run_channel(int middle) {
  ChannelRun r;
  const double hour_before = (60.0 + (KEPS_HOURS - 1.0) / 24.0) * 86400.0;
  r.status = run_case_in_process([&](RunOperations& ops) {
    // the viscosities as the momentum and the transport of the step use them
    call_after(ops.waterbody_loop_1, [&] {
      const int kt = WATERBODY_SURFACE_LAYER(1);
      r.az_max = MAXIMUM_VERTICAL_EDDY_VISCOSITY(1);
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = kt; k <= std::min(KBOT(i), KBOT(i + 1)) - 1; ++k) {
          r.lowest_az = std::min(r.lowest_az, VERTICAL_EDDY_VISCOSITY(k, i));
          r.highest_az = std::max(r.highest_az, VERTICAL_EDDY_VISCOSITY(k, i));
        }
    });
    call_after(ops.end_of_step_update, [&] {
      const int kt = WATERBODY_SURFACE_LAYER(1);
      Profile p;
      for (int k = KBOT(middle); k >= kt; --k) {
        p.u.push_back(U(k, middle));
        if (k > kt) p.az.push_back(VERTICAL_EDDY_VISCOSITY(k - 1, middle));
      }
      if (ELAPSED_SECONDS <= hour_before) r.hour_before = p;
      r.end = p;
      r.depth.clear();
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        r.depth.push_back(ELWS(i) - LAYER_TOP_ELEVATION(KBOT(i) + 1, i));
    });
  });
  return r;
}

// Least-squares slope of y against x.
double fitted_slope(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
  for (std::size_t j = 0; j < x.size(); ++j) {
    sx += x[j];
    sy += y[j];
    sxx += x[j] * x[j];
    sxy += x[j] * y[j];
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

TEST(CaseKepsChannel, BedLayerViscosityAndLogLawOfUniformFlow) {
  ScratchDir dir;
  HydroCase c = keps_channel();
  c.write();
  const int middle = 2 + KEPS_SEGMENTS / 2;
  ChannelRun r = run_channel(middle);
  ASSERT_TRUE(normal_termination(r.status)) << r.status;
  const std::size_t layers = static_cast<std::size_t>(KEPS_DEPTH / KEPS_LAYER);
  ASSERT_EQ(r.end.u.size(), layers);
  ASSERT_EQ(r.hour_before.u.size(), layers);

  // Normal depth along the channel.
  ASSERT_EQ(r.depth.size(), static_cast<std::size_t>(KEPS_SEGMENTS));
  for (std::size_t i = 0; i < r.depth.size(); ++i)
    EXPECT_NEAR(r.depth[i], KEPS_DEPTH, 0.01 * KEPS_DEPTH) << "segment " << i + 2;

  // Steady: the start-up slosh has died out, and the last hour changes the
  // profile by less than 0.2 per cent.
  for (std::size_t j = 0; j < layers; ++j) {
    EXPECT_NEAR(r.end.u[j], r.hour_before.u[j], 2e-3 * r.end.u[j]) << "cell " << j;
    if (j + 1 < layers) {
      EXPECT_NEAR(r.end.az[j], r.hour_before.az[j], 2e-3 * r.end.az[j]) << "interface " << j;
    }
  }

  // The bed layer carries the friction of the bed: (g/C^2) u^2 = g h S. The
  // side walls of every layer take about 1 per cent of the column's weight,
  // which lowers the bed velocity by half that.
  const double ustar = std::sqrt(G * KEPS_DEPTH * KEPS_SLOPE);
  EXPECT_NEAR(ustar, 0.070036, 1e-6);
  const double chezy_u = ustar / std::sqrt(G / (KEPS_CHEZY * KEPS_CHEZY));
  EXPECT_NEAR(chezy_u, 1.118, 1e-3);
  EXPECT_NEAR(r.end.u[0], chezy_u, 0.02 * chezy_u);

  // Below mid-depth the viscosity follows the parabola kappa u* z (1 - z/h)
  // and the velocity the log law u*/kappa ln z.
  const double parabola[] = {0.0129, 0.0230, 0.0302, 0.0345};
  std::vector<double> ln_z, u;
  for (std::size_t j = 0; j < layers / 2; ++j) {
    const double z_cell = (static_cast<double>(j) + 0.5) * KEPS_LAYER;
    ln_z.push_back(std::log(z_cell));
    u.push_back(r.end.u[j]);
    const double z = static_cast<double>(j + 1) * KEPS_LAYER;
    if (z >= 0.5 * KEPS_DEPTH) continue;
    const double expected = KAPPA * ustar * z * (1.0 - z / KEPS_DEPTH);
    EXPECT_NEAR(expected, parabola[j], 5e-5);
    EXPECT_NEAR(r.end.az[j], expected, 0.25 * expected) << "z = " << z;
  }
  EXPECT_NEAR(ustar / KAPPA, 0.1708, 1e-4);
  EXPECT_NEAR(fitted_slope(ln_z, u), ustar / KAPPA, 0.15 * ustar / KAPPA);

  // Bounded viscosities everywhere, all the run.
  EXPECT_GE(r.lowest_az, 1.4e-6);
  EXPECT_LE(r.highest_az, r.az_max);
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
  // The start-up surge lifts the surface layer to layer 2, and the water of
  // the first segment above its top.
  EXPECT_EQ(read_file("tv.wrn"), "Water surface is above the top of layer 2 in segment 2 at day 60.006\n");
}

}  // namespace
}  // namespace tv
