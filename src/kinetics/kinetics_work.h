// The kinetics unit's eighteen work arrays: the temperature rate multipliers
// (dimensionless), the organic-matter sums of the derived variables (g/m^3),
// the CBOD release terms (g/m^3/s), the light in the macrophyte columns of each
// segment (W/m^2), the bottom area under a cell per unit cell volume (1/m) and
// the organic sediment of a cell before the step's settling (g/m^3).
// Only the unit's own operations (the files of src/kinetics/) and its tests
// touch them; ALLOCATE_KINETICS_ARRAYS and RELEASE_KINETICS_ARRAYS own them.
#pragma once

#include "common/model_arrays.h"

namespace tv {

// Per cell, layer x segment.
inline Array<Real, 2> OM_DECAY_TEMP_FACTOR{"OM_DECAY_TEMP_FACTOR"};
inline Array<Real, 2> SEDIMENT_DECAY_TEMP_FACTOR{"SEDIMENT_DECAY_TEMP_FACTOR"};
inline Array<Real, 2> NITRIFICATION_TEMP_FACTOR{"NITRIFICATION_TEMP_FACTOR"};
inline Array<Real, 2> DENITRIFICATION_TEMP_FACTOR{"DENITRIFICATION_TEMP_FACTOR"};
inline Array<Real, 2> DISSOLVED_ORGANIC_MATTER{"DISSOLVED_ORGANIC_MATTER"};
inline Array<Real, 2> PARTICULATE_ORGANIC_MATTER{"PARTICULATE_ORGANIC_MATTER"};
inline Array<Real, 2> PO4_CBOD_SOURCE{"PO4_CBOD_SOURCE"};
inline Array<Real, 2> NH4_CBOD_SOURCE{"NH4_CBOD_SOURCE"};
inline Array<Real, 2> TIC_CBOD_SOURCE{"TIC_CBOD_SOURCE"};

// Per cell and algal group.
inline Array<Real, 3> ALGAL_TEMP_FACTOR{"ALGAL_TEMP_FACTOR"};
inline Array<Real, 3> ALGAL_TEMP_RISE_FACTOR{"ALGAL_TEMP_RISE_FACTOR"};
inline Array<Real, 3> ALGAL_TEMP_FALL_FACTOR{"ALGAL_TEMP_FALL_FACTOR"};

// Per cell and epiphyton group (the group count itself: none without groups).
inline Array<Real, 3> EPIPHYTON_TEMP_FACTOR{"EPIPHYTON_TEMP_FACTOR"};
inline Array<Real, 3> EPIPHYTON_TEMP_RISE_FACTOR{"EPIPHYTON_TEMP_RISE_FACTOR"};
inline Array<Real, 3> EPIPHYTON_TEMP_FALL_FACTOR{"EPIPHYTON_TEMP_FALL_FACTOR"};

// Light in the macrophyte columns of each segment as it leaves the column's
// last cell computed, column x segment.
inline Array<Real, 2> MACROPHYTE_COLUMN_LIGHT{"MACROPHYTE_COLUMN_LIGHT"};

// Bottom area under a cell per unit cell volume, layer x segment.
inline Array<Real, 2> BOTTOM_AREA_PER_VOLUME{"BOTTOM_AREA_PER_VOLUME"};

// Organic sediment of a cell as the step found it, before its settling,
// layer x segment: the weight of the old decay rate in the variable rate.
inline Array<Real, 2> SEDIMENT_BEFORE_SETTLING{"SEDIMENT_BEFORE_SETTLING"};

}  // namespace tv
