// Sediment heat exchange of segment I: each cell exchanges
// SEDIMENT_HEAT_EXCHANGE_COEFFICIENT (W/m^2/deg C) times its excess below the
// sediment temperature (deg C) over the plan area of its bottom strip, the
// width the cell has beyond the cell below it (the whole width for the bottom
// cell) times the segment length; as heat in deg C m^3/s, over WATER_RHO_CP.
// The strips of a column add up to its surface width. A cell narrower than
// the one below has a strip of negative width and exchanges with the opposite
// sign, which keeps the column's total right.
#include "heat/sediment_heat_exchange.h"

#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"

namespace tv {

void SEDIMENT_HEAT_EXCHANGE() {
  const int32_t kb = KBOT(I);
  for (K = KT; K <= kb; ++K) {
    const double width = K == kb ? CELL_WIDTH(K, I) : CELL_WIDTH(K, I) - CELL_WIDTH(K + 1, I);
    const double q = SEDIMENT_HEAT_EXCHANGE_COEFFICIENT(JW) / WATER_RHO_CP * (SEDIMENT_TEMPERATURE(JW) - T2(K, I)) *
                     width * SEGMENT_LENGTH(I);
    HEAT_SOURCE(K, I) += q;
    BRANCH_ENERGY_SEDIMENT(BRANCH_INDEX) += q * DLT;
  }
}

}  // namespace tv
