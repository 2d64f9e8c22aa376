// Kinetics unit: the water-quality kinetics of every state variable, epiphyton,
// sediment and macrophytes. This header declares the lifetime operations of the
// unit's private work arrays.
#pragma once

namespace tv {

// Allocate the unit's seventeen work arrays from the dimensions.
void ALLOCATE_KINETICS_ARRAYS();

// Free them; safe when nothing was allocated and when called twice.
void RELEASE_KINETICS_ARRAYS();

}  // namespace tv
