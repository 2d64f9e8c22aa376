// What the explicit update keeps: the content of a closed branch to round-off,
// whatever the flow, the scheme and the implicit weight, also with stale
// values planted in the faces that carry nothing (the branch ends, the surface
// and the bed, the faces below a neighbour's bed); and a uniform field stays
// uniform under any flow that satisfies the update's discrete continuity.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "transport_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

// A branch of 12 segments and 5 water layers whose bottom steps up and down,
// a random flow and random geometry; the surface cells change area in the step.
void random_branch(std::mt19937_64& rng, double theta) {
  std::uniform_real_distribution<double> r(0.0, 1.0);
  DLT = 10.0;
  VERTICAL_IMPLICIT_WEIGHT(1) = theta;
  const int kbots[] = {6, 6, 6, 4, 6, 5, 3, 6, 6, 2, 6, 6, 6, 6};
  for (int i = 1; i <= NSEGMENTS; ++i) {
    KBOT(i) = kbots[i - 1];
    SEGMENT_LENGTH(i) = 80.0 + 40.0 * r(rng);
  }
  for (int i = 1; i <= NSEGMENTS; ++i) {
    SEGMENT_CENTRE_SPACING(i) = i < NSEGMENTS ? (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i + 1)) * 0.5 : SEGMENT_LENGTH(i);
    for (int k = 1; k <= NLAYERS; ++k) {
      U(k, i) = 0.1 * (r(rng) - 0.5);
      W(k, i) = 2e-4 * (r(rng) - 0.5);
      HORIZONTAL_DIFFUSIVITY(k, i) = 5.0 * r(rng);
      TRANSPORT_VERTICAL_DIFFUSIVITY(k, i) = 1e-3 * r(rng);
      CELL_AREA(k, i) = 8.0 + 4.0 * r(rng);
      CELL_AREA_NEW(k, i) = CELL_AREA(k, i);
      BHR(k, i) = 8.0 + 4.0 * r(rng);
      LAYER_BOTTOM_WIDTH(k, i) = 8.0 + 4.0 * r(rng);
    }
    CELL_AREA_NEW(2, i) = CELL_AREA(2, i) * (0.9 + 0.2 * r(rng));
  }
}

struct Setting {
  Scheme scheme;
  double theta;
};

std::vector<Setting> every_setting() {
  std::vector<Setting> v;
  for (Scheme s : {Scheme::upwind, Scheme::quickest, Scheme::ultimate})
    for (double theta : {0.0, 0.55, 1.0}) v.push_back({s, theta});
  return v;
}

TEST(Conservation, ClosedBranchKeepsItsContentToRoundOff) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> r(0.0, 1.0);
  for (bool plant : {false, true})
    for (const Setting& run : every_setting()) {
      SCOPED_TRACE(std::string(scheme_name(run.scheme)) + " theta " + std::to_string(run.theta) +
                   (plant ? " with stale faces" : ""));
      Channel ch({12}, 5, 100.0, 1.0, 10.0, run.scheme);
      random_branch(rng, run.theta);
      for (int i = 1; i <= NSEGMENTS; ++i)
        for (int k = 1; k <= NLAYERS; ++k) ch.old(k, i) = 10.0 + 10.0 * r(rng);
      ch.weights();
      ch.loop_state(1);
      aim_transport_field(TRANSPORT_OLD_FIELD, ch.old);
      TRANSPORT_HORIZONTAL_COEFFICIENTS();
      TRANSPORT_VERTICAL_COEFFICIENTS();
      TRANSPORT_HORIZONTAL_FLUXES();
      TRANSPORT_VERTICAL_FLUXES();
      if (plant) {
        // What a drawdown, a refill or a raised bottom may have left behind.
        const int cus = CUS(1), cds = BRANCH_DOWN_SEGMENT(1);
        for (int k = 1; k <= NLAYERS; ++k) {
          HORIZONTAL_FACE_FLUX(k, cus - 1) = 3.3;
          HORIZONTAL_FACE_FLUX(k, cds) = -2.1;
        }
        for (int i = cus; i <= cds; ++i) {
          VERTICAL_FACE_FLUX(KT - 1, i) = 1.7;
          VERTICAL_FACE_FLUX(KBOT(i), i) = -4.2;
          for (int k = KBOT(i + 1) + 1; k <= KBOT(i); ++k) HORIZONTAL_FACE_FLUX(k, i) = 9.9;
        }
      }
      aim_transport_field(TRANSPORT_NEW_FIELD, ch.fresh);
      aim_transport_field(TRANSPORT_BOUNDARY_SOURCE, ch.source);
      aim_transport_field(TRANSPORT_KINETIC_SOURCE, ch.kinetic);
      TRANSPORT_EXPLICIT_UPDATE();
      const double before = ch.content(ch.old, CELL_AREA), after = ch.content(ch.fresh, CELL_AREA_NEW);
      EXPECT_NEAR(after / before, 1.0, 1e-13);
    }
}

TEST(Conservation, UniformFieldStaysUniformUnderAContinuousFlow) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> r(0.0, 1.0);
  const double c = 7.25;
  for (const Setting& run : every_setting()) {
    SCOPED_TRACE(std::string(scheme_name(run.scheme)) + " theta " + std::to_string(run.theta));
    Channel ch({12}, 5, 100.0, 1.0, 10.0, run.scheme);
    random_branch(rng, run.theta);
    const int cus = CUS(1), cds = BRANCH_DOWN_SEGMENT(1), kt = 2;
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 1; k <= NLAYERS; ++k) ch.old(k, i) = c;
    // Sources and sinks carrying the field's value, and each cell's new
    // area from its net flow: the faces that carry flux, the explicit share
    // of the vertical flow, the sources.
    for (int i = cus; i <= cds; ++i)
      for (int k = kt; k <= KBOT(i); ++k) {
        const double q = r(rng) < 0.3 ? 0.2 * (r(rng) - 0.5) : 0.0;
        ch.source(k, i) = q * c;
        const double in_h = (i > cus && k <= KBOT(i - 1)) ? U(k, i - 1) * BHR(k, i - 1) : 0.0;
        const double out_h = (i < cds && k <= KBOT(i + 1)) ? U(k, i) * BHR(k, i) : 0.0;
        const double in_v = k > kt ? W(k - 1, i) * LAYER_BOTTOM_WIDTH(k - 1, i) : 0.0;
        const double out_v = k < KBOT(i) ? W(k, i) * LAYER_BOTTOM_WIDTH(k, i) : 0.0;
        const double net = (in_h - out_h) / SEGMENT_LENGTH(i) + (1.0 - run.theta) * (in_v - out_v) + q / SEGMENT_LENGTH(i);
        CELL_AREA_NEW(k, i) = CELL_AREA(k, i) + DLT * net;
      }
    ch.weights();
    ch.step();
    for (int i = cus; i <= cds; ++i)
      for (int k = kt; k <= KBOT(i); ++k) EXPECT_NEAR(ch.fresh(k, i), c, 1e-13 * c) << k << " " << i;
  }
}

}  // namespace
}  // namespace tv
