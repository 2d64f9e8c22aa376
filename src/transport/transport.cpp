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
// The limiter's 1 / ratio and Courant number of each face, formed once per
// step for every field of the step.
Array<Real, 2> HLIMIT_INVERSE_RATIO{"HLIMIT_INVERSE_RATIO"};
Array<Real, 2> HLIMIT_COURANT{"HLIMIT_COURANT"};
// The three-point stencil of each horizontal face, chosen once per step from
// the flow, the bottoms and the barriers: HSTENCIL_SHORT where the far cell
// is missing, HSTENCIL_BARRIER where the face's own cell is a barrier.
Array<Integer, 2> HSTENCIL{"HSTENCIL"};
constexpr Integer HSTENCIL_SHORT = 1, HSTENCIL_BARRIER = 2;

// Per-step vertical face coefficients, layer x segment.
Array<Real, 2> VFACE_WEIGHT_1{"VFACE_WEIGHT_1"};
Array<Real, 2> VFACE_WEIGHT_2{"VFACE_WEIGHT_2"};
Array<Real, 2> VFACE_WEIGHT_3{"VFACE_WEIGHT_3"};
Array<Real, 2> VCURV_FACTOR{"VCURV_FACTOR"};
Array<Real, 2> VLIMIT_RATIO{"VLIMIT_RATIO"};
Array<Real, 2> VLIMIT_CURV_1{"VLIMIT_CURV_1"};
Array<Real, 2> VLIMIT_CURV_2{"VLIMIT_CURV_2"};
Array<Real, 2> VLIMIT_CURV_3{"VLIMIT_CURV_3"};
Array<Real, 2> VLIMIT_INVERSE_RATIO{"VLIMIT_INVERSE_RATIO"};
Array<Real, 2> VLIMIT_COURANT{"VLIMIT_COURANT"};

// The flux of the face upstream of a block of segments that one thread of a
// team takes, computed by that thread for itself: column i holds the flux
// across face i - 1 for the block that starts at segment i.
Array<Real, 2> TRANSPORT_EDGE_FLUX{"TRANSPORT_EDGE_FLUX"};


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
// cell, r_inv = 1 / r (formed once per face and step by the coefficient
// operation, so that every field of the step uses the same bits), cr the
// Courant number, against the flow when the velocity is negative. A smooth
// profile keeps the three-point value, a local extremum takes the upstream
// value, and elsewhere the value is held between the upstream value and the
// bound that keeps the new cell value inside its neighbours. A falling
// profile whose three-point value is 0 or less gets 0.
inline double limited_face_value(double r, double r_inv, double c1, double c2, double c3, double p1, double p2,
                                 double p3, double pd, double pf, double cr, bool against, double pq) {
  double delta = r * p3 + (r_inv - r) * p2 - r_inv * p1;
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

// One column of a layer-first array at a fixed segment (and slot or flow
// direction): c[k] is element (k, i, ...), c.at(k, di) element
// (k, i + di, ...). The column's offset is formed once, so that the loops
// over the layers do no index arithmetic per access and read no array
// descriptor again. Bounds-checking builds check every access against the
// whole array.
template <class T>
struct Col {
  T* base;
  int64_t o;
  int64_t ld;
#ifdef TV_BOUNDS_CHECK
  int64_t size;
  const char* name;
  T& get(int64_t n) const {
    if (n < 0 || n >= size) detail::bounds_failure(name, 0, n, 0, size - 1);
    return base[n];
  }
  T& operator[](int64_t k) const { return get(o + k); }
  T& at(int64_t k, int64_t di) const { return get(o + k + di * ld); }
#else
  T& operator[](int64_t k) const { return base[o + k]; }
  T& at(int64_t k, int64_t di) const { return base[o + k + di * ld]; }
#endif
};

template <class T, int N, class... Ix>
Col<T> col(Array<T, N>& a, Ix... rest) {
  const int64_t lb = a.lbound(1);
#ifdef TV_BOUNDS_CHECK
  return Col<T>{a.data(), a.offset(lb, rest...) - lb, a.extent(1), a.size(), a.name()};
#else
  return Col<T>{a.data(), a.offset(lb, rest...) - lb, a.extent(1)};
#endif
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
                            &VLIMIT_RATIO, &VLIMIT_CURV_1, &VLIMIT_CURV_2, &VLIMIT_CURV_3, &HLIMIT_INVERSE_RATIO,
                            &HLIMIT_COURANT, &VLIMIT_INVERSE_RATIO, &VLIMIT_COURANT, &TRANSPORT_EDGE_FLUX})
    a->allocate(NLAYERS, NSEGMENTS);
  HSTENCIL.allocate(NLAYERS, NSEGMENTS);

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

TransportBranch TRANSPORT_LOOP_BRANCH() {
  return TransportBranch{JW, KT, CURRENT_UPSTREAM_SEGMENT, CURRENT_DOWNSTREAM_SEGMENT};
}

long TRANSPORT_BRANCH_CELLS(const TransportBranch& b) {
  long cells = 0;
  for (int i = b.cus; i <= b.cds; ++i)
    if (KBOT(i) >= b.kt) cells += KBOT(i) - b.kt + 1;
  return cells;
}

long TRANSPORT_BRANCH_CELLS() { return TRANSPORT_BRANCH_CELLS(TRANSPORT_LOOP_BRANCH()); }

namespace {

// The coefficients of horizontal face i (CUS <= i < CURRENT_DOWNSTREAM_SEGMENT).
void horizontal_coefficients_of_face(const TransportBranch& b, int i) {
  const int kt = b.kt;
  const int kb = KBOT(i);
  const double dlt = DLT;
  const Col<Real> u = col(U, i), dif = col(HORIZONTAL_DIFFUSIVITY, i), spacing = col(HORIZONTAL_FACE_SPACING, i);
  const Col<Real> c1 = col(HDIFF_COEF_1, i), c2 = col(HDIFF_COEF_2, i), c3 = col(HDIFF_COEF_3, i);

  // Upwind: the two-point diffusive flux across the face.
  if (UPWIND(b.jw)) {
    for (int k = kt; k <= kb; ++k) {
      const double g = dif[k] / spacing[k];
      if (u[k] >= 0.0) {
        c2[k] = -g;
        c3[k] = g;
      } else {
        c1[k] = -g;
        c2[k] = g;
      }
    }
    return;
  }

  // Three-point: diffusive coefficients and face weights of the direction
  // that the velocity selects. The geometric weights of direction 2 lie one
  // layer x segment plane after those of direction 1.
  const bool ultimate = ULTIMATE(b.jw);
  const double centre_spacing = SEGMENT_CENTRE_SPACING(i);
  const double rr = dlt / centre_spacing;
  const int64_t plane = HGEOM_LENGTH_SQ.extent(1) * HGEOM_LENGTH_SQ.extent(2);
  const Col<Real> g_sq = col(HGEOM_LENGTH_SQ, i, 1), g_down = col(HGEOM_INTERP_DOWN, i, 1),
                  g_up = col(HGEOM_INTERP_UP, i, 1), g_c1 = col(HGEOM_CURV_1, i, 1), g_c2 = col(HGEOM_CURV_2, i, 1),
                  g_c3 = col(HGEOM_CURV_3, i, 1), g_g1 = col(HGEOM_GRAD_1, i, 1), g_g2 = col(HGEOM_GRAD_2, i, 1),
                  g_g3 = col(HGEOM_GRAD_3, i, 1), g_d1 = col(HGEOM_DIFF_1, i, 1), g_d2 = col(HGEOM_DIFF_2, i, 1),
                  g_d3 = col(HGEOM_DIFF_3, i, 1);
  const Col<Real> curv = col(HCURV_FACTOR, i), w1c = col(HFACE_WEIGHT_1, i), w2c = col(HFACE_WEIGHT_2, i),
                  w3c = col(HFACE_WEIGHT_3, i);
  // The limiter weights of the upstream segment, i with the flow and i + 1
  // against it; 1 / ratio formed at the first face that uses it.
  double ratio[2] = {0.0, 0.0}, l1[2] = {0.0, 0.0}, l2[2] = {0.0, 0.0}, l3[2] = {0.0, 0.0};
  double r_inv[2] = {0.0, 0.0};
  bool have_inv[2] = {false, false};
  if (ultimate)
    for (int j = 0; j < 2; ++j) {
      ratio[j] = HORIZONTAL_SPACING_RATIO(i + j);
      l1[j] = HORIZONTAL_CURVATURE_WEIGHT_UPSTREAM(i + j);
      l2[j] = HORIZONTAL_CURVATURE_WEIGHT_CENTRE(i + j);
      l3[j] = HORIZONTAL_CURVATURE_WEIGHT_DOWNSTREAM(i + j);
    }
  const Col<Real> lr = col(HLIMIT_RATIO, i), linv = col(HLIMIT_INVERSE_RATIO, i), lc1 = col(HLIMIT_CURV_1, i),
                  lc2 = col(HLIMIT_CURV_2, i), lc3 = col(HLIMIT_CURV_3, i), lcr = col(HLIMIT_COURANT, i);
  const bool last_face = i == b.cds - 1;
  const int kb_up = KBOT(i - 1);
  const int kb_far = last_face ? 0 : KBOT(i + 2);
  const Col<Logical> barrier = col(BARRIER_CELL, i);
  const Col<Integer> stencil = col(HSTENCIL, i);
  for (int k = kt; k <= kb; ++k) {
    const double uk = u[k];
    const double cr = uk * rr;
    const int d = uk >= 0.0 ? 1 : 2;
    const int64_t g = d == 1 ? k : k + plane;
    // The stencil of the face: where the far cell is missing (beyond the
    // branch end, below a bottom, behind a barrier, or fed by flow the other
    // way) the upstream cell stands in for it; a barrier at the face's own
    // cell closes the face to the cells beyond it.
    const bool short_far = uk < 0.0 ? last_face || u.at(k, 1) >= 0.0 || kb_far < k || barrier.at(k, 1)
                                    : u.at(k, -1) <= 0.0 || kb_up < k || barrier.at(k, -1);
    stencil[k] = (short_far ? HSTENCIL_SHORT : 0) | (barrier[k] ? HSTENCIL_BARRIER : 0);
    if (ultimate) {
      const int j = d - 1;
      if (!have_inv[j]) {
        r_inv[j] = 1.0 / ratio[j];
        have_inv[j] = true;
      }
      lr[k] = ratio[j];
      linv[k] = r_inv[j];
      lc1[k] = l1[j];
      lc2[k] = l2[j];
      lc3[k] = l3[j];
      // the Courant number as the limiter has always formed it
      lcr[k] = uk * dlt / centre_spacing;
    }
    const double dk = dif[k];
    c1[k] = dk * g_d1[g];
    c2[k] = dk * g_d2[g];
    c3[k] = dk * g_d3[g];
    const double s = spacing[k];
    const double alpha = dk * dlt / (s * s);
    // 0.1666667 as the scheme has always used it, not exactly one sixth.
    const double cf = 2.0 * (alpha - (1.0 - cr * cr) * 0.1666667) * g_sq[g];
    curv[k] = cf;
    double w1 = face_weight(cf, cr, g_g1[g], g_c1[g]);
    double w2 = face_weight(cf, cr, g_g2[g], g_c2[g]) + g_up[g];
    double w3 = face_weight(cf, cr, g_g3[g], g_c3[g]);
    if (d == 1)
      w3 = w3 + g_down[g];
    else
      w1 = w1 + g_down[g];
    w1c[k] = w1;
    w2c[k] = w2;
    w3c[k] = w3;
  }
}

// The coefficients of the vertical faces of column i.
void vertical_coefficients_of_column(const TransportBranch& b, int i) {
  const int jw = b.jw;
  if (UPWIND(jw)) return;
  const int kt = b.kt;
  const int kb = KBOT(i);
  const double dlt = DLT;
  const bool ultimate = ULTIMATE(jw);
  const Col<Real> wc = col(W, i), h1 = col(H1, i), e = col(LAYER_CENTRE_DISTANCE_NEW, i),
                  dif = col(TRANSPORT_VERTICAL_DIFFUSIVITY, i);
  const Col<Real> above = col(VERTICAL_CURVATURE_WEIGHT_ABOVE, jw), centre = col(VERTICAL_CURVATURE_WEIGHT_CENTRE, jw),
                  below = col(VERTICAL_CURVATURE_WEIGHT_BELOW, jw), sratio = col(VERTICAL_SPACING_RATIO, jw),
                  spacing = col(VERTICAL_FACE_SPACING, jw);
  const Col<Real> lr = col(VLIMIT_RATIO, i), linv = col(VLIMIT_INVERSE_RATIO, i), lc1 = col(VLIMIT_CURV_1, i),
                  lc2 = col(VLIMIT_CURV_2, i), lc3 = col(VLIMIT_CURV_3, i), lcr = col(VLIMIT_COURANT, i);
  const Col<Real> curv = col(VCURV_FACTOR, i), w1c = col(VFACE_WEIGHT_1, i), w2c = col(VFACE_WEIGHT_2, i),
                  w3c = col(VFACE_WEIGHT_3, i);
  // The stored weights of the waterbody; those of direction 2 follow those
  // of direction 1 one column later.
  const Col<Real> v_sq = col(VGEOM_THICKNESS_SQ, 1, jw), v_down = col(VGEOM_INTERP_DOWN, 1, jw),
                  v_up = col(VGEOM_INTERP_UP, 1, jw), v_c1 = col(VGEOM_CURV_1, 1, jw),
                  v_c2 = col(VGEOM_CURV_2, 1, jw), v_c3 = col(VGEOM_CURV_3, 1, jw), v_g1 = col(VGEOM_GRAD_1, 1, jw),
                  v_g2 = col(VGEOM_GRAD_2, 1, jw), v_g3 = col(VGEOM_GRAD_3, 1, jw);
  auto stored = [&](int k, int d) {
    const int di = d - 1;
    return Stencil{v_sq.at(k, di), v_down.at(k, di), v_up.at(k, di), v_c1.at(k, di), v_c2.at(k, di),
                   v_c3.at(k, di), v_g1.at(k, di), v_g2.at(k, di), v_g3.at(k, di)};
  };
  for (int k = kt; k <= kb - 1; ++k) {
    const double w = wc[k];
    const int d = w >= 0.0 ? 1 : 2;
    double ratio, l1, l2, l3;
    Stencil g;
    if (d == 2) {
      // Upward flow: the upstream cell is k + 1.
      l1 = above[k + 1];
      l2 = centre[k + 1];
      l3 = below[k + 1];
      ratio = e[k] / e[k + 1];
      if (k == kt) {
        const double h1k = h1[kt], h2 = h1[kt + 1], h3 = h1[kt + 2];
        const double ek = e[kt];
        ratio = 1.0;
        l1 = 2.0 * h2 * h2 / (ek + ek) / ek;
        l2 = -2.0 * h2 * h2 / (ek * ek);
        l3 = 2.0 * h2 * h2 / (ek + ek) / ek;
        g = stencil_weights(2, h1k, h2, h3, std::min(h1k, h2));
      } else {
        g = stored(k, 2);
      }
    } else {
      // Downward flow: the upstream cell is k; near the surface the stencil
      // is built from the actual thicknesses, and at the surface face the
      // surface cell stands in for the missing cell above.
      ratio = sratio[k];
      l1 = above[k];
      l2 = centre[k];
      l3 = below[k];
      if (k <= kt + 1) {
        const double h1k = h1[kt], h2 = h1[k], h3 = h1[k + 1];
        const double e1 = e[kt], e2 = e[k];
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
        g = stencil_weights(1, h1k, h2, h3, std::min(h2, h3));
      } else {
        g = stored(k, 1);
      }
    }
    lr[k] = ratio;
    lc1[k] = l1;
    lc2[k] = l2;
    lc3[k] = l3;

    // The centre distance across the face: from the actual thicknesses where
    // the face's stencil holds the surface layer (face kt either way, face
    // kt + 1 with downward flow), else the spacing of the layer heights.
    double sv;
    if (k == kt)
      sv = (h1[kt] + h1[kt + 1]) * 0.5;
    else if (w >= 0.0 && k == kt + 1)
      sv = (h1[k] + h1[k + 1]) * 0.5;
    else
      sv = spacing[k];
    const double crv = w * dlt / sv;
    if (ultimate) {
      linv[k] = 1.0 / ratio;
      lcr[k] = crv;
    }
    // 0.16666667, one digit longer than the horizontal constant, as the
    // scheme has always used it.
    const double cf = 2.0 * (dif[k] * dlt / (sv * sv) - (1.0 - crv * crv) * 0.16666667) * g.sq;
    curv[k] = cf;
    double w1 = face_weight(cf, crv, g.grad1, g.curv1);
    double w2 = face_weight(cf, crv, g.grad2, g.curv2) + g.interp_up;
    double w3 = face_weight(cf, crv, g.grad3, g.curv3);
    if (d == 1)
      w3 = w3 + g.interp_down;
    else
      w1 = w1 + g.interp_down;
    w1c[k] = w1;
    w2c[k] = w2;
    w3c[k] = w3;
  }
}

// The flux of field phi across horizontal face i into out[KT .. KBOT(i)].
void horizontal_flux_of_face(const TransportBranch& b, int i, Array<Real, 2>& field, const Col<Real>& out) {
  const int kt = b.kt;
  const int kb = KBOT(i);
  const Col<Real> phi = col(field, i), u = col(U, i);
  const Col<Real> c1c = col(HDIFF_COEF_1, i), c2c = col(HDIFF_COEF_2, i), c3c = col(HDIFF_COEF_3, i);

  // Upwind: the upstream cell's value crosses the face.
  if (UPWIND(b.jw)) {
    for (int k = kt; k <= kb; ++k) {
      const double uk = u[k];
      if (uk < 0.0)
        out[k] = c1c[k] * phi[k] + (c2c[k] - uk) * phi.at(k, 1);
      else
        out[k] = (c2c[k] - uk) * phi[k] + c3c[k] * phi.at(k, 1);
    }
    return;
  }

  const bool ultimate = ULTIMATE(b.jw);
  const Col<Integer> stencil = col(HSTENCIL, i);
  const Col<Real> w1c = col(HFACE_WEIGHT_1, i), w2c = col(HFACE_WEIGHT_2, i), w3c = col(HFACE_WEIGHT_3, i);
  const Col<Real> lr = col(HLIMIT_RATIO, i), linv = col(HLIMIT_INVERSE_RATIO, i), lc1 = col(HLIMIT_CURV_1, i),
                  lc2 = col(HLIMIT_CURV_2, i), lc3 = col(HLIMIT_CURV_3, i), lcr = col(HLIMIT_COURANT, i);
  for (int k = kt; k <= kb; ++k) {
    const double uk = u[k];
    // The stencil that the coefficients of the step chose for the face.
    const Integer code = stencil[k];
    double p1, p2, p3, pd, pf;
    if (uk < 0.0) {
      p1 = phi[k];
      p2 = phi.at(k, 1);
      p3 = (code & HSTENCIL_SHORT) ? p2 : phi.at(k, 2);
      if (code & HSTENCIL_BARRIER) {
        p2 = phi[k];
        p3 = phi[k];
      }
      pd = p1;
      pf = p3;
    } else {
      p1 = (code & HSTENCIL_SHORT) ? phi[k] : phi.at(k, -1);
      p2 = phi[k];
      p3 = phi.at(k, 1);
      if (code & HSTENCIL_BARRIER) p3 = phi[k];
      pd = p3;
      pf = p1;
    }
    const double c1 = c1c[k], c2 = c2c[k], c3 = c3c[k];
    const double w1 = w1c[k], w2 = w2c[k], w3 = w3c[k];
    if (!ultimate) {
      out[k] = (c1 - uk * w1) * p1 + (c2 - uk * w2) * p2 + (c3 - uk * w3) * p3;
      continue;
    }
    const double pq = w1 * p1 + w2 * p2 + w3 * p3;
    const double face =
        limited_face_value(lr[k], linv[k], lc1[k], lc2[k], lc3[k], p1, p2, p3, pd, pf, lcr[k], uk < 0.0, pq);
    out[k] = c1 * p1 + c2 * p2 + c3 * p3 - uk * face;
  }
}

// The fluxes of field phi across the vertical faces of column i into
// VERTICAL_FACE_FLUX.
void vertical_fluxes_of_column(const TransportBranch& b, int i, Array<Real, 2>& field) {
  const int kt = b.kt;
  const int kb = KBOT(i);
  const Col<Real> phi = col(field, i), wc = col(W, i), out = col(VERTICAL_FACE_FLUX, i);

  // Upwind: the upstream cell's value crosses the face.
  if (UPWIND(b.jw)) {
    for (int k = kt; k <= kb - 1; ++k) {
      const double w = wc[k];
      out[k] = w >= 0.0 ? -w * phi[k] : -w * phi[k + 1];
    }
    return;
  }

  const bool ultimate = ULTIMATE(b.jw);
  const Col<Real> w1c = col(VFACE_WEIGHT_1, i), w2c = col(VFACE_WEIGHT_2, i), w3c = col(VFACE_WEIGHT_3, i);
  const Col<Real> lr = col(VLIMIT_RATIO, i), linv = col(VLIMIT_INVERSE_RATIO, i), lc1 = col(VLIMIT_CURV_1, i),
                  lc2 = col(VLIMIT_CURV_2, i), lc3 = col(VLIMIT_CURV_3, i), lcr = col(VLIMIT_COURANT, i);
  for (int k = kt; k <= kb - 1; ++k) {
    const double w = wc[k];
    // The stencil: below the bottom cell and above the surface cell, the
    // cell itself stands in for the missing one.
    double p1, p2, p3, pd, pf;
    if (w < 0.0) {
      p1 = phi[k];
      p2 = phi[k + 1];
      p3 = k == kb - 1 ? phi[k + 1] : phi[k + 2];
      pd = p1;
      pf = p3;
    } else {
      p1 = k <= kt + 1 ? phi[kt] : phi[k - 1];
      p2 = phi[k];
      p3 = phi[k + 1];
      pd = p3;
      pf = p1;
    }
    const double pq = w1c[k] * p1 + w2c[k] * p2 + w3c[k] * p3;
    if (!ultimate) {
      out[k] = -w * pq;
      continue;
    }
    const double face =
        limited_face_value(lr[k], linv[k], lc1[k], lc2[k], lc3[k], p1, p2, p3, pd, pf, lcr[k], w < 0.0, pq);
    out[k] = -w * face;
  }
}

// The explicit new values of column i, with hf_up the fluxes of the face
// upstream of the segment.
void explicit_update_of_column(const TransportBranch& b, int i, const TransportFields& f, const Col<Real>& hf_up_col) {
  const int kt = b.kt;
  const int cus = b.cus;
  const int cds = b.cds;
  const double dlt = DLT;
  const double theta = VERTICAL_IMPLICIT_WEIGHT(b.jw);
  const bool kinetics = CONSTITUENTS_ON;
  const double len = SEGMENT_LENGTH(i);
  const int kb = KBOT(i);
  // Faces that no water crosses carry nothing, whatever a flux array holds
  // there: the branch's ends, the surface and the bed (their exchanges come
  // in through the sources), and a face below the bottom of the shallower
  // neighbour. A stale value would make or destroy heat and mass. Below
  // these layers (all of them at a branch end) a horizontal face is closed.
  const int open_down = i == cds ? kt - 1 : KBOT(i + 1);
  const int open_up = i == cus ? kt - 1 : KBOT(i - 1);
  const Col<Real> phi = col(*f.old_field, i), fresh = col(*f.new_field, i), source = col(*f.boundary_source, i);
  Col<Real> rate{};
  if (kinetics) rate = col(*f.kinetic_source, i);
  const Col<Real> area = col(CELL_AREA, i), area_new = col(CELL_AREA_NEW, i), bhr = col(BHR, i),
                  width = col(LAYER_BOTTOM_WIDTH, i), hf_down_col = col(HORIZONTAL_FACE_FLUX, i),
                  vf = col(VERTICAL_FACE_FLUX, i);
  for (int k = kt; k <= kb; ++k) {
    const double hf_down = k > open_down ? 0.0 : hf_down_col[k];
    const double hf_up = k > open_up ? 0.0 : hf_up_col[k];
    const double vf_down = k == kb ? 0.0 : vf[k];
    const double vf_up = k == kt ? 0.0 : vf[k - 1];

    const double storage = phi[k] * area[k] / dlt;
    const double horizontal = (hf_down * bhr[k] - hf_up * bhr.at(k, -1)) / len;
    const double vertical = (1.0 - theta) * (vf_down * width[k] - vf_up * width[k - 1]);
    const double src = source[k] / len;
    double value = (storage + horizontal + vertical + src) * dlt / area_new[k];
    if (kinetics) value = value + rate[k] * dlt;
    // Only the cell's own old value is read above, so a field transported
    // in place gets the same result as one with a separate new level.
    fresh[k] = value;
  }
}

TransportFields loop_fields() {
  return TransportFields{&TRANSPORT_OLD_FIELD, &TRANSPORT_NEW_FIELD, &TRANSPORT_BOUNDARY_SOURCE,
                         &TRANSPORT_KINETIC_SOURCE};
}

}  // namespace

void TRANSPORT_HORIZONTAL_COEFFICIENTS() {
  const TransportBranch b = TRANSPORT_LOOP_BRANCH();
  FOR_EACH_SEGMENT_IN_PHASE(b.cus, b.cds - 1, TRANSPORT_BRANCH_CELLS(b),
                            [&](int i) { horizontal_coefficients_of_face(b, i); });
}

void TRANSPORT_VERTICAL_COEFFICIENTS() {
  const TransportBranch b = TRANSPORT_LOOP_BRANCH();
  if (UPWIND(b.jw)) return;
  FOR_EACH_SEGMENT_IN_PHASE(b.cus, b.cds, TRANSPORT_BRANCH_CELLS(b),
                            [&](int i) { vertical_coefficients_of_column(b, i); });
}

void TRANSPORT_HORIZONTAL_FLUXES() {
  const TransportBranch b = TRANSPORT_LOOP_BRANCH();
  FOR_EACH_SEGMENT_IN_PHASE(b.cus, b.cds - 1, TRANSPORT_BRANCH_CELLS(b), [&](int i) {
    horizontal_flux_of_face(b, i, TRANSPORT_OLD_FIELD, col(HORIZONTAL_FACE_FLUX, i));
  });
}

void TRANSPORT_VERTICAL_FLUXES() {
  const TransportBranch b = TRANSPORT_LOOP_BRANCH();
  FOR_EACH_SEGMENT_IN_PHASE(b.cus, b.cds, TRANSPORT_BRANCH_CELLS(b),
                            [&](int i) { vertical_fluxes_of_column(b, i, TRANSPORT_OLD_FIELD); });
}

void TRANSPORT_EXPLICIT_UPDATE() {
  const TransportBranch b = TRANSPORT_LOOP_BRANCH();
  const TransportFields f = loop_fields();
  FOR_EACH_SEGMENT_IN_PHASE(b.cus, b.cds, TRANSPORT_BRANCH_CELLS(b), [&](int i) {
    explicit_update_of_column(b, i, f, col(HORIZONTAL_FACE_FLUX, i - 1));
  });
}

void TRANSPORT_COEFFICIENTS_OF_SEGMENT(const TransportBranch& b, int i) {
  if (i < b.cds) horizontal_coefficients_of_face(b, i);
  vertical_coefficients_of_column(b, i);
}

void TRANSPORT_SEGMENT_BLOCK(const TransportBranch& b, int first, int last, const TransportFields& f,
                             void (*column_done)(void*, int), void* context) {
  if (first > last) return;
  // The face upstream of the block, when it lies inside the branch, is
  // another block's: this block computes it again for itself, with the
  // same operations, so that no block waits for another.
  const bool edge = first > b.cus;
  if (edge) horizontal_flux_of_face(b, first - 1, *f.old_field, col(TRANSPORT_EDGE_FLUX, first));
  for (int i = first; i <= last; ++i) {
    if (i < b.cds) horizontal_flux_of_face(b, i, *f.old_field, col(HORIZONTAL_FACE_FLUX, i));
    vertical_fluxes_of_column(b, i, *f.old_field);
    explicit_update_of_column(b, i, f,
                              i == first && edge ? col(TRANSPORT_EDGE_FLUX, first) : col(HORIZONTAL_FACE_FLUX, i - 1));
    if (column_done) column_done(context, i);
  }
}

void RELEASE_TRANSPORT_ARRAYS() {
  // Limiter weights, face spacings.
  HORIZONTAL_SPACING_RATIO.release();
  HORIZONTAL_CURVATURE_WEIGHT_UPSTREAM.release();
  HORIZONTAL_CURVATURE_WEIGHT_CENTRE.release();
  HORIZONTAL_CURVATURE_WEIGHT_DOWNSTREAM.release();
  HORIZONTAL_FACE_SPACING.release();
  VERTICAL_FACE_SPACING.release();
  HSTENCIL.release();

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
                            &VLIMIT_RATIO, &VLIMIT_CURV_1, &VLIMIT_CURV_2, &VLIMIT_CURV_3, &HLIMIT_INVERSE_RATIO,
                            &HLIMIT_COURANT, &VLIMIT_INVERSE_RATIO, &VLIMIT_COURANT, &TRANSPORT_EDGE_FLUX})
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
