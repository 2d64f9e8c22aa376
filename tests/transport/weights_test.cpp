// The grid weights and face coefficients: consistency on random non-uniform
// grids (face weights sum to 1, diffusive coefficients to 0), the uniform-grid
// values, the Courant-number cases of the scheme's own constant, and no 0/0
// from segments that no branch transports through.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "transport_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

// The sums hold whatever the spacing: a constant field must give that same constant at a face and
// no diffusive flux. The generator is seeded once outside the scheme loop, so the two schemes get
// different random grids.
TEST(Weights, FaceWeightsSumToOneAndDiffusionToZeroOnRandomGrids) {
  std::mt19937_64 rng(20261226);
  std::uniform_real_distribution<double> len(50.0, 150.0), height(0.3, 2.0), unit(-1.0, 1.0), half(0.0, 0.5);
  for (Scheme s : {Scheme::quickest, Scheme::ultimate}) {
    SCOPED_TRACE(scheme_name(s));
    Channel ch({30}, 8, 100.0, 1.0, 10.0, s);
    DLT = 50.0;
    for (int k = 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, 1) = height(rng);
    // Lengths are filled in a loop of their own because the spacing below reads the length of
    // segment i + 1.
    for (int i = 1; i <= NSEGMENTS; ++i) SEGMENT_LENGTH(i) = len(rng);
    for (int i = 1; i <= NSEGMENTS; ++i) {
      SEGMENT_CENTRE_SPACING(i) = i < NSEGMENTS ? (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i + 1)) * 0.5 : SEGMENT_LENGTH(i);
      for (int k = 1; k <= NLAYERS; ++k) H1(k, i) = LAYER_HEIGHT(k, 1);
      H1(2, i) = height(rng);  // the surface cell's own thickness
      for (int k = 1; k < NLAYERS; ++k) LAYER_CENTRE_DISTANCE(k, i) = (H1(k, i) + H1(k + 1, i)) * 0.5;
      for (int k = 1; k < NLAYERS; ++k) LAYER_CENTRE_DISTANCE_NEW(k, i) = LAYER_CENTRE_DISTANCE(k, i);
    }
    // The weights are formed from the geometry, so this call must follow every change to lengths
    // and thicknesses. Flow and diffusivity enter later, through the coefficient calls.
    ch.weights();
    // |Cr| <= 1 and alpha <= 0.5 on every face, both directions.
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 2; k < NLAYERS; ++k) {
        // Scaling by spacing / DLT makes the Courant number U * DLT / spacing equal to the random
        // factor in -1 .. 1. In the same way, diffusivity * DLT / spacing squared stays within 0
        // .. 0.5.
        U(k, i) = unit(rng) * SEGMENT_CENTRE_SPACING(i) / DLT;
        const double sx = (SEGMENT_LENGTH(i) + (i < NSEGMENTS ? SEGMENT_LENGTH(i + 1) : 0.0)) * 0.5;
        HORIZONTAL_DIFFUSIVITY(k, i) = half(rng) * sx * sx / DLT;
        const double sv = k == 2 ? (H1(2, i) + H1(3, i)) * 0.5 : (LAYER_HEIGHT(k, 1) + LAYER_HEIGHT(k + 1, 1)) * 0.5;
        const double smin = std::min(sv, (H1(k, i) + H1(k + 1, i)) * 0.5);
        W(k, i) = unit(rng) * smin / DLT;
        TRANSPORT_VERTICAL_DIFFUSIVITY(k, i) = half(rng) * smin * smin / DLT;
      }
    ch.loop_state(1);
    TRANSPORT_HORIZONTAL_COEFFICIENTS();
    TRANSPORT_VERTICAL_COEFFICIENTS();
    int faces = 0;
    for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
      for (int k = KT; k <= KBOT(i); ++k) {
        if (i < BRANCH_DOWN_SEGMENT(1)) {
          const TransportFaceCoefficients h = horizontal_face_coefficients(k, i);
          EXPECT_NEAR(h.weight[0] + h.weight[1] + h.weight[2], 1.0, 1e-14) << k << " " << i;
          // The coefficients are of the size diffusivity / spacing, so the round-off allowed in
          // their sum scales with it.
          EXPECT_NEAR(h.diff[0] + h.diff[1] + h.diff[2], 0.0,
                      1e-14 * HORIZONTAL_DIFFUSIVITY(k, i) / horizontal_face_spacing(k, i));
          ++faces;
        }
        if (k < KBOT(i)) {
          const TransportFaceCoefficients v = vertical_face_coefficients(k, i);
          EXPECT_NEAR(v.weight[0] + v.weight[1] + v.weight[2], 1.0, 1e-14) << k << " " << i;
          ++faces;
        }
      }
    // Guards against loops that check almost nothing: 29 x 8 horizontal and 30 x 7 vertical faces
    // make 442.
    EXPECT_GT(faces, 300);
  }
}

TEST(Weights, UniformGridGivesTheTextbookCurvatureAndDiffusion) {
  const double dx = 7.0;
  Channel ch({6}, 3, dx, 1.0, 10.0, Scheme::quickest);
  ch.weights();
  const TransportStencilWeights g1 = horizontal_stencil_weights(3, 4, 1), g2 = horizontal_stencil_weights(3, 4, 2);
  for (const TransportStencilWeights& g : {g1, g2}) {
    // Each value is the product of a point's signed distances to the other two stencil points: 7 *
    // 14 = 98, 7 * -7 = -49 and 14 * 7 = 98.
    EXPECT_DOUBLE_EQ(g.curv[0], 2 * dx * dx);
    EXPECT_DOUBLE_EQ(g.curv[1], -dx * dx);
    EXPECT_DOUBLE_EQ(g.curv[2], 2 * dx * dx);
  }
  // The gradient uses just the two cells beside the face. They are positions 2 and 3 in direction
  // 1 and positions 1 and 2 in direction 2, so the remaining position must be exactly zero.
  EXPECT_EQ(g1.diff[0], 0.0);
  EXPECT_DOUBLE_EQ(g1.diff[1], -1 / dx);
  EXPECT_DOUBLE_EQ(g1.diff[2], 1 / dx);
  EXPECT_DOUBLE_EQ(g2.diff[0], -1 / dx);
  EXPECT_DOUBLE_EQ(g2.diff[1], 1 / dx);
  EXPECT_EQ(g2.diff[2], 0.0);
}

TEST(Weights, CourantHalfAndOneWithoutDiffusion) {
  // At Cr = 0.5 the constant 0.1666667 shows in the eighth digit; mirrored
  // against the flow (positions 1 and 3 swap).
  struct Case {
    double cr, w1, w2, w3;
  };
  // For Cr = 0.5 the curvature factor is (1 - 0.25) * 0.1666667 = 0.125000025. The weights are
  // then -0.125000025, 0.5 + 0.25 + 2 * 0.125000025 = 1.00000005 and 0.5 - 0.25 - 0.125000025 =
  // 0.124999975. At |Cr| = 1 the factor vanishes and the face takes the upstream cell's value.
  for (const Case& c : {Case{0.5, -0.125000025, 1.00000005, 0.124999975},
                        Case{-0.5, 0.124999975, 1.00000005, -0.125000025}, Case{1.0, 0.0, 1.0, 0.0},
                        Case{-1.0, 0.0, 1.0, 0.0}}) {
    SCOPED_TRACE(c.cr);
    Channel ch({6}, 1, 10.0, 1.0, 10.0, Scheme::quickest);
    DLT = 20.0;
    for (int i = 1; i <= NSEGMENTS; ++i) U(2, i) = c.cr * 10.0 / DLT;
    ch.weights();
    ch.loop_state(1);
    TRANSPORT_HORIZONTAL_COEFFICIENTS();
    const TransportFaceCoefficients h = horizontal_face_coefficients(2, 4);
    // At |Cr| = 1 the weights must be exactly 0, 1 and 0, hence no tolerance.
    const double tol = std::fabs(c.cr) == 1.0 ? 0.0 : 1e-15;
    EXPECT_NEAR(h.weight[0], c.w1, tol);
    EXPECT_NEAR(h.weight[1], c.w2, tol);
    EXPECT_NEAR(h.weight[2], c.w3, tol);
  }
}

TEST(Weights, AtCourantOneAProfileMovesOneCellPerStepInEveryScheme) {
  for (double sign : {1.0, -1.0})
    for (Scheme s : {Scheme::upwind, Scheme::quickest, Scheme::ultimate}) {
      SCOPED_TRACE(std::string(scheme_name(s)) + (sign > 0 ? " down" : " up"));
      Channel ch({40}, 1, 10.0, 1.0, 10.0, s);
      DLT = 20.0;
      std::vector<double> start(static_cast<std::size_t>(NSEGMENTS + 1), 0.0);
      for (int i = 1; i <= NSEGMENTS; ++i) {
        U(2, i) = sign * 10.0 / DLT;
        // a bump with a plateau, a dip and a kink, clear of both ends
        const int x = sign > 0 ? i - 12 : 30 - i;
        // The bump fills segments 12 to 20 for downstream flow and, mirrored, 30 to 22 for
        // upstream flow, so it meets the flow in the same orientation both ways.
        start[static_cast<std::size_t>(i)] = (x >= 0 && x <= 8) ? std::vector<double>{1, 3, 3, 2, 5, 4, 4.5, 1, 0.5}[static_cast<std::size_t>(x)] : 0.0;
        ch.old(2, i) = start[static_cast<std::size_t>(i)];
      }
      ch.weights();
      for (int n = 0; n < 10; ++n) {
        ch.step();
        // Without this copy every step would start again from the initial profile.
        ch.advance();
      }
      // Ten steps carry the bump to 22 .. 30 or 12 .. 20, both inside the checked range 12 .. 31.
      // The ten cells left out at each end keep the compared start index within the active
      // segments.
      for (int i = CUS(1) + 10; i <= BRANCH_DOWN_SEGMENT(1) - 10; ++i)
        EXPECT_NEAR(ch.old(2, i), start[static_cast<std::size_t>(sign > 0 ? i - 10 : i + 10)], 1e-12) << i;
    }
}

TEST(Weights, SegmentsNoBranchUsesGiveZeroWeightsNotNaN) {
  // Two branches whose facing boundary segments have no length: the face
  // between them belongs to no branch, and its weights divide by zero lengths.
  Channel ch({5, 5}, 2, 10.0, 1.0, 10.0, Scheme::ultimate);
  DLT = 20.0;
  // Segments 1 to 7 belong to the first branch and 8 to 14 to the second, boundary segments
  // included, so 7 and 8 face each other. The lengths must be zeroed before the weights are
  // formed.
  SEGMENT_LENGTH(7) = SEGMENT_LENGTH(8) = 0.0;
  ch.weights();
  for (int d = 1; d <= 2; ++d) {
    const TransportStencilWeights g = horizontal_stencil_weights(2, 7, d);
    for (double v : {g.interp_down, g.interp_up, g.diff[0], g.diff[1], g.diff[2]}) EXPECT_TRUE(std::isfinite(v));
  }
  EXPECT_EQ(horizontal_stencil_weights(2, 7, 1).interp_down, 0.0);
  // The faces in use keep the uniform weights.
  EXPECT_DOUBLE_EQ(horizontal_stencil_weights(2, 4, 1).diff[2], 0.1);
  // A field that rises along the channel gives non-zero differences, so the step works with real
  // gradients.
  for (int i = 1; i <= NSEGMENTS; ++i) ch.old(2, i) = ch.old(3, i) = i;
  for (int i = 1; i <= NSEGMENTS; ++i) U(2, i) = U(3, i) = 0.1;
  ch.step();
  for (int i = 2; i <= NSEGMENTS - 1; ++i) EXPECT_TRUE(std::isfinite(ch.fresh(2, i)));
}

}  // namespace
}  // namespace tv
