// The stencil replacements at flow reversals, bottoms, barriers, the branch
// ends, the surface and the bed, told by what a face flux or a new value
// depends on: a cell the stencil must not use can change without changing the
// result, a cell it must use cannot. Then the diffusive part alone when
// nothing flows, the limiter data of the surface faces, and the kinetic term
// that only a run with constituents adds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "transport_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

// A branch of 8 segments (2..9) and 5 water layers (2..6) of 100 m x 1 m x
// 10 m, U = 0.3 m/s, W = 1e-4 m/s, D = 2 m^2/s, DLT = 100 s, a smooth field.
void base(Channel& ch) {
  DLT = 100.0;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      U(k, i) = 0.3;
      W(k, i) = 1e-4;
      HORIZONTAL_DIFFUSIVITY(k, i) = 2.0;
      TRANSPORT_VERTICAL_DIFFUSIVITY(k, i) = 1e-4;
      ch.old(k, i) = 10.0 + 0.7 * i + 0.3 * k + 0.05 * i * k;
    }
}

struct StencilCase {
  const char* name;
  Scheme scheme;
  std::function<void(Channel&)> setup;    // after the base state
  std::function<double(Channel&)> look;   // the value watched
  std::function<void(Channel&)> change;   // what changes between the two steps
  bool depends;                           // whether the watched value must change
};

double hf(int k, int i) { return HORIZONTAL_FACE_FLUX(k, i); }
double vf(int k, int i) { return VERTICAL_FACE_FLUX(k, i); }
auto bump(int k, int i) {
  return [k, i](Channel& ch) { ch.old(k, i) += 5.0; };
}

TEST(Stencil, EachFaceReadsTheCellsItShould) {
  const auto none = [](Channel&) {};
  const std::vector<StencilCase> cases = {
      {"flow reversal upstream: the face's own cell twice", Scheme::quickest,
       [](Channel&) { U(3, 3) = -0.1; }, [](Channel&) { return hf(3, 4); }, bump(3, 3), false},
      {"without the reversal the upstream neighbour counts", Scheme::quickest, none,
       [](Channel&) { return hf(3, 4); }, bump(3, 3), true},
      {"a layer below the upstream neighbour's bottom", Scheme::ultimate, [](Channel&) { KBOT(3) = 4; },
       [](Channel&) { return hf(5, 4); }, bump(5, 3), false},
      {"a barrier cell closes the face to the cell beyond", Scheme::quickest,
       [](Channel&) {
         BARRIER_CELL(3, 4) = true;
         HORIZONTAL_DIFFUSIVITY(3, 4) = 0.0;
       },
       [](Channel&) { return hf(3, 4); }, bump(3, 5), false},
      {"a barrier cell against the flow", Scheme::quickest,
       [](Channel&) {
         for (int i = 1; i <= NSEGMENTS; ++i) U(3, i) = -0.3;
         BARRIER_CELL(3, 4) = true;
         HORIZONTAL_DIFFUSIVITY(3, 4) = 0.0;
       },
       [](Channel&) { return hf(3, 4); }, bump(3, 5), false},
      {"the last face against the flow never reads beyond the end", Scheme::ultimate,
       [](Channel&) {
         for (int i = 1; i <= NSEGMENTS; ++i) U(3, i) = -0.3;
       },
       [](Channel&) { return hf(3, 8); }, bump(3, 10), false},
      {"the first face reads the boundary segment when water comes from it", Scheme::quickest, none,
       [](Channel&) { return hf(3, 2); }, bump(3, 1), true},
      {"the first face does not when the boundary face is still", Scheme::quickest, [](Channel&) { U(3, 1) = 0.0; },
       [](Channel&) { return hf(3, 2); }, bump(3, 1), false},
      {"surface face, downward flow: nothing above the surface", Scheme::ultimate, none,
       [](Channel&) { return vf(2, 5); }, bump(1, 5), false},
      {"surface face, upward flow: two cells below it", Scheme::quickest,
       [](Channel&) {
         for (int k = 1; k <= NLAYERS; ++k) W(k, 5) = -1e-4;
       },
       [](Channel&) { return vf(2, 5); }, bump(4, 5), true},
      {"deepest face, upward flow: nothing below the bed", Scheme::ultimate,
       [](Channel&) {
         for (int k = 1; k <= NLAYERS; ++k) W(k, 5) = -1e-4;
       },
       [](Channel&) { return vf(5, 5); }, bump(7, 5), false},
      {"deepest face, downward flow: the cell above counts", Scheme::quickest, none,
       [](Channel&) { return vf(5, 5); }, bump(4, 5), true},
      {"a face below the downstream neighbour's bed carries no diffusion", Scheme::quickest,
       [](Channel&) {
         KBOT(5) = 4;
         for (int k = 5; k <= 6; ++k) U(k, 4) = 0.0;
       },
       [](Channel& ch) { return ch.fresh(6, 4); }, bump(6, 5), false},
      {"one-layer branch: the vertical term reads only empty faces", Scheme::ultimate,
       [](Channel&) {
         for (int i = 1; i <= NSEGMENTS; ++i) KBOT(i) = 2;
       },
       [](Channel& ch) { return ch.fresh(2, 5); },
       [](Channel&) {
         for (int i = 1; i <= NSEGMENTS; ++i) {
           VERTICAL_FACE_FLUX(1, i) = VERTICAL_FACE_FLUX(2, i) = 7.0;
           W(1, i) = W(2, i) = 0.01;
         }
       },
       false},
      {"no kinetic term without constituents", Scheme::quickest, [](Channel&) { CONSTITUENTS_ON = false; },
       [](Channel& ch) { return ch.fresh(3, 4); }, [](Channel& ch) { ch.kinetic(3, 4) = 1e-3; }, false},
      {"the kinetic term with constituents", Scheme::quickest, [](Channel&) { CONSTITUENTS_ON = true; },
       [](Channel& ch) { return ch.fresh(3, 4); }, [](Channel& ch) { ch.kinetic(3, 4) = 1e-3; }, true},
  };
  for (const StencilCase& c : cases) {
    SCOPED_TRACE(c.name);
    Channel ch({8}, 5, 100.0, 1.0, 10.0, c.scheme);
    base(ch);
    c.setup(ch);
    ch.weights();
    ch.step();
    const double before = c.look(ch);
    c.change(ch);
    ch.step();
    const double after = c.look(ch);
    if (c.depends)
      EXPECT_NE(before, after);
    else
      EXPECT_EQ(before, after);
    ASSERT_TRUE(std::isfinite(after));
  }
  CONSTITUENTS_ON = false;
}

TEST(Stencil, WithoutFlowOnlyDiffusionCrosses) {
  for (Scheme s : {Scheme::upwind, Scheme::quickest, Scheme::ultimate}) {
    SCOPED_TRACE(scheme_name(s));
    Channel ch({8}, 5, 100.0, 1.0, 10.0, s);
    base(ch);
    U.fill(0.0);
    W.fill(0.0);
    ch.weights();
    ch.step();
    for (int i = 2; i <= 8; ++i)
      for (int k = 2; k <= 6; ++k) {
        EXPECT_NEAR(hf(k, i), 2.0 * (ch.old(k, i + 1) - ch.old(k, i)) / 100.0, 1e-15) << k << " " << i;
        if (k < 6) {
          EXPECT_EQ(vf(k, i), 0.0);
        }
      }
  }
}

TEST(Stencil, SurfaceFacesTakeTheirLimiterFromTheActualThicknesses) {
  Channel ch({3}, 5, 100.0, 1.0, 10.0, Scheme::ultimate);
  base(ch);
  for (int i = 1; i <= NSEGMENTS; ++i) {
    H1(2, i) = 0.4;  // a thin surface cell
    LAYER_CENTRE_DISTANCE_NEW(2, i) = 0.7;
  }
  W(2, 3) = -1e-4;  // face KT of segment 3 upward, of segment 2 downward
  ch.weights();
  ch.loop_state(1);
  TRANSPORT_VERTICAL_COEFFICIENTS();
  const TransportFaceCoefficients down = vertical_face_coefficients(2, 2), up = vertical_face_coefficients(2, 3);
  EXPECT_EQ(down.limit_ratio, 1.0);
  EXPECT_EQ(down.limit_curv[0], 1.0);
  EXPECT_EQ(down.limit_curv[1], -2.0);
  EXPECT_EQ(down.limit_curv[2], 1.0);
  EXPECT_EQ(up.limit_ratio, 1.0);
  // upward: the curvature of the cell below the surface over the surface
  // cell's centre distance, 2 h^2 / (2 e) / e with h = 1, e = 0.7
  EXPECT_DOUBLE_EQ(up.limit_curv[0], 2.0 / 1.4 / 0.7);
  EXPECT_DOUBLE_EQ(up.limit_curv[1], -2.0 / (0.7 * 0.7));
  for (const TransportFaceCoefficients& f : {down, up})
    EXPECT_NEAR(f.weight[0] + f.weight[1] + f.weight[2], 1.0, 1e-14);
  // the face below the surface face, downward: ratio of the actual distances
  EXPECT_DOUBLE_EQ(vertical_face_coefficients(3, 2).limit_ratio, 0.7 / 1.0);
}

}  // namespace
}  // namespace tv
