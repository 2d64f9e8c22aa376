// What leaves the model at a withdrawal-output segment in the step: the total
// outflow and the flow-weighted temperature, concentrations and derived
// values of the water leaving there.
#pragma once

namespace tv {

// The first waterbody whose segment range (the first segment of its first
// branch to the last of its last) holds segment s; 0 when none does.
int WATERBODY_OF_SEGMENT(int s);

// Fill entry e's column of WITHDRAWAL_OUTPUT_FLOW, WITHDRAWAL_OUTPUT_TEMPERATURE,
// WITHDRAWAL_OUTPUT_CONCENTRATION and WITHDRAWAL_OUTPUT_DERIVED.
void MIX_WITHDRAWAL_OUTFLOW(int e);

}  // namespace tv
