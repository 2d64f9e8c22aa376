// Transport unit: advection and diffusion of one scalar field (temperature or a
// constituent) over the layer x segment grid of every waterbody, first-order
// upwind, or the three-point upstream-weighted scheme on the non-uniform grid
// with or without the ULTIMATE limiter. Fields are in their own units (deg C,
// g/m^3); fluxes per unit face area in field units x m/s.
//
// Loop state. The per-step operations take no arguments: the caller sets
//   JW                          the waterbody,
//   KT                          its surface layer (WATERBODY_SURFACE_LAYER(JW)),
//   CURRENT_UPSTREAM_SEGMENT    CUS of the branch,
//   CURRENT_DOWNSTREAM_SEGMENT  BRANCH_DOWN_SEGMENT of the branch,
// and DLT, the step of the accepted hydrodynamics. None of them is changed.
//
// One step, for each waterbody and each of its branches in order:
//   temperature: aim TRANSPORT_OLD_FIELD at T2; TRANSPORT_HORIZONTAL_COEFFICIENTS,
//     TRANSPORT_VERTICAL_COEFFICIENTS, TRANSPORT_HORIZONTAL_FLUXES,
//     TRANSPORT_VERTICAL_FLUXES; aim the other three views; TRANSPORT_EXPLICIT_UPDATE;
//   every constituent afterwards: the two flux operations and the update
//     only, reusing the coefficients of the same step (the velocities,
//     diffusivities, thicknesses and DLT must not change in between).
// TRANSPORT_OLD_FIELD must stay aimed at one field from the flux operations
// through the update.
#pragma once

#include "common/model_arrays.h"

namespace tv {

// The four field views, (layer, segment) with lower bounds 1; the unit never
// aims them itself.
//   TRANSPORT_OLD_FIELD        the field at the start of the step (read)
//   TRANSPORT_NEW_FIELD        the explicit new value of every active cell (written)
//   TRANSPORT_BOUNDARY_SOURCE  external source or sink, field units x m^3/s (read)
//   TRANSPORT_KINETIC_SOURCE   kinetic rate, field units per s (read only when
//                              CONSTITUENTS_ON)
inline Array<Real, 2> TRANSPORT_OLD_FIELD{"TRANSPORT_OLD_FIELD"};
inline Array<Real, 2> TRANSPORT_NEW_FIELD{"TRANSPORT_NEW_FIELD"};
inline Array<Real, 2> TRANSPORT_BOUNDARY_SOURCE{"TRANSPORT_BOUNDARY_SOURCE"};
inline Array<Real, 2> TRANSPORT_KINETIC_SOURCE{"TRANSPORT_KINETIC_SOURCE"};

// Aim a view at a whole (layer, segment) field, or at slot `slot` of a
// (layer, segment, slot) array. Allocates nothing.
void aim_transport_field(Array<Real, 2>& view, Array<Real, 2>& field);
void aim_transport_field(Array<Real, 2>& view, Array<Real, 3>& field, int slot);

// Allocate the unit's work arrays from the grid dimensions, and zero the face
// fluxes, the diagonals of the implicit vertical equation and the per-step
// coefficients that the first transport reads before it writes them.
void ALLOCATE_TRANSPORT_ARRAYS();

// The grid weights of waterbody JW (reads only JW of the loop state): the
// horizontal stencil weights of every segment of the model (all waterbodies),
// from SEGMENT_LENGTH, KBOT and BARRIER_CELL; the per-segment limiter weights
// of JW's branches from SEGMENT_CENTRE_SPACING when ULTIMATE(JW); the vertical
// stencil weights of JW from LAYER_HEIGHT. Called by the initialisation for
// every waterbody and again for one waterbody after its grid changed.
void TRANSPORT();

// Threads. Each per-step operation below is one loop over the segments of
// the branch in the form FOR_EACH_SEGMENT_IN_PHASE: called inside a team (a
// RUN_PHASE of the temperature or constituent transport, every thread of the
// team calling the same operations in the same order) it shares the segments
// among the team; called alone it starts a team of its own when the branch
// is large enough. No segment's result depends on the team, so the bits are
// those of one thread.

// The branch that a transport works on: the loop state above, passed by
// value where a team works on several branches at once.
struct TransportBranch {
  int jw, kt, cus, cds;
};
TransportBranch TRANSPORT_LOOP_BRANCH();

// The four fields of one transport, as the four views name them.
struct TransportFields {
  Array<Real, 2>* old_field;
  Array<Real, 2>* new_field;
  Array<Real, 2>* boundary_source;
  Array<Real, 2>* kinetic_source;
};

// The active cells of the branch, layers KT .. KBOT(I) of every segment: the
// work by which a phase decides whether to start a team.
long TRANSPORT_BRANCH_CELLS();
long TRANSPORT_BRANCH_CELLS(const TransportBranch& b);

// Per step and branch, before any field is transported: the coefficients of
// every horizontal face I = CUS .. CURRENT_DOWNSTREAM_SEGMENT - 1, layers
// KT .. KBOT(I), from U, HORIZONTAL_DIFFUSIVITY, DLT and the grid weights.
void TRANSPORT_HORIZONTAL_COEFFICIENTS();

// Per step and branch: the face weights of every vertical face of segments
// CUS .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I) - 1, from W,
// TRANSPORT_VERTICAL_DIFFUSIVITY, DLT, the vertical weights of JW and, for the
// faces whose stencil holds the surface layer, the thicknesses H1 and centre
// distances LAYER_CENTRE_DISTANCE_NEW. Nothing to do for an upwind waterbody.
void TRANSPORT_VERTICAL_COEFFICIENTS();

// Per field: HORIZONTAL_FACE_FLUX(K, I) of TRANSPORT_OLD_FIELD at the faces
// of TRANSPORT_HORIZONTAL_COEFFICIENTS, the flux from I + 1 into I (diffusion
// minus advection). The branch's end faces are not written.
void TRANSPORT_HORIZONTAL_FLUXES();

// Per field: VERTICAL_FACE_FLUX(K, I) = -W x face value of TRANSPORT_OLD_FIELD
// at the faces of TRANSPORT_VERTICAL_COEFFICIENTS, the flux from K + 1 into K.
// The faces above KT and below KBOT(I) are not written.
void TRANSPORT_VERTICAL_FLUXES();

// Per field: TRANSPORT_NEW_FIELD(K, I) for the cells
// K = KT .. KBOT(I) of segments CUS .. CURRENT_DOWNSTREAM_SEGMENT from
// TRANSPORT_OLD_FIELD, the storage change CELL_AREA -> CELL_AREA_NEW, the face
// fluxes, the share 1 - VERTICAL_IMPLICIT_WEIGHT(JW) of vertical advection,
// TRANSPORT_BOUNDARY_SOURCE and, when CONSTITUENTS_ON, TRANSPORT_KINETIC_SOURCE.
// The branch's end faces, the faces above KT and below KBOT(I) and every
// horizontal face below the shallower neighbour's bottom carry no flux here,
// whatever the flux arrays hold.
void TRANSPORT_EXPLICIT_UPDATE();

// The same operations a segment at a time, for a caller that shares the
// segments of a branch among a team itself (every result is the same bits
// as the operations above give):
// - TRANSPORT_COEFFICIENTS_OF_SEGMENT: the coefficients of horizontal face i
//   (when i < cds) and of the vertical faces of column i.
// - TRANSPORT_SEGMENT_BLOCK: for segments first..last of the branch (cus <=
//   first <= last <= cds), in one sweep along them, the flux of each
//   segment's downstream face, the fluxes of its vertical faces and its
//   explicit new values, then column_done(context, i) if given. The flux of
//   the face upstream of `first` that another block writes is computed again
//   by this block for itself, so that blocks of one team run without waiting
//   for each other and the coefficients of the step are only read. Leaves
//   HORIZONTAL_FACE_FLUX and VERTICAL_FACE_FLUX as the operations above do.
void TRANSPORT_COEFFICIENTS_OF_SEGMENT(const TransportBranch& b, int i);
void TRANSPORT_SEGMENT_BLOCK(const TransportBranch& b, int first, int last, const TransportFields& f,
                             void (*column_done)(void*, int), void* context);

// Free the unit's work arrays and the model arrays that the unit owns at the
// end of a run (the four vertical diagonals, the pivots and multipliers of
// their elimination and the four vertical limiter weights). Safe when nothing was allocated and when called twice.
void RELEASE_TRANSPORT_ARRAYS();

// Read-only looks at the unit's private state, for checks and diagnostics.
// The weights of one three-cell stencil (direction d = 1 for flow towards the
// higher index, 2 against it), and the coefficients of one face as the last
// coefficient operation left them.
struct TransportStencilWeights {
  double size_sq, interp_down, interp_up, curv[3], grad[3], diff[3];
};
struct TransportFaceCoefficients {
  double diff[3], weight[3], curv_factor, limit_ratio, limit_curv[3];
};
TransportStencilWeights horizontal_stencil_weights(int k, int i, int d);
TransportStencilWeights vertical_stencil_weights(int k, int d, int jw);
double horizontal_face_spacing(int k, int i);
double vertical_face_spacing(int k, int jw);
TransportFaceCoefficients horizontal_face_coefficients(int k, int i);
TransportFaceCoefficients vertical_face_coefficients(int k, int i);
// HORIZONTAL_SPACING_RATIO and the three curvature weights of segment i.
void horizontal_limiter_weights(int i, double& ratio, double& upstream, double& centre, double& downstream);

}  // namespace tv
