// Bottom layers of sloped branches (layer numbers, m for the depths): a
// segment whose bottom lies above a new, deeper surface layer has its bottom
// moved down to it with a token width of 1e-6 m, and moves back up one layer
// per added surface layer until its bathymetric bottom is reached. While a
// bottom is lowered, the surface cell's depths, mean width (m) and face
// thickness (m) leave out the thickness of the lowered layers, and the
// velocities (m/s) of a face between a moved and an unmoved segment are
// shifted evenly so that the face carries its continuity flow (m^3/s) again.
#include "grid/sloped_bottoms.h"

#include <algorithm>
#include <cstdint>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"

namespace tv {

namespace {

// Width given to a cell below the channel bottom that a lowered bottom makes
// active, m.
constexpr double LOWERED_CELL_WIDTH = 1.0e-6;

int32_t range_first() { return BRANCH_UP_SEGMENT(BRANCH_INDEX) - 1; }
int32_t range_last() { return BRANCH_DOWN_SEGMENT(BRANCH_INDEX) + 1; }

double ratio(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

// Thickness of the layers of segment i below its bathymetric bottom that
// belong to its column, measured with the layer elevations of column j.
double lowered_depth(int32_t i, int32_t j) {
  return LAYER_TOP_ELEVATION(SEGMENT_ORIGINAL_BOTTOM_LAYER(i) + 1, j) - LAYER_TOP_ELEVATION(KBOT(i) + 1, j);
}

}  // namespace

void RAISE_SLOPED_BOTTOMS() {
  for (I = range_first(); I <= range_last(); ++I) {
    if (KBOT(I) <= SEGMENT_ORIGINAL_BOTTOM_LAYER(I)) continue;
    ADJUSTED_CELL_WIDTH(KBOT(I), I) = BATHYMETRY_WIDTH(KBOT(I), I);
    HORIZONTAL_DIFFUSIVITY(KBOT(I), I) = 0.0;
    KBOT(I) = KBOT(I) - 1;
    SEGMENT_BOTTOM_CHANGED(I) = 1;
    U(KBOT(I) + 1, I) = 0.0;
    // The face below the new bottom cell is the bed now: the vertical sweep
    // and the column solve read it as closed.
    W(KBOT(I), I) = 0.0;
    SAVED_W(KBOT(I), I) = 0.0;
    VERTICAL_MIXING_DIFFUSIVITY(KBOT(I), I) = 0.0;
    write_warning("Raising bottom layer at segment " + edit_I(I, 8) + " at iteration " + edit_I(NIT, 8) +
                  " at Julian day " + edit_F(JDAY, 0, 3));
  }
}

void LOWER_SLOPED_BOTTOMS() {
  for (I = range_first(); I <= range_last(); ++I) {
    if (KBOT(I) >= KT) continue;
    KBOT(I) = KT;
    ADJUSTED_CELL_WIDTH(KT, I) = LOWERED_CELL_WIDTH;
    HORIZONTAL_DIFFUSIVITY(KT, I) = HORIZONTAL_EDDY_DIFFUSIVITY(JW);
    SEGMENT_BOTTOM_CHANGED(I) = 1;
    // The cell keeps the temperature and concentrations that the removal of
    // the surface layer left in it.
    write_warning("Lowering bottom segment " + edit_I(I, 8) + " at iteration " + edit_I(NIT, 8) + " at Julian day " +
                  edit_F(JDAY, 0, 3) + " Z(I)=" + edit_F(Z(I), 0, 3));
  }
}

void SLOPED_BOTTOM_GEOMETRY() {
  const int32_t first = range_first(), last = range_last();
  for (I = first; I <= last; ++I) {
    if (I != first) FACE_BOTTOM_LAYER(I - 1) = std::min(KBOT(I - 1), KBOT(I));
    if (KBOT(I) <= SEGMENT_ORIGINAL_BOTTOM_LAYER(I)) continue;
    // The surface cell's thickness above the lowered layers; where they
    // take all of it (a segment lowered to a dry surface layer) the whole
    // surface cell counts, as at a bathymetric bottom.
    double h = H1(KT, I) - lowered_depth(I, I);
    if (h <= 0.0) h = H1(KT, I);
    SURFACE_LAYER_MEAN_WIDTH(I) = ratio(CELL_AREA_NEW(KT, I), h);
    LAYER_BOTTOM_DEPTH(KT, I) = h;
    LAYER_CENTRE_DEPTH(KT, I) = h * 0.5;
    if (I == NSEGMENTS) {
      // No column downstream to interpolate towards.
      FACE_LAYER_THICKNESS(KT, I) = h;
      continue;
    }
    double hd = H1(KT, I + 1) - lowered_depth(I, I + 1);
    if (hd <= 0.0) hd = H1(KT, I + 1);
    FACE_LAYER_THICKNESS(KT, I) =
        h + ((hd - h) / (0.5 * (SEGMENT_LENGTH(I) + SEGMENT_LENGTH(I + 1)))) * 0.5 * SEGMENT_LENGTH(I);
  }
}

void CLOSE_FACES_BELOW_FACE_BOTTOM() {
  for (I = range_first(); I <= range_last(); ++I)
    for (K = FACE_BOTTOM_LAYER(I) + 1; K <= KBOT(I); ++K) U(K, I) = 0.0;
}

void MOVED_BOTTOM_FLOW_CORRECTION() {
  for (I = BRANCH_UP_SEGMENT(BRANCH_INDEX); I <= BRANCH_DOWN_SEGMENT(BRANCH_INDEX); ++I) {
    if (SEGMENT_BOTTOM_CHANGED(I) != 1) continue;
    int32_t f = 0;
    if (SEGMENT_BOTTOM_CHANGED(I + 1) == 0)
      f = I;
    else if (SEGMENT_BOTTOM_CHANGED(I - 1) == 0)
      f = I - 1;
    else
      continue;
    double area = 0.0;
    Q(f) = 0.0;
    for (K = KT; K <= FACE_BOTTOM_LAYER(f); ++K) {
      if (BARRIER_CELL(K, f)) continue;
      area = area + BHR(K, f);
      Q(f) = Q(f) + U(K, f) * BHR(K, f);
    }
    // A face whose open layers have no area has no flow to correct; its
    // barrier layers are closed all the same.
    for (K = KT; K <= FACE_BOTTOM_LAYER(f); ++K) {
      if (BARRIER_CELL(K, f))
        U(K, f) = 0.0;
      else if (area != 0.0)
        U(K, f) = U(K, f) + (QC(f) - Q(f)) / area;
    }
  }
}

}  // namespace tv
