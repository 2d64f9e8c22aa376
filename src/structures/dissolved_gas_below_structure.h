// Dissolved oxygen (g/m^3) of the water below a spillway or gate: from the
// fresh-water saturation at the water's temperature (deg C) and barometric
// pressure ratio, either as a percent of saturation that the structure's flow
// (m^3/s) gives, or by a deficit ratio of the fall that moves the arriving
// concentration towards saturation.
#pragma once

#include <cstdint>

namespace tv {

// The water passing spillway (kind 0) or gate (any other kind) number index
// at the given temperature: concentration holds the arriving concentration on
// entry (read by the deficit-ratio form only) and the one below the structure
// on return.
void DISSOLVED_GAS_BELOW_STRUCTURE(double pressure_ratio, int32_t kind, int32_t index, double temperature,
                                   double& concentration);

}  // namespace tv

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/state_layout.h"

namespace tv {

// The structure whose passage resets the oxygen of the water it carries.
struct StructureGas {
  int32_t kind;   // 0 spillway, 1 gate
  int32_t index;  // its number
};

// Concentration of constituent c in cell (k, s) as it leaves through a
// structure: oxygen is recomputed below the structure when gas is given, every
// other constituent keeps the cell's value.
inline double concentration_passing(int32_t k, int32_t s, int32_t c, const StructureGas* gas) {
  double v = CONSTITUENT_CONCENTRATION(k, s, c);
  if (gas && c == DO_INDEX) DISSOLVED_GAS_BELOW_STRUCTURE(PRESSURE_RATIO(s), gas->kind, gas->index, T2(k, s), v);
  return v;
}

}  // namespace tv
