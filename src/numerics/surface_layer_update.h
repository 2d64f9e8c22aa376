// The new geometry of the surface layer of one branch after the water-surface
// solve: the layer that holds the surface, its thickness, widths, areas,
// volumes and face values, and the surface elevation.
#pragma once

namespace tv {

// Branch BRANCH_INDEX of waterbody JW (surface layer KT), segments
// CURRENT_UPSTREAM_SEGMENT-1..CURRENT_DOWNSTREAM_SEGMENT+1: only row KT of
// the layer arrays changes. Writes Z and KTI (a surface that crossed a layer
// face), CELL_WIDTH, H1, LAYER_CENTRE_DISTANCE_NEW, CELL_AREA_NEW,
// SURFACE_LAYER_MEAN_WIDTH, CELL_VOLUME, FACE_LAYER_THICKNESS, BHR, ELWS,
// BRANCH_SURFACE_VOLUME_CHANGE, the layer-2 warning and, with macrophytes,
// the macrophyte columns at the surface. Sets the shared index I for the
// sloped-wall geometry it calls. Its loops take the phase form: in a phase's
// team the segments are shared among its threads.
void UPDATE_SURFACE_LAYER();

// UPDATE_SURFACE_LAYER in its parts: the surface cells of every segment of
// the branch (a loop over its segments); the face values and surface
// elevation of segment i (columns i and i + 1 read, column i written); the
// branch's surface volume change, the layer-2 warning and the macrophyte
// surface columns, in order on one thread (they read the new cells and
// elevations and write nothing of the cells, faces or pressures).
void SURFACE_LAYER_CELLS();
void SURFACE_FACE_AND_ELEVATION(int i);
void SURFACE_LAYER_BRANCH_CHANGES();

// The stepped surface cell (no TRAP option) of segment i of waterbody w, with
// surface layer kt and slope cosine cs, for the deviation Z(i) held in layer
// KTI(i), which it does not move: CELL_WIDTH of rows kt..KBOT(i), and H1,
// LAYER_CENTRE_DISTANCE_NEW and CELL_AREA_NEW of row kt. The attempt and the
// start of a restarted run share it, so that both give the same bits.
void stepped_surface_cell(int i, int w, int kt, double cs);

// The surface cell of segment i of branch BRANCH_INDEX, waterbody JW (surface
// layer KT), at the level that Z(i) and KTI(i) hold, from the current widths,
// without moving the surface: CELL_WIDTH, H1, LAYER_CENTRE_DISTANCE_NEW and
// CELL_AREA_NEW of the cell, SURFACE_LAYER_MEAN_WIDTH and CELL_VOLUME. The
// surface update and the plant geometry share it. Sets the shared index I.
void SURFACE_CELL_AT_LEVEL(int i);

// FACE_LAYER_THICKNESS and BHR of row KT at the downstream faces of segments
// CURRENT_UPSTREAM_SEGMENT-1..CURRENT_DOWNSTREAM_SEGMENT+1 of the branch, from
// H1 and CELL_AREA_NEW.
void SURFACE_FACE_VALUES();

// The same at the downstream face of segment i alone.
void SURFACE_FACE_VALUE(int i);

}  // namespace tv
