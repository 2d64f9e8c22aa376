// Junction momentum: the water that a joining branch exchanges with segment I
// through its end carries momentum along the segment (m^3/s^2, for the
// water-surface and velocity equations) and a flow across it (m^3/s). The
// flow across, spread over the side of each cell, is a lateral inflow
// velocity v (m/s) whose friction f/8 rho v^2 (kg/(m s^2)) adds to the
// stress that mixes the cell.
#include "hydrodynamics/junction_momentum.h"

#include <cmath>

#include "common/branch_ranges.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "numerics/branch_junction.h"

namespace tv {

void JUNCTION_END_MOMENTUM() {
  const int w = JW;
  const int b = BRANCH_INDEX;
  const int i = I;
  const double x = SEGMENT_LENGTH(i);
  for (int jb = 1; jb <= NBRANCHES; ++jb) {
    const bool in_waterbody = branch_in_waterbody(jb, w);

    // The upstream end of jb joins I: water leaving jb upstream (U < 0 at the
    // face after its first segment) enters I.
    if (UPSTREAM_HEAD_SEGMENT(jb) == i && !BRANCH_UPSTREAM_LINKED(jb)) {
      JUNCTION_ANGLE = SEGMENT_ORIENTATION(i) - SEGMENT_ORIENTATION(BRANCH_UP_SEGMENT(jb));
      if (in_waterbody) {
        const int s = BRANCH_UP_SEGMENT(jb);
        for (int k = KT; k <= FACE_BOTTOM_LAYER(i); ++k) {
          if (!(U(k, s) < 0.0)) continue;
          JUNCTION_MOMENTUM_ALONG(k, i) = JUNCTION_MOMENTUM_ALONG(k, i) + std::fabs(U(k, s)) *
                                                                              std::cos(JUNCTION_ANGLE) *
                                                                              UPSTREAM_HEAD_STEP_VOLUME(k, jb) /
                                                                              (DLT * x);
          JUNCTION_MOMENTUM_ACROSS(k, i) = JUNCTION_MOMENTUM_ACROSS(k, i) + std::fabs(std::sin(JUNCTION_ANGLE)) *
                                                                                std::fabs(UPSTREAM_HEAD_STEP_VOLUME(k, jb)) /
                                                                                DLT;
        }
      } else {
        OTHER_BRANCH_INDEX = jb;
        BRANCH_END_MOMENTUM_UP();
      }
    }

    // The downstream end of jb joins I, unless b merely continues jb there.
    const bool continues = i == BRANCH_UP_SEGMENT(b) && UPSTREAM_HEAD_SEGMENT(b) == BRANCH_DOWN_SEGMENT(jb);
    if (CURRENT_DOWNSTREAM_HEAD_SEGMENT(jb) == i && !continues) {
      JUNCTION_ANGLE = SEGMENT_ORIENTATION(i) - SEGMENT_ORIENTATION(BRANCH_DOWN_SEGMENT(jb));
      if (in_waterbody) {
        const int s = BRANCH_DOWN_SEGMENT(jb);
        for (int k = KT; k <= FACE_BOTTOM_LAYER(i); ++k) {
          if (!(U(k, s) >= 0.0)) continue;
          JUNCTION_MOMENTUM_ALONG(k, i) = JUNCTION_MOMENTUM_ALONG(k, i) + U(k, s) * std::cos(JUNCTION_ANGLE) *
                                                                              DOWNSTREAM_HEAD_STEP_VOLUME(k, jb) /
                                                                              (DLT * x);
          JUNCTION_MOMENTUM_ACROSS(k, i) = JUNCTION_MOMENTUM_ACROSS(k, i) + std::fabs(std::sin(JUNCTION_ANGLE)) *
                                                                                DOWNSTREAM_HEAD_STEP_VOLUME(k, jb) /
                                                                                DLT;
        }
      } else {
        OTHER_BRANCH_INDEX = jb;
        BRANCH_END_MOMENTUM_DOWN();
      }
    }
  }

}

void JUNCTION_INFLOW_STRESS(int i) {
  // The flow across each cell as an inflow through its side, and its stress.
  const int w = JW;
  const double x = SEGMENT_LENGTH(i);
  for (int k = KT; k <= FACE_BOTTOM_LAYER(i); ++k) {
    const double v = JUNCTION_MOMENTUM_ACROSS(k, i) / (x * H2(k, i));
    BRANCH_INFLOW_STRESS(k, i) = BRANCH_INFLOW_FRICTION_FACTOR(w) * 0.125 * RHO(k, i) * v * v;
  }
}

void JUNCTION_MOMENTUM() {
  JUNCTION_END_MOMENTUM();
  JUNCTION_INFLOW_STRESS(I);
}

}  // namespace tv
