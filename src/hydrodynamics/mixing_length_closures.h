// Algebraic closures of the vertical eddy viscosity: the unstratified
// viscosity (m^2/s) of one interface of a segment's face, by the waterbody's
// closure word.
#pragma once

#include <cstdint>

namespace tv {

// The algebraic closure that a waterbody's word names; any word of no closure
// of its own takes the default mixing length.
enum class MixingClosure { nikuradse, rng, parabolic, tvn, mixing_length };

// The closure of waterbody jw, read once per branch instead of per cell.
MixingClosure MIXING_CLOSURE_OF(int32_t jw);

// What a column computes at its first interface and its deeper interfaces
// use: the depths of the face's two segments along the slope, their mean,
// the summed heights of the interface above both beds and the friction
// velocity. One per column, so that columns run side by side.
struct MixingColumn {
  MixingClosure closure = MixingClosure::mixing_length;
  double depth_i = 0.0;            // depth of segment i along the slope, m
  double depth_next = 0.0;         // of segment i+1
  double mean_depth = 0.0;         // mean depth at the face, m
  double zsum = 0.0;               // summed heights of the interface above the two beds, m
  double friction_velocity = 0.0;  // m/s
};

// Interface k (between layers k and k+1) of the face of segment i, branch
// BRANCH_INDEX, waterbody JW. The call for k = KT comes first for each
// segment: it fills the column's depths and friction velocity.
double MIXING_LENGTH_CLOSURES(int32_t k, int32_t i, MixingColumn& column);

// The once-per-run note for every branch that slopes upwards in a waterbody
// whose closure takes a friction velocity from the bottom slope.
void NOTE_UPSLOPE_BRANCHES();

}  // namespace tv
