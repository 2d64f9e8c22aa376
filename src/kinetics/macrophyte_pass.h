// The macrophyte pass of the kinetic rates: light, nutrient and carbon limits
// and the growth, respiration and mortality rates of every macrophyte group.
#pragma once

namespace tv {

// For each macrophyte group on in JW, in segment i: the light factor and
// growth rate of every column cell, the layer's P, N and C factors, and its
// respiration and mortality. Runs after the cell pass of KINETIC_RATES has
// done segment i (it reads the column extinctions and the oxygen switch of
// that pass); keeps the light of each column of the segment, as it leaves
// the column's last cell, in MACROPHYTE_COLUMN_LIGHT(column, i); reads and
// writes nothing of another segment, so that segments may run on different
// threads, and allocates nothing.
void MACROPHYTE_PASS_SEGMENT(int i);

// MACROPHYTE_PASS_SEGMENT for every segment CURRENT_UPSTREAM_SEGMENT ..
// CURRENT_DOWNSTREAM_SEGMENT, on a team when the branch is large enough.
void MACROPHYTE_PASS();

}  // namespace tv
