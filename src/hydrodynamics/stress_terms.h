// Stresses on the cells of a branch's faces (m^3/s^2): wind at the surface,
// viscous shear between layers and friction on the bed and the walls.
#pragma once

#include <cstdint>

namespace tv {

// Friction factor (dimensionless) of the cell (k, i) with hydraulic radius r
// (m): Chezy from BOTTOM_FRICTION(i), or Manning with the waterbody's MANN.
double FRICTION_FACTOR(double r, int k, int i);

// SHEAR_STRESS_TERM and BOTTOM_FRICTION_TERM of the faces of the branch
// BRANCH_INDEX of the waterbody JW over the loop range.
void STRESS_TERMS();

// Whether the faces' stresses may be taken column by column (FACE_STRESSES);
// else STRESS_TERMS takes them in order on one thread.
bool FACE_STRESSES_BY_COLUMN();

// The stresses of the face of segment i; column i alone is written.
void FACE_STRESSES(int32_t i);

}  // namespace tv
