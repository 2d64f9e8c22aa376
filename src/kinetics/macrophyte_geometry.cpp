// The cells narrowed by the rooted plants in them: each cell's plant volume
// (m^3) is its macrophyte concentration MAC (g/m^3) over the plants' density
// (g/m^3) times the cell's volume without plants; the water fraction of the
// cell scales the plant-free width BASE_WIDTH (m) to the working width, and
// from the narrowed widths every quantity of the grid that depends on widths is
// recomputed as the initial geometry builds it: boundary-segment widths, cell
// and face areas (m^2), floor and face widths and cell volumes (m^3). Without
// plants every array comes out as the initial geometry, or in the time loop
// the hydrodynamics, left it.
#include "kinetics/macrophyte_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "numerics/surface_layer_update.h"
#include "setup/initial_geometry.h"

namespace tv {

namespace {

double len(int i) { return SEGMENT_LENGTH(i); }

// A layer below the original bed of a dry segment of a sloped branch: the
// initial geometry gives it a thin cell rather than its completed width, and so
// do the plant-free volumes here, so that no water is counted below the bed.
bool below_dry_bed(int k, int i, int b) { return BRANCH_SLOPE(b) != 0.0 && k > SEGMENT_ORIGINAL_BOTTOM_LAYER(i); }

// Area of the whole layer k of segment i without plants, as the plant-free
// cell volumes count it.
double surface_layer_area(int k, int i, int b, int jw) {
  return below_dry_bed(k, i, b) ? ADJUSTED_CELL_WIDTH(k, i) * LAYER_HEIGHT(k, jw) : FULL_CELL_AREA(k, i);
}

// The water fraction kept within [0.05, 1]: plants larger than their cell
// would give negative widths, a negative surface mass widths above the base.
double bounded_fraction(double f, int k, int i) {
  if (f >= 0.05 && f <= 1.0) return f;
  if (!MACROPHYTE_FRACTION_WARNED) {
    MACROPHYTE_FRACTION_WARNED = true;
    write_warning("Macrophyte volume: the water fraction " + edit_E(f, 12, 5) + " of segment " + std::to_string(i) +
                  ", layer " + std::to_string(k) + " is kept within 0.05 to 1 at Julian day = " + edit_F(JDAY, 0, 3) +
                  " (no further such warning in this run)");
  }
  return std::clamp(f, 0.05, 1.0);
}

// Steps 8 to 10 for branch b: areas, face values and volumes from the
// narrowed widths, by the rules of the initial geometry.
//
// The quantities of the layer thicknesses alone (centre distances, face
// thicknesses, depths) do not depend on the widths and are left as they
// stand: the initial geometry set them for the level of the start of the run,
// the hydrodynamics keep them since, and a restart sets them as a run without
// plants has them. Recomputed here from H2, they would take another level than
// the one they hold (in the time loop the start of the step, where the
// hydrodynamics hold its end; after a restart the restored surface, where the
// plant-free run keeps the centre distance above the surface layer of its
// start), and a run with plants would part from the same run without them,
// and a restarted plant run from the uninterrupted one.
//
// Within the time loop (`in_step`) the water level has moved since the start
// of the step: Z, H1 and KTI hold its end, H2 and CELL_AREA its start. The
// row of the surface layer is left then (the surface cell's area, width, mean
// width, face area and volume, which stand for the start of the step):
// recomputed from the end's Z and divided by the start's H2, its mean width
// would be off by the change of level. The new-level surface cell is rebuilt
// at the level the step ended with instead (new_level_geometry), and the
// end-of-step update carries it over.
void derived_geometry(int b, int jw, bool in_step) {
  CELL_AREAS_FROM_WIDTHS(b, jw, in_step);
  FACE_VALUES_FROM_WIDTHS(b, in_step);
  CELL_VOLUMES_FROM_WIDTHS(b, in_step);
}

// Water that the plants of cell (k, i) of branch b took (dv < 0, m^3) or gave
// back (dv > 0) leaves or enters the grid at the cell's temperature and
// concentrations, which it keeps; the balances book it as a term of its own
// (a constituent's mass as part of its accumulated sources).
void book_displaced_water(int jw, int b, int k, int i, double dv, bool in_step) {
  if (VOLUME_BALANCE_ON(jw)) {
    VOLSBR(b) = VOLSBR(b) + dv;
    BRANCH_VOLUME_PLANTS(b) = BRANCH_VOLUME_PLANTS(b) + dv;
  }
  if (ENERGY_BALANCE_ON(jw)) BRANCH_ENERGY_PLANTS(b) = BRANCH_ENERGY_PLANTS(b) + T1(k, i) * dv;
  for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    const int cn = ACTIVE_CONSTITUENT_LIST(n);
    const double c = in_step ? CONSTITUENT_CONCENTRATION_NEW(k, i, cn) : CONSTITUENT_CONCENTRATION(k, i, cn);
    CMBRT(cn, b) = CMBRT(cn, b) + c * dv;
  }
}

// The narrowing reaches the new time level, from which the transport divides
// and which the end-of-step update carries over to the old one, so that the
// explicit update keeps each cell's concentration and temperature across it
// and moves no more than the flows carry. Below the surface the new-level
// cell and face areas take the narrowed areas. The surface cell follows the
// hydrodynamics' own rules: at the start of a run it is the initial
// geometry's; within the time loop, at the end of a kinetics pass, it is
// rebuilt at the level that the step ended with (Z, H1 and KTI), as the
// surface update of that step would have built it from the narrowed widths,
// together with its mean width, volume and face areas. The water displaced
// from the active cells is booked.
void new_level_geometry(int b, int jw, bool in_step, bool book) {
  const int nl = NLAYERS;
  const int kt = KT;
  const int u = BRANCH_UP_SEGMENT(b);
  const int d = BRANCH_DOWN_SEGMENT(b);
  auto active = [&](int i) { return CUS(b) <= i && i <= d; };
  for (int i = u - 1; i <= d + 1; ++i)
    for (int k = kt + 1; k <= nl; ++k) {
      if (book && active(i) && k <= KBOT(i))
        book_displaced_water(jw, b, k, i, (CELL_AREA(k, i) - CELL_AREA_NEW(k, i)) * len(i), in_step);
      CELL_AREA_NEW(k, i) = CELL_AREA(k, i);
      BHR(k, i) = FACE_AREA(k, i);
    }
  if (!in_step) {
    for (int i = u - 1; i <= d + 1; ++i) {
      if (book && active(i) && kt <= KBOT(i))
        book_displaced_water(jw, b, kt, i, (CELL_AREA(kt, i) - CELL_AREA_NEW(kt, i)) * len(i), in_step);
      CELL_AREA_NEW(kt, i) = CELL_AREA(kt, i);
      BHR(kt, i) = FACE_AREA(kt, i);
    }
    return;
  }
  for (int i = CUS(b) - 1; i <= d + 1; ++i) {
    const double before = CELL_AREA_NEW(kt, i);
    SURFACE_CELL_AT_LEVEL(i);
    if (book && active(i) && kt <= KBOT(i))
      book_displaced_water(jw, b, kt, i, (CELL_AREA_NEW(kt, i) - before) * len(i), in_step);
  }
  SURFACE_FACE_VALUES();
}

}  // namespace

void MACROPHYTE_GEOMETRY() {
  const int nl = NLAYERS;
  // Every call after the first of a run is one of the time loop's.
  const bool in_step = MACROPHYTE_GEOMETRY_STARTED;
  // The balances of a cold start hold the contents of the cells without
  // plants; those of a restarted run already hold the narrowed cells.
  const bool book = in_step || !RESTART_IN;
  auto& w = BATHYMETRY_WIDTH;
  auto& b0 = BASE_WIDTH;

  // Step 1: the plant-free volume of every cell, at the first step of a cold
  // run, and in any call for a cell that holds none yet (a segment that the
  // grid changes added since).
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b)
      for (int i = CUS(b); i <= BRANCH_DOWN_SEGMENT(b); ++i) {
        const bool surface = NIT == 0 || MACROPHYTE_CELL_VOLUME(kt, i) == 0.0;
        for (int k = 2; k <= KBOT(i); ++k)
          if (NIT == 0 || MACROPHYTE_CELL_VOLUME(k, i) == 0.0)
            MACROPHYTE_CELL_VOLUME(k, i) = surface_layer_area(k, i, b, jw) * len(i);
        if (surface) MACROPHYTE_CELL_VOLUME(kt, i) = CELL_AREA(kt, i) * len(i);
      }
  }

  // Step 2.
  for (int b = 1; b <= NBRANCHES; ++b) SLOPE_COSINE(b) = std::cos(SLOPE_ANGLE(b));

  // Step 3: plant volumes, every group (switched on or not).
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
      const double cs = SLOPE_COSINE(b);
      for (int i = CUS(b); i <= BRANCH_DOWN_SEGMENT(b); ++i) {
        const int kti = KTI(i);
        double vs = 0.0;
        if (kti == kt) {
          vs = H1(kt, i) * b0(kt, i) * len(i);
        } else {
          vs = b0(kti, i) * (LAYER_TOP_ELEVATION(kt, i) - LAYER_TOP_ELEVATION(kti + 1, i) - Z(i) * cs) / cs * len(i);
          for (int k = kti + 1; k <= kt; ++k) vs = vs + MACROPHYTE_CELL_VOLUME(k, i);
        }
        SURFACE_CELL_VOLUME(i) = vs;
        for (int m = 1; m <= NMACROPHYTEGROUPS; ++m)
          MACROPHYTE_SURFACE_PLANT_VOLUME(i, m) = MAC(kt, i, m) * vs / MACROPHYTE_DENSITY(m);
        for (int k = kt + 1; k <= KBOT(i); ++k)
          for (int m = 1; m <= NMACROPHYTEGROUPS; ++m)
            MACROPHYTE_PLANT_VOLUME(k, i, m) = MAC(k, i, m) * MACROPHYTE_CELL_VOLUME(k, i) / MACROPHYTE_DENSITY(m);
      }
    }
  }

  // Steps 4 and 5: water fractions and the narrowed widths of the active
  // cells; all layers of the surface cell share its fraction.
  WATER_VOLUME_FRACTION.fill(1.0);
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b)
      for (int i = CUS(b); i <= BRANCH_DOWN_SEGMENT(b); ++i) {
        double plants = 0.0;
        for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) plants = plants + MACROPHYTE_SURFACE_PLANT_VOLUME(i, m);
        const double vs = SURFACE_CELL_VOLUME(i);
        WATER_VOLUME_FRACTION(kt, i) = bounded_fraction((vs - plants) / vs, kt, i);
        for (int k = kt + 1; k <= KBOT(i); ++k) {
          plants = 0.0;
          for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) plants = plants + MACROPHYTE_PLANT_VOLUME(k, i, m);
          const double v = MACROPHYTE_CELL_VOLUME(k, i);
          WATER_VOLUME_FRACTION(k, i) = bounded_fraction((v - plants) / v, k, i);
        }
      }
  }
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b)
      for (int i = CUS(b); i <= BRANCH_DOWN_SEGMENT(b); ++i)
        for (int k = KTI(i); k <= KBOT(i); ++k) {
          w(k, i) = (k <= kt ? WATER_VOLUME_FRACTION(kt, i) : WATER_VOLUME_FRACTION(k, i)) * b0(k, i);
          // The hydrodynamics and the grid changes build the surface cell
          // and the cells that a layer change adds from these widths.
          if (!below_dry_bed(k, i, b)) ADJUSTED_CELL_WIDTH(k, i) = w(k, i);
        }
  }

  // Step 6: layer 1 and the layers below the bottom. The two boundary
  // segments of a branch start again from their plant-free widths: the
  // boundary rule below sets their layers from the branch or the joined
  // segment, and the layers it leaves (the last one, those below a cut) keep
  // the boundary segment's own widths. Completed from the widths of the last
  // pass instead, they would drift to a width that the rule copied from the
  // joined segment.
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
      for (int i : {BRANCH_UP_SEGMENT(b) - 1, BRANCH_DOWN_SEGMENT(b) + 1})
        for (int k = 1; k <= nl; ++k) w(k, i) = b0(k, i);
      for (int i = BRANCH_UP_SEGMENT(b); i <= BRANCH_DOWN_SEGMENT(b); ++i) {
        w(1, i) = w(2, i);
        for (int k = KBOT(i) + 1; k <= nl; ++k) w(k, i) = w(KBOT(i), i);
      }
    }

  // Steps 7 to 10, branch by branch.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
      BRANCH_INDEX = b;
      CURRENT_UPSTREAM_SEGMENT = CUS(b);
      CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(b);
      BOUNDARY_SEGMENT_WIDTHS(b, jw);
      // The boundary segments' cells, which the hydrodynamics and the grid
      // changes build as those of the branch, take the widths they now have.
      for (int i : {BRANCH_UP_SEGMENT(b) - 1, BRANCH_DOWN_SEGMENT(b) + 1})
        for (int k = KTI(i); k <= KBOT(i); ++k)
          if (!below_dry_bed(k, i, b)) ADJUSTED_CELL_WIDTH(k, i) = w(k, i);
      derived_geometry(b, jw, in_step);
      new_level_geometry(b, jw, in_step, book);
    }
  }
  MACROPHYTE_GEOMETRY_STARTED = true;
}

}  // namespace tv
