// A Gaussian slug and a step front carried by a steady flow: the content is
// kept, the centroid moves at the flow speed, the slug spreads by the physical
// diffusivity (and, upwind, by the scheme's own U dx (1 - Cr) / 2), and the
// front is where the flow carried it, with the overshoots of the unlimited
// scheme and none with the limiter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "transport_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

// Centre of cell i of the first branch (segment 2 is the first cell), m.
double centre(int i, double dx) { return (i - 1.5) * dx; }

struct Moments {
  double content, centroid, sigma, peak;
};

// Content, centroid (m), spread (m) and peak of the water layer over the
// active cells of branch 1.
Moments moments(const Array<Real, 2>& f, double dx) {
  double m0 = 0.0, m1 = 0.0, peak = 0.0;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i) {
    m0 += f(2, i);
    m1 += centre(i, dx) * f(2, i);
    peak = std::max(peak, f(2, i));
  }
  m1 /= m0;
  double m2 = 0.0;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i) m2 += (centre(i, dx) - m1) * (centre(i, dx) - m1) * f(2, i);
  return Moments{m0, m1, std::sqrt(m2 / m0), peak};
}

TEST(Slug, MovesAtTheFlowSpeedAndSpreadsByTheDiffusivity) {
  // One layer, 20 m cells, U = 0.5 m/s, D = 5 m^2/s, DLT = 20 s (Cr = 0.5),
  // a Gaussian of 100 m centred on the cell at 1010 m, 180 steps (3600 s).
  const double dx = 20.0, u = 0.5, d = 5.0, sigma0 = 100.0;
  const int cells = 260, steps = 180;
  struct Case {
    Scheme scheme;
    double sigma, peak, peak_tolerance;
  };
  for (const Case& c : {Case{Scheme::quickest, std::sqrt(sigma0 * sigma0 + 2.0 * d * 3600.0), 0.46620, 5e-6},
                        // upwind adds its own diffusivity U dx (1 - Cr) / 2 = 2.5 m^2/s
                        Case{Scheme::upwind, std::sqrt(sigma0 * sigma0 + 2.0 * (d + 2.5) * 3600.0), 0.3948, 5e-5}}) {
    SCOPED_TRACE(scheme_name(c.scheme));
    Channel ch({cells}, 1, dx, 1.0, 10.0, c.scheme);
    DLT = 20.0;
    for (int i = 1; i <= NSEGMENTS; ++i) {
      U(2, i) = u;
      HORIZONTAL_DIFFUSIVITY(2, i) = d;
      const double x = centre(i, dx) - 1010.0;
      ch.old(2, i) = std::exp(-x * x / (2.0 * sigma0 * sigma0));
    }
    ch.weights();
    const Moments m0 = moments(ch.old, dx);
    for (int n = 0; n < steps; ++n) {
      ch.step();
      ch.advance();
    }
    const Moments m = moments(ch.old, dx);
    EXPECT_NEAR(m.content / m0.content, 1.0, 1e-14);
    EXPECT_NEAR((m.centroid - m0.centroid) / 1800.0, 1.0, 1e-9);
    EXPECT_NEAR(m.sigma / c.sigma, 1.0, 1e-6) << m.sigma;
    EXPECT_NEAR(m.peak / m0.peak, c.peak, c.peak_tolerance) << m.peak;
  }
  // The analytic peak of the physical spread: sigma0 / sigma.
  EXPECT_NEAR(sigma0 / std::sqrt(sigma0 * sigma0 + 2.0 * d * 3600.0), 0.46625, 5e-6);
}

// The front of a step from 20 to 10 at x = 4 km on 200 cells of 100 m,
// carried at U = 0.5 m/s with DLT = 100 s (Cr = 0.5) and no diffusion for 100
// steps; the inflow carries 20 and the outflow the last cell's value, through
// the sources, so that every cell keeps its area. With `reverse` the flow
// runs the other way and the step is mirrored.
struct Front {
  double crossing;  // x of the value 15, m, from the upstream end's frame
  double high, low;
  double gradient_sd;
};

Front run_front(Scheme scheme, bool reverse) {
  const double dx = 100.0, u = reverse ? -0.5 : 0.5, area = 10.0;
  const int cells = 200;
  Channel ch({cells}, 1, dx, 1.0, area, scheme);
  DLT = 100.0;
  const int first = CUS(1), last = BRANCH_DOWN_SEGMENT(1);
  for (int i = 1; i <= NSEGMENTS; ++i) {
    U(2, i) = u;
    // distance from the inflow end
    const double x = reverse ? (last - i + 0.5) * dx : centre(i, dx);
    ch.old(2, i) = x < 4000.0 ? 20.0 : 10.0;
  }
  ch.weights();
  const double q = std::fabs(u) * area;
  const int in = reverse ? last : first, out = reverse ? first : last;
  for (int n = 0; n < 100; ++n) {
    ch.source(2, in) = q * 20.0;
    ch.source(2, out) = -q * ch.old(2, out);
    ch.step();
    ch.advance();
  }
  Front f{0.0, -1e30, 1e30, 0.0};
  // The field along the flow, from the inflow end.
  std::vector<double> v;
  for (int n = 0; n < cells; ++n) v.push_back(ch.old(2, reverse ? last - n : first + n));
  for (double x : v) {
    f.high = std::max(f.high, x);
    f.low = std::min(f.low, x);
  }
  // The last downward crossing of 15, interpolated between cell centres.
  for (std::size_t n = 0; n + 1 < v.size(); ++n)
    if (v[n] >= 15.0 && v[n + 1] < 15.0) f.crossing = (static_cast<double>(n) + 0.5) * dx + (v[n] - 15.0) / (v[n] - v[n + 1]) * dx;
  // Standard deviation of the front's gradient (its drop from cell to cell).
  double g0 = 0.0, g1 = 0.0, g2 = 0.0;
  for (std::size_t n = 0; n + 1 < v.size(); ++n) {
    const double g = v[n] - v[n + 1], x = (static_cast<double>(n) + 1.0) * dx;
    g0 += g;
    g1 += g * x;
    g2 += g * x * x;
  }
  f.gradient_sd = std::sqrt(g2 / g0 - (g1 / g0) * (g1 / g0));
  return f;
}

TEST(Front, StandsWhereTheFlowCarriedItInEveryScheme) {
  for (bool reverse : {false, true})
    for (Scheme s : {Scheme::upwind, Scheme::quickest, Scheme::ultimate}) {
      SCOPED_TRACE(std::string(scheme_name(s)) + (reverse ? " reversed" : ""));
      const Front f = run_front(s, reverse);
      EXPECT_NEAR(f.crossing, 9000.0, 1e-3);
      if (s == Scheme::quickest) {
        EXPECT_NEAR(f.high, 20.510, 5e-4);
        EXPECT_NEAR(f.low, 9.490, 5e-4);
      } else {
        // upwind and the limiter make no new extremes
        EXPECT_LE(f.high, 20.0 + 1e-12);
        EXPECT_GE(f.low, 10.0 - 1e-12);
      }
      // upwind spreads the front binomially: sqrt(n Cr (1 - Cr)) dx
      if (s == Scheme::upwind) {
        EXPECT_NEAR(f.gradient_sd, 500.0, 1e-9);
      }
    }
}

TEST(Front, VerticalFrontStaysBoundedUnderTheLimiter) {
  // One column of 60 layers of 1 m, a step from 20 above layer 30 to 10
  // below, W = +-0.005 m/s with DLT = 100 s (Cr = 0.5), all of the vertical
  // advection explicit, 20 steps. The column's ends take the flow in and out
  // through the sources, as the horizontal front does.
  for (double w : {0.005, -0.005}) {
    SCOPED_TRACE(w);
    Channel ch({1}, 60, 100.0, 1.0, 10.0, Scheme::ultimate);
    DLT = 100.0;
    VERTICAL_IMPLICIT_WEIGHT(1) = 0.0;
    const int i = 2, kt = 2, kb = KBOT(i);
    for (int k = 1; k <= NLAYERS; ++k) {
      W(k, i) = w;
      ch.old(k, i) = k < 30 ? 20.0 : 10.0;
    }
    ch.weights();
    // flow per unit length of the segment through the top and bottom cells
    const double q = std::fabs(w) * 10.0 * 100.0;
    const int in = w > 0 ? kt : kb, out = w > 0 ? kb : kt;
    double high = -1e30, low = 1e30;
    for (int n = 0; n < 20; ++n) {
      ch.source(in, i) = q * ch.old(in, i);
      ch.source(out, i) = -q * ch.old(out, i);
      ch.step();
      ch.advance();
      for (int k = kt; k <= kb; ++k) {
        high = std::max(high, ch.old(k, i));
        low = std::min(low, ch.old(k, i));
      }
    }
    EXPECT_LE(high, 20.0 + 1e-12);
    EXPECT_GE(low, 10.0 - 1e-12);
    // the front moved 10 layers with the flow
    const int moved = w > 0 ? 40 : 20;
    EXPECT_NEAR(ch.old(moved - 1, i) + ch.old(moved, i), 30.0, 1.0);
  }
}

}  // namespace
}  // namespace tv
