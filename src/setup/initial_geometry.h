// The initial geometry of the grid (phase 13 of the initialisation).
#pragma once

namespace tv {

// Layer-face elevations, surface and bottom layers, junction branches and
// segment spacing of every segment, then CELL_WIDTHS_AREAS_VOLUMES. Raises an
// input error for a segment of a branch without width in layer 2, a width
// under the grid floor, a water surface the grid cannot hold, and a branch of
// a sloped waterbody that no junction joins to its reference branch.
void INITIAL_GEOMETRY();

// The second half of INITIAL_GEOMETRY: completed widths, current upstream
// segments, cell areas (rectangular or trapezoidal), face values, volumes and
// depths, the new-level copies, active-cell counts and branch distances.
void CELL_WIDTHS_AREAS_VOLUMES();

// The widths of the two boundary segments of branch b (waterbody jw) from its
// end segments or, at an end that joins another branch, from the joined
// segment: copied within a waterbody, by elevation overlap across waterbodies
// (cutting the boundary segment's KBOT below the joined segment's bottom).
// The same rule serves the initial geometry and the plant-narrowed geometry.
void BOUNDARY_SEGMENT_WIDTHS(int b, int jw);

}  // namespace tv
