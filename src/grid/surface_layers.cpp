// One surface layer added to or removed from one branch. Thicknesses H1 (m),
// cross-section areas CELL_AREA_NEW (m^2, width times thickness) and volumes
// (m^3) of the two cells involved are rebuilt so that the column holds the
// same water; temperature (deg C), concentrations (g/m^3) and kinetic sources
// move with the water so that the column holds the same heat and mass; face
// areas BHR (m^2) and velocities U (m/s) keep each face's flow; head-boundary
// flows (m^3/s), heat fluxes and constituent fluxes keep their sums.
// A quotient whose divisor is zero (a cell or face of no area, a surface cell
// of no thickness) is taken as 0, and a merge of cells of no area keeps the
// removed cell's values, so that a dry column never makes a NaN.
#include "grid/surface_layers.h"

#include <cstdint>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "grid/active_grid.h"
#include "numerics/surface_geometry.h"

namespace tv {

namespace {

double ratio(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

// Value of a (layer, segment) quantity at the downstream face of segment I.
template <class A>
double face_value(const A& x, int32_t k, int32_t i) {
  return x(k, i) +
         (x(k, i + 1) - x(k, i)) / (0.5 * (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i + 1))) * 0.5 * SEGMENT_LENGTH(i);
}

int32_t active_constituent(int32_t n) { return ACTIVE_CONSTITUENT_LIST(n); }
int32_t listed_flux(int32_t n) { return KINETIC_FLUX_LIST(n, JW); }

// Split the flow of a head face of layer KT + 1 between layers KT and KT + 1
// in the ratio of their face areas a0 and a1.
template <class A2, class A3>
void split_head_face(A2& flow, A2& heat, A3& mass, int32_t jb, double a0, double a1) {
  const double s = a0 + a1;
  const double q = flow(KT + 1, jb);
  flow(KT, jb) = ratio(q * a0, s);
  flow(KT + 1, jb) = ratio(q * a1, s);
  const double h = heat(KT + 1, jb);
  heat(KT, jb) = ratio(h * a0, s);
  heat(KT + 1, jb) = ratio(h * a1, s);
  for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    const int32_t c = active_constituent(n);
    mass(KT, c, jb) = ratio(mass(KT + 1, c, jb) * a0, s);
  }
  for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    const int32_t c = active_constituent(n);
    mass(KT + 1, c, jb) = ratio(mass(KT + 1, c, jb) * a1, s);
  }
}

// The removed layer's head-face flow joins the new surface layer's.
template <class A2, class A3>
void merge_head_face(A2& flow, A2& heat, A3& mass, int32_t jb) {
  flow(KT, jb) = flow(KT, jb) + flow(KT - 1, jb);
  heat(KT, jb) = heat(KT, jb) + heat(KT - 1, jb);
  for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    const int32_t c = active_constituent(n);
    mass(KT, c, jb) = mass(KT, c, jb) + mass(KT - 1, c, jb);
  }
}

// The plant mass of every group in the cells `upper` and `lower` of segment
// I, times `sign`, added to the group's accumulated plant sources of branch
// BRANCH_INDEX: called before (-1) and after (+1) a layer change rebuilds the
// columns, it books what the change made or took.
void book_plant_masses(double sign, int32_t upper, int32_t lower) {
  for (int32_t m = 1; m <= NMACROPHYTEGROUPS; ++m) {
    if (!MACROPHYTE_GROUP_ON(JW, m)) continue;
    double mass = 0.0;
    for (int32_t k : {upper, lower})
      for (int32_t j = 1; j <= NLAYERS; ++j) mass = mass + MACROPHYTE_COLUMN_MASS(j, k, I, m);
    MACMBRT(BRANCH_INDEX, m) = MACMBRT(BRANCH_INDEX, m) + sign * mass;
  }
}

}  // namespace

void ADD_SURFACE_LAYER() {
  const int32_t first = CURRENT_UPSTREAM_SEGMENT, last = CURRENT_DOWNSTREAM_SEGMENT;
  const int32_t nfluxes = KINETIC_FLUX_COUNT(JW);

  // The new surface cell and the former surface cell below it, boundary
  // columns included.
  for (I = first - 1; I <= last + 1; ++I) {
    const double len = SEGMENT_LENGTH(I);
    Z(I) = Z(I) + LAYER_HEIGHT(KT, JW);
    H1(KT, I) = LAYER_HEIGHT(KT, JW) - Z(I);
    H1(KT + 1, I) = LAYER_HEIGHT(KT + 1, JW);
    H2(KT + 1, I) = H1(KT + 1, I);
    LAYER_CENTRE_DISTANCE_NEW(KT, I) = (H1(KT, I) + H1(KT + 1, I)) / 2.0;
    LAYER_CENTRE_DISTANCE_NEW(KT + 1, I) = (H1(KT + 1, I) + H1(KT + 2, I)) / 2.0;

    if (TRAP(JW)) {
      double area = 0.0, width = 0.0;
      VOLUME_BETWEEN_ELEVATIONS(LAYER_TOP_ELEVATION(KT, I) - Z(I), LAYER_TOP_ELEVATION(KT + 1, I), area, width);
      CELL_AREA_NEW(KT, I) = area;
      CELL_AREA_NEW(KT + 1, I) =
          0.25 * H1(KT + 1, I) *
          (LAYER_BOTTOM_WIDTH(KT, I) + 2.0 * BATHYMETRY_WIDTH(KT + 1, I) + LAYER_BOTTOM_WIDTH(KT + 1, I));
    } else {
      // The former surface cell less a full rectangular layer.
      CELL_AREA_NEW(KT, I) = CELL_AREA_NEW(KT + 1, I) - ADJUSTED_CELL_WIDTH(KT + 1, I) * H1(KT + 1, I);
      CELL_AREA_NEW(KT + 1, I) = ADJUSTED_CELL_WIDTH(KT + 1, I) * H1(KT + 1, I);
    }
    CELL_VOLUME(KT, I) = CELL_AREA_NEW(KT, I) * len;
    CELL_VOLUME(KT + 1, I) = CELL_AREA_NEW(KT + 1, I) * len;
    SURFACE_LAYER_MEAN_WIDTH(I) = ratio(CELL_AREA_NEW(KT, I), H1(KT, I));
    LAYER_BOTTOM_DEPTH(KT, I) = H1(KT, I);
    LAYER_CENTRE_DEPTH(KT, I) = H1(KT, I) / 2.0;
    for (K = KT; K <= KBOT(I); ++K) CELL_WIDTH(K, I) = BATHYMETRY_WIDTH(K, I);
    CELL_WIDTH(KT, I) = BATHYMETRY_WIDTH(KTI(I), I);

    T1(KT, I) = T1(KT + 1, I);
    CELL_SEDIMENT_DECAY_RATE(KT, I) = CELL_SEDIMENT_DECAY_RATE(KT + 1, I);
    SED(KT, I) = SED(KT + 1, I);
    SEDN(KT, I) = SEDN(KT + 1, I);
    SEDP(KT, I) = SEDP(KT + 1, I);
    SEDC(KT, I) = SEDC(KT + 1, I);
    for (K = KT + 1; K <= NLAYERS; ++K) {
      LAYER_BOTTOM_DEPTH(K, I) = LAYER_BOTTOM_DEPTH(K - 1, I) + H1(K, I);
      LAYER_CENTRE_DEPTH(K, I) = LAYER_CENTRE_DEPTH(K - 1, I) + (H1(K - 1, I) + H1(K, I)) / 2.0;
    }

    // The new surface cell takes the water's state; the cell below keeps its own.
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t c = active_constituent(n);
      CONSTITUENT_CONCENTRATION_NEW(KT, I, c) = CONSTITUENT_CONCENTRATION_NEW(KT + 1, I, c);
    }
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t c = active_constituent(n);
      KINETIC_SOURCE_SINK(KT, I, c) = KINETIC_SOURCE_SINK(KT + 1, I, c);
    }
    // The process rates and their sums move up whole.
    for (int32_t n = 1; n <= nfluxes; ++n)
      KINETIC_FLUX(KT, I, listed_flux(n)) = KINETIC_FLUX(KT + 1, I, listed_flux(n));
    for (int32_t n = 1; n <= nfluxes; ++n)
      KINETIC_FLUX_SUM(KT, I, listed_flux(n)) = KINETIC_FLUX_SUM(KT + 1, I, listed_flux(n));
    for (int32_t n = 1; n <= nfluxes; ++n) KINETIC_FLUX(KT + 1, I, listed_flux(n)) = 0.0;
    for (int32_t n = 1; n <= nfluxes; ++n) KINETIC_FLUX_SUM(KT + 1, I, listed_flux(n)) = 0.0;

    // A former surface cell below the bathymetric bottom is emptied.
    const bool below_bottom = KT >= SEGMENT_ORIGINAL_BOTTOM_LAYER(I);
    if (below_bottom) {
      HORIZONTAL_FACE_FLUX(KT + 1, I) = 0.0;
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t c = active_constituent(n);
        CONSTITUENT_CONCENTRATION_NEW(KT + 1, I, c) = 0.0;
        KINETIC_SOURCE_SINK(KT + 1, I, c) = 0.0;
      }
    }

    // Epiphyton: split by colonised area, or moved up whole from a cell below
    // the bathymetric bottom.
    for (int32_t e = 1; e <= NEPIPHYTONGROUPS; ++e) {
      if (!below_bottom) {
        EPI(KT, I, e) = EPI(KT + 1, I, e);
        EPIPHYTON_MASS(KT, I, e) =
            EPI(KT, I, e) * (CELL_WIDTH(KT, I) - BATHYMETRY_WIDTH(KT + 1, I) + 2.0 * H1(KT, I)) * len;
        EPIPHYTON_MASS(KT + 1, I, e) = EPIPHYTON_MASS(KT + 1, I, e) - EPIPHYTON_MASS(KT, I, e);
        EPIPHYTON_PER_VOLUME(KT, I, e) = ratio(EPIPHYTON_MASS(KT, I, e), CELL_VOLUME(KT, I));
        EPIPHYTON_PER_VOLUME(KT + 1, I, e) = ratio(EPIPHYTON_MASS(KT + 1, I, e), CELL_VOLUME(KT + 1, I));
      } else {
        EPI(KT, I, e) = EPI(KT + 1, I, e);
        EPIPHYTON_MASS(KT, I, e) = EPIPHYTON_MASS(KT + 1, I, e);
        EPIPHYTON_PER_VOLUME(KT, I, e) = EPIPHYTON_PER_VOLUME(KT + 1, I, e);
        EPI(KT + 1, I, e) = 0.0;
        EPIPHYTON_MASS(KT + 1, I, e) = 0.0;
        EPIPHYTON_PER_VOLUME(KT + 1, I, e) = 0.0;
      }
    }
  }

  // Macrophyte columns of the active segments: the new surface cell takes the
  // concentrations of the cell below, the masses follow from the heights; the
  // plant mass that this makes or takes is booked in the plant balance.
  for (I = first; I <= last; ++I) {
    const double len = SEGMENT_LENGTH(I);
    book_plant_masses(-1.0, KT, KT + 1);
    for (int32_t j = KTI(I); j <= KBOT(I); ++j) {
      const double h = j < KT ? ELWS(I) - LAYER_TOP_ELEVATION(j + 1, I) : ELWS(I) - LAYER_TOP_ELEVATION(KT + 1, I);
      MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, KT, I) = MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, KT + 1, I);
      for (int32_t m = 1; m <= NMACROPHYTEGROUPS; ++m) {
        if (!MACROPHYTE_GROUP_ON(JW, m)) continue;
        // The step's growth rate too, which the balance books over the
        // heights of the cells as they now stand.
        MACROPHYTE_COLUMN_SOURCE(j, KT, I, m) = MACROPHYTE_COLUMN_SOURCE(j, KT + 1, I, m);
        MACROPHYTE_COLUMN_CONCENTRATION(j, KT, I, m) = MACROPHYTE_COLUMN_CONCENTRATION(j, KT + 1, I, m);
        MACROPHYTE_COLUMN_MASS(j, KT, I, m) =
            MACROPHYTE_COLUMN_CONCENTRATION(j, KT, I, m) * CELL_BOTTOM_WIDTH(j, I) * h * len;
      }
    }
    for (int32_t j = KT + 1; j <= KBOT(I); ++j)
      for (int32_t m = 1; m <= NMACROPHYTEGROUPS; ++m) {
        if (!MACROPHYTE_GROUP_ON(JW, m)) continue;
        MACROPHYTE_COLUMN_MASS(j, KT + 1, I, m) =
            MACROPHYTE_COLUMN_CONCENTRATION(j, KT + 1, I, m) * CELL_BOTTOM_WIDTH(j, I) * LAYER_HEIGHT(KT + 1, JW) * len;
      }
    book_plant_masses(1.0, KT, KT + 1);
  }

  // Face values of both cells; the new surface face takes the velocity of the
  // face below.
  for (I = first - 1; I <= last; ++I) {
    FACE_LAYER_THICKNESS(KT + 1, I) = face_value(H1, KT + 1, I);
    FACE_LAYER_THICKNESS(KT, I) = face_value(H1, KT, I);
    BHR(KT, I) = face_value(CELL_AREA_NEW, KT, I);
    BHR(KT + 1, I) = face_value(CELL_AREA_NEW, KT + 1, I);
    U(KT, I) = U(KT + 1, I);
  }

  // Vertical velocity through the bottom of the new surface cell from the
  // continuity of layer KT + 1, which keeps its share of the source flow by area.
  for (I = first; I <= last; ++I) {
    if (ONE_LAYER_SEGMENT(I)) {
      W(KT, I) = 0.0;
      continue;
    }
    const double len = SEGMENT_LENGTH(I);
    const double source =
        ratio(CELL_SOURCE_FLOW(KT + 1, I) * CELL_AREA_NEW(KT + 1, I), CELL_AREA_NEW(KT + 1, I) + CELL_AREA_NEW(KT, I)) /
        len;
    W(KT, I) = ratio(W(KT + 1, I) * LAYER_BOTTOM_WIDTH(KT + 1, I) +
                         (BHR(KT + 1, I) * U(KT + 1, I) - BHR(KT + 1, I - 1) * U(KT + 1, I - 1)) / len - source,
                     LAYER_BOTTOM_WIDTH(KT, I));
  }

  // Head-boundary flows split by face area.
  if (UPSTREAM_HEAD_BOUNDARY(BRANCH_INDEX))
    split_head_face(UPSTREAM_HEAD_FLOW, UPSTREAM_HEAD_HEAT_FLUX, UPSTREAM_HEAD_CONSTITUENT_FLUX, BRANCH_INDEX,
                    BHR(KT, first - 1), BHR(KT + 1, first - 1));
  if (DOWNSTREAM_HEAD_BOUNDARY(BRANCH_INDEX))
    split_head_face(DOWNSTREAM_HEAD_FLOW, DOWNSTREAM_HEAD_HEAT_FLUX, DOWNSTREAM_HEAD_CONSTITUENT_FLUX, BRANCH_INDEX,
                    BHR(KT, last), BHR(KT + 1, last));

  for (I = first; I <= last - 1; ++I)
    HORIZONTAL_DIFFUSIVITY(KT, I) = BARRIER_CELL(KT, I) ? 0.0 : HORIZONTAL_EDDY_DIFFUSIVITY(JW);

  // Turbulence of the new surface interfaces starts at its minima; a head
  // boundary widens the range by its boundary column.
  const int32_t from = UPSTREAM_HEAD_BOUNDARY(BRANCH_INDEX) ? first - 1 : first;
  const int32_t to = DOWNSTREAM_HEAD_BOUNDARY(BRANCH_INDEX) ? last : last - 1;
  for (I = from; I <= to; ++I) {
    const bool closed = BARRIER_CELL(KT, I);
    VERTICAL_EDDY_VISCOSITY(KT, I) = closed ? 0.0 : MINIMUM_EDDY_VISCOSITY;
    TURBULENT_KINETIC_ENERGY(KT, I, 1) = closed ? 0.0 : MINIMUM_TKE;
    TURBULENT_KINETIC_ENERGY(KT, I, 2) = closed ? 0.0 : MINIMUM_DISSIPATION;
    SAVED_VERTICAL_EDDY_VISCOSITY(KT, I) = closed ? 0.0 : MINIMUM_EDDY_VISCOSITY;
  }

  if (CONSTITUENTS_ON) {
    grid_change_calls().kinetics();
    grid_change_calls().kinetic_rates();
  }
}

void REMOVE_SURFACE_LAYER() {
  const int32_t first = CURRENT_UPSTREAM_SEGMENT, last = CURRENT_DOWNSTREAM_SEGMENT;
  const int32_t nfluxes = KINETIC_FLUX_COUNT(JW);

  if (CONSTITUENTS_ON)
    for (I = first - 1; I <= last + 1; ++I) OXIC_FACTOR(KT - 1, I) = 0.0;

  // The removed cell merged into the new surface cell, boundary columns included.
  for (I = first - 1; I <= last + 1; ++I) {
    const double len = SEGMENT_LENGTH(I);
    Z(I) = Z(I) - LAYER_HEIGHT(KT - 1, JW);
    H1(KT - 1, I) = LAYER_HEIGHT(KT - 1, JW);
    H1(KT, I) = LAYER_HEIGHT(KT, JW) - Z(I);
    CELL_WIDTH(KT, I) = BATHYMETRY_WIDTH(KTI(I), I);
    CELL_WIDTH(KT - 1, I) = BATHYMETRY_WIDTH(KT - 1, I);
    LAYER_CENTRE_DISTANCE_NEW(KT - 1, I) = (LAYER_HEIGHT(KT - 1, JW) + LAYER_HEIGHT(KT, JW)) / 2.0;
    LAYER_CENTRE_DISTANCE_NEW(KT, I) = (H1(KT, I) + H1(KT + 1, I)) / 2.0;

    // A deep segment reaches the new surface layer.
    const bool deep = KBOT(I) >= KT;
    if (TRAP(JW)) {
      double area = 0.0, width = 0.0;
      VOLUME_BETWEEN_ELEVATIONS(LAYER_TOP_ELEVATION(KT, I) - Z(I), LAYER_TOP_ELEVATION(KT + 1, I), area, width);
      CELL_AREA_NEW(KT, I) = area;
      CELL_AREA_NEW(KT - 1, I) =
          0.25 * H1(KT - 1, I) *
          (LAYER_BOTTOM_WIDTH(KT - 2, I) + 2.0 * BATHYMETRY_WIDTH(KT - 1, I) + LAYER_BOTTOM_WIDTH(KT - 1, I));
    } else if (deep) {
      CELL_AREA_NEW(KT, I) = CELL_AREA_NEW(KT - 1, I) + CELL_AREA_NEW(KT, I);
      CELL_AREA_NEW(KT - 1, I) = BATHYMETRY_WIDTH(KT - 1, I) * LAYER_HEIGHT(KT - 1, JW);
    } else {
      CELL_AREA_NEW(KT, I) = CELL_AREA_NEW(KT - 1, I);
    }
    CELL_VOLUME(KT, I) = CELL_AREA_NEW(KT, I) * len;
    CELL_VOLUME(KT - 1, I) = CELL_AREA_NEW(KT - 1, I) * len;
    SURFACE_LAYER_MEAN_WIDTH(I) = ratio(CELL_AREA_NEW(KT, I), H1(KT, I));

    // Area-weighted mean of the removed cell (the part of the merged area
    // above a full layer KT) and the new surface cell; a merge of no area
    // keeps the removed cell's value, as a segment that is not deep does.
    const double merged = CELL_AREA_NEW(KT, I);
    const double full = FULL_CELL_AREA(KT, I);
    const bool weighted = deep && merged != 0.0;
    auto mean = [&](double removed, double below) { return (removed * (merged - full) + below * full) / merged; };

    if (deep) {
      const double faces = BHR(KT - 1, I) + FULL_FACE_AREA(KT, I);
      U(KT, I) =
          faces == 0.0 ? U(KT - 1, I) : (U(KT - 1, I) * BHR(KT - 1, I) + U(KT, I) * FULL_FACE_AREA(KT, I)) / faces;
    } else {
      U(KT, I) = U(KT - 1, I);
    }
    T1(KT, I) = weighted ? mean(T1(KT - 1, I), T1(KT, I)) : T1(KT - 1, I);

    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t c = active_constituent(n);
      CONSTITUENT_CONCENTRATION_NEW(KT, I, c) =
          weighted ? mean(CONSTITUENT_CONCENTRATION_NEW(KT - 1, I, c), CONSTITUENT_CONCENTRATION_NEW(KT, I, c))
                   : CONSTITUENT_CONCENTRATION_NEW(KT - 1, I, c);
    }
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t c = active_constituent(n);
      KINETIC_SOURCE_SINK(KT, I, c) = weighted ? mean(KINETIC_SOURCE_SINK(KT - 1, I, c), KINETIC_SOURCE_SINK(KT, I, c))
                                               : KINETIC_SOURCE_SINK(KT - 1, I, c);
    }
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t c = active_constituent(n);
      BOUNDARY_SOURCE_SINK(KT, I, c) = BOUNDARY_SOURCE_SINK(KT - 1, I, c) + BOUNDARY_SOURCE_SINK(KT, I, c);
    }
    // The removed cell's process rates and sums replace the new surface cell's.
    for (int32_t n = 1; n <= nfluxes; ++n)
      KINETIC_FLUX(KT, I, listed_flux(n)) = KINETIC_FLUX(KT - 1, I, listed_flux(n));
    for (int32_t n = 1; n <= nfluxes; ++n)
      KINETIC_FLUX_SUM(KT, I, listed_flux(n)) = KINETIC_FLUX_SUM(KT - 1, I, listed_flux(n));

    // The removed cell is emptied.
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n)
      CONSTITUENT_CONCENTRATION_NEW(KT - 1, I, active_constituent(n)) = 0.0;
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n)
      CONSTITUENT_CONCENTRATION(KT - 1, I, active_constituent(n)) = 0.0;
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) BOUNDARY_SOURCE_SINK(KT - 1, I, active_constituent(n)) = 0.0;
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) KINETIC_SOURCE_SINK(KT - 1, I, active_constituent(n)) = 0.0;
    for (int32_t n = 1; n <= nfluxes; ++n) KINETIC_FLUX(KT - 1, I, listed_flux(n)) = 0.0;
    for (int32_t n = 1; n <= nfluxes; ++n) KINETIC_FLUX_SUM(KT - 1, I, listed_flux(n)) = 0.0;

    // Epiphyton: the masses added, or moved down whole into a cell below the
    // bathymetric bottom.
    for (int32_t e = 1; e <= NEPIPHYTONGROUPS; ++e) {
      if (KT <= SEGMENT_ORIGINAL_BOTTOM_LAYER(I)) {
        EPIPHYTON_MASS(KT, I, e) = EPIPHYTON_MASS(KT - 1, I, e) + EPIPHYTON_MASS(KT, I, e);
        EPI(KT, I, e) =
            ratio(EPIPHYTON_MASS(KT, I, e), (CELL_WIDTH(KT, I) - CELL_WIDTH(KT + 1, I) + 2.0 * H1(KT, I)) * len);
        EPIPHYTON_PER_VOLUME(KT, I, e) = ratio(EPIPHYTON_MASS(KT, I, e), CELL_VOLUME(KT, I));
      } else {
        EPIPHYTON_MASS(KT, I, e) = EPIPHYTON_MASS(KT - 1, I, e);
        EPI(KT, I, e) = EPI(KT - 1, I, e);
        EPIPHYTON_PER_VOLUME(KT, I, e) = EPIPHYTON_PER_VOLUME(KT - 1, I, e);
      }
      EPIPHYTON_MASS(KT - 1, I, e) = 0.0;
      EPI(KT - 1, I, e) = 0.0;
      EPIPHYTON_PER_VOLUME(KT - 1, I, e) = 0.0;
    }
  }

  // Macrophyte columns of the active segments; the plant mass that the merge
  // leaves out is booked in the plant balance.
  for (I = first; I <= last; ++I) {
    const double len = SEGMENT_LENGTH(I);
    const int32_t j0 = MACROPHYTE_COLUMN_AT_SURFACE(I) ? KTI(I) : KTI(I) + 1;
    book_plant_masses(-1.0, KT - 1, KT);
    for (int32_t m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      if (!MACROPHYTE_GROUP_ON(JW, m)) continue;
      for (int32_t j = j0; j <= KBOT(I); ++j) {
        const double h = j < KT ? ELWS(I) - LAYER_TOP_ELEVATION(j + 1, I) : ELWS(I) - LAYER_TOP_ELEVATION(KT + 1, I);
        // The step's growth rate of the merged cell, which the balance books
        // over its height: the two cells' rates weighted by their heights.
        MACROPHYTE_COLUMN_SOURCE(j, KT, I, m) =
            j < KT ? MACROPHYTE_COLUMN_SOURCE(j, KT - 1, I, m)
                   : ratio(MACROPHYTE_COLUMN_SOURCE(j, KT - 1, I, m) * (ELWS(I) - LAYER_TOP_ELEVATION(KT, I)) +
                               MACROPHYTE_COLUMN_SOURCE(j, KT, I, m) * LAYER_HEIGHT(KT, JW),
                           h);
        MACROPHYTE_COLUMN_SOURCE(j, KT - 1, I, m) = 0.0;
        MACROPHYTE_COLUMN_MASS(j, KT, I, m) =
            j < KT ? MACROPHYTE_COLUMN_MASS(j, KT - 1, I, m)
                   : MACROPHYTE_COLUMN_MASS(j, KT - 1, I, m) + MACROPHYTE_COLUMN_MASS(j, KT, I, m);
        MACROPHYTE_COLUMN_CONCENTRATION(j, KT, I, m) =
            CELL_BOTTOM_WIDTH(j, I) > 0.0
                ? ratio(MACROPHYTE_COLUMN_MASS(j, KT, I, m), CELL_BOTTOM_WIDTH(j, I) * h * len)
                : 0.0;
        MACROPHYTE_COLUMN_MASS(j, KT - 1, I, m) = 0.0;
        MACROPHYTE_COLUMN_CONCENTRATION(j, KT - 1, I, m) = 0.0;
      }
    }
    book_plant_masses(1.0, KT - 1, KT);
    for (int32_t j = KTI(I); j <= KBOT(I); ++j) {
      MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, KT, I) = 0.0;
      MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, KT - 1, I) = 0.0;
    }
    for (int32_t m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      if (!MACROPHYTE_GROUP_ON(JW, m)) continue;
      for (int32_t j = KTI(I); j <= KBOT(I); ++j)
        MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, KT, I) =
            MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, KT, I) + MACROPHYTE_COLUMN_CONCENTRATION(j, KT, I, m);
    }
    for (int32_t m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      if (!MACROPHYTE_GROUP_ON(JW, m)) {
        MAC(KT, I, m) = 0.0;
        continue;
      }
      double mass = 0.0;
      for (int32_t j = KTI(I); j <= KBOT(I); ++j) mass = mass + MACROPHYTE_COLUMN_MASS(j, KT, I, m);
      MAC(KT, I, m) = ratio(mass, CELL_AREA_NEW(KT, I) * len);
      MAC(KT - 1, I, m) = 0.0;
    }
  }

  for (I = first - 1; I <= last; ++I) {
    FACE_LAYER_THICKNESS(KT - 1, I) = face_value(H1, KT - 1, I);
    FACE_LAYER_THICKNESS(KT, I) = face_value(H1, KT, I);
    BHR(KT, I) = face_value(CELL_AREA_NEW, KT, I);
    BHR(KT - 1, I) = face_value(CELL_AREA_NEW, KT - 1, I);
  }

  // The removed layer's flow and mixing state, with the saved copies that a
  // rejected next step would restore: above the surface everything is still.
  for (I = first - 1; I <= last + 1; ++I) {
    U(KT - 1, I) = 0.0;
    W(KT - 1, I) = 0.0;
    SAVED_W(KT - 1, I) = 0.0;
    LAYER_PRESSURE(KT - 1, I) = 0.0;
    VERTICAL_EDDY_VISCOSITY(KT - 1, I) = 0.0;
    TURBULENT_KINETIC_ENERGY(KT - 1, I, 1) = 0.0;
    TURBULENT_KINETIC_ENERGY(KT - 1, I, 2) = 0.0;
    VERTICAL_MIXING_DIFFUSIVITY(KT - 1, I) = 0.0;
    VERTICAL_ADVECTION_TERM(KT - 1, I) = 0.0;
    VERTICAL_FACE_FLUX(KT - 1, I) = 0.0;
    WIND_STRESS_DECAY(KT - 1, I) = 0.0;
    SU(KT - 1, I) = 0.0;
    SAVED_VERTICAL_EDDY_VISCOSITY(KT - 1, I) = 0.0;
  }

  if (UPSTREAM_HEAD_BOUNDARY(BRANCH_INDEX))
    merge_head_face(UPSTREAM_HEAD_FLOW, UPSTREAM_HEAD_HEAT_FLUX, UPSTREAM_HEAD_CONSTITUENT_FLUX, BRANCH_INDEX);
  if (DOWNSTREAM_HEAD_BOUNDARY(BRANCH_INDEX))
    merge_head_face(DOWNSTREAM_HEAD_FLOW, DOWNSTREAM_HEAD_HEAT_FLUX, DOWNSTREAM_HEAD_CONSTITUENT_FLUX, BRANCH_INDEX);
}

}  // namespace tv
