// Gate discharge: the flow (m^3/s) through every gate from its opening and the
// water levels (m) on its two sides, as an orifice or, when the opening stands
// high above the upstream head, as a weir, each free or drowned; or the flow
// that the gate file gives.
#pragma once

namespace tv {

// QGATE of every gate from the current water levels and openings.
void GATE_DISCHARGE();

}  // namespace tv
