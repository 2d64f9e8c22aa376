// Heat carried by the flows of a branch in one accepted step. Every term is a
// temperature (deg C) times a volume flow (m^3/s), added to the heat source
// HEAT_SOURCE of the cell the water enters or leaves, and the same term times
// DLT (s) to exactly one of the branch's cumulative energy budgets (deg C m^3);
// the volumes (m^3) go to the matching volume budgets. Water that enters
// carries its own temperature; water that leaves carries the start-of-step
// temperature T2 of its cell. Across a junction the branch books what crosses
// its own head face now, and the branch on the other side gives the same heat
// back one step later from the stored step heat.
#include "heat/flow_heat_terms.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "numerics/branch_junction.h"
#include "structures/sources_sinks.h"

namespace tv {

namespace {

bool in_waterbody(int32_t jb, int32_t jw) { return FIRST_BRANCH(jw) <= jb && jb <= LAST_BRANCH(jw); }

}  // namespace

void FLOW_HEAT_TERMS() {
  const int32_t jw = JW;
  const int32_t br = BRANCH_INDEX;
  const int32_t kt = KT;
  const int32_t cus = CURRENT_UPSTREAM_SEGMENT;
  const int32_t ds = CURRENT_DOWNSTREAM_SEGMENT;
  const double dlt = DLT;

  // 1. Evaporation leaves the surface cell at its own temperature.
  if (EVAPORATION_ON(jw))
    for (I = cus; I <= ds; ++I) {
      const double e = EV_SEGMENT(I) * T2(kt, I);
      HEAT_SOURCE(kt, I) -= e;
      BRANCH_ENERGY_EVAPORATION(br) -= e * dlt;
      VOLEV(br) -= EV_SEGMENT(I) * dlt;
    }

  // 2. Precipitation enters the surface cell at its own temperature.
  if (PRECIPITATION_ON(jw))
    for (I = cus; I <= ds; ++I) {
      const double p = SEGMENT_PRECIPITATION_FLOW(I) * PRECIPITATION_TEMPERATURE(br);
      HEAT_SOURCE(kt, I) += p;
      BRANCH_ENERGY_PRECIPITATION(br) += p * dlt;
      BRANCH_VOLUME_PRECIPITATION(br) += SEGMENT_PRECIPITATION_FLOW(I) * dlt;
    }

  // 3. Every tributary entry of the step, also the ones a structure at a
  // branch end appended without raising TRIBUTARIES_PRESENT: its water moves,
  // so its heat must too. A negative entry takes water out at the cells' own
  // temperatures.
  for (TRIBUTARY_INDEX = 1; TRIBUTARY_INDEX <= NTRIBUTARIES_IN_STEP; ++TRIBUTARY_INDEX) {
    const int32_t j = TRIBUTARY_INDEX;
    if (TRIBUTARY_BRANCH(j) != br) continue;
    I = ITR(j) < cus ? cus : ITR(j);
    for (K = TRIBUTARY_TOP_LAYER(j); K <= TRIBUTARY_BOTTOM_LAYER(j); ++K) {
      const double temperature = QTR(j) >= 0.0 ? TTR(j) : T2(K, I);
      const double t = temperature * QTR(j) * TRIBUTARY_LAYER_FRACTION(K, j);
      HEAT_SOURCE(K, I) += t;
      BRANCH_ENERGY_TRIBUTARY(br) += t * dlt;
    }
    BRANCH_VOLUME_TRIBUTARY(br) += QTR(j) * dlt;
  }

  // 4. The distributed tributary of the surface cells; a negative flow takes
  // water out at their own temperature.
  if (DISTRIBUTED_TRIBUTARY_ON(br))
    for (I = cus; I <= ds; ++I) {
      const double f = SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW(I);
      const double temperature = f >= 0.0 ? TDTR(br) : T2(kt, I);
      const double d = temperature * f;
      HEAT_SOURCE(kt, I) += d;
      BRANCH_ENERGY_DISTRIBUTED_TRIBUTARY(br) += d * dlt;
      BRANCH_VOLUME_DISTRIBUTED_TRIBUTARY(br) += f * dlt;
    }

  // 5. Every withdrawal entry of the step that draws water, from the layers
  // and shares of its selective withdrawal.
  for (WITHDRAWAL_INDEX = 1; WITHDRAWAL_INDEX <= NWITHDRAWALS_IN_STEP; ++WITHDRAWAL_INDEX) {
    const int32_t j = WITHDRAWAL_INDEX;
    if (QWD(j) == 0.0 || WITHDRAWAL_BRANCH(j) != br) continue;
    I = std::max(IWD(j), CUS(WITHDRAWAL_BRANCH(j)));
    for (K = WD_TOP_LAYER(j); K <= WD_BOTTOM_LAYER(j); ++K) {
      const double w = T2(K, I) * QSW(K, j);
      HEAT_SOURCE(K, I) -= w;
      BRANCH_ENERGY_WITHDRAWAL(br) -= w * dlt;
    }
    BRANCH_VOLUME_WITHDRAWAL(br) -= QWD(j) * dlt;
  }

  // 6. The upstream inflow into the first active segment: the file inflow at
  // its temperature, or, for a branch that continues another, what crosses
  // the face from the boundary segment that the model thread filled.
  if (BRANCH_UPSTREAM_FLOW_BOUNDARY(br)) {
    for (K = kt; K <= KBOT(cus); ++K) {
      double h;
      if (!UPSTREAM_FROM_BRANCH(br)) {
        h = BRANCH_INFLOW_LAYER_FRACTION(K, br) * QIN(br) * TIN(br);
      } else {
        const double t = U(K, cus - 1) >= 0.0 ? T1(K, cus - 1) : T1(K, cus);
        h = U(K, cus - 1) * BHR(K, cus - 1) * t;
      }
      HEAT_SOURCE(K, cus) += h;
      BRANCH_ENERGY_INFLOW(br) += h * dlt;
    }
    BRANCH_VOLUME_INFLOW(br) += QIN(br) * dlt;
  }

  // 7. The outlet structures of the last segment; the boundary segment beyond
  // holds the last segment's temperatures.
  if (BRANCH_DOWNSTREAM_FLOW_BOUNDARY(br))
    for (K = kt; K <= KBOT(ds); ++K) {
      const double o = QOUT(K, br) * T2(K, ds + 1);
      HEAT_SOURCE(K, ds) -= o;
      BRANCH_ENERGY_OUTFLOW(br) -= o * dlt;
      BRANCH_VOLUME_OUTFLOW(br) -= QOUT(K, br) * dlt;
    }

  // 8. The upstream head face, external or internal, upwind.
  if (UPSTREAM_HEAD_BOUNDARY(br))
    for (K = kt; K <= KBOT(cus); ++K) {
      const double q = UPSTREAM_HEAD_FLOW(K, br);
      const int32_t upwind = q >= 0.0 ? cus - 1 : cus;
      UPSTREAM_HEAD_HEAT_FLUX(K, br) = T2(K, upwind) * q;
      HEAT_SOURCE(K, cus) += UPSTREAM_HEAD_HEAT_FLUX(K, br);
      BRANCH_ENERGY_UPSTREAM_HEAD(br) += UPSTREAM_HEAD_HEAT_FLUX(K, br) * dlt;
      BRANCH_VOLUME_UPSTREAM_HEAD(br) += q * dlt;
    }

  // 9. The joined segment of an upstream internal head gives up what crossed
  // the head face in the previous step; branches joined end to end exchange
  // through their faces alone.
  if (BRANCH_UPSTREAM_INTERNAL_HEAD(br)) {
    const int32_t ub = UPSTREAM_HEAD_BRANCH(br);
    const bool end_to_end =
        UPSTREAM_HEAD_SEGMENT(br) == BRANCH_DOWN_SEGMENT(ub) && DOWNSTREAM_HEAD_SEGMENT(ub) == BRANCH_UP_SEGMENT(br);
    if (!end_to_end) {
      const bool same = in_waterbody(ub, jw);
      if (!same) JUNCTION_SOURCE_UP(T2, HEAT_SOURCE);
      for (K = kt; K <= KBOT(cus - 1); ++K) {
        if (same) HEAT_SOURCE(K, UPSTREAM_HEAD_SEGMENT(br)) -= UPSTREAM_HEAD_STEP_HEAT(K, br) / dlt;
        BRANCH_ENERGY_UPSTREAM_HEAD(ub) -= UPSTREAM_HEAD_STEP_HEAT(K, br);
        BRANCH_VOLUME_UPSTREAM_HEAD(ub) -= UPSTREAM_HEAD_STEP_VOLUME(K, br);
      }
    }
  }

  // 10. The downstream head face, external or internal, upwind.
  if (DOWNSTREAM_HEAD_BOUNDARY(br))
    for (K = kt; K <= KBOT(ds + 1); ++K) {
      const double q = DOWNSTREAM_HEAD_FLOW(K, br);
      const int32_t upwind = q >= 0.0 ? ds : ds + 1;
      DOWNSTREAM_HEAD_HEAT_FLUX(K, br) = T2(K, upwind) * q;
      HEAT_SOURCE(K, ds) -= DOWNSTREAM_HEAD_HEAT_FLUX(K, br);
      BRANCH_ENERGY_DOWNSTREAM_HEAD(br) -= DOWNSTREAM_HEAD_HEAT_FLUX(K, br) * dlt;
      BRANCH_VOLUME_DOWNSTREAM_HEAD(br) -= q * dlt;
    }

  // 11. The joined segment of a downstream internal head receives what
  // crossed the head face in the previous step, in the receiving branch's
  // current upstream segment.
  if (BRANCH_DOWNSTREAM_INTERNAL_HEAD(br)) {
    const int32_t db = DOWNSTREAM_HEAD_BRANCH(br);
    const bool end_to_end =
        DOWNSTREAM_HEAD_SEGMENT(br) == BRANCH_UP_SEGMENT(db) && UPSTREAM_HEAD_SEGMENT(db) == BRANCH_DOWN_SEGMENT(br);
    if (!end_to_end) {
      const bool same = in_waterbody(db, jw);
      if (!same) JUNCTION_SOURCE_DOWN(T2, HEAT_SOURCE);
      for (K = kt; K <= KBOT(ds + 1); ++K) {
        if (same) HEAT_SOURCE(K, CURRENT_DOWNSTREAM_HEAD_SEGMENT(br)) += DOWNSTREAM_HEAD_STEP_HEAT(K, br) / dlt;
        BRANCH_ENERGY_DOWNSTREAM_HEAD(db) += DOWNSTREAM_HEAD_STEP_HEAT(K, br);
        BRANCH_VOLUME_DOWNSTREAM_HEAD(db) += DOWNSTREAM_HEAD_STEP_VOLUME(K, br);
      }
    }
  }
}

}  // namespace tv
