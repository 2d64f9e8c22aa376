// Branch-junction unit: carries flows, momentum, heat and constituents across a
// junction between branches of different waterbodies by the overlap of their
// layers. This header declares the lifetime operations of its work arrays.
#pragma once

#include "common/model_arrays.h"

namespace tv {

// Allocate the unit's five work arrays from the dimensions and set them to 0.
void JUNCTION_WORK_ALLOCATE();

// Free them; safe when nothing was allocated and when called twice.
void JUNCTION_WORK_RELEASE();

// The mapping operations. Each works on the branch BRANCH_INDEX of the
// waterbody JW with KT, CURRENT_UPSTREAM_SEGMENT and CURRENT_DOWNSTREAM_SEGMENT
// set by the caller.
// Velocities at the upstream boundary face of a branch that continues a branch of another waterbody.
void JUNCTION_FACE_AVERAGE();
// Temperature and concentrations of the upstream (downstream) boundary segment from the joining segment.
void JUNCTION_GHOST_UP();
void JUNCTION_GHOST_DOWN();
// Orientation difference between the receiving segment and the end segment of
// the joining branch whose contribution is being added, rad; the junction
// momentum sets it before each of the two calls below.
inline double JUNCTION_ANGLE = 0.0;
// Momentum that a branch end joining segment I from another waterbody carries into it.
void BRANCH_END_MOMENTUM_UP();
void BRANCH_END_MOMENTUM_DOWN();
// Head-boundary flows of the branch as sources and sinks of the joining segment's cells.
void UPSTREAM_HEAD_ELEVATIONS();
void DOWNSTREAM_HEAD_ELEVATIONS();
// Heat or mass (field V, layer x segment) that those flows carry, added to the source array G.
void JUNCTION_SOURCE_UP(Array<Real, 2>& V, Array<Real, 2>& G);
void JUNCTION_SOURCE_DOWN(Array<Real, 2>& V, Array<Real, 2>& G);

// Read access to the head flows mapped onto the joining segments' cells
// (m^3/s), for the checks of the tests.
const Array<Real, 2>& junction_flow_up();
const Array<Real, 2>& junction_flow_down();

}  // namespace tv
