// Transport unit: moves one scalar field over the two-dimensional grid by
// advection and diffusion, upwind or with the three-point upstream-weighted
// scheme on the non-uniform grid (segment lengths and layer heights in m). Its
// private work arrays hold the grid weights of the three-point stencils, the
// face spacings and the per-step face coefficients; they live from the input
// reader's call of ALLOCATE_TRANSPORT_ARRAYS to the end of the run.
#include "transport/transport.h"

#include "common/model_arrays.h"

namespace tv {
namespace {

// Limiter weights per segment (waterbodies with the ULTIMATE scheme).
Array<Real, 1> HORIZONTAL_SPACING_RATIO{"HORIZONTAL_SPACING_RATIO"};
Array<Real, 1> HORIZONTAL_CURVATURE_WEIGHT_UPSTREAM{"HORIZONTAL_CURVATURE_WEIGHT_UPSTREAM"};
Array<Real, 1> HORIZONTAL_CURVATURE_WEIGHT_CENTRE{"HORIZONTAL_CURVATURE_WEIGHT_CENTRE"};
Array<Real, 1> HORIZONTAL_CURVATURE_WEIGHT_DOWNSTREAM{"HORIZONTAL_CURVATURE_WEIGHT_DOWNSTREAM"};

// Distances between cell centres across a face: horizontal (layer x segment),
// vertical (layer x waterbody).
Array<Real, 2> HORIZONTAL_FACE_SPACING{"HORIZONTAL_FACE_SPACING"};
Array<Real, 2> VERTICAL_FACE_SPACING{"VERTICAL_FACE_SPACING"};

// Horizontal geometric weights, layer x segment x flow direction.
Array<Real, 3> HGEOM_INTERP_DOWN{"HGEOM_INTERP_DOWN"};
Array<Real, 3> HGEOM_LENGTH_SQ{"HGEOM_LENGTH_SQ"};
Array<Real, 3> HGEOM_INTERP_UP{"HGEOM_INTERP_UP"};
Array<Real, 3> HGEOM_CURV_1{"HGEOM_CURV_1"};
Array<Real, 3> HGEOM_CURV_2{"HGEOM_CURV_2"};
Array<Real, 3> HGEOM_CURV_3{"HGEOM_CURV_3"};
Array<Real, 3> HGEOM_GRAD_1{"HGEOM_GRAD_1"};
Array<Real, 3> HGEOM_GRAD_2{"HGEOM_GRAD_2"};
Array<Real, 3> HGEOM_GRAD_3{"HGEOM_GRAD_3"};
Array<Real, 3> HGEOM_DIFF_1{"HGEOM_DIFF_1"};
Array<Real, 3> HGEOM_DIFF_2{"HGEOM_DIFF_2"};
Array<Real, 3> HGEOM_DIFF_3{"HGEOM_DIFF_3"};

// Vertical geometric weights, layer x flow direction x waterbody.
Array<Real, 3> VGEOM_THICKNESS_SQ{"VGEOM_THICKNESS_SQ"};
Array<Real, 3> VGEOM_INTERP_DOWN{"VGEOM_INTERP_DOWN"};
Array<Real, 3> VGEOM_INTERP_UP{"VGEOM_INTERP_UP"};
Array<Real, 3> VGEOM_CURV_1{"VGEOM_CURV_1"};
Array<Real, 3> VGEOM_CURV_2{"VGEOM_CURV_2"};
Array<Real, 3> VGEOM_CURV_3{"VGEOM_CURV_3"};
Array<Real, 3> VGEOM_GRAD_1{"VGEOM_GRAD_1"};
Array<Real, 3> VGEOM_GRAD_2{"VGEOM_GRAD_2"};
Array<Real, 3> VGEOM_GRAD_3{"VGEOM_GRAD_3"};

// Per-step horizontal face coefficients, layer x segment.
Array<Real, 2> HDIFF_COEF_1{"HDIFF_COEF_1"};
Array<Real, 2> HDIFF_COEF_2{"HDIFF_COEF_2"};
Array<Real, 2> HDIFF_COEF_3{"HDIFF_COEF_3"};
Array<Real, 2> HFACE_WEIGHT_1{"HFACE_WEIGHT_1"};
Array<Real, 2> HFACE_WEIGHT_2{"HFACE_WEIGHT_2"};
Array<Real, 2> HFACE_WEIGHT_3{"HFACE_WEIGHT_3"};
Array<Real, 2> HCURV_FACTOR{"HCURV_FACTOR"};
Array<Real, 2> HLIMIT_RATIO{"HLIMIT_RATIO"};
Array<Real, 2> HLIMIT_CURV_1{"HLIMIT_CURV_1"};
Array<Real, 2> HLIMIT_CURV_2{"HLIMIT_CURV_2"};
Array<Real, 2> HLIMIT_CURV_3{"HLIMIT_CURV_3"};

// Per-step vertical face coefficients, layer x segment.
Array<Real, 2> VFACE_WEIGHT_1{"VFACE_WEIGHT_1"};
Array<Real, 2> VFACE_WEIGHT_2{"VFACE_WEIGHT_2"};
Array<Real, 2> VFACE_WEIGHT_3{"VFACE_WEIGHT_3"};
Array<Real, 2> VCURV_FACTOR{"VCURV_FACTOR"};
Array<Real, 2> VLIMIT_RATIO{"VLIMIT_RATIO"};
Array<Real, 2> VLIMIT_CURV_1{"VLIMIT_CURV_1"};
Array<Real, 2> VLIMIT_CURV_2{"VLIMIT_CURV_2"};
Array<Real, 2> VLIMIT_CURV_3{"VLIMIT_CURV_3"};

}  // namespace

void ALLOCATE_TRANSPORT_ARRAYS() {
  // Limiter weights per segment.
  HORIZONTAL_SPACING_RATIO.allocate(NSEGMENTS);
  HORIZONTAL_CURVATURE_WEIGHT_UPSTREAM.allocate(NSEGMENTS);
  HORIZONTAL_CURVATURE_WEIGHT_CENTRE.allocate(NSEGMENTS);
  HORIZONTAL_CURVATURE_WEIGHT_DOWNSTREAM.allocate(NSEGMENTS);

  // Face spacings.
  HORIZONTAL_FACE_SPACING.allocate(NLAYERS, NSEGMENTS);
  VERTICAL_FACE_SPACING.allocate(NLAYERS, NWATERBODIES);

  // Horizontal geometric weights, one set per flow direction.
  for (Array<Real, 3>* a : {&HGEOM_INTERP_DOWN, &HGEOM_LENGTH_SQ, &HGEOM_INTERP_UP, &HGEOM_CURV_1, &HGEOM_CURV_2,
                            &HGEOM_CURV_3, &HGEOM_GRAD_1, &HGEOM_GRAD_2, &HGEOM_GRAD_3, &HGEOM_DIFF_1,
                            &HGEOM_DIFF_2, &HGEOM_DIFF_3})
    a->allocate(NLAYERS, NSEGMENTS, 2);

  // Vertical geometric weights, one set per flow direction and waterbody.
  for (Array<Real, 3>* a : {&VGEOM_THICKNESS_SQ, &VGEOM_INTERP_DOWN, &VGEOM_INTERP_UP, &VGEOM_CURV_1, &VGEOM_CURV_2,
                            &VGEOM_CURV_3, &VGEOM_GRAD_1, &VGEOM_GRAD_2, &VGEOM_GRAD_3})
    a->allocate(NLAYERS, 2, NWATERBODIES);

  // Per-step face coefficients.
  for (Array<Real, 2>* a : {&HDIFF_COEF_1, &HDIFF_COEF_2, &HDIFF_COEF_3, &HFACE_WEIGHT_1, &HFACE_WEIGHT_2,
                            &HFACE_WEIGHT_3, &HCURV_FACTOR, &HLIMIT_RATIO, &HLIMIT_CURV_1, &HLIMIT_CURV_2,
                            &HLIMIT_CURV_3, &VFACE_WEIGHT_1, &VFACE_WEIGHT_2, &VFACE_WEIGHT_3, &VCURV_FACTOR,
                            &VLIMIT_RATIO, &VLIMIT_CURV_1, &VLIMIT_CURV_2, &VLIMIT_CURV_3})
    a->allocate(NLAYERS, NSEGMENTS);

  // Zero what the first step reads before it writes: the vertical diagonals,
  // the diffusive coefficients, the face fluxes (the boundary faces must carry
  // no flux) and the face weights.
  for (Array<Real, 2>* a : {&VERTICAL_TRIDIAG_UPPER, &VERTICAL_TRIDIAG_LOWER, &VERTICAL_TRIDIAG_DIAGONAL,
                            &VERTICAL_TRIDIAG_RHS, &HDIFF_COEF_1, &HDIFF_COEF_2, &HDIFF_COEF_3, &VERTICAL_FACE_FLUX,
                            &HORIZONTAL_FACE_FLUX, &HFACE_WEIGHT_1, &HFACE_WEIGHT_2, &HFACE_WEIGHT_3,
                            &VFACE_WEIGHT_1, &VFACE_WEIGHT_2, &VFACE_WEIGHT_3})
    a->fill(0.0);
}

void RELEASE_TRANSPORT_ARRAYS() {
  // Limiter weights, face spacings.
  HORIZONTAL_SPACING_RATIO.release();
  HORIZONTAL_CURVATURE_WEIGHT_UPSTREAM.release();
  HORIZONTAL_CURVATURE_WEIGHT_CENTRE.release();
  HORIZONTAL_CURVATURE_WEIGHT_DOWNSTREAM.release();
  HORIZONTAL_FACE_SPACING.release();
  VERTICAL_FACE_SPACING.release();

  // The model arrays that the input reader allocated for this unit.
  VERTICAL_SPACING_RATIO.release();
  VERTICAL_CURVATURE_WEIGHT_ABOVE.release();
  VERTICAL_CURVATURE_WEIGHT_CENTRE.release();
  VERTICAL_CURVATURE_WEIGHT_BELOW.release();
  VERTICAL_TRIDIAG_UPPER.release();
  VERTICAL_TRIDIAG_LOWER.release();
  VERTICAL_TRIDIAG_DIAGONAL.release();
  VERTICAL_TRIDIAG_RHS.release();

  // The geometric weights and the per-step coefficients.
  for (Array<Real, 3>* a : {&HGEOM_INTERP_DOWN, &HGEOM_LENGTH_SQ, &HGEOM_INTERP_UP, &HGEOM_CURV_1, &HGEOM_CURV_2,
                            &HGEOM_CURV_3, &HGEOM_GRAD_1, &HGEOM_GRAD_2, &HGEOM_GRAD_3, &HGEOM_DIFF_1,
                            &HGEOM_DIFF_2, &HGEOM_DIFF_3, &VGEOM_THICKNESS_SQ, &VGEOM_INTERP_DOWN,
                            &VGEOM_INTERP_UP, &VGEOM_CURV_1, &VGEOM_CURV_2, &VGEOM_CURV_3, &VGEOM_GRAD_1,
                            &VGEOM_GRAD_2, &VGEOM_GRAD_3})
    a->release();
  for (Array<Real, 2>* a : {&HDIFF_COEF_1, &HDIFF_COEF_2, &HDIFF_COEF_3, &HFACE_WEIGHT_1, &HFACE_WEIGHT_2,
                            &HFACE_WEIGHT_3, &HCURV_FACTOR, &HLIMIT_RATIO, &HLIMIT_CURV_1, &HLIMIT_CURV_2,
                            &HLIMIT_CURV_3, &VFACE_WEIGHT_1, &VFACE_WEIGHT_2, &VFACE_WEIGHT_3, &VCURV_FACTOR,
                            &VLIMIT_RATIO, &VLIMIT_CURV_1, &VLIMIT_CURV_2, &VLIMIT_CURV_3})
    a->release();
}

}  // namespace tv
