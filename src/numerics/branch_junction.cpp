// Branch-junction unit: where a branch ends at, continues or receives a branch of
// another waterbody, the two columns have different layer boundaries, surface
// layers and slopes; every quantity that crosses the junction (velocity, m/s;
// flow, m^3/s; momentum, m^3/s^2; temperature, deg C, and concentrations,
// g/m^3; heat and mass fluxes, deg C m^3/s and g/s) is redistributed by the
// overlap of the layers' elevation intervals (m). The work arrays below are the
// unit's own and live from the input reader's call of JUNCTION_WORK_ALLOCATE to
// the end of the run.
#include "numerics/branch_junction.h"

#include <cmath>

#include "common/branch_ranges.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"

namespace tv {
namespace {

// Layer-boundary elevations of the two columns of the current call (scratch):
// the receiving column in the first, the source column in the second.
Array<Real, 1> JUNCTION_ELEVATIONS_1{"JUNCTION_ELEVATIONS_1"};
Array<Real, 1> JUNCTION_ELEVATIONS_2{"JUNCTION_ELEVATIONS_2"};
// Area-weighted concentration sums of a boundary-segment fill, per state variable.
Array<Real, 1> JUNCTION_CONCENTRATION_SUM{"JUNCTION_CONCENTRATION_SUM"};
// Flows through the upstream and downstream heads of branches in another
// waterbody, per cell of the joining segment; kept from the head flows of an
// attempt to the source transfers of the same step.
Array<Real, 2> JUNCTION_FLOW_UP{"JUNCTION_FLOW_UP"};
Array<Real, 2> JUNCTION_FLOW_DOWN{"JUNCTION_FLOW_DOWN"};

// The first branch, in numbering order, whose segments from its first (or,
// with `from_current`, its current upstream) segment to its last hold segment
// h; the last branch when none does, so that no index leaves the tables.
int joining_branch(int h, bool from_current) {
  int hb = 1;
  for (hb = 1; hb <= NBRANCHES; ++hb) {
    const int up = from_current ? CUS(hb) : BRANCH_UP_SEGMENT(hb);
    if (up <= h && h <= BRANCH_DOWN_SEGMENT(hb)) return hb;
  }
  return NBRANCHES;
}

// The first waterbody whose branch range holds branch hb (the last one when none does).
int waterbody_of(int hb) {
  for (int hw = 1; hw <= NWATERBODIES; ++hw)
    if (branch_in_waterbody(hb, hw)) return hw;
  return NWATERBODIES;
}

// The elevations of the layer boundaries top..bottom+1 of segment s, shifted
// by `shift` (half the segment's drop along its branch at one of its faces,
// signed; 0 at the centre).
void column_elevations(Array<Real, 1>& e, int s, int top, int bottom, double shift) {
  for (int k = top; k <= bottom + 1; ++k) e(k) = LAYER_TOP_ELEVATION(k, s) + shift;
}

// Half the drop of segment s along branch b; added at its upstream face,
// subtracted at its downstream face.
double half_drop(int b, int s) { return SLOPE_SINE(b) * SEGMENT_LENGTH(s) * 0.5; }

// The overlap walk shared by every mapping: the receiving layers kt..kb of R
// (boundaries ER in JUNCTION_ELEVATIONS_1) are visited top down, each taking
// its value from the source layers js..jb of S (boundaries ES in
// JUNCTION_ELEVATIONS_2) that its elevation interval overlaps, from the
// running elevation t down. The rules of one mapping are the hooks:
//   rule_a(k, j, t)  receiving layer k-1 ends within source layer j-1 (t may be reset);
//   begin_b(k)       receiving layer k-1 reaches below source layer j-1;
//   part_b(k, j, t)  source layer j-1 lies in it from t down to ES(j);
//   end_b(k, j, t, used_up) the layer j-1 that straddles ER(k) (from t down) and
//                    the value of layer k-1; used_up when the source limit was
//                    passed; true ends the walk.
// The contributing layers run while j stays within `limit`. The walk also
// ends after a case-A exact match beyond the source's bottom boundary.
template <class Rules>
void overlap_walk(int kt, int kb, int js, int jb, int limit, double t, Rules& rules) {
  const Array<Real, 1>& er = JUNCTION_ELEVATIONS_1;
  const Array<Real, 1>& es = JUNCTION_ELEVATIONS_2;
  int j = js + 1;
  for (int k = kt + 1; k <= kb + 1; ++k) {
    if (er(k) >= es(j)) {
      rules.rule_a(k, j, t);
      t = er(k);
      if (er(k) == es(j)) {
        j = j + 1;
        if (j > jb + 1) return;
      }
    } else {
      rules.begin_b(k);
      while (j <= limit && es(j) >= er(k)) {
        rules.part_b(k, j, t);
        t = es(j);
        j = j + 1;
      }
      const bool done = rules.end_b(k, j, t, j > limit);
      t = er(k);
      if (done) return;
    }
  }
}

// Temperature and concentrations of the boundary segment `rs` (receiving
// layers kt..kb) from the joining segment h: copies and area-weighted means.
struct GhostFill {
  int rs, h, ko;
  bool upstream;
  double area = 0.0, t1 = 0.0, t2 = 0.0;

  void copy(int k, int j) const {
    T1(k - 1, rs) = T1(j - 1, h);
    T2(k - 1, rs) = T2(j - 1, h);
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int jc = ACTIVE_CONSTITUENT_LIST(n);
      CONSTITUENT_CONCENTRATION_OLD(k - 1, rs, jc) = CONSTITUENT_CONCENTRATION_OLD(j - 1, h, jc);
      CONSTITUENT_CONCENTRATION_NEW(k - 1, rs, jc) = CONSTITUENT_CONCENTRATION_OLD(k - 1, rs, jc);
      CONSTITUENT_CONCENTRATION(k - 1, rs, jc) = CONSTITUENT_CONCENTRATION_OLD(k - 1, rs, jc);
    }
  }
  void add(int j, double a) {
    area = area + a;
    t1 = t1 + a * T1(j - 1, h);
    t2 = t2 + a * T2(j - 1, h);
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int jc = ACTIVE_CONSTITUENT_LIST(n);
      JUNCTION_CONCENTRATION_SUM(jc) = JUNCTION_CONCENTRATION_SUM(jc) + a * CONSTITUENT_CONCENTRATION_OLD(j - 1, h, jc);
    }
  }
  // The surface layer of the joining column weighs with its whole cell area
  // in the first receiving layer, every other layer with width x overlap.
  double weight(int k, int j, double dz) const {
    if (j - 1 == ko && k == KT + 1) return CELL_AREA(ko, h);
    return BATHYMETRY_WIDTH(j - 1, h) * dz;
  }

  void rule_a(int k, int j, double&) const { copy(k, j); }
  void begin_b(int) {
    area = 0.0;
    t1 = 0.0;
    t2 = 0.0;
    JUNCTION_CONCENTRATION_SUM.fill(0.0);
  }
  void part_b(int k, int j, double t) { add(j, weight(k, j, t - JUNCTION_ELEVATIONS_2(j))); }
  bool end_b(int k, int j, double t, bool used_up) {
    // Below the joining column's bottom there is nothing to straddle.
    if (!used_up) add(j, weight(k, j, t - JUNCTION_ELEVATIONS_1(k)));
    if (upstream) {
      if (area <= 0.0) {
        copy(k, j);
      } else {
        mean(k);
      }
      return used_up;
    }
    if (area == 0.0) return true;
    mean(k);
    return used_up;
  }
  void mean(int k) const {
    T1(k - 1, rs) = t1 / area;
    T2(k - 1, rs) = t2 / area;
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int jc = ACTIVE_CONSTITUENT_LIST(n);
      CONSTITUENT_CONCENTRATION_OLD(k - 1, rs, jc) = JUNCTION_CONCENTRATION_SUM(jc) / area;
      CONSTITUENT_CONCENTRATION_NEW(k - 1, rs, jc) = CONSTITUENT_CONCENTRATION_OLD(k - 1, rs, jc);
      CONSTITUENT_CONCENTRATION(k - 1, rs, jc) = CONSTITUENT_CONCENTRATION_OLD(k - 1, rs, jc);
    }
  }
};

// The head flows of branch b (step volumes of its end face, layers kt..kb of
// the end segment s) as flows into (sign +1) or out of (sign -1) the cells of
// the joining segment h.
struct HeadFlows {
  const Array<Real, 2>& volume;
  Array<Real, 2>& flow;
  int b, s, h, w;
  double sign;
  double f = 0.0;

  double q(int j) const { return volume(j - 1, b) / DLT; }
  double thickness(int j) const { return j - 1 == KT ? H2(KT, s) : LAYER_HEIGHT(j - 1, w); }
  void book(int k) const {
    flow(k - 1, h) = f;
    CELL_SOURCE_FLOW(k - 1, h) = CELL_SOURCE_FLOW(k - 1, h) + sign * f;
  }

  // The joining segment's bottom cell takes all that is left of the branch
  // layer it ends in, so that the whole head flow is booked.
  double bottom(int k, int j) const {
    return k == KBOT(h) + 1 ? JUNCTION_ELEVATIONS_2(j) : JUNCTION_ELEVATIONS_1(k);
  }
  void rule_a(int k, int j, double& t) {
    f = q(j) * (t - bottom(k, j)) / thickness(j);
    book(k);
  }
  void begin_b(int) { f = 0.0; }
  void part_b(int, int j, double t) { f = f + q(j) * (t - JUNCTION_ELEVATIONS_2(j)) / thickness(j); }
  bool end_b(int k, int j, double t, bool used_up) {
    // Once the branch column is used up, the row below its bottom holds no
    // flow of this step: nothing is taken from it.
    if (!used_up && LAYER_HEIGHT(j - 1, w) != 0.0)
      f = f + q(j) * (t - bottom(k, j)) / LAYER_HEIGHT(j - 1, w);
    book(k);
    return used_up;
  }
};

// The heat or mass that the head flows carry into (sign +1) or out of (sign
// -1) the cells of h, upwind: a cell's flow of 0 or more takes its value from
// `donor_leaving`, a negative one from `donor_entering` (the branch's end
// segment s, whose widths and surface area weigh the layers, or the boundary
// segment beyond it).
struct SourceTransfer {
  Array<Real, 2>& v;
  Array<Real, 2>& g;
  const Array<Real, 2>& flow;
  int s, h, ko, donor_leaving, donor_entering;
  double sign;
  bool downstream;
  int bottom;
  double f = 0.0, av = 0.0, area = 0.0;
  int donor = 0;

  void choose(int k) {
    f = flow(k - 1, h);
    donor = f >= 0.0 ? donor_leaving : donor_entering;
  }
  void book(int k, double value) const { g(k - 1, h) = g(k - 1, h) + sign * (value * f); }
  double weight(int k, int j, double dz) const {
    if (j - 1 == KT && k - 1 == ko) return CELL_AREA(KT, s);
    return BATHYMETRY_WIDTH(j - 1, s) * dz;
  }
  void add(int k, int j, double dz) {
    const double a = weight(k, j, dz);
    av = av + a * v(j - 1, donor);
    area = area + a;
  }

  void rule_a(int k, int j, double&) {
    choose(k);
    book(k, v(j - 1, donor));
  }
  void begin_b(int k) {
    choose(k);
    av = 0.0;
    area = 0.0;
  }
  void part_b(int k, int j, double t) { add(k, j, t - JUNCTION_ELEVATIONS_2(j)); }
  bool end_b(int k, int j, double t, bool used_up) {
    const double er = JUNCTION_ELEVATIONS_1(k);
    // Upstream, a walk beyond the column's bottom leaves no layer to straddle;
    // downstream the bottom layer is the last straddling layer.
    if (downstream || !used_up) add(k, j, t - er);
    book(k, area > 0.0 ? av / area : v(j - 1, donor));
    if (!downstream) return used_up;
    // The branch's bottom layer may reach below this cell; the cells it still
    // reaches received its flow too and take their share of its heat or mass.
    return used_up && JUNCTION_ELEVATIONS_2(bottom + 1) >= er;
  }
};

// The momentum that branch jb's end (end segment e, surface layer ko, thickness
// of its surface layer from segment c) carries into the layers of segment I:
// face velocities u and areas a of its end face (segment uf), step flows of
// its head volumes.
struct EndMomentum {
  const Array<Real, 2>& volume;
  int jb, hw, ko, e, c, uf;
  double angle_cos, angle_sin;
  double ua = 0.0, qs = 0.0;

  double q(int j) const { return volume(j - 1, jb) / DLT; }
  double u(int j) const { return U(j - 1, uf); }
  double a(int j) const { return j - 1 == ko ? FACE_AREA(ko, uf) : FULL_FACE_AREA(j - 1, uf); }
  double thickness(int j) const { return j - 1 == ko ? H2(ko, c) : LAYER_HEIGHT(j - 1, hw); }
  void update(int k) const {
    const double area = k - 1 == KT ? FACE_AREA(KT, I) : FULL_FACE_AREA(k - 1, I);
    JUNCTION_MOMENTUM_ALONG(k - 1, I) =
        JUNCTION_MOMENTUM_ALONG(k - 1, I) + std::fabs((ua / area) * angle_cos * qs) / SEGMENT_LENGTH(I);
    JUNCTION_MOMENTUM_ACROSS(k - 1, I) = JUNCTION_MOMENTUM_ACROSS(k - 1, I) + std::fabs(qs * angle_sin);
  }

  void rule_a(int k, int j, double& t) {
    qs = q(j) * (t - JUNCTION_ELEVATIONS_1(k)) / thickness(j);
    ua = u(j) * a(j);
    update(k);
  }
  void begin_b(int) {
    ua = 0.0;
    qs = 0.0;
  }
  void part_b(int, int j, double t) {
    const double p = (t - JUNCTION_ELEVATIONS_2(j)) / thickness(j);
    ua = ua + u(j) * a(j) * p;
    qs = qs + q(j) * p;
  }
  bool end_b(int k, int j, double t, bool used_up) {
    // As for the head flows: nothing is taken from the row below the bottom.
    if (!used_up) {
      if (LAYER_HEIGHT(j - 1, hw) == 0.0) return false;
      qs = qs + q(j) * (t - JUNCTION_ELEVATIONS_1(k)) / thickness(j);
    }
    update(k);
    return used_up;
  }
};

// The two momentum mappings differ only in the end face of the joining branch.
void branch_end_momentum(bool upstream) {
  const int jb = OTHER_BRANCH_INDEX;
  const int hw = waterbody_of(jb);
  const int ko = WATERBODY_SURFACE_LAYER(hw);
  const int e = upstream ? CUS(jb) : BRANCH_DOWN_SEGMENT(jb);
  const double d = upstream ? half_drop(jb, e) : -half_drop(jb, e);
  column_elevations(JUNCTION_ELEVATIONS_1, I, KT, KBOT(I), 0.0);
  column_elevations(JUNCTION_ELEVATIONS_2, e, ko, KBOT(e), d);
  EndMomentum rules{upstream ? UPSTREAM_HEAD_STEP_VOLUME : DOWNSTREAM_HEAD_STEP_VOLUME,
                    jb,
                    hw,
                    ko,
                    e,
                    e,
                    upstream ? e - 1 : e,
                    std::cos(JUNCTION_ANGLE),
                    std::sin(JUNCTION_ANGLE)};
  overlap_walk(KT, KBOT(I), ko, KBOT(e), KBOT(e) + 1, ELWS(e) + d, rules);
}

// The velocities at the upstream boundary face of branch b from the face flows
// of the joining segment h (surface layer ko, branch hb).
struct FaceAverage {
  int us, h, ko, hb;
  double t0, shift;
  double sum = 0.0;

  double q(int j) const { return U(j - 1, h) * BHR(j - 1, h); }

  void rule_a(int k, int j, double& t) {
    const Array<Real, 1>& er = JUNCTION_ELEVATIONS_1;
    double d = H1(j - 1, h);
    // A one-layer joining column deeper than the branch spreads its flow over
    // the depth that the branch shares with it.
    const bool spread = j - 1 == ko && j == KBOT(h) + 1 && er(KBOT(us) + 1) > JUNCTION_ELEVATIONS_2(j);
    if (spread) d = t0 - er(KBOT(us) + 1);
    if (k == KT + 1) t = LAYER_TOP_ELEVATION(ko, h) - Z(h) * SLOPE_COSINE(hb) - shift;
    // The branch's bottom layer takes all that is left of the joining layer it
    // ends in: the branch has no layer below for the rest.
    const double bottom = k == KBOT(us) + 1 && !spread ? JUNCTION_ELEVATIONS_2(j) : er(k);
    U(k - 1, us - 1) = q(j) * ((t - bottom) / d) / BHR(k - 1, us - 1);
  }
  void begin_b(int) { sum = 0.0; }
  void part_b(int k, int j, double t) {
    if (j - 1 == ko && k == KT + 1)
      sum = sum + q(j);
    else
      sum = sum + q(j) * (t - JUNCTION_ELEVATIONS_2(j)) / H1(j - 1, h);
  }
  bool end_b(int k, int j, double t, bool used_up) {
    const double er = JUNCTION_ELEVATIONS_1(k);
    const double es = JUNCTION_ELEVATIONS_2(j);
    const bool last = k == KBOT(us) + 1;
    // The straddling layer gives the part above the bottom of this layer, or
    // all that is left of it: in the branch's bottom layer (nothing below takes
    // the rest), and where the joining column ends inside this layer (no flow
    // from below its bottom).
    double p = (t - er) / H1(j - 1, h);
    if ((KBOT(h) >= KBOT(us - 1) && k > KBOT(us - 1)) || last || es >= er) p = (t - es) / H1(j - 1, h);
    if (j >= NLAYERS && es > er) p = 1.0;
    sum = sum + q(j) * p;
    U(k - 1, us - 1) = sum / BHR(k - 1, us - 1);
    if (!used_up) return false;
    // The joining column is used up: what its last layer still holds (all of
    // it when this layer took none) goes one layer down.
    if (es >= er || p >= 1.0 || last) return true;
    U(k, us - 1) = q(j) * (1.0 - p) / FULL_FACE_AREA(k, us - 1);
    return true;
  }
};

}  // namespace

const Array<Real, 2>& junction_flow_up() { return JUNCTION_FLOW_UP; }
const Array<Real, 2>& junction_flow_down() { return JUNCTION_FLOW_DOWN; }

void JUNCTION_WORK_ALLOCATE() {
  JUNCTION_ELEVATIONS_1.allocate(NLAYERS);
  JUNCTION_ELEVATIONS_2.allocate(NLAYERS);
  JUNCTION_CONCENTRATION_SUM.allocate(NCONSTITUENTS);
  JUNCTION_FLOW_UP.allocate(NLAYERS, NSEGMENTS);
  JUNCTION_FLOW_DOWN.allocate(NLAYERS, NSEGMENTS);
  JUNCTION_ELEVATIONS_1.fill(0.0);
  JUNCTION_ELEVATIONS_2.fill(0.0);
  JUNCTION_CONCENTRATION_SUM.fill(0.0);
  JUNCTION_FLOW_UP.fill(0.0);
  JUNCTION_FLOW_DOWN.fill(0.0);
}

void JUNCTION_WORK_RELEASE() {
  JUNCTION_ELEVATIONS_1.release();
  JUNCTION_ELEVATIONS_2.release();
  JUNCTION_CONCENTRATION_SUM.release();
  JUNCTION_FLOW_UP.release();
  JUNCTION_FLOW_DOWN.release();
}

void JUNCTION_FACE_AVERAGE() {
  const int b = BRANCH_INDEX;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int h = UPSTREAM_HEAD_SEGMENT(b);
  const int hb = joining_branch(h, false);
  const int ko = WATERBODY_SURFACE_LAYER(waterbody_of(hb));
  const double shift = half_drop(hb, h);
  // The branch at its upstream face receives; the joining segment at its
  // downstream face gives.
  column_elevations(JUNCTION_ELEVATIONS_1, us, KT, KBOT(us), half_drop(b, us));
  column_elevations(JUNCTION_ELEVATIONS_2, h, ko, KBOT(h), -shift);
  const double t0 = ELWS(h) - shift;
  FaceAverage rules{us, h, ko, hb, t0, shift};
  overlap_walk(KT, KBOT(us), ko, KBOT(h), KBOT(h), t0, rules);
}

void JUNCTION_GHOST_UP() {
  const int b = BRANCH_INDEX;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int h = UPSTREAM_HEAD_SEGMENT(b);
  const int hb = joining_branch(h, false);
  const int ko = WATERBODY_SURFACE_LAYER(waterbody_of(hb));
  const double shift = half_drop(hb, h);
  column_elevations(JUNCTION_ELEVATIONS_1, us, KT, KBOT(us), half_drop(b, us));
  column_elevations(JUNCTION_ELEVATIONS_2, h, ko, KBOT(h), -shift);
  GhostFill rules{us - 1, h, ko, true};
  overlap_walk(KT, KBOT(us), ko, KBOT(h), KBOT(h) + 1, ELWS(h) - shift, rules);
}

void JUNCTION_GHOST_DOWN() {
  const int b = BRANCH_INDEX;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  const int h = CURRENT_DOWNSTREAM_HEAD_SEGMENT(b);
  const int hb = joining_branch(h, true);
  const int ko = WATERBODY_SURFACE_LAYER(waterbody_of(hb));
  const double shift = half_drop(b, ds);
  // The branch at its downstream face receives; the joining segment at its
  // upstream face gives.
  column_elevations(JUNCTION_ELEVATIONS_1, ds, KT, KBOT(ds), -shift);
  column_elevations(JUNCTION_ELEVATIONS_2, h, ko, KBOT(h), half_drop(hb, h));
  GhostFill rules{ds + 1, h, ko, false};
  overlap_walk(KT, KBOT(ds), ko, KBOT(h), KBOT(h) + 1, ELWS(ds) - shift, rules);
}

void BRANCH_END_MOMENTUM_UP() { branch_end_momentum(true); }
void BRANCH_END_MOMENTUM_DOWN() { branch_end_momentum(false); }

void UPSTREAM_HEAD_ELEVATIONS() {
  const int b = BRANCH_INDEX;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int h = UPSTREAM_HEAD_SEGMENT(b);
  const int ko = WATERBODY_SURFACE_LAYER(waterbody_of(joining_branch(h, false)));
  const double shift = half_drop(b, us);
  // The joining segment at its centre receives; the branch at its upstream face gives.
  column_elevations(JUNCTION_ELEVATIONS_1, h, ko, KBOT(h), 0.0);
  column_elevations(JUNCTION_ELEVATIONS_2, us, KT, KBOT(us), shift);
  HeadFlows rules{UPSTREAM_HEAD_STEP_VOLUME, JUNCTION_FLOW_UP, b, us, h, JW, -1.0};
  overlap_walk(ko, KBOT(h), KT, KBOT(us), KBOT(us) + 1, ELWS(us) + shift, rules);
}

void DOWNSTREAM_HEAD_ELEVATIONS() {
  const int b = BRANCH_INDEX;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  const int h = CURRENT_DOWNSTREAM_HEAD_SEGMENT(b);
  const int ko = WATERBODY_SURFACE_LAYER(waterbody_of(joining_branch(h, false)));
  const double shift = half_drop(b, ds);
  // The joining segment at its centre receives; the branch at its downstream face gives.
  column_elevations(JUNCTION_ELEVATIONS_1, h, ko, KBOT(h), 0.0);
  column_elevations(JUNCTION_ELEVATIONS_2, ds, KT, KBOT(ds), -shift);
  HeadFlows rules{DOWNSTREAM_HEAD_STEP_VOLUME, JUNCTION_FLOW_DOWN, b, ds, h, JW, 1.0};
  overlap_walk(ko, KBOT(h), KT, KBOT(ds), KBOT(ds) + 1, ELWS(ds) - shift, rules);
}

void JUNCTION_SOURCE_UP(Array<Real, 2>& V, Array<Real, 2>& G) {
  const int b = BRANCH_INDEX;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int h = UPSTREAM_HEAD_SEGMENT(b);
  const int ko = WATERBODY_SURFACE_LAYER(waterbody_of(joining_branch(h, false)));
  const double shift = half_drop(b, us);
  column_elevations(JUNCTION_ELEVATIONS_1, h, ko, KBOT(h), 0.0);
  column_elevations(JUNCTION_ELEVATIONS_2, us, KT, KBOT(us), shift);
  // Water that leaves h carries the values that the boundary segment holds
  // for it; water that enters h carries the branch's own.
  SourceTransfer rules{V, G, JUNCTION_FLOW_UP, us, h, ko, us - 1, us, -1.0, false, KBOT(us)};
  overlap_walk(ko, KBOT(h), KT, KBOT(us), KBOT(us) + 1, ELWS(us) + shift, rules);
}

void JUNCTION_SOURCE_DOWN(Array<Real, 2>& V, Array<Real, 2>& G) {
  const int b = BRANCH_INDEX;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  const int h = CURRENT_DOWNSTREAM_HEAD_SEGMENT(b);
  const int ko = WATERBODY_SURFACE_LAYER(waterbody_of(joining_branch(h, false)));
  const double shift = half_drop(b, ds);
  column_elevations(JUNCTION_ELEVATIONS_1, h, ko, KBOT(h), 0.0);
  column_elevations(JUNCTION_ELEVATIONS_2, ds, KT, KBOT(ds), -shift);
  // Water that leaves the branch into h carries the branch's values; water
  // that flows back carries those of the boundary segment beyond it.
  SourceTransfer rules{V, G, JUNCTION_FLOW_DOWN, ds, h, ko, ds, ds + 1, 1.0, true, KBOT(ds)};
  overlap_walk(ko, KBOT(h), KT, KBOT(ds), KBOT(ds), ELWS(ds) - shift, rules);
}

}  // namespace tv
