// The macrophyte pass of the kinetic rates: light, nutrient and carbon limits
// and the growth, respiration and mortality rates of every macrophyte group.
#pragma once

namespace tv {

// For each macrophyte group on in JW and each segment CURRENT_UPSTREAM_SEGMENT
// .. CURRENT_DOWNSTREAM_SEGMENT: the light factor and growth rate of every
// column cell, the layer's P, N and C factors, and its respiration and
// mortality. Runs on the calling thread after the cell pass (it reads the
// column extinctions and the oxygen switch of that pass); uses the kinetics
// unit's MACROPHYTE_COLUMN_LIGHT as scratch and allocates nothing.
void MACROPHYTE_PASS();

}  // namespace tv
