// Attached algae of one epiphyton group on the banks and bed of every cell of
// the current branch: light, nutrient and crowding limits, the four process
// rates and the explicit step of the biomass per colonised area.
#pragma once

namespace tv {

// Group g over the segments CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT
// and layers KT .. KBOT(I) of waterbody JW, in every step: the limitation
// arrays, CELL_EPIPHYTON_*_RATE, the new EPI (g/m^2, never negative), and
// EPIPHYTON_MASS (g) and EPIPHYTON_PER_VOLUME (g/m^3) of the new biomass.
// Reads the temperature multipliers of the last kinetics pass. Changes no
// loop state and allocates nothing.
void EPIPHYTON_KINETICS(int g);

}  // namespace tv
