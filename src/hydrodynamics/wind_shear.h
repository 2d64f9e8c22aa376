// Surface forcing of a branch by the wind: speed at 10 m (m/s), fetch (m),
// drag coefficient, the kinematic surface stresses along and across each
// segment (m^2/s^2) and their decay with depth under the wind's waves.
#pragma once

#include <cstdint>

namespace tv {

// Drag coefficient of the water surface under a wind of w m/s at 10 m.
double SURFACE_DRAG_COEFFICIENT(double w);

// Wind at 10 m, fetch and drag of every segment CUS-1 .. last segment + 1 of
// the branch BRANCH_INDEX of the waterbody JW (the segments of a phase's
// team shared among its threads).
void SURFACE_WIND_DRAG();

// The same for segment i alone.
void SEGMENT_WIND_DRAG(int32_t i);

// Stresses of segment i and the decay factors of its layers KT .. its face's
// bottom layer; nothing else is written, so segments can run side by side.
void SURFACE_WIND_SHEAR(int32_t i);

}  // namespace tv
