// Branch-junction unit: carries flows, momentum, heat and constituents across a
// junction between branches of different waterbodies by the overlap of their
// layers. This header declares the lifetime operations of its work arrays.
#pragma once

namespace tv {

// Allocate the unit's five work arrays from the dimensions and set them to 0.
void JUNCTION_WORK_ALLOCATE();

// Free them; safe when nothing was allocated and when called twice.
void JUNCTION_WORK_RELEASE();

}  // namespace tv
