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

// The geometry that follows from the widths BATHYMETRY_WIDTH, for the
// segments of branch b (with its boundary segments) in waterbody jw, surface
// layer KT: the same rules serve the initial geometry and the plant-narrowed
// geometry. With `leave_surface` the row of the surface layer (its cell and
// face areas, its volume, the surface cell's width and mean width) is left as
// it stands: within the time loop the hydrodynamics own it.
//
// Layer floor widths, the full and the actual cell areas (rectangular, or
// trapezoidal over each half layer with the TRAP option) and the surface
// cell (the part of layer KTI under the water, along the slope, and the full
// layers down to KT; in a restarted run as its last accepted attempt built
// it).
void CELL_AREAS_FROM_WIDTHS(int b, int jw, bool leave_surface);

// FACE_WIDTH, FULL_FACE_AREA and FACE_AREA at the downstream face of every
// segment, interpolated between the segment centres.
void FACE_VALUES_FROM_WIDTHS(int b, bool leave_surface);

// CELL_VOLUME of every cell, from the widths and H2 (the surface cell from its
// area); the upstream boundary segment only at a head boundary.
void CELL_VOLUMES_FROM_WIDTHS(int b, bool leave_surface);

}  // namespace tv
