// Upstream segments of a branch (segment numbers): a segment belongs to the
// active branch while it has at least BRANCH_MIN_LAYERS active layers from the
// surface layer down; segments join at the upstream end as the water rises and
// leave it as the water falls. A joining segment takes the state of the old
// first segment; the heat (deg C m^3), constituent mass (g) and macrophyte
// mass (g) of the cells that join or leave enter or leave the branch balances
// BRANCH_ENERGY_INITIAL, CMBRT and MACMBRT, so that the balance checks close.
// On a sloped branch the water (m^3) that leaving segments take out of the
// active grid, and that returning ones, levelled with the first segment,
// bring in, is booked too: in the volume the grid holds (VOLSBR) and as the
// branch's exchange with its inactive segments (BRANCH_VOLUME_SEGMENTS); on a
// branch without slope it leaves and enters without a volume entry. A
// quotient whose divisor is zero (a cell of no thickness) is taken as 0.
#include "grid/upstream_segments.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/constants.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "common/units.h"
#include "heat/solar_shade_factor.h"
#include "hydrodynamics/water_surface_solve.h"
#include "numerics/surface_geometry.h"

namespace tv {

namespace {

double ratio(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

// Value of a (layer, segment) quantity at the downstream face of segment i.
template <class A>
double face_value(const A& x, int32_t k, int32_t i) {
  return x(k, i) +
         ((x(k, i + 1) - x(k, i)) / (0.5 * (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i + 1)))) * 0.5 * SEGMENT_LENGTH(i);
}

int32_t active_constituent(int32_t n) { return ACTIVE_CONSTITUENT_LIST(n); }

// One past the most downstream segment of the branch with fewer than
// BRANCH_MIN_LAYERS active layers, or its first segment when there is none.
// Segments upstream of CUS take part. On a sloped branch the layers are
// counted down to the segment's bathymetric bed: a bottom lowered to a dry
// surface layer holds no water of the segment's own, so a segment whose
// water no longer reaches its bed leaves the branch, and it comes back only
// once the water again covers the layers its bed needs.
int32_t first_deep_enough_segment() {
  const bool sloped = BRANCH_SLOPE(BRANCH_INDEX) != 0.0;
  int32_t n = BRANCH_UP_SEGMENT(BRANCH_INDEX);
  for (int32_t i = BRANCH_UP_SEGMENT(BRANCH_INDEX); i <= BRANCH_DOWN_SEGMENT(BRANCH_INDEX); ++i) {
    const int32_t bottom = sloped ? SEGMENT_ORIGINAL_BOTTOM_LAYER(i) : KBOT(i);
    if (bottom - KT < BRANCH_MIN_LAYERS(BRANCH_INDEX) - 1) n = i + 1;
  }
  return n;
}

// A segment-change record after an empty line in the waterbody's snapshot file.
void segment_record(const char* what, int32_t from, int32_t to) {
  if (!SNAPSHOT_OUTPUT_ON(JW)) return;
  UnitFile* f = units::get(SNAPSHOT_UNIT(JW));
  if (!f) return;
  f->write_line("");
  f->write_line(std::string(17, ' ') + what + edit_I(from, 0) + " through " + edit_I(to, 0));
}

// Bottom layer of the new upstream boundary column b of the branch, whose
// first active segment is n: that of n at an external head; at an internal
// head no deeper than the joined segment reaches.
void boundary_column_bottom(int32_t b, int32_t n) {
  if (BRANCH_UPSTREAM_EXTERNAL_HEAD(BRANCH_INDEX)) KBOT(b) = KBOT(n);
  if (BRANCH_UPSTREAM_INTERNAL_HEAD(BRANCH_INDEX)) {
    const int32_t s = UPSTREAM_HEAD_SEGMENT(BRANCH_INDEX);
    const int32_t jb = UPSTREAM_HEAD_BRANCH(BRANCH_INDEX);
    if (jb >= FIRST_BRANCH(JW) && jb <= LAST_BRANCH(JW)) {
      KBOT(b) = std::min(KBOT(s), KBOT(n));
    } else {
      // The first layer of n whose top does not lie above the top of the
      // joined segment's bottom layer.
      int32_t k = KT;
      while (k <= NLAYERS && !(LAYER_TOP_ELEVATION(KBOT(s), s) >= LAYER_TOP_ELEVATION(k, n))) ++k;
      KBOT(b) = std::min(k, KBOT(n));
    }
  }
}

// The water of the cells KT .. KBOT of segments first .. last, m^3.
double segments_water(int32_t first, int32_t last) {
  double v = 0.0;
  for (int32_t i = first; i <= last; ++i)
    for (int32_t k = KT; k <= KBOT(i); ++k) v = v + CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i);
  return v;
}

// Water that segments of a sloped branch took out of the active grid (dv < 0)
// or brought into it (dv > 0), m^3: the grid holds it no more, or holds it
// now, and the branch exchanged it with its inactive segments.
void book_segment_water(double dv) {
  if (!VOLUME_BALANCE_ON(JW)) return;
  VOLSBR(BRANCH_INDEX) = VOLSBR(BRANCH_INDEX) + dv;
  BRANCH_VOLUME_SEGMENTS(BRANCH_INDEX) = BRANCH_VOLUME_SEGMENTS(BRANCH_INDEX) + dv;
}

// Last layer of segment i that holds water of its own when it returns: its
// bathymetric bed (the cells of a bottom still lowered below it hold none).
int32_t wet_bottom(int32_t i) { return std::min(KBOT(i), SEGMENT_ORIGINAL_BOTTOM_LAYER(i)); }

// The layers of a returning segment of a sloped branch below the one under
// its surface, down to its bed: while the segment fell dry they were its
// surface cell, or the boundary column's, and keep the thickness and area
// that the last merge into them left, part of a layer or two layers' worth.
// Under water again they are whole cells, as the initial geometry has them.
void whole_cells_below(int32_t new_upstream, int32_t old_upstream) {
  for (I = new_upstream - 1; I <= old_upstream - 1; ++I)
    for (K = KT + 2; K <= wet_bottom(I); ++K) {
      H1(K, I) = LAYER_HEIGHT(K, JW);
      CELL_AREA_NEW(K, I) = FULL_CELL_AREA(K, I);
      CELL_VOLUME(K, I) = CELL_AREA_NEW(K, I) * SEGMENT_LENGTH(I);
    }
}

// Geometry of the segments new_upstream - 1 (the new boundary column) to
// old_upstream - 1 with the water surface of old_upstream. On a sloped branch
// the layer faces of the segments upstream stand higher: their surface is
// levelled with that of old_upstream, in the layer of their own that holds it.
void added_geometry(int32_t new_upstream, int32_t old_upstream) {
  const double cosine = SLOPE_COSINE(BRANCH_INDEX);
  const bool sloped = BRANCH_SLOPE(BRANCH_INDEX) != 0.0;
  const double level = LAYER_TOP_ELEVATION(KT, old_upstream) - Z(old_upstream) * cosine;
  if (sloped) whole_cells_below(new_upstream, old_upstream);
  for (I = new_upstream - 1; I <= old_upstream - 1; ++I) {
    if (sloped) {
      Z(I) = (LAYER_TOP_ELEVATION(KT, I) - level) / cosine;
      ELWS(I) = level;
      FIND_SURFACE_LAYER(I);
      KTI(I) = std::min(KTI(I), KT);
    } else {
      Z(I) = Z(old_upstream);
      KTI(I) = KTI(old_upstream);
    }
    H1(KT + 1, I) = LAYER_HEIGHT(KT + 1, JW);
    LAYER_CENTRE_DISTANCE_NEW(KT + 1, I) = (H1(KT + 1, I) + H1(KT + 2, I)) * 0.5;
    FACE_LAYER_THICKNESS(KT + 1, I) = face_value(H1, KT + 1, I);
    if (!TRAP(JW)) {
      CELL_AREA_NEW(KT + 1, I) = BATHYMETRY_WIDTH(KT + 1, I) * LAYER_HEIGHT(KT + 1, JW);
      H1(KT, I) = LAYER_HEIGHT(KT, JW) - Z(I);
      for (K = KT; K <= KBOT(I); ++K) CELL_WIDTH(K, I) = BATHYMETRY_WIDTH(K, I);
      CELL_WIDTH(KT, I) = BATHYMETRY_WIDTH(KTI(I), I);
      LAYER_CENTRE_DISTANCE_NEW(KT, I) = (H1(KT, I) + H1(KT + 1, I)) * 0.5;
      FACE_LAYER_THICKNESS(KT, I) = face_value(H1, KT, I);
      if (KTI(I) >= KBOT(I))
        CELL_AREA_NEW(KT, I) = BATHYMETRY_WIDTH(KT, I) * H1(KT, I);
      else
        CELL_AREA_NEW(KT, I) = CELL_WIDTH(KT, I) *
                               ((LAYER_TOP_ELEVATION(KT, I) - Z(I) * cosine) - LAYER_TOP_ELEVATION(KTI(I) + 1, I)) /
                               cosine;
      for (K = KTI(I) + 1; K <= KT; ++K) CELL_AREA_NEW(KT, I) = CELL_AREA_NEW(KT, I) + FULL_CELL_AREA(K, I);
    } else {
      double area = 0.0, width = 0.0;
      VOLUME_BETWEEN_ELEVATIONS(LAYER_TOP_ELEVATION(KT, I) - Z(I), LAYER_TOP_ELEVATION(KT + 1, I), area, width);
      CELL_AREA_NEW(KT, I) = area;
      CELL_WIDTH(KT, I) = width;
      CELL_AREA_NEW(KT + 1, I) =
          0.25 * LAYER_HEIGHT(KT + 1, JW) *
          (LAYER_BOTTOM_WIDTH(KT, I) + 2.0 * BATHYMETRY_WIDTH(KT + 1, I) + LAYER_BOTTOM_WIDTH(KT + 1, I));
      H1(KT, I) = LAYER_HEIGHT(KT, JW) - Z(I);
      LAYER_CENTRE_DISTANCE_NEW(KT, I) = (H1(KT, I) + H1(KT + 1, I)) * 0.5;
      FACE_LAYER_THICKNESS(KT, I) = face_value(H1, KT, I);
    }
    if (sloped)
      for (K = KT + 2; K <= wet_bottom(I); ++K) {
        LAYER_CENTRE_DISTANCE_NEW(K, I) = (H1(K, I) + H1(K + 1, I)) * 0.5;
        FACE_LAYER_THICKNESS(K, I) = face_value(H1, K, I);
      }
    SURFACE_LAYER_MEAN_WIDTH(I) = ratio(CELL_AREA_NEW(KT, I), H1(KT, I));
    LAYER_BOTTOM_DEPTH(KT, I) = H1(KT, I);
    LAYER_CENTRE_DEPTH(KT, I) = H1(KT, I) * 0.5;
    for (K = KT + 1; K <= KBOT(I); ++K) {
      LAYER_BOTTOM_DEPTH(K, I) = LAYER_BOTTOM_DEPTH(K - 1, I) + H1(K, I);
      LAYER_CENTRE_DEPTH(K, I) = LAYER_CENTRE_DEPTH(K - 1, I) + (H1(K - 1, I) + H1(K, I)) * 0.5;
    }
  }
  for (I = new_upstream - 1; I <= old_upstream - 1; ++I) {
    BHR(KT + 1, I) = face_value(CELL_AREA_NEW, KT + 1, I);
    BHR(KT, I) = face_value(CELL_AREA_NEW, KT, I);
    if (sloped)
      for (K = KT + 2; K <= wet_bottom(I); ++K) BHR(K, I) = face_value(CELL_AREA_NEW, K, I);
  }
}

// State of the added segments, taken from old_upstream, and their heat and
// mass entered in the branch balances.
void added_state(int32_t new_upstream, int32_t old_upstream) {
  const int32_t o = old_upstream, jb = BRANCH_INDEX;
  const bool sloped = BRANCH_SLOPE(jb) != 0.0;
  for (I = new_upstream; I <= old_upstream - 1; ++I) {
    ICE_COVERED(I) = ICE_COVERED(o);
    ICETH(I) = ICETH(o);
    WIND_AT_2M(I) = WIND_AT_2M(o);
    if (SHADE_CALC(I)) SOLAR_SHADE_FACTOR();
    const double len = SEGMENT_LENGTH(I);
    for (K = KT; K <= KBOT(I); ++K) {
      HORIZONTAL_DIFFUSIVITY(K, I) = HORIZONTAL_EDDY_DIFFUSIVITY(JW);
      U(K, I) = U(K, o);
      CELL_SEDIMENT_DECAY_RATE(K, I) = SEDIMENT_BASE_DECAY_RATE(JW);
      if (BARRIER_CELL(K, I)) {
        HORIZONTAL_DIFFUSIVITY(K, I) = 0.0;
        U(K, I) = 0.0;
      }
      T1(K, I) = T1(K, o);
      T2(K, I) = T1(K, o);
      SU(K, I) = U(K, o);
      // A cell of no area carries no flow: a velocity copied into it would
      // move water that is not there.
      if (sloped && CELL_AREA_NEW(K, I) == 0.0) {
        U(K, I) = 0.0;
        SU(K, I) = 0.0;
      }
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t j = active_constituent(n);
        CONSTITUENT_CONCENTRATION_NEW(K, I, j) = CONSTITUENT_CONCENTRATION_NEW(K, o, j);
        CONSTITUENT_CONCENTRATION(K, I, j) = CONSTITUENT_CONCENTRATION_NEW(K, o, j);
      }
      for (int32_t g = 1; g <= NEPIPHYTONGROUPS; ++g) {
        EPI(K, I, g) = 0.01;
        EPIPHYTON_PER_VOLUME(K, I, g) = ratio(0.01, H1(K, I));
      }
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t j = active_constituent(n);
        CMBRT(j, jb) = CMBRT(j, jb) + CONSTITUENT_CONCENTRATION_NEW(K, o, j) * len * CELL_AREA_NEW(K, I);
      }
      BRANCH_ENERGY_INITIAL(jb) = BRANCH_ENERGY_INITIAL(jb) + T1(K, o) * len * CELL_AREA_NEW(K, I);
    }
    for (K = KT; K <= KBOT(I) - 1; ++K) {
      const bool closed = BARRIER_CELL(K, I);
      VERTICAL_EDDY_VISCOSITY(K, I) = closed ? 0.0 : VERTICAL_EDDY_VISCOSITY(K, o);
      TURBULENT_KINETIC_ENERGY(K, I, 1) = closed ? 0.0 : TURBULENT_KINETIC_ENERGY(K, o, 1);
      TURBULENT_KINETIC_ENERGY(K, I, 2) = closed ? 0.0 : TURBULENT_KINETIC_ENERGY(K, o, 2);
      SAVED_VERTICAL_EDDY_VISCOSITY(K, I) = closed ? 0.0 : VERTICAL_EDDY_VISCOSITY(K, o);
    }
  }

  // Macrophytes start at the waterbody's initial concentration.
  for (I = new_upstream; I <= old_upstream - 1; ++I) {
    const double len = SEGMENT_LENGTH(I);
    for (int32_t m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      if (!MACROPHYTE_GROUP_ON(JW, m)) continue;
      const double m0 = MACROPHYTE_INITIAL_CONCENTRATION(JW, m);
      for (int32_t j = KTI(I); j <= KBOT(I); ++j) {
        const double e = j < KT ? LAYER_TOP_ELEVATION(j + 1, I) : LAYER_TOP_ELEVATION(KT + 1, I);
        MACROPHYTE_COLUMN_CONCENTRATION(j, KT, I, m) = m0;
        MACROPHYTE_COLUMN_MASS(j, KT, I, m) = m0 * CELL_BOTTOM_WIDTH(j, I) * (ELWS(I) - e) * len;
        MACMBRT(jb, m) = MACMBRT(jb, m) + MACROPHYTE_COLUMN_MASS(j, KT, I, m);
      }
      for (K = KT + 1; K <= KBOT(I); ++K)
        for (int32_t j = K; j <= KBOT(I); ++j) {
          MACROPHYTE_COLUMN_CONCENTRATION(j, K, I, m) = m0;
          MACROPHYTE_COLUMN_MASS(j, K, I, m) = m0 * CELL_BOTTOM_WIDTH(j, I) * H2(K, I) * len;
          MACMBRT(jb, m) = MACMBRT(jb, m) + MACROPHYTE_COLUMN_MASS(j, K, I, m);
        }
    }
  }
}

// Heat, constituent mass and macrophyte mass of the segments old_upstream ..
// new_upstream - 1 taken out of the branch balances. A segment whose bottom
// lies above KT gives up the cell that the surface-layer removal moved into
// layer KT.
void removed_balances(int32_t old_upstream, int32_t new_upstream) {
  const int32_t jb = BRANCH_INDEX;
  for (I = old_upstream; I <= new_upstream - 1; ++I)
    for (K = KT; K <= std::max(KBOT(I), KT); ++K) {
      BRANCH_ENERGY_INITIAL(jb) = BRANCH_ENERGY_INITIAL(jb) - T1(K, I) * CELL_VOLUME(K, I);
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t j = active_constituent(n);
        // The cell's mass leaves; its sources of this step, which the balance
        // check no longer sees, are added.
        CMBRT(j, jb) = CMBRT(j, jb) - CONSTITUENT_CONCENTRATION_NEW(K, I, j) * CELL_VOLUME(K, I) +
                       (BOUNDARY_SOURCE_SINK(K, I, j) + KINETIC_SOURCE_SINK(K, I, j) * CELL_VOLUME(K, I)) * DLT;
      }
    }
  for (I = old_upstream; I <= new_upstream - 1; ++I)
    for (int32_t m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      if (!MACROPHYTE_GROUP_ON(JW, m)) continue;
      for (int32_t j = KTI(I); j <= KBOT(I); ++j) MACMBRT(jb, m) = MACMBRT(jb, m) - MACROPHYTE_COLUMN_MASS(j, KT, I, m);
      for (K = KT + 1; K <= KBOT(I); ++K)
        for (int32_t j = K; j <= KBOT(I); ++j) MACMBRT(jb, m) = MACMBRT(jb, m) - MACROPHYTE_COLUMN_MASS(j, K, I, m);
    }
}

// Columns old_upstream - 1 .. new_upstream - 1 emptied over layers KT to the
// bottom of the new first segment.
void clear_removed_columns(int32_t old_upstream, int32_t new_upstream) {
  const int32_t kbot = KBOT(new_upstream);
  for (I = old_upstream - 1; I <= new_upstream - 1; ++I) {
    Z_EQ_MOMENTUM_SUM(I) = 0.0;
    Z(I) = 0.0;
    ICETH(I) = 0.0;
    Z_EQ_AREA_DENSITY_SUM(I) = 0.0;
    ICE_COVERED(I) = false;
    for (K = KT; K <= kbot; ++K) {
      HORIZONTAL_FACE_FLUX(K, I) = 0.0;
      HORIZONTAL_DIFFUSIVITY(K, I) = 0.0;
      VERTICAL_EDDY_VISCOSITY(K, I) = 0.0;
      TURBULENT_KINETIC_ENERGY(K, I, 1) = 0.0;
      TURBULENT_KINETIC_ENERGY(K, I, 2) = 0.0;
      SAVED_VERTICAL_EDDY_VISCOSITY(K, I) = 0.0;
      U(K, I) = 0.0;
      SU(K, I) = 0.0;
      T1(K, I) = 0.0;
      HEAT_SOURCE(K, I) = 0.0;
      CELL_SOURCE_FLOW(K, I) = 0.0;
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t j = active_constituent(n);
        CONSTITUENT_CONCENTRATION_NEW(K, I, j) = 0.0;
        CONSTITUENT_CONCENTRATION(K, I, j) = 0.0;
        CONSTITUENT_CONCENTRATION_OLD(K, I, j) = 0.0;
        BOUNDARY_SOURCE_SINK(K, I, j) = 0.0;
        KINETIC_SOURCE_SINK(K, I, j) = 0.0;
      }
      // The plants of a cell that leaves the grid go with its other contents
      // (their mass has left MACMBRT).
      for (int32_t m = 1; m <= NMACROPHYTEGROUPS; ++m) {
        MAC(K, I, m) = 0.0;
        for (int32_t j = 1; j <= NLAYERS; ++j) MACROPHYTE_COLUMN_CONCENTRATION(j, K, I, m) = 0.0;
      }
      for (int32_t j = 1; j <= NLAYERS; ++j) MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, K, I) = 0.0;
    }
  }
}

// Surface cell of the new upstream boundary column b, its water surface level
// with that of the new first segment n.
void boundary_column_surface(int32_t b, int32_t n) {
  const double cosine = SLOPE_COSINE(BRANCH_INDEX);
  Z(b) = (LAYER_TOP_ELEVATION(KT, b) - (LAYER_TOP_ELEVATION(KT, n) - Z(n) * cosine)) / cosine;
  SZ(b) = Z(n);
  KTI(b) = KTI(n);
  if (!TRAP(JW)) {
    CELL_WIDTH(KT, b) = BATHYMETRY_WIDTH(KTI(b), b);
    H1(KT, b) = LAYER_HEIGHT(KT, JW) - Z(b);
    if (KT >= KBOT(b))
      CELL_AREA_NEW(KT, b) = ADJUSTED_CELL_WIDTH(KT, b) * H1(KT, b);
    else
      CELL_AREA_NEW(KT, b) = ADJUSTED_CELL_WIDTH(KTI(b), b) *
                             ((LAYER_TOP_ELEVATION(KT, b) - LAYER_TOP_ELEVATION(KTI(b) + 1, b)) - Z(b) * cosine) /
                             cosine;
    for (K = KTI(b) + 1; K <= KT; ++K) CELL_AREA_NEW(KT, b) = CELL_AREA_NEW(KT, b) + FULL_CELL_AREA(K, b);
  } else {
    double area = 0.0, width = 0.0;
    I = b;
    VOLUME_BETWEEN_ELEVATIONS(LAYER_TOP_ELEVATION(KT, b) - Z(b), LAYER_TOP_ELEVATION(KT + 1, b), area, width);
    CELL_AREA_NEW(KT, b) = area;
    CELL_WIDTH(KT, b) = width;
    H1(KT, b) = LAYER_HEIGHT(KT, JW) - Z(b);
  }
  SURFACE_LAYER_MEAN_WIDTH(b) = ratio(CELL_AREA_NEW(KT, b), H1(KT, b));
  BHR(KT, b) = face_value(CELL_AREA_NEW, KT, b);
}

}  // namespace

int32_t NEW_UPSTREAM_SEGMENT_AFTER_ADD() { return first_deep_enough_segment(); }

void ADD_UPSTREAM_SEGMENTS(int32_t new_upstream) {
  const int32_t old_upstream = CURRENT_UPSTREAM_SEGMENT;
  // A search that points downstream would drop active contents without a
  // balance entry: CUS stays, and the next removal takes those segments out.
  if (new_upstream >= old_upstream) return;
  segment_record(" Add segments ", new_upstream, old_upstream - 1);
  added_geometry(new_upstream, old_upstream);
  added_state(new_upstream, old_upstream);
  if (BRANCH_SLOPE(BRANCH_INDEX) != 0.0) book_segment_water(segments_water(new_upstream, old_upstream - 1));

  // The old boundary face below the new first segment's bottom is closed.
  for (K = KBOT(new_upstream); K <= KBOT(old_upstream); ++K) {
    U(K, old_upstream - 1) = 0.0;
    SU(K, old_upstream - 1) = 0.0;
    HORIZONTAL_FACE_FLUX(K, old_upstream) = 0.0;
  }

  CURRENT_UPSTREAM_SEGMENT = new_upstream;
  CUS(BRANCH_INDEX) = new_upstream;

  const int32_t b = new_upstream - 1;
  boundary_column_bottom(b, new_upstream);
  if (UPSTREAM_HEAD_BOUNDARY(BRANCH_INDEX))
    for (K = KT; K <= KBOT(b) - 1; ++K) {
      VERTICAL_EDDY_VISCOSITY(K, b) = MINIMUM_EDDY_VISCOSITY;
      TURBULENT_KINETIC_ENERGY(K, b, 1) = MINIMUM_TKE;
      TURBULENT_KINETIC_ENERGY(K, b, 2) = MINIMUM_DISSIPATION;
      SAVED_VERTICAL_EDDY_VISCOSITY(K, b) = MINIMUM_EDDY_VISCOSITY;
    }
}

void REMOVE_UPSTREAM_SEGMENTS() {
  const int32_t old_upstream = CURRENT_UPSTREAM_SEGMENT;
  const int32_t new_upstream = first_deep_enough_segment();
  for (I = BRANCH_UP_SEGMENT(BRANCH_INDEX); I <= BRANCH_DOWN_SEGMENT(BRANCH_INDEX); ++I)
    ONE_LAYER_SEGMENT(I) = KBOT(I) == WATERBODY_SURFACE_LAYER(JW);

  if (new_upstream > BRANCH_DOWN_SEGMENT(BRANCH_INDEX)) {
    // Not even the branch's last segment has enough layers: the run stops.
    write_error_line("Fatal error - insufficient segments in branch " + edit_I(BRANCH_INDEX, 0));
    write_error_line("Julian day = " + edit_F(JDAY, 0, 2) + " at iteration " + edit_I(NIT, 0) +
                     " with water surface layer = " + edit_I(KT, 0));
    write_error_line("Minimum water surface located at segment " + edit_I(IZMIN(JW), 0) + " with bottom layer at " +
                     edit_I(KBOT(IZMIN(JW)), 0));
    ERROR_STOP = true;
    STATUS_TEXT = "Runtime error - see tv.err";
    return;
  }
  // A search that points upstream would bring back cleared segments without
  // a balance entry: CUS stays, and the next addition brings them back.
  if (new_upstream <= old_upstream) return;

  segment_record(" Subtract segments ", old_upstream, new_upstream - 1);
  if (BRANCH_SLOPE(BRANCH_INDEX) != 0.0) book_segment_water(-segments_water(old_upstream, new_upstream - 1));
  removed_balances(old_upstream, new_upstream);
  clear_removed_columns(old_upstream, new_upstream);
  CURRENT_UPSTREAM_SEGMENT = new_upstream;
  CUS(BRANCH_INDEX) = new_upstream;
  const int32_t b = new_upstream - 1;
  boundary_column_surface(b, new_upstream);
  boundary_column_bottom(b, new_upstream);
}

void UPDATE_DOWNSTREAM_HEAD_LINKS() {
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb) {
    const int32_t d = DOWNSTREAM_HEAD_SEGMENT(jb);
    if (d <= 0) continue;
    for (int32_t r = 1; r <= NBRANCHES; ++r) {
      if (BRANCH_UP_SEGMENT(r) > d || d > BRANCH_DOWN_SEGMENT(r)) continue;
      // The link follows the receiving branch's CUS past the joined segment
      // and stays where it is while CUS lies at or upstream of it.
      if (CUS(r) > d) CURRENT_DOWNSTREAM_HEAD_SEGMENT(jb) = CUS(r);
      break;
    }
  }
}

}  // namespace tv
