// External sources and sinks of the state variables in one branch, g/s per
// cell: an inflow brings its own concentration (g/m^3) times its flow (m^3/s);
// an outflow takes the concentration of the cell it leaves. Outflowing
// tributaries and the distributed tributary read the previous step's result
// C_new; withdrawals, outlets and the face exchanges read the field
// transported in this step, C_old, whose columns beyond the branch ends the
// boundary computation of the step has filled. Water that crossed a head
// boundary into another branch of the same waterbody in the last step takes
// its mass out of (upstream end) or brings it into (downstream end) the joined
// segment, spread over this step; across waterbodies the junction unit maps it
// onto the other grid.
#include "kinetics/constituent_sources.h"

#include <algorithm>

#include "common/branch_ranges.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "kinetics/constituent_step.h"
#include "numerics/branch_junction.h"
#include "structures/sources_sinks.h"

namespace tv {

namespace {

// The slices of one state variable that the junction unit works on: the
// clamped concentrations and the external source.
Array<Real, 2> CLAMPED_SLICE{"CONSTITUENT_CONCENTRATION slice"};
Array<Real, 2> SOURCE_SLICE{"BOUNDARY_SOURCE_SINK slice"};

void sources_of(int v) {
  const int jb = BRANCH_INDEX;
  const int kt = KT;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  auto S = [v](int k, int i) -> double& { return BOUNDARY_SOURCE_SINK(k, i, v); };
  auto c_old = [v](int k, int i) { return CONSTITUENT_CONCENTRATION_OLD(k, i, v); };
  auto c_new = [v](int k, int i) { return CONSTITUENT_CONCENTRATION_NEW(k, i, v); };

  // 1. Tributaries; one entering upstream of the current upstream segment
  // enters that segment.
  for (int t = 1; t <= NTRIBUTARIES_IN_STEP; ++t) {
    if (TRIBUTARY_BRANCH(t) != jb) continue;
    const int i = std::max(ITR(t), CUS(jb));
    for (int k = TRIBUTARY_TOP_LAYER(t); k <= TRIBUTARY_BOTTOM_LAYER(t); ++k) {
      if (QTR(t) >= 0.0)
        S(k, i) += CTR(v, t) * QTR(t) * TRIBUTARY_LAYER_FRACTION(k, t);
      else
        S(k, i) += c_new(k, i) * QTR(t) * TRIBUTARY_LAYER_FRACTION(k, t);
    }
  }

  // 2. Distributed tributary, into the surface cells.
  if (DISTRIBUTED_TRIBUTARY_ON(jb))
    for (int i = us; i <= ds; ++i) {
      const double q = SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW(i);
      if (q >= 0.0)
        S(kt, i) += CDT(v, jb) * q;
      else
        S(kt, i) += c_new(kt, i) * q;
    }

  // 3. Withdrawals, from the layers that selective withdrawal chose.
  for (int w = 1; w <= NWITHDRAWALS_IN_STEP; ++w) {
    if (QWD(w) == 0.0 || WITHDRAWAL_BRANCH(w) != jb) continue;
    const int i = std::max(IWD(w), CUS(WITHDRAWAL_BRANCH(w)));
    for (int k = WD_TOP_LAYER(w); k <= WD_BOTTOM_LAYER(w); ++k) S(k, i) -= c_old(k, i) * QSW(k, w);
  }

  // 4. Precipitation, into the surface cells.
  if (PRECIPITATION_ON(JW))
    for (int i = us; i <= ds; ++i) S(kt, i) += PRECIPITATION_CONCENTRATION(v, jb) * SEGMENT_PRECIPITATION_FLOW(i);

  // 5. Upstream flow boundary: the branch inflow by layer, or the flow across
  // the face from the branch this one continues.
  if (BRANCH_UPSTREAM_FLOW_BOUNDARY(jb))
    for (int k = kt; k <= KBOT(us); ++k) {
      if (!UPSTREAM_FROM_BRANCH(jb)) {
        S(k, us) += BRANCH_INFLOW_LAYER_FRACTION(k, jb) * QIN(jb) * CIN(v, jb);
      } else {
        const double q = U(k, us - 1) * BHR(k, us - 1);
        if (U(k, us - 1) < 0.0)
          S(k, us) += q * c_old(k, us);
        else
          S(k, us) += q * c_old(k, us - 1);
      }
    }

  // 6. Downstream flow boundary: the outlet structures.
  if (BRANCH_DOWNSTREAM_FLOW_BOUNDARY(jb))
    for (int k = kt; k <= KBOT(ds); ++k) S(k, ds) -= QOUT(k, jb) * c_old(k, ds);

  // 7. Upstream head: the exchange across the upstream face of the branch,
  // then its counterpart in the segment that the branch joins.
  if (UPSTREAM_HEAD_BOUNDARY(jb)) {
    for (int k = kt; k <= KBOT(us); ++k) {
      const int donor = UPSTREAM_HEAD_FLOW(k, jb) >= 0.0 ? us - 1 : us;
      UPSTREAM_HEAD_CONSTITUENT_FLUX(k, v, jb) = c_old(k, donor) * UPSTREAM_HEAD_FLOW(k, jb);
      S(k, us) += UPSTREAM_HEAD_CONSTITUENT_FLUX(k, v, jb);
    }
    if (BRANCH_UPSTREAM_INTERNAL_HEAD(jb)) {
      const int b = UPSTREAM_HEAD_BRANCH(jb);
      // Branches that merely continue each other exchange through the face alone.
      const bool continued =
          UPSTREAM_HEAD_SEGMENT(jb) == BRANCH_DOWN_SEGMENT(b) && DOWNSTREAM_HEAD_SEGMENT(b) == BRANCH_UP_SEGMENT(jb);
      if (!continued) {
        if (!branch_in_waterbody(b, JW)) {
          associate_slot(CLAMPED_SLICE, CONSTITUENT_CONCENTRATION, v);
          associate_slot(SOURCE_SLICE, BOUNDARY_SOURCE_SINK, v);
          JUNCTION_SOURCE_UP(CLAMPED_SLICE, SOURCE_SLICE);
        } else {
          // one waterbody, one layer grid: layer k faces layer k
          const int j = UPSTREAM_HEAD_SEGMENT(jb);
          for (int k = kt; k <= KBOT(us); ++k) S(k, j) -= UPSTREAM_HEAD_STEP_MASS(k, v, jb) / DLT;
        }
      }
    }
  }

  // 8. Downstream head, the twin at the other end; the mass enters the
  // segment where the water is booked, which follows a receiving branch
  // that has given up its first segments.
  if (DOWNSTREAM_HEAD_BOUNDARY(jb)) {
    for (int k = kt; k <= KBOT(ds + 1); ++k) {
      const int donor = DOWNSTREAM_HEAD_FLOW(k, jb) >= 0.0 ? ds : ds + 1;
      DOWNSTREAM_HEAD_CONSTITUENT_FLUX(k, v, jb) = c_old(k, donor) * DOWNSTREAM_HEAD_FLOW(k, jb);
      S(k, ds) -= DOWNSTREAM_HEAD_CONSTITUENT_FLUX(k, v, jb);
    }
    if (BRANCH_DOWNSTREAM_INTERNAL_HEAD(jb)) {
      const int b = DOWNSTREAM_HEAD_BRANCH(jb);
      const bool continued =
          DOWNSTREAM_HEAD_SEGMENT(jb) == BRANCH_UP_SEGMENT(b) && UPSTREAM_HEAD_SEGMENT(b) == BRANCH_DOWN_SEGMENT(jb);
      if (!continued) {
        if (!branch_in_waterbody(b, JW)) {
          associate_slot(CLAMPED_SLICE, CONSTITUENT_CONCENTRATION, v);
          associate_slot(SOURCE_SLICE, BOUNDARY_SOURCE_SINK, v);
          JUNCTION_SOURCE_DOWN(CLAMPED_SLICE, SOURCE_SLICE);
        } else {
          const int j = CURRENT_DOWNSTREAM_HEAD_SEGMENT(jb);
          for (int k = kt; k <= KBOT(ds + 1); ++k) S(k, j) += DOWNSTREAM_HEAD_STEP_MASS(k, v, jb) / DLT;
        }
      }
    }
  }
}

}  // namespace

void CONSTITUENT_SOURCES() {
  for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    ACTIVE_CONSTITUENT_POSITION = n;
    CONSTITUENT_INDEX = ACTIVE_CONSTITUENT_LIST(n);
    sources_of(CONSTITUENT_INDEX);
  }
}

}  // namespace tv
