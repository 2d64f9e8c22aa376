// Whole runs of the hydrodynamics on the small physical cases, through the
// run driver, as a modeller would judge them: still water stays still, a
// tilted basin sloshes with Merian's period, a sloped channel carries
// Manning's flow at normal depth, a steady wind sets the surface up, water is
// neither made nor lost, and a step too long for the scheme is redone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "common/control_scalars.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double G = 9.81;
constexpr int US = 2;  // first segment of every case's branch

int last_segment() { return BRANCH_DOWN_SEGMENT(1); }

// Water volume of the branch's cells at the start-of-step level, m^3.
double branch_volume() {
  double v = 0.0;
  for (int i = US; i <= last_segment(); ++i)
    for (int k = KT; k <= KBOT(i); ++k) v += CELL_AREA(k, i) * SEGMENT_LENGTH(i);
  return v;
}

// Continuity of the accepted attempt, before the end-of-step update: the
// largest residual, relative to the flows it balances, of (1) each column's
// storage change against its face flows and sources, and (2) each cell below
// the surface cell against its face flows, the flows through its top and
// bottom faces and its source.
double continuity_residual() {
  double worst = 0.0;
  for (int i = US; i <= last_segment(); ++i) {
    const double x = SEGMENT_LENGTH(i);
    double in = 0.0, out = 0.0, source = 0.0;
    for (int k = KT; k <= KBOT(i); ++k) {
      in += U(k, i - 1) * BHR(k, i - 1);
      out += U(k, i) * BHR(k, i);
      source += CELL_SOURCE_FLOW(k, i);
    }
    const double storage = (CELL_AREA_NEW(KT, i) - CELL_AREA(KT, i)) * x / DLT;
    // the storage is the difference of two surface-cell areas: its round-off
    // scales with the cell's volume over the step
    const double scale =
        std::abs(in) + std::abs(out) + std::abs(source) + std::abs(CELL_AREA(KT, i)) * x / DLT + 1e-30;
    worst = std::max(worst, std::abs(storage - (in - out + source)) / scale);
    for (int k = KT + 1; k <= KBOT(i); ++k) {
      const double side = FULL_FACE_AREA(k, i) * U(k, i) - FULL_FACE_AREA(k, i - 1) * U(k, i - 1);
      const double top = W(k - 1, i) * LAYER_BOTTOM_WIDTH(k - 1, i) * x;
      const double bottom = W(k, i) * LAYER_BOTTOM_WIDTH(k, i) * x;
      const double cell_scale = std::abs(side) + std::abs(top) + std::abs(bottom) +
                                std::abs(CELL_SOURCE_FLOW(k, i)) + 1e-30;
      worst = std::max(worst, std::abs(top - bottom - side + CELL_SOURCE_FLOW(k, i)) / cell_scale);
    }
  }
  return worst;
}

// The steps of a closed-basin run as they end: time, elevations at both ends,
// the basin's water volume and the continuity residual of the step.
struct BasinStep {
  double seconds, upstream_elevation, downstream_elevation, volume, residual;
};

struct BasinRun {
  std::string status;
  std::vector<BasinStep> steps;
  double initial_volume = 0.0;
  int rejected = 0, nv = 0;
};

BasinRun run_basin(const std::function<void(RunOperations&)>& more = {}) {
  BasinRun r;
  double residual = 0.0;
  r.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.initialize_model, [&] {
      KT = WATERBODY_SURFACE_LAYER(1);
      r.initial_volume = branch_volume();
    });
    call_after(ops.accept_step, [&] { residual = continuity_residual(); });
    call_after(ops.end_of_step_update, [&] {
      KT = WATERBODY_SURFACE_LAYER(1);
      r.steps.push_back({ELAPSED_SECONDS - START_DAY * 86400.0, ELWS(US), ELWS(last_segment()), branch_volume(),
                         residual});
      r.nv = NV;
    });
    after_decision(ops, [&](StepDecision d) { r.rejected += d == StepDecision::rejected; });
    if (more) more(ops);
  });
  return r;
}

// Closed basins conserve their water to round-off, cell by cell and as a
// whole, and the volume check finds nothing to report.
void expect_conserved(const BasinRun& r) {
  ASSERT_FALSE(r.steps.empty());
  double drift = 0.0, residual = 0.0;
  for (const BasinStep& s : r.steps) {
    drift = std::max(drift, std::abs(s.volume - r.initial_volume) / r.initial_volume);
    residual = std::max(residual, s.residual);
  }
  EXPECT_LT(drift, 1e-10);
  EXPECT_LT(residual, 1e-12);
  EXPECT_EQ(read_file("tv.wrn").find("spatial change"), std::string::npos) << read_file("tv.wrn");
}

TEST(CaseLakeAtRest, StillWaterStaysStillAtTheLongestStep) {
  ScratchDir dir;
  HydroCase c = lake_at_rest();
  c.write();
  int attempts = 0;
  double worst_u = 0.0, worst_w = 0.0, worst_surface = 0.0, worst_dlt = 0.0, worst_throughflow = 0.0;
  bool longest_stable_step = true;
  BasinRun r = run_basin([&](RunOperations& ops) {
    after_decision(ops, [&](StepDecision) {
      ++attempts;
      // no cell limits the step: every cell's stable step is 1/1e-20
      longest_stable_step = longest_stable_step && DLT_STABLE == DLT_MAXIMUM(1) / DLT_FRACTION(1);
      for (int i = US; i <= last_segment(); ++i)
        for (int k = KT; k <= KBOT(i); ++k) worst_throughflow = std::max(worst_throughflow, std::abs(CELL_THROUGHFLOW(k, i)));
    });
    call_after(ops.end_of_step_update, [&] {
      worst_dlt = std::max(worst_dlt, std::abs(DLT - 600.0));
      for (int i = US - 1; i <= last_segment() + 1; ++i) {
        worst_surface = std::max(worst_surface, std::abs(ELWS(i) - BASIN_DEPTH));
        for (int k = KT; k <= KBOT(i); ++k) {
          worst_u = std::max(worst_u, std::abs(U(k, i)));
          worst_w = std::max(worst_w, std::abs(W(k, i)));
        }
      }
    });
  });
  EXPECT_TRUE(normal_termination(r.status)) << r.status;
  EXPECT_EQ(r.steps.size(), 144u);  // one day of 600 s steps
  EXPECT_EQ(attempts, 144);
  EXPECT_EQ(r.nv, 0);
  EXPECT_TRUE(longest_stable_step);
  EXPECT_EQ(worst_throughflow, 0.0);
  EXPECT_LT(worst_surface, 1e-12);
  EXPECT_LT(worst_u, 1e-14);
  EXPECT_LT(worst_w, 1e-14);
  EXPECT_LT(worst_dlt, 1e-9);
  expect_conserved(r);
  EXPECT_FALSE(exists("tv.wrn")) << read_file("tv.wrn");
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
}

// Times at which the elevation deviation e(t) crosses zero upwards, linearly
// interpolated between steps.
std::vector<double> upward_crossings(const std::vector<double>& t, const std::vector<double>& e) {
  std::vector<double> c;
  for (std::size_t n = 1; n < t.size(); ++n)
    if (e[n - 1] < 0.0 && e[n] >= 0.0) c.push_back(t[n - 1] + (t[n] - t[n - 1]) * (-e[n - 1]) / (e[n] - e[n - 1]));
  return c;
}

TEST(CaseSeiche, EndElevationOscillatesWithMeriansPeriodAndDecays) {
  ScratchDir dir;
  HydroCase c = seiche();
  c.write();
  BasinRun r = run_basin();
  EXPECT_TRUE(normal_termination(r.status)) << r.status;
  std::vector<double> t{0.0}, e{c.surface[static_cast<std::size_t>(BASIN_SEGMENTS)] - BASIN_DEPTH};
  for (const BasinStep& s : r.steps) {
    t.push_back(s.seconds);
    e.push_back(s.downstream_elevation - BASIN_DEPTH);
  }
  const double merian = 2.0 * BASIN_LENGTH / std::sqrt(G * BASIN_DEPTH);
  EXPECT_NEAR(merian, 2019.0, 0.5);
  const std::vector<double> up = upward_crossings(t, e);
  ASSERT_GE(up.size(), 4u);
  for (std::size_t n = 1; n < up.size(); ++n) EXPECT_NEAR(up[n] - up[n - 1], merian, 0.03 * merian) << "period " << n;
  EXPECT_NEAR((up.back() - up.front()) / static_cast<double>(up.size() - 1), merian, 0.03 * merian);
  // The trough of each period (the downstream end starts low) is shallower
  // than the one before.
  std::vector<double> troughs;
  double low = 0.0, start = 0.0;
  for (std::size_t n = 0; n < t.size(); ++n) {
    if (t[n] - start >= merian) {
      troughs.push_back(low);
      low = 0.0;
      start += merian;
    }
    low = std::min(low, e[n]);
  }
  ASSERT_GE(troughs.size(), 4u);
  EXPECT_LT(troughs.front(), -0.04);
  for (std::size_t n = 1; n < troughs.size(); ++n) EXPECT_GT(troughs[n], troughs[n - 1]) << "period " << n;
  EXPECT_LT(troughs.back(), 0.0);  // still oscillating, not smeared flat
  expect_conserved(r);
  EXPECT_EQ(r.nv, 0);
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
}

TEST(CaseWindSetup, SurfaceSlopeBalancesTheWindStressWithAReturnFlow) {
  ScratchDir dir;
  HydroCase c = wind_setup();
  c.write();
  double drag = 0.0, shear = 0.0;
  std::vector<double> surface_u, bottom_u, net_flow, gross_flow;
  BasinRun r = run_basin([&](RunOperations& ops) {
    call_after(ops.waterbody_loop_1, [&] {
      drag = WIND_DRAG_COEFFICIENT(11);
      shear = WIND_SHEAR_ALONG_SEGMENT(11);
    });
    call_after(ops.end_of_step_update, [&] {
      surface_u.assign(static_cast<std::size_t>(last_segment()), 0.0);
      bottom_u.assign(static_cast<std::size_t>(last_segment()), 0.0);
      for (int i = US; i < last_segment(); ++i) {
        surface_u[static_cast<std::size_t>(i)] = U(KT, i);
        bottom_u[static_cast<std::size_t>(i)] = U(FACE_BOTTOM_LAYER(i), i);
      }
      // the flow through the middle face: net, and the sum of its layers' magnitudes
      double q = 0.0, gross = 0.0;
      for (int k = KT; k <= FACE_BOTTOM_LAYER(11); ++k) {
        q += U(k, 11) * BHR(k, 11);
        gross += std::abs(U(k, 11) * BHR(k, 11));
      }
      net_flow.push_back(q);
      gross_flow.push_back(gross);
    });
  });
  EXPECT_TRUE(normal_termination(r.status)) << r.status;
  // 10 m/s at 10 m: drag 0.0005 sqrt(10), kinematic stress CD W^2 rho_air / 1000
  EXPECT_NEAR(drag, 1.5811e-3, 1e-7);
  EXPECT_NEAR(shear, 1.976424e-4, 1e-10);
  const double balance = 1.976424e-4 / (G * BASIN_DEPTH);
  EXPECT_NEAR(balance, 2.0147e-6, 1e-10);
  // The means over the last four seiche periods of the second day: the
  // slope, and the net and gross flow through the middle face.
  const double window = 4.0 * 2019.0, end = r.steps.back().seconds;
  double sum = 0.0, net = 0.0, gross = 0.0;
  int n = 0;
  for (std::size_t j = 0; j < r.steps.size(); ++j) {
    const BasinStep& s = r.steps[j];
    if (s.seconds <= end - window) continue;
    sum += (s.downstream_elevation - s.upstream_elevation) / ((BASIN_SEGMENTS - 1) * BASIN_SEGMENT_LENGTH);
    net += net_flow[j];
    gross += gross_flow[j];
    ++n;
  }
  ASSERT_GT(n, 0);
  const double slope = sum / n;
  EXPECT_GT(slope, 0.95 * balance);
  EXPECT_LT(slope, 1.5 * balance);
  // Downwind at the surface, upwind at the bed, and no net flow through a face.
  for (int i = US + 1; i < BASIN_SEGMENTS; ++i) {
    EXPECT_GT(surface_u[static_cast<std::size_t>(i)], 0.0) << "face " << i;
    EXPECT_LT(bottom_u[static_cast<std::size_t>(i)], 0.0) << "face " << i;
  }
  EXPECT_GT(gross, 0.0);
  EXPECT_LT(std::abs(net), 0.01 * gross);
  expect_conserved(r);
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
}

TEST(CaseUniformFlow, ChannelCarriesManningsFlowAtNormalDepth) {
  ScratchDir dir;
  HydroCase c = uniform_flow();
  // the stable step of the throughflow alone (the mixing terms would add a
  // few tenths of a per cent)
  c.limits(false, false);
  c.write();
  std::vector<double> dlts;
  double stable = 0.0, longest = 0.0;
  int rejected = 0;
  std::vector<double> depth, velocity, q;
  std::string status = run_case_in_process([&](RunOperations& ops) {
    after_decision(ops, [&](StepDecision d) {
      dlts.push_back(DLT);
      longest = DLT_STABLE;
      rejected += d == StepDecision::rejected;
      // The stable step of the cells, above the 300 s that the decision
      // starts from: with the limits off, the time for a cell's throughflow
      // to pass its length.
      stable = 1e20;
      for (int i = US; i <= last_segment(); ++i)
        for (int k = KT; k <= KBOT(i); ++k)
          stable = std::min(stable, 1.0 / ((CELL_THROUGHFLOW(k, i) / CELL_AREA_NEW(k, i)) / SEGMENT_LENGTH(i) + 1e-20));
    });
    call_after(ops.end_of_step_update, [&] {
      KT = WATERBODY_SURFACE_LAYER(1);
      depth.clear();
      velocity.clear();
      q.clear();
      for (int i = US; i <= last_segment(); ++i) {
        depth.push_back(ELWS(i) - LAYER_TOP_ELEVATION(KBOT(i) + 1, i));
        velocity.push_back(U(KT, i));
      }
      for (int i = US - 1; i <= last_segment(); ++i) q.push_back(Q(i));
    });
  });
  EXPECT_TRUE(normal_termination(status)) << status;
  // Manning: U = R^(2/3) S^(1/2) / n with R = 40/24 m
  const double manning = std::pow(40.0 / 24.0, 2.0 / 3.0) * std::sqrt(CHANNEL_SLOPE) / 0.03;
  EXPECT_NEAR(manning, 0.4686, 1e-4);
  EXPECT_NEAR(manning * CHANNEL_WIDTH * CHANNEL_DEPTH, CHANNEL_FLOW, 1e-3);
  ASSERT_EQ(depth.size(), static_cast<std::size_t>(CHANNEL_SEGMENTS));
  for (std::size_t i = 0; i < depth.size(); ++i) {
    EXPECT_NEAR(depth[i], CHANNEL_DEPTH, 0.02 * CHANNEL_DEPTH) << "segment " << i + US;
    EXPECT_NEAR(velocity[i], manning, 0.02 * manning) << "face " << i + US;
  }
  // the same flow through every face, the inflow's
  for (std::size_t i = 0; i < q.size(); ++i) EXPECT_NEAR(q[i], CHANNEL_FLOW, 1e-6 * CHANNEL_FLOW) << "face " << i + 1;
  // the step stays at its maximum; the throughflow alone allows DX / U
  EXPECT_EQ(rejected, 0);
  for (double d : dlts) EXPECT_EQ(d, 300.0);
  EXPECT_EQ(longest, 300.0 / 0.9);  // no cell limits the step
  EXPECT_NEAR(stable, 2134.1, 0.002 * 2134.1);
  EXPECT_FALSE(exists("tv.wrn")) << read_file("tv.wrn");
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
}

}  // namespace
}  // namespace tv
