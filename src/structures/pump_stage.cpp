// Pumps: each pump switched on and off by the water level (m) at its intake
// within its operating days, and a running pump's fixed flow (m^3/s) moved
// from its intake segment to its receiving segment. Between its off and on
// levels a pump keeps the state it had (hysteresis).
#include "structures/pump_stage.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "structures/structure_stages.h"
#include "structures/transfer_structure_flow.h"

namespace tv {

double PUMP_INTAKE_LEVEL(int32_t p) {
  const int32_t us = PUMP_UPSTREAM_SEGMENT(p), ub = PUMP_UPSTREAM_BRANCH(p);
  // A segment cut off upstream of the branch's current upstream segment has
  // its water there.
  const int32_t s = std::max(us, CUS(ub));
  // The surface at the segment's centre, or at its downstream face for a pump
  // at a branch end.
  const double centre =
      LAYER_TOP_ELEVATION(WATERBODY_SURFACE_LAYER(PUMP_UPSTREAM_WATERBODY(p)), s) - Z(s) * SLOPE_COSINE(ub);
  if (PUMP_LATERAL(p)) return centre;
  return centre - SLOPE_SINE(ub) * SEGMENT_LENGTH(s) * 0.5;
}

void PUMP_STAGE() {
  for (int32_t p = 1; p <= NPUMPS; ++p) {
    // Off for good from the end day; before the start day no flow, the state kept.
    if (JDAY >= PUMP_END_DAY(p)) PUMP_RUNNING(p) = false;
    if (JDAY < PUMP_START_DAY(p) || JDAY >= PUMP_END_DAY(p)) continue;
    const double level = PUMP_INTAKE_LEVEL(p);
    // Stopped at or below the off level.
    if (level <= PUMP_OFF_LEVEL(p)) {
      PUMP_RUNNING(p) = false;
      continue;
    }
    // A pump without a flow moves nothing and keeps its state.
    if (QPUMP(p) <= 0.0) continue;
    // Started at or above the on level.
    if (level >= PUMP_ON_LEVEL(p)) PUMP_RUNNING(p) = true;
    if (PUMP_RUNNING(p)) TRANSFER_STRUCTURE_FLOW(StructureType::pump, p);
  }
}

}  // namespace tv
