// The surface cell of every segment of one branch after the water-surface
// solve (lengths m, areas m^2, volumes m^3). The new deviation Z moves the
// surface within the surface layer KT or across the faces of the layers above
// and below it; the layer that holds the surface (KTI) fixes the width of the
// surface cell. Stepped cells take one width per layer and rescale a surface
// that crossed a face by the ratio of the two widths, so that the moved area
// stays; sloped-wall cells (TRAP) take the depth and area under their linear
// walls. Only row KT changes: the layers below keep their full geometry.
#include "numerics/surface_layer_update.h"

#include <algorithm>
#include <string>

#include "common/column_work.h"
#include "common/constants.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "numerics/surface_geometry.h"

namespace tv {

// The stepped surface cell of segment i for the deviation Z(i) held in layer
// KTI(i): the widths of its column, the surface-layer thickness, the centre
// distance below it and the cell's area.
void stepped_surface_cell(int i, int w, int kt, double cs) {
  auto el = [i](int k) { return LAYER_TOP_ELEVATION(k, i); };
  auto s = [&]() { return el(kt) - Z(i) * cs; };
  for (int k = kt; k <= KBOT(i); ++k) CELL_WIDTH(k, i) = BATHYMETRY_WIDTH(k, i);
  CELL_WIDTH(kt, i) = BATHYMETRY_WIDTH(KTI(i), i);
  H1(kt, i) = LAYER_HEIGHT(kt, w) - Z(i);
  LAYER_CENTRE_DISTANCE_NEW(kt, i) = (H1(kt, i) + H1(kt + 1, i)) * 0.5;
  if (KTI(i) == kt || KTI(i) >= KBOT(i)) {
    CELL_AREA_NEW(kt, i) = BATHYMETRY_WIDTH(kt, i) * H1(kt, i);
  } else {
    // the partial layer that holds the surface, then the full layers down to KT
    CELL_AREA_NEW(kt, i) = CELL_WIDTH(kt, i) * (s() - el(KTI(i) + 1)) / cs;
    for (int k = KTI(i) + 1; k <= kt; ++k)
      CELL_AREA_NEW(kt, i) = CELL_AREA_NEW(kt, i) + ADJUSTED_CELL_WIDTH(k, i) * LAYER_HEIGHT(k, w);
  }
}

namespace {

// Height between the bathymetric bottom of segment i and the bottom of its
// lowered bottom layer KBOT(i), measured in column j: the part of the surface
// layer of a lowered segment that lies below its bed. 0 for a segment that
// keeps its bathymetric bottom.
double below_bed(int i, int j) {
  if (SEGMENT_ORIGINAL_BOTTOM_LAYER(i) >= KBOT(i)) return 0.0;
  return LAYER_TOP_ELEVATION(SEGMENT_ORIGINAL_BOTTOM_LAYER(i) + 1, j) - LAYER_TOP_ELEVATION(KBOT(i) + 1, j);
}

// The height below the bed is taken off the surface-layer thickness h only
// while water stands above the bed; a surface at or below the bed (a lowered
// segment gone dry) keeps the whole thickness, as at a bathymetric bottom.
double below_bed_of(double h, double e) { return h - e > 0.0 ? e : 0.0; }

// Stepped cells: the surface crosses the faces of the layers above or below
// the one that held it, each crossing rescaling the part beyond the face to
// the width of the layer it enters.
void stepped_surface(int i, int kt, double cs) {
  auto el = [i](int k) { return LAYER_TOP_ELEVATION(k, i); };
  auto s = [&]() { return el(kt) - Z(i) * cs; };
  if (s() > el(KTI(i))) {
    while (s() > el(KTI(i)) && KTI(i) != 2) {
      Z(i) = ((el(kt) - el(KTI(i))) -
              ((el(kt) - el(KTI(i))) - Z(i) * cs) * (BATHYMETRY_WIDTH(KTI(i), i) / BATHYMETRY_WIDTH(KTI(i) - 1, i))) /
             cs;
      if (MACROPHYTES_ON) MACROPHYTE_COLUMN_AT_SURFACE(i) = false;
      KTI(i) = std::max(KTI(i) - 1, 2);
    }
  } else {
    while (KTI(i) < KBOT(i) && el(KTI(i) + 1) > s()) {
      Z(i) = ((el(kt) - el(KTI(i) + 1)) - ((el(kt) - el(KTI(i) + 1)) - Z(i) * cs) *
                                              (BATHYMETRY_WIDTH(KTI(i), i) / BATHYMETRY_WIDTH(KTI(i) + 1, i))) /
             cs;
      KTI(i) = KTI(i) + 1;
      if (MACROPHYTES_ON) MACROPHYTE_COLUMN_AT_SURFACE(i) = true;
    }
  }
}

// Sloped-wall cells: the depth that holds the moved area under the walls.
void sloped_surface(int i) {
  for (int k = KT; k <= KBOT(i); ++k) CELL_WIDTH(k, i) = BATHYMETRY_WIDTH(k, i);
  I = i;
  SURFACE_DEPTH_FROM_VOLUME();
}

// The area and width below the sloped-wall surface.
void sloped_surface_cell(int i, int w, int kt) {
  for (int k = kt; k <= KBOT(i); ++k) CELL_WIDTH(k, i) = BATHYMETRY_WIDTH(k, i);
  I = i;
  H1(kt, i) = LAYER_HEIGHT(kt, w) - Z(i);
  LAYER_CENTRE_DISTANCE_NEW(kt, i) = (H1(kt, i) + H1(kt + 1, i)) * 0.5;
  VOLUME_BETWEEN_ELEVATIONS(LAYER_TOP_ELEVATION(kt, i) - Z(i), LAYER_TOP_ELEVATION(kt + 1, i), CELL_AREA_NEW(kt, i),
                            CELL_WIDTH(kt, i));
}

// Columns of macrophytes start in the layer that holds the surface once the
// water stands DEPTH_THRESHOLD above its bottom, and end below it.
void macrophyte_surface_columns(int i, int b, int w, int kt) {
  const int j = KTI(i);
  const double d = ELWS(i) - LAYER_TOP_ELEVATION(j + 1, i);
  if (!MACROPHYTE_COLUMN_AT_SURFACE(i) && d >= DEPTH_THRESHOLD) {
    MACROPHYTE_COLUMN_AT_SURFACE(i) = true;
    MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, kt, i) = 0.0;
    for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      MACROPHYTE_COLUMN_CONCENTRATION(j, kt, i, m) = MACROPHYTE_INITIAL_CONCENTRATION(w, m);
      MACROPHYTE_COLUMN_MASS(j, kt, i, m) =
          MACROPHYTE_INITIAL_CONCENTRATION(w, m) * d * CELL_BOTTOM_WIDTH(j, i) * SEGMENT_LENGTH(i);
      MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, kt, i) =
          MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, kt, i) + MACROPHYTE_COLUMN_CONCENTRATION(j, kt, i, m);
      MACMBRT(b, m) = MACMBRT(b, m) + MACROPHYTE_COLUMN_MASS(j, kt, i, m);
    }
  }
  if (MACROPHYTE_COLUMN_AT_SURFACE(i) && d < DEPTH_THRESHOLD) {
    MACROPHYTE_COLUMN_AT_SURFACE(i) = false;
    MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, kt, i) = 0.0;
    for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      MACMBRT(b, m) = MACMBRT(b, m) - MACROPHYTE_COLUMN_MASS(j, kt, i, m);
      MACROPHYTE_COLUMN_CONCENTRATION(j, kt, i, m) = 0.0;
      MACROPHYTE_COLUMN_MASS(j, kt, i, m) = 0.0;
    }
  }
}

}  // namespace

void SURFACE_CELL_AT_LEVEL(int i) {
  const int w = JW;
  const int kt = KT;
  if (TRAP(w))
    sloped_surface_cell(i, w, kt);
  else
    stepped_surface_cell(i, w, kt, SLOPE_COSINE(BRANCH_INDEX));
  // Mean width over the water that stands above the bed. A thickness of 0
  // has no mean width: the attempt is rejected for it, and the width of the
  // start of the step stays meanwhile.
  const double h = H1(kt, i) - below_bed_of(H1(kt, i), below_bed(i, i));
  if (h != 0.0) SURFACE_LAYER_MEAN_WIDTH(i) = CELL_AREA_NEW(kt, i) / h;
  CELL_VOLUME(kt, i) = CELL_AREA_NEW(kt, i) * SEGMENT_LENGTH(i);
}

void SURFACE_FACE_VALUE(int i) {
  const int kt = KT;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  auto x = [](int j) { return SEGMENT_LENGTH(j); };
  // The last segment's face has no centre beyond it.
  if (i == ds + 1) {
    FACE_LAYER_THICKNESS(kt, i) = H1(kt, i);
    BHR(kt, i) = CELL_AREA_NEW(kt, i);
    return;
  }
  // Face values of the surface layer, interpolated from the centre of i
  // towards the centre of i+1 to the downstream face of i.
  const double e = below_bed_of(H1(kt, i), below_bed(i, i));
  const double e1 = below_bed_of(H1(kt, i + 1), below_bed(i, i + 1));
  if (SEGMENT_ORIGINAL_BOTTOM_LAYER(i) < KBOT(i)) {
    FACE_LAYER_THICKNESS(kt, i) =
        (H1(kt, i) - e) + ((H1(kt, i + 1) - e1) - H1(kt, i) + e) / (0.5 * (x(i) + x(i + 1))) * 0.5 * x(i);
  } else {
    FACE_LAYER_THICKNESS(kt, i) = H1(kt, i) + (H1(kt, i + 1) - H1(kt, i)) / (0.5 * (x(i) + x(i + 1))) * 0.5 * x(i);
  }
  BHR(kt, i) = CELL_AREA_NEW(kt, i) +
               (CELL_AREA_NEW(kt, i + 1) - CELL_AREA_NEW(kt, i)) / (0.5 * (x(i) + x(i + 1))) * 0.5 * x(i);
}

void SURFACE_FACE_VALUES() {
  for (int i = CURRENT_UPSTREAM_SEGMENT - 1; i <= CURRENT_DOWNSTREAM_SEGMENT + 1; ++i) SURFACE_FACE_VALUE(i);
}

void UPDATE_SURFACE_LAYER() {
  SURFACE_LAYER_CELLS();
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  FOR_EACH_SEGMENT_IN_PHASE(us - 1, ds + 1, COLUMN_CELLS(us - 1, ds + 1), SURFACE_FACE_AND_ELEVATION);
  SERIAL_IN_PHASE(SURFACE_LAYER_BRANCH_CHANGES);
}

void SURFACE_LAYER_CELLS() {
  const int b = BRANCH_INDEX;
  const int w = JW;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  const int kt = KT;
  const double cs = SLOPE_COSINE(b);
  const long cells = COLUMN_CELLS(us - 1, ds + 1);

  // Surface geometry of every segment, the boundary segments included. A
  // stepped segment works on its own column alone, so the segments run side
  // by side; the sloped-wall geometry passes its segment in the shared index I.
  if (TRAP(w)) {
    SERIAL_IN_PHASE([&] {
      for (int i = us - 1; i <= ds + 1; ++i) {
        sloped_surface(i);
        SURFACE_CELL_AT_LEVEL(i);
      }
    });
  } else {
    FOR_EACH_SEGMENT_IN_PHASE(us - 1, ds + 1, cells, [&](int i) {
      stepped_surface(i, kt, cs);
      SURFACE_CELL_AT_LEVEL(i);
    });
  }

}

// Face values from the new cells, and the surface elevations; the upstream
// boundary segment keeps what the water-surface solve gave it.
void SURFACE_FACE_AND_ELEVATION(int i) {
  SURFACE_FACE_VALUE(i);
  if (i >= CURRENT_UPSTREAM_SEGMENT) ELWS(i) = LAYER_TOP_ELEVATION(KT, i) - Z(i) * SLOPE_COSINE(BRANCH_INDEX);
}

void SURFACE_LAYER_BRANCH_CHANGES() {
  const int b = BRANCH_INDEX;
  const int w = JW;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  const int kt = KT;
  auto x = [](int i) { return SEGMENT_LENGTH(i); };
  // Surface volume change of the branch, and a surface above the grid.
  BRANCH_SURFACE_VOLUME_CHANGE(b) = 0.0;
  for (int i = us; i <= ds; ++i) {
    BRANCH_SURFACE_VOLUME_CHANGE(b) =
        BRANCH_SURFACE_VOLUME_CHANGE(b) + (CELL_AREA_NEW(kt, i) - CELL_AREA(kt, i)) * x(i);
    if (kt == 2 && H1(2, i) > LAYER_HEIGHT(2, w) && !LAYER2_WARNED) {
      write_warning("Water surface is above the top of layer 2 in segment " + edit_I(i, 0) + " at day " +
                    edit_F(JDAY, 0, 3));
      WARNING_WRITTEN = true;
      LAYER2_WARNED = true;
    }
  }

  if (MACROPHYTES_ON)
    for (int i = us; i <= ds; ++i) macrophyte_surface_columns(i, b, w, kt);
}

}  // namespace tv
