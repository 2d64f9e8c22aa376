// Transport unit: moves one scalar field over the two-dimensional grid by
// advection and diffusion, upwind or with the three-point upstream-weighted
// scheme on the non-uniform grid (segment lengths and layer heights in m),
// optionally limited so that a face value stays between its neighbours. Its
// private work arrays hold the grid weights of the three-point stencils, the
// face spacings (m) and the per-step face coefficients (diffusive coefficients
// in m/s, dimensionless face weights); they live from the input reader's call
// of ALLOCATE_TRANSPORT_ARRAYS to the end of the run. Face fluxes are per unit
// face area, in field units x m/s; the explicit update turns them, with the
// cell areas (m^2), the sources (field units x m^3/s) and DLT (s), into the
// new cell values.
#include "transport/transport.h"

#include <algorithm>
#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"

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


// The weights of one three-cell stencil: s1, s2, s3 are the sizes of the cells
// in position order (lengths or heights, m), m the smaller of the two cells on
// either side of the face, d the direction. A zero denominator (a boundary or
// unused segment whose length the input need not give) yields a weight of 0;
// no face that carries flux has one.
struct Stencil {
  double sq, interp_down, interp_up, curv1, curv2, curv3, grad1, grad2, grad3;
};

inline double ratio_or_zero(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

Stencil stencil_weights(int d, double s1, double s2, double s3, double m) {
  Stencil g;
  g.sq = s2 * s2;
  if (d == 1) {
    g.interp_down = ratio_or_zero(s2, s2 + s3);
    g.interp_up = ratio_or_zero(s3, s2 + s3);
  } else {
    g.interp_down = ratio_or_zero(s2, s1 + s2);
    g.interp_up = ratio_or_zero(s1, s1 + s2);
  }
  g.curv1 = 0.25 * (s1 + 2.0 * s2 + s3) * (s1 + s2);
  g.curv2 = -0.25 * (s2 + s3) * (s1 + s2);
  g.curv3 = 0.25 * (s2 + s3) * (s1 + 2.0 * s2 + s3);
  if (d == 1) {
    g.grad1 = 0.5 * (s2 - s3) * m;
    g.grad2 = 0.5 * (s1 + 2.0 * s2 - s3) * m;
    g.grad3 = 0.5 * (s1 + 3.0 * s2) * m;
  } else {
    g.grad1 = -0.5 * (3.0 * s2 + s3) * m;
    g.grad2 = 0.5 * (s1 - 2.0 * s2 - s3) * m;
    g.grad3 = 0.5 * (s1 - s2) * m;
  }
  return g;
}

// One face weight: the curvature share, the gradient share of the Courant
// number, over the stencil's curvature weight (the interpolation term is added
// by the caller).
inline double face_weight(double curv_factor, double cr, double grad, double curv) {
  return (curv_factor - cr * grad * 0.5) / curv;
}

// The limited face value. p1..p3 are the stencil values, pd the downstream
// and pf the far-upstream value, pq the unlimited three-point value, r and
// c1..c3 the limiter's spacing ratio and curvature weights of the upstream
// cell, cr the Courant number, against the flow when the velocity is
// negative. A smooth profile keeps the three-point value, a local extremum
// takes the upstream value, and elsewhere the value is held between the
// upstream value and the bound that keeps the new cell value inside its
// neighbours. A falling profile whose three-point value is 0 or less gets 0.
double limited_face_value(double r, double c1, double c2, double c3, double p1, double p2, double p3, double pd,
                          double pf, double cr, bool against, double pq) {
  double delta = r * p3 + (1.0 / r - r) * p2 - (1.0 / r) * p1;
  if (against) delta = -delta;
  const double kappa = std::fabs(c3 * p3 + c2 * p2 + c1 * p1);
  if (kappa <= 0.6 * std::fabs(delta)) return pq;
  if (std::fabs(delta) <= kappa) return p2;
  if (cr == 0.0) return 0.0;
  const double pr = pf + (p2 - pf) / std::fabs(cr);
  if (delta > 0.0) {
    double b = std::min(pr, pd);
    if (pr < p2) b = pd;
    if (p2 <= pq && pq <= b) return pq;
    return (p2 + b) / 2.0;
  }
  double b = std::max(pr, pd);
  if (pr > p2) b = pd;
  if (b <= pq && pq <= p2) return pq;
  if (pq > 0.0) return (p2 + b) / 2.0;
  return 0.0;
}

void store_horizontal(int k, int i, int d, const Stencil& g) {
  HGEOM_LENGTH_SQ(k, i, d) = g.sq;
  HGEOM_INTERP_DOWN(k, i, d) = g.interp_down;
  HGEOM_INTERP_UP(k, i, d) = g.interp_up;
  HGEOM_CURV_1(k, i, d) = g.curv1;
  HGEOM_CURV_2(k, i, d) = g.curv2;
  HGEOM_CURV_3(k, i, d) = g.curv3;
  HGEOM_GRAD_1(k, i, d) = g.grad1;
  HGEOM_GRAD_2(k, i, d) = g.grad2;
  HGEOM_GRAD_3(k, i, d) = g.grad3;
  // The diffusive coefficients per unit diffusivity.
  const double s = HORIZONTAL_FACE_SPACING(k, i);
  HGEOM_DIFF_1(k, i, d) = ratio_or_zero(ratio_or_zero(g.grad1, g.curv1), s);
  HGEOM_DIFF_2(k, i, d) = ratio_or_zero(ratio_or_zero(g.grad2, g.curv2), s);
  HGEOM_DIFF_3(k, i, d) = ratio_or_zero(ratio_or_zero(g.grad3, g.curv3), s);
}

void store_vertical(int k, int d, int jw, const Stencil& g) {
  VGEOM_THICKNESS_SQ(k, d, jw) = g.sq;
  VGEOM_INTERP_DOWN(k, d, jw) = g.interp_down;
  VGEOM_INTERP_UP(k, d, jw) = g.interp_up;
  VGEOM_CURV_1(k, d, jw) = g.curv1;
  VGEOM_CURV_2(k, d, jw) = g.curv2;
  VGEOM_CURV_3(k, d, jw) = g.curv3;
  VGEOM_GRAD_1(k, d, jw) = g.grad1;
  VGEOM_GRAD_2(k, d, jw) = g.grad2;
  VGEOM_GRAD_3(k, d, jw) = g.grad3;
}

Stencil stored_vertical(int k, int d, int jw) {
  return Stencil{VGEOM_THICKNESS_SQ(k, d, jw), VGEOM_INTERP_DOWN(k, d, jw), VGEOM_INTERP_UP(k, d, jw),
                 VGEOM_CURV_1(k, d, jw),       VGEOM_CURV_2(k, d, jw),      VGEOM_CURV_3(k, d, jw),
                 VGEOM_GRAD_1(k, d, jw),       VGEOM_GRAD_2(k, d, jw),      VGEOM_GRAD_3(k, d, jw)};
}

// The centre distance (m) across vertical face k of segment i that both the
// coefficient and the flux operation use: from the actual thicknesses where
// the face's stencil holds the surface layer (face kt either way, face kt + 1
// with downward flow), else the spacing of the layer heights. Recomputed in
// each operation so that no value crosses between threads.
inline double vertical_spacing(int k, int i, int kt, int jw, double w) {
  if (k == kt) return (H1(kt, i) + H1(kt + 1, i)) * 0.5;
  if (w >= 0.0 && k == kt + 1) return (H1(k, i) + H1(k + 1, i)) * 0.5;
  return VERTICAL_FACE_SPACING(k, jw);
}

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

  // Zero what the first step reads before it writes: the vertical diagonals
  // and their elimination, the diffusive coefficients, the face fluxes (the
  // boundary faces must carry no flux) and the face weights.
  for (Array<Real, 2>* a : {&VERTICAL_TRIDIAG_UPPER, &VERTICAL_TRIDIAG_LOWER, &VERTICAL_TRIDIAG_DIAGONAL,
                            &VERTICAL_TRIDIAG_RHS, &VERTICAL_TRIDIAG_PIVOT, &VERTICAL_TRIDIAG_MULTIPLIER,
                            &HDIFF_COEF_1, &HDIFF_COEF_2, &HDIFF_COEF_3, &VERTICAL_FACE_FLUX, &HORIZONTAL_FACE_FLUX, &HFACE_WEIGHT_1, &HFACE_WEIGHT_2, &HFACE_WEIGHT_3,
                            &VFACE_WEIGHT_1, &VFACE_WEIGHT_2, &VFACE_WEIGHT_3})
    a->fill(0.0);
}

void aim_transport_field(Array<Real, 2>& view, Array<Real, 2>& field) {
  view.associate(field.data(), {Range{field.lbound(1), field.ubound(1)}, Range{field.lbound(2), field.ubound(2)}});
}

void aim_transport_field(Array<Real, 2>& view, Array<Real, 3>& field, int slot) { associate_slot(view, field, slot); }

void TRANSPORT() {
  const int jw = JW;
  const int nl = NLAYERS;
  const int ns = NSEGMENTS;

  // 1. Horizontal weights of every segment, whichever waterbody it belongs
  // to. With the flow, a cell below the upstream neighbour's bottom or behind
  // a barrier stands in for its missing upstream neighbour; against it, a cell
  // below the bottom of the far cell does.
  for (int i = 2; i <= ns - 1; ++i)
    for (int k = 2; k <= nl - 1; ++k) {
      const double m = std::min(SEGMENT_LENGTH(i), SEGMENT_LENGTH(i + 1));
      HORIZONTAL_FACE_SPACING(k, i) = (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i + 1)) * 0.5;
      const double s1 = (KBOT(i - 1) < k || BARRIER_CELL(k, i)) ? SEGMENT_LENGTH(i) : SEGMENT_LENGTH(i - 1);
      store_horizontal(k, i, 1, stencil_weights(1, s1, SEGMENT_LENGTH(i), SEGMENT_LENGTH(i + 1), m));
      if (i <= ns - 2) {
        const double s3 = KBOT(i + 2) < k ? SEGMENT_LENGTH(i + 1) : SEGMENT_LENGTH(i + 2);
        store_horizontal(k, i, 2, stencil_weights(2, SEGMENT_LENGTH(i), SEGMENT_LENGTH(i + 1), s3, m));
      }
    }

  // 2. The limiter's curvature of every segment of the waterbody's branches,
  // active or not, from the spacings of the segment centres.
  if (ULTIMATE(jw))
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      for (int i = BRANCH_UP_SEGMENT(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i) {
        const double s_up = SEGMENT_CENTRE_SPACING(i - 1);
        const double s = SEGMENT_CENTRE_SPACING(i);
        const double l = SEGMENT_LENGTH(i);
        HORIZONTAL_SPACING_RATIO(i) = s_up / s;
        HORIZONTAL_CURVATURE_WEIGHT_UPSTREAM(i) = 2.0 * l * l / ((s + s_up) * s_up);
        HORIZONTAL_CURVATURE_WEIGHT_CENTRE(i) = -2.0 * l * l / (s * s_up);
        HORIZONTAL_CURVATURE_WEIGHT_DOWNSTREAM(i) = 2.0 * l * l / ((s + s_up) * s);
      }

  // 3. Vertical weights of the waterbody from its layer heights.
  for (int k = 2; k <= nl - 1; ++k) {
    const double m = std::min(LAYER_HEIGHT(k, jw), LAYER_HEIGHT(k + 1, jw));
    VERTICAL_FACE_SPACING(k, jw) = (LAYER_HEIGHT(k, jw) + LAYER_HEIGHT(k + 1, jw)) * 0.5;
    store_vertical(k, 1, jw,
                   stencil_weights(1, LAYER_HEIGHT(k - 1, jw), LAYER_HEIGHT(k, jw), LAYER_HEIGHT(k + 1, jw), m));
    if (k <= nl - 2)
      store_vertical(k, 2, jw,
                     stencil_weights(2, LAYER_HEIGHT(k, jw), LAYER_HEIGHT(k + 1, jw), LAYER_HEIGHT(k + 2, jw), m));
  }
}

long TRANSPORT_BRANCH_CELLS() {
  const int kt = KT;
  long cells = 0;
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i)
    if (KBOT(i) >= kt) cells += KBOT(i) - kt + 1;
  return cells;
}

void TRANSPORT_HORIZONTAL_COEFFICIENTS() {
  const int jw = JW;
  const int kt = KT;
  const int cus = CURRENT_UPSTREAM_SEGMENT;
  const int cds = CURRENT_DOWNSTREAM_SEGMENT;
  const double dlt = DLT;

  const long cells = TRANSPORT_BRANCH_CELLS();

  // Upwind: the two-point diffusive flux across the face.
  if (UPWIND(jw)) {
    FOR_EACH_SEGMENT_IN_PHASE(cus, cds - 1, cells, [&](int i) {
      for (int k = kt; k <= KBOT(i); ++k) {
        const double g = HORIZONTAL_DIFFUSIVITY(k, i) / HORIZONTAL_FACE_SPACING(k, i);
        if (U(k, i) >= 0.0) {
          HDIFF_COEF_2(k, i) = -g;
          HDIFF_COEF_3(k, i) = g;
        } else {
          HDIFF_COEF_1(k, i) = -g;
          HDIFF_COEF_2(k, i) = g;
        }
      }
    });
    return;
  }

  // Three-point: diffusive coefficients and face weights of the direction
  // that the velocity selects.
  const bool ultimate = ULTIMATE(jw);
  FOR_EACH_SEGMENT_IN_PHASE(cus, cds - 1, cells, [&](int i) {
    const double rr = dlt / SEGMENT_CENTRE_SPACING(i);
    for (int k = kt; k <= KBOT(i); ++k) {
      const double u = U(k, i);
      const double cr = u * rr;
      const int d = u >= 0.0 ? 1 : 2;
      if (ultimate) {
        const int j = d == 1 ? i : i + 1;
        HLIMIT_RATIO(k, i) = HORIZONTAL_SPACING_RATIO(j);
        HLIMIT_CURV_1(k, i) = HORIZONTAL_CURVATURE_WEIGHT_UPSTREAM(j);
        HLIMIT_CURV_2(k, i) = HORIZONTAL_CURVATURE_WEIGHT_CENTRE(j);
        HLIMIT_CURV_3(k, i) = HORIZONTAL_CURVATURE_WEIGHT_DOWNSTREAM(j);
      }
      const double dif = HORIZONTAL_DIFFUSIVITY(k, i);
      HDIFF_COEF_1(k, i) = dif * HGEOM_DIFF_1(k, i, d);
      HDIFF_COEF_2(k, i) = dif * HGEOM_DIFF_2(k, i, d);
      HDIFF_COEF_3(k, i) = dif * HGEOM_DIFF_3(k, i, d);
      const double s = HORIZONTAL_FACE_SPACING(k, i);
      const double alpha = dif * dlt / (s * s);
      // 0.1666667 as the scheme has always used it, not exactly one sixth.
      const double cf = 2.0 * (alpha - (1.0 - cr * cr) * 0.1666667) * HGEOM_LENGTH_SQ(k, i, d);
      HCURV_FACTOR(k, i) = cf;
      double w1 = face_weight(cf, cr, HGEOM_GRAD_1(k, i, d), HGEOM_CURV_1(k, i, d));
      double w2 = face_weight(cf, cr, HGEOM_GRAD_2(k, i, d), HGEOM_CURV_2(k, i, d)) + HGEOM_INTERP_UP(k, i, d);
      double w3 = face_weight(cf, cr, HGEOM_GRAD_3(k, i, d), HGEOM_CURV_3(k, i, d));
      if (d == 1)
        w3 = w3 + HGEOM_INTERP_DOWN(k, i, d);
      else
        w1 = w1 + HGEOM_INTERP_DOWN(k, i, d);
      HFACE_WEIGHT_1(k, i) = w1;
      HFACE_WEIGHT_2(k, i) = w2;
      HFACE_WEIGHT_3(k, i) = w3;
    }
  });
}

void TRANSPORT_HORIZONTAL_FLUXES() {
  const int jw = JW;
  const int kt = KT;
  const int cus = CURRENT_UPSTREAM_SEGMENT;
  const int cds = CURRENT_DOWNSTREAM_SEGMENT;
  const double dlt = DLT;
  Array<Real, 2>& phi = TRANSPORT_OLD_FIELD;

  const long cells = TRANSPORT_BRANCH_CELLS();

  // Upwind: the upstream cell's value crosses the face.
  if (UPWIND(jw)) {
    FOR_EACH_SEGMENT_IN_PHASE(cus, cds - 1, cells, [&](int i) {
      for (int k = kt; k <= KBOT(i); ++k) {
        const double u = U(k, i);
        if (u < 0.0)
          HORIZONTAL_FACE_FLUX(k, i) = HDIFF_COEF_1(k, i) * phi(k, i) + (HDIFF_COEF_2(k, i) - u) * phi(k, i + 1);
        else
          HORIZONTAL_FACE_FLUX(k, i) = (HDIFF_COEF_2(k, i) - u) * phi(k, i) + HDIFF_COEF_3(k, i) * phi(k, i + 1);
      }
    });
    return;
  }

  const bool ultimate = ULTIMATE(jw);
  FOR_EACH_SEGMENT_IN_PHASE(cus, cds - 1, cells, [&](int i) {
    for (int k = kt; k <= KBOT(i); ++k) {
      const double u = U(k, i);
      // The stencil: where the far cell is missing (beyond the branch end,
      // below a bottom, behind a barrier, or fed by flow the other way) the
      // upstream cell stands in for it; a barrier at the face's own cell
      // closes the face to the cells beyond it.
      double p1, p2, p3, pd, pf;
      if (u < 0.0) {
        p1 = phi(k, i);
        p2 = phi(k, i + 1);
        const bool short_far = i == cds - 1 || U(k, i + 1) >= 0.0 || KBOT(i + 2) < k || BARRIER_CELL(k, i + 1);
        p3 = short_far ? phi(k, i + 1) : phi(k, i + 2);
        if (BARRIER_CELL(k, i)) {
          p2 = phi(k, i);
          p3 = phi(k, i);
        }
        pd = p1;
        pf = p3;
      } else {
        const bool short_far = U(k, i - 1) <= 0.0 || KBOT(i - 1) < k || BARRIER_CELL(k, i - 1);
        p1 = short_far ? phi(k, i) : phi(k, i - 1);
        p2 = phi(k, i);
        p3 = phi(k, i + 1);
        if (BARRIER_CELL(k, i)) p3 = phi(k, i);
        pd = p3;
        pf = p1;
      }
      const double c1 = HDIFF_COEF_1(k, i), c2 = HDIFF_COEF_2(k, i), c3 = HDIFF_COEF_3(k, i);
      const double w1 = HFACE_WEIGHT_1(k, i), w2 = HFACE_WEIGHT_2(k, i), w3 = HFACE_WEIGHT_3(k, i);
      if (!ultimate) {
        HORIZONTAL_FACE_FLUX(k, i) = (c1 - u * w1) * p1 + (c2 - u * w2) * p2 + (c3 - u * w3) * p3;
        continue;
      }
      const double cr = u * dlt / SEGMENT_CENTRE_SPACING(i);
      const double pq = w1 * p1 + w2 * p2 + w3 * p3;
      const double face = limited_face_value(HLIMIT_RATIO(k, i), HLIMIT_CURV_1(k, i), HLIMIT_CURV_2(k, i),
                                             HLIMIT_CURV_3(k, i), p1, p2, p3, pd, pf, cr, u < 0.0, pq);
      HORIZONTAL_FACE_FLUX(k, i) = c1 * p1 + c2 * p2 + c3 * p3 - u * face;
    }
  });
}

void TRANSPORT_VERTICAL_COEFFICIENTS() {
  const int jw = JW;
  if (UPWIND(jw)) return;
  const int kt = KT;
  const int cus = CURRENT_UPSTREAM_SEGMENT;
  const int cds = CURRENT_DOWNSTREAM_SEGMENT;
  const double dlt = DLT;

  FOR_EACH_SEGMENT_IN_PHASE(cus, cds, TRANSPORT_BRANCH_CELLS(), [&](int i) {
    for (int k = kt; k <= KBOT(i) - 1; ++k) {
      const double w = W(k, i);
      const int d = w >= 0.0 ? 1 : 2;
      double ratio, l1, l2, l3;
      Stencil g;
      if (d == 2) {
        // Upward flow: the upstream cell is k + 1.
        l1 = VERTICAL_CURVATURE_WEIGHT_ABOVE(k + 1, jw);
        l2 = VERTICAL_CURVATURE_WEIGHT_CENTRE(k + 1, jw);
        l3 = VERTICAL_CURVATURE_WEIGHT_BELOW(k + 1, jw);
        ratio = LAYER_CENTRE_DISTANCE_NEW(k, i) / LAYER_CENTRE_DISTANCE_NEW(k + 1, i);
        if (k == kt) {
          const double h1 = H1(kt, i), h2 = H1(kt + 1, i), h3 = H1(kt + 2, i);
          const double e = LAYER_CENTRE_DISTANCE_NEW(kt, i);
          ratio = 1.0;
          l1 = 2.0 * h2 * h2 / (e + e) / e;
          l2 = -2.0 * h2 * h2 / (e * e);
          l3 = 2.0 * h2 * h2 / (e + e) / e;
          g = stencil_weights(2, h1, h2, h3, std::min(h1, h2));
        } else {
          g = stored_vertical(k, 2, jw);
        }
      } else {
        // Downward flow: the upstream cell is k; near the surface the stencil
        // is built from the actual thicknesses, and at the surface face the
        // surface cell stands in for the missing cell above.
        ratio = VERTICAL_SPACING_RATIO(k, jw);
        l1 = VERTICAL_CURVATURE_WEIGHT_ABOVE(k, jw);
        l2 = VERTICAL_CURVATURE_WEIGHT_CENTRE(k, jw);
        l3 = VERTICAL_CURVATURE_WEIGHT_BELOW(k, jw);
        if (k <= kt + 1) {
          const double h1 = H1(kt, i), h2 = H1(k, i), h3 = H1(k + 1, i);
          const double e1 = LAYER_CENTRE_DISTANCE_NEW(kt, i), e2 = LAYER_CENTRE_DISTANCE_NEW(k, i);
          ratio = e1 / e2;
          l1 = 2.0 * h2 * h2 / (e1 + e2) / e1;
          l2 = -2.0 * h2 * h2 / (e1 * e2);
          l3 = 2.0 * h2 * h2 / (e1 + e2) / e2;
          if (k == kt) {
            ratio = 1.0;
            l3 = 1.0;
            l2 = -2.0;
            l1 = 1.0;
          }
          g = stencil_weights(1, h1, h2, h3, std::min(h2, h3));
        } else {
          g = stored_vertical(k, 1, jw);
        }
      }
      VLIMIT_RATIO(k, i) = ratio;
      VLIMIT_CURV_1(k, i) = l1;
      VLIMIT_CURV_2(k, i) = l2;
      VLIMIT_CURV_3(k, i) = l3;

      const double sv = vertical_spacing(k, i, kt, jw, w);
      const double crv = w * dlt / sv;
      // 0.16666667, one digit longer than the horizontal constant, as the
      // scheme has always used it.
      const double cf =
          2.0 * (TRANSPORT_VERTICAL_DIFFUSIVITY(k, i) * dlt / (sv * sv) - (1.0 - crv * crv) * 0.16666667) * g.sq;
      VCURV_FACTOR(k, i) = cf;
      double w1 = face_weight(cf, crv, g.grad1, g.curv1);
      double w2 = face_weight(cf, crv, g.grad2, g.curv2) + g.interp_up;
      double w3 = face_weight(cf, crv, g.grad3, g.curv3);
      if (d == 1)
        w3 = w3 + g.interp_down;
      else
        w1 = w1 + g.interp_down;
      VFACE_WEIGHT_1(k, i) = w1;
      VFACE_WEIGHT_2(k, i) = w2;
      VFACE_WEIGHT_3(k, i) = w3;
    }
  });
}

void TRANSPORT_VERTICAL_FLUXES() {
  const int jw = JW;
  const int kt = KT;
  const int cus = CURRENT_UPSTREAM_SEGMENT;
  const int cds = CURRENT_DOWNSTREAM_SEGMENT;
  const double dlt = DLT;
  Array<Real, 2>& phi = TRANSPORT_OLD_FIELD;

  const long cells = TRANSPORT_BRANCH_CELLS();

  // Upwind: the upstream cell's value crosses the face.
  if (UPWIND(jw)) {
    FOR_EACH_SEGMENT_IN_PHASE(cus, cds, cells, [&](int i) {
      for (int k = kt; k <= KBOT(i) - 1; ++k) {
        const double w = W(k, i);
        VERTICAL_FACE_FLUX(k, i) = w >= 0.0 ? -w * phi(k, i) : -w * phi(k + 1, i);
      }
    });
    return;
  }

  const bool ultimate = ULTIMATE(jw);
  FOR_EACH_SEGMENT_IN_PHASE(cus, cds, cells, [&](int i) {
    for (int k = kt; k <= KBOT(i) - 1; ++k) {
      const double w = W(k, i);
      // The stencil: below the bottom cell and above the surface cell, the
      // cell itself stands in for the missing one.
      double p1, p2, p3, pd, pf;
      if (w < 0.0) {
        p1 = phi(k, i);
        p2 = phi(k + 1, i);
        p3 = k == KBOT(i) - 1 ? phi(k + 1, i) : phi(k + 2, i);
        pd = p1;
        pf = p3;
      } else {
        p1 = k <= kt + 1 ? phi(kt, i) : phi(k - 1, i);
        p2 = phi(k, i);
        p3 = phi(k + 1, i);
        pd = p3;
        pf = p1;
      }
      const double pq = VFACE_WEIGHT_1(k, i) * p1 + VFACE_WEIGHT_2(k, i) * p2 + VFACE_WEIGHT_3(k, i) * p3;
      if (!ultimate) {
        VERTICAL_FACE_FLUX(k, i) = -w * pq;
        continue;
      }
      const double crv = w * dlt / vertical_spacing(k, i, kt, jw, w);
      const double face = limited_face_value(VLIMIT_RATIO(k, i), VLIMIT_CURV_1(k, i), VLIMIT_CURV_2(k, i),
                                             VLIMIT_CURV_3(k, i), p1, p2, p3, pd, pf, crv, w < 0.0, pq);
      VERTICAL_FACE_FLUX(k, i) = -w * face;
    }
  });
}

void TRANSPORT_EXPLICIT_UPDATE() {
  const int jw = JW;
  const int kt = KT;
  const int cus = CURRENT_UPSTREAM_SEGMENT;
  const int cds = CURRENT_DOWNSTREAM_SEGMENT;
  const double dlt = DLT;
  const double theta = VERTICAL_IMPLICIT_WEIGHT(jw);
  const bool kinetics = CONSTITUENTS_ON;
  Array<Real, 2>& phi = TRANSPORT_OLD_FIELD;
  Array<Real, 2>& fresh = TRANSPORT_NEW_FIELD;

  FOR_EACH_SEGMENT_IN_PHASE(cus, cds, TRANSPORT_BRANCH_CELLS(), [&](int i) {
    const double len = SEGMENT_LENGTH(i);
    const int kb = KBOT(i);
    for (int k = kt; k <= kb; ++k) {
      // Faces that no water crosses carry nothing, whatever a flux array
      // holds there: the branch's ends, the surface and the bed (their
      // exchanges come in through the sources), and a face below the bottom
      // of the shallower neighbour. A stale value would make or destroy heat
      // and mass.
      const double hf_down = (i == cds || k > KBOT(i + 1)) ? 0.0 : HORIZONTAL_FACE_FLUX(k, i);
      const double hf_up = (i == cus || k > KBOT(i - 1)) ? 0.0 : HORIZONTAL_FACE_FLUX(k, i - 1);
      const double vf_down = k == kb ? 0.0 : VERTICAL_FACE_FLUX(k, i);
      const double vf_up = k == kt ? 0.0 : VERTICAL_FACE_FLUX(k - 1, i);

      const double storage = phi(k, i) * CELL_AREA(k, i) / dlt;
      const double horizontal = (hf_down * BHR(k, i) - hf_up * BHR(k, i - 1)) / len;
      const double vertical =
          (1.0 - theta) * (vf_down * LAYER_BOTTOM_WIDTH(k, i) - vf_up * LAYER_BOTTOM_WIDTH(k - 1, i));
      const double source = TRANSPORT_BOUNDARY_SOURCE(k, i) / len;
      double value = (storage + horizontal + vertical + source) * dlt / CELL_AREA_NEW(k, i);
      if (kinetics) value = value + TRANSPORT_KINETIC_SOURCE(k, i) * dlt;
      // Only the cell's own old value is read above, so a field transported
      // in place gets the same result as one with a separate new level.
      fresh(k, i) = value;
    }
  });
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
  VERTICAL_TRIDIAG_PIVOT.release();
  VERTICAL_TRIDIAG_MULTIPLIER.release();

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

TransportStencilWeights horizontal_stencil_weights(int k, int i, int d) {
  return TransportStencilWeights{
      HGEOM_LENGTH_SQ(k, i, d),
      HGEOM_INTERP_DOWN(k, i, d),
      HGEOM_INTERP_UP(k, i, d),
      {HGEOM_CURV_1(k, i, d), HGEOM_CURV_2(k, i, d), HGEOM_CURV_3(k, i, d)},
      {HGEOM_GRAD_1(k, i, d), HGEOM_GRAD_2(k, i, d), HGEOM_GRAD_3(k, i, d)},
      {HGEOM_DIFF_1(k, i, d), HGEOM_DIFF_2(k, i, d), HGEOM_DIFF_3(k, i, d)}};
}

TransportStencilWeights vertical_stencil_weights(int k, int d, int jw) {
  const Stencil g = stored_vertical(k, d, jw);
  return TransportStencilWeights{
      g.sq, g.interp_down, g.interp_up, {g.curv1, g.curv2, g.curv3}, {g.grad1, g.grad2, g.grad3}, {0.0, 0.0, 0.0}};
}

double horizontal_face_spacing(int k, int i) { return HORIZONTAL_FACE_SPACING(k, i); }
double vertical_face_spacing(int k, int jw) { return VERTICAL_FACE_SPACING(k, jw); }

TransportFaceCoefficients horizontal_face_coefficients(int k, int i) {
  return TransportFaceCoefficients{{HDIFF_COEF_1(k, i), HDIFF_COEF_2(k, i), HDIFF_COEF_3(k, i)},
                                   {HFACE_WEIGHT_1(k, i), HFACE_WEIGHT_2(k, i), HFACE_WEIGHT_3(k, i)},
                                   HCURV_FACTOR(k, i),
                                   HLIMIT_RATIO(k, i),
                                   {HLIMIT_CURV_1(k, i), HLIMIT_CURV_2(k, i), HLIMIT_CURV_3(k, i)}};
}

TransportFaceCoefficients vertical_face_coefficients(int k, int i) {
  return TransportFaceCoefficients{{0.0, 0.0, 0.0},
                                   {VFACE_WEIGHT_1(k, i), VFACE_WEIGHT_2(k, i), VFACE_WEIGHT_3(k, i)},
                                   VCURV_FACTOR(k, i),
                                   VLIMIT_RATIO(k, i),
                                   {VLIMIT_CURV_1(k, i), VLIMIT_CURV_2(k, i), VLIMIT_CURV_3(k, i)}};
}

void horizontal_limiter_weights(int i, double& ratio, double& upstream, double& centre, double& downstream) {
  ratio = HORIZONTAL_SPACING_RATIO(i);
  upstream = HORIZONTAL_CURVATURE_WEIGHT_UPSTREAM(i);
  centre = HORIZONTAL_CURVATURE_WEIGHT_CENTRE(i);
  downstream = HORIZONTAL_CURVATURE_WEIGHT_DOWNSTREAM(i);
}

}  // namespace tv
