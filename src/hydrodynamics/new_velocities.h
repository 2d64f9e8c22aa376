// New horizontal and vertical velocities of one branch from the new surface
// and the explicit momentum terms, and the placement of its upstream inflow.
#pragma once

namespace tv {

// Branch BRANCH_INDEX of waterbody JW (surface layer KT), after its
// water-surface solve and surface-layer update: the hydrostatic pressure and
// its gradient at the new level, U at the branch ends (with the inflow
// placed), at the interior faces and, with the implicit option, through the
// vertical viscosity; each face flow corrected to continuity; the head flows;
// W from continuity, bottom up. Sets LOOP_FIRST_SEGMENT and LOOP_LAST_SEGMENT.
void UPDATE_VELOCITIES();

// UPDATE_VELOCITIES in its parts: the hydrostatic pressure of the new
// thicknesses down column i (column i alone written) over the segments
// NEW_PRESSURE_FIRST_SEGMENT .. NEW_PRESSURE_LAST_SEGMENT (the boundary
// segments of head ends included), then the rest from those pressures.
void NEW_PRESSURE_COLUMN(int i);
int NEW_PRESSURE_FIRST_SEGMENT();
int NEW_PRESSURE_LAST_SEGMENT();
void UPDATE_VELOCITIES_FROM_PRESSURE();

// The fractions of QIN(BRANCH_INDEX) that enter each layer of the branch's
// upstream segment CURRENT_UPSTREAM_SEGMENT (BRANCH_INFLOW_LAYER_FRACTION,
// zeroed first), with the top and bottom layer they reach (KQIN,
// INFLOW_BOTTOM_LAYER): by the inflow's density, half a cell's volume per
// layer from its level upwards and then downwards, or by the cell areas.
void PLACE_BRANCH_INFLOW();

}  // namespace tv
