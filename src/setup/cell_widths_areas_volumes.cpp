// The cells of the grid at the start of a run, from the layer faces, surface
// layers and bottom layers: the completed widths (m, with the boundary
// segments at branch ends that join other branches), the current upstream
// segment of every branch, the cross-sectional areas of the cells (m^2,
// rectangular or, with the TRAP option, trapezoidal over each half layer), the
// values at the downstream face of each segment, the cell volumes (m^3) and
// depths (m), the new-level copies, the active-cell count and the distances
// along each branch (m).
#include <algorithm>
#include <string>

#include "common/branch_ranges.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "hydrodynamics/time_step_control.h"
#include "numerics/surface_geometry.h"
#include "numerics/surface_layer_update.h"
#include "setup/initial_geometry.h"
#include "setup/input_places.h"

namespace tv {

namespace {

int first_segment(int b) { return BRANCH_UP_SEGMENT(b); }
int last_segment(int b) { return BRANCH_DOWN_SEGMENT(b); }
bool within(int segment, int b) { return first_segment(b) <= segment && segment <= last_segment(b); }
double len(int i) { return SEGMENT_LENGTH(i); }

// Cells thinner than this stand in for the dry cells of a sloped branch, m.
constexpr double DRY_CELL_WIDTH = 1.0e-6;

// Step 7, item 2b: width of layer k of the boundary segment from the widths of
// the joined segment j, by the overlap of [bottom, top] with j's layers
// m, m+1, ... whose faces are g(n).
template <class G>
double overlap_width(int k, int j, int m, double top, double bottom, G&& g, int jw) {
  double sum = 0.0;
  double upper = top;
  for (int n = m; n <= NLAYERS - 1; ++n) {
    const double lower = std::max(g(n + 1), bottom);
    sum = sum + (upper - lower) * BATHYMETRY_WIDTH(n, j);
    upper = lower;
    if (g(n + 1) <= bottom) break;
  }
  return sum / LAYER_HEIGHT(k, jw);
}

// Step 7: the widths of the boundary segment `boundary` beyond the end segment
// `end` of branch b, joined to segment j of branch o. `upstream` selects the
// rules of the upstream end. Layer 1 has no layer above it for the fallbacks:
// it keeps its own segment's width.
void joined_boundary_widths(int b, int jw, bool upstream, bool joined, int j, int o) {
  auto& w = BATHYMETRY_WIDTH;
  auto& e = LAYER_TOP_ELEVATION;
  const int end = upstream ? first_segment(b) : last_segment(b);
  const int boundary = upstream ? end - 1 : end + 1;
  // The faces of the end segment at its outer face, and of j at its face
  // towards the branch.
  const double to_face = upstream ? SLOPE_SINE(b) * len(end) * 0.5 : -(SLOPE_SINE(b) * len(end) * 0.5);
  auto g = [&](int m) {
    return upstream ? e(m, j) - SLOPE_SINE(o) * len(j) * 0.5 : e(m, j) + SLOPE_SINE(o) * len(j) * 0.5;
  };
  for (int k = 1; k <= NLAYERS - 1; ++k) {
    w(k, boundary) = w(k, end);
    if (!joined) continue;
    if (branch_in_waterbody(o, jw)) {
      w(k, boundary) = w(k, j);
      continue;
    }
    const double top = e(k, end) + to_face;
    const double bottom = e(k + 1, end) + to_face;
    bool cut = false;
    if (top >= g(2)) {
      w(k, boundary) = w(2, j);
    } else {
      // The layer of j that holds the top face: a top face level with a face
      // of j belongs to the layer above it at the upstream end and to the
      // layer below it at the downstream end.
      int m = 0;
      for (int n = 2; n <= NLAYERS - 1; ++n) {
        const bool holds = upstream ? (g(n) > top && top >= g(n + 1)) : (g(n) >= top && top > g(n + 1));
        if (holds) {
          m = n;
          break;
        }
      }
      if (m > 0) {
        if (m > KBOT(j)) {
          // Below the joined segment's bottom: the boundary segment ends above.
          KBOT(boundary) = std::max(k - 1, 1);
          if (upstream)
            FACE_BOTTOM_LAYER(boundary) = std::min(KBOT(end), KBOT(boundary));
          else
            FACE_BOTTOM_LAYER(end) = std::min(KBOT(end), KBOT(boundary));
          cut = true;
        } else if (bottom >= g(m + 1)) {
          w(k, boundary) = w(m, j);
        } else {
          w(k, boundary) = overlap_width(k, j, m, top, bottom, g, jw);
        }
      }
    }
    // The joined segment's grid floor above this layer's top face, or no
    // width found: the layer above.
    const double above = k > 1 ? w(k - 1, boundary) : w(k, end);
    if (e(NLAYERS, j) > e(k, end)) w(k, boundary) = above;
    if (w(k, boundary) == 0.0) w(k, boundary) = k > 1 ? w(k - 1, boundary) : w(k, end);
    if (cut) break;
  }
}

// Value of a layer x segment quantity at the downstream face of segment i.
template <class A>
double at_face(const A& x, int k, int i) {
  return x(k, i) + ((x(k, i + 1) - x(k, i)) / (0.5 * (len(i) + len(i + 1)))) * 0.5 * len(i);
}

// The part of each cell's floor that is channel bottom (both cell shapes).
void channel_bottom_widths(int i) {
  auto& w = BATHYMETRY_WIDTH;
  CELL_BOTTOM_WIDTH(KBOT(i), i) = w(KBOT(i), i);
  for (int k = 1; k <= KBOT(i) - 1; ++k) CELL_BOTTOM_WIDTH(k, i) = w(k, i) - w(k + 1, i);
}

}  // namespace

void CELL_WIDTHS_AREAS_VOLUMES() {
  const int nl = NLAYERS;
  auto& w = BATHYMETRY_WIDTH;

  // Step 6. Layer 1 takes layer 2's width, the layers below the bottom the
  // bottom layer's.
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b)
      for (int i = first_segment(b) - 1; i <= last_segment(b) + 1; ++i) {
        w(1, i) = w(2, i);
        for (int k = KBOT(i) + 1; k <= nl; ++k) w(k, i) = w(KBOT(i), i);
      }

  // Step 7. Boundary segments at the branch ends.
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
      joined_boundary_widths(b, jw, true, UPSTREAM_FROM_BRANCH(b) || BRANCH_UPSTREAM_INTERNAL_HEAD(b),
                             UPSTREAM_HEAD_SEGMENT(b), UPSTREAM_HEAD_BRANCH(b));
      joined_boundary_widths(b, jw, false, BRANCH_DOWNSTREAM_INTERNAL_HEAD(b), DOWNSTREAM_HEAD_SEGMENT(b),
                             DOWNSTREAM_HEAD_BRANCH(b));
    }

  // Step 8.
  std::copy(w.begin(), w.end(), ADJUSTED_CELL_WIDTH.begin());

  // Step 9.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    const int kt = KT;
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
      BRANCH_INDEX = b;
      const int f = first_segment(b);
      const int l = last_segment(b);

      // 9a. Dry segments of a sloped branch get thin cells down to the surface layer.
      if (BRANCH_SLOPE(b) != 0.0) {
        for (int i = f - 1; i <= l + 1; ++i) {
          if (SEGMENT_ORIGINAL_BOTTOM_LAYER(i) < kt) {
            for (int k = SEGMENT_ORIGINAL_BOTTOM_LAYER(i) + 1; k <= kt; ++k) ADJUSTED_CELL_WIDTH(k, i) = DRY_CELL_WIDTH;
            KBOT(i) = kt;
          }
        }
      }

      // 9b. The active part of the branch starts after its last segment with
      // too few layers. On a sloped branch the layers are counted down to the
      // segment's bed, as the grid changes of the time steps count them: a
      // bottom lowered to a dry surface layer holds no water of its own, so
      // the branch starts as a fall would have left it (a restarted run, too,
      // starts with the segments that the run it continues had cut off). A
      // sloped branch whose last segment is dry too starts on its lowered
      // bottoms, as before.
      auto first_deep_enough = [&](bool to_bed) {
        int n = f;
        for (int i = f; i <= l; ++i) {
          const int bed = to_bed ? SEGMENT_ORIGINAL_BOTTOM_LAYER(i) : KBOT(i);
          if (bed - kt < BRANCH_MIN_LAYERS(b) - 1) n = i + 1;
        }
        return n;
      };
      int candidate = first_deep_enough(BRANCH_SLOPE(b) != 0.0);
      if (candidate > l) candidate = first_deep_enough(false);
      for (int i = f; i <= l; ++i) ONE_LAYER_SEGMENT(i) = kt == KBOT(i);

      // 9c.
      for (int i = f - 1; i <= l; ++i) FACE_BOTTOM_LAYER(i) = std::min(KBOT(i), KBOT(i + 1));
      FACE_BOTTOM_LAYER(l + 1) = FACE_BOTTOM_LAYER(l);
      // A branch whose last segment already has too few layers has no
      // active part to start from.
      if (candidate > l)
        refuse_input_value(branch_card_place(b, 7, 7), "BRANCH_MIN_LAYERS",
                           "branch " + std::to_string(b) + " has no segment with this many active layers below " +
                               "the starting surface layer " + std::to_string(kt));
      CUS(b) = candidate;

      // 9d. Cell areas, and the channel bottom of each cell's floor.
      CELL_AREAS_FROM_WIDTHS(b, jw, false);
      for (int i = f - 1; i <= l + 1; ++i) channel_bottom_widths(i);

      // 9e. Values at the downstream face of every segment: the thicknesses
      // and centre distances here, the widths and areas from the widths.
      for (int i = f - 1; i <= l; ++i) {
        for (int k = 1; k <= nl - 1; ++k) {
          LAYER_CENTRE_DISTANCE(k, i) = (H2(k, i) + H2(k + 1, i)) * 0.5;
          FACE_LAYER_THICKNESS(k, i) = at_face(H2, k, i);
        }
        LAYER_CENTRE_DISTANCE(nl, i) = H2(nl, i);
      }
      const int n = l + 1;
      for (int k = 1; k <= nl - 1; ++k) LAYER_CENTRE_DISTANCE(k, n) = (H2(k, n) + H2(k + 1, n)) * 0.5;
      LAYER_CENTRE_DISTANCE(nl, n) = H2(nl, n);
      FACE_LAYER_THICKNESS(kt, n) = H2(kt, n);
      FACE_VALUES_FROM_WIDTHS(b, false);

      // 9f. Volumes and depths; the upstream boundary segment only at a head boundary.
      CELL_VOLUMES_FROM_WIDTHS(b, false);
      for (int i = UPSTREAM_HEAD_BOUNDARY(b) ? f - 1 : f; i <= l; ++i) {
        LAYER_BOTTOM_DEPTH(kt, i) = H2(kt, i);
        LAYER_CENTRE_DEPTH(kt, i) = H2(kt, i) * 0.5;
        for (int k = kt + 1; k <= nl; ++k) {
          LAYER_BOTTOM_DEPTH(k, i) = LAYER_BOTTOM_DEPTH(k - 1, i) + H2(k, i);
          LAYER_CENTRE_DEPTH(k, i) = LAYER_CENTRE_DEPTH(k - 1, i) + (H2(k - 1, i) + H2(k, i)) * 0.5;
        }
      }
    }
  }

  // Step 10. New-level copies.
  std::copy(H2.begin(), H2.end(), H1.begin());
  std::copy(CELL_AREA.begin(), CELL_AREA.end(), CELL_AREA_NEW.begin());
  std::copy(FACE_AREA.begin(), FACE_AREA.end(), BHR.begin());
  std::copy(LAYER_CENTRE_DISTANCE.begin(), LAYER_CENTRE_DISTANCE.end(), LAYER_CENTRE_DISTANCE_NEW.begin());

  // A restarted run starts where its last accepted step ended: there the
  // end-of-step update has left the centre distances and the mean surface
  // widths equal to their saved copies, which the file holds (rows above the
  // surface layer keep what the initialisation of the first run gave them),
  // and the layer depths as the acceptance took them from the thicknesses.
  if (RESTART_IN) {
    std::copy(SAVED_LAYER_CENTRE_DISTANCE.begin(), SAVED_LAYER_CENTRE_DISTANCE.end(), LAYER_CENTRE_DISTANCE.begin());
    std::copy(LAYER_CENTRE_DISTANCE.begin(), LAYER_CENTRE_DISTANCE.end(), LAYER_CENTRE_DISTANCE_NEW.begin());
    std::copy(SAVED_SURFACE_LAYER_MEAN_WIDTH.begin(), SAVED_SURFACE_LAYER_MEAN_WIDTH.end(),
              SURFACE_LAYER_MEAN_WIDTH.begin());
    layer_depths_below_surface();
  }

  // Step 11. A junction whose receiving segment lies upstream of the active
  // part of its branch moves to that branch's first active segment.
  for (int b = 1; b <= NBRANCHES; ++b) {
    const int d = DOWNSTREAM_HEAD_SEGMENT(b);
    if (d <= 0) continue;
    for (int o = 1; o <= NBRANCHES; ++o) {
      if (!within(d, o)) continue;
      if (CUS(o) > d) CURRENT_DOWNSTREAM_HEAD_SEGMENT(b) = CUS(o);
      break;
    }
  }

  // Step 12. Active cells and distances along the branches.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
      const int f = first_segment(b);
      const int l = last_segment(b);
      for (int i = CUS(b); i <= l; ++i)
        for (int k = WATERBODY_SURFACE_LAYER(jw); k <= KBOT(i); ++k) NACTIVE_CELLS = NACTIVE_CELLS + 1;
      MAX_ACTIVE_CELLS = NACTIVE_CELLS;
      MIN_ACTIVE_CELLS = NACTIVE_CELLS;
      for (int i = f; i <= l; ++i)
        DISTANCE_FROM_BRANCH_START(i, b) = DISTANCE_FROM_BRANCH_START(i - 1, b) + len(i);
      for (int i = l; i >= f; --i) DISTANCE_FROM_BRANCH_END(i, b) = DISTANCE_FROM_BRANCH_END(i + 1, b) + len(i);
    }
  }

  // Step 13. Deepest bottom layer among the snapshot segments.
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int n = 1; n <= SNAPSHOT_OUTPUT_SEGMENT_COUNT(jw); ++n)
      SNAPSHOT_MAX_BOTTOM_LAYER(jw) = std::max(SNAPSHOT_MAX_BOTTOM_LAYER(jw), KBOT(SNAPSHOT_OUTPUT_SEGMENTS(n, jw)));
}

void CELL_AREAS_FROM_WIDTHS(int b, int jw, bool leave_surface) {
  const int nl = NLAYERS;
  const int kt = KT;
  const int f = first_segment(b) - 1;
  const int l = last_segment(b) + 1;
  const double cs = SLOPE_COSINE(b);
  auto& w = BATHYMETRY_WIDTH;
  auto& e = LAYER_TOP_ELEVATION;
  auto h = [&](int k) { return LAYER_HEIGHT(k, jw); };
  auto bottom_width_rule = [&](int i) {
    for (int k = 1; k <= nl - 1; ++k)
      LAYER_BOTTOM_WIDTH(k, i) = w(k, i) - ((w(k, i) - w(k + 1, i)) / (0.5 * (h(k) + h(k + 1)))) * h(k) * 0.5;
  };
  auto full_layer = [&](int k) { return !(leave_surface && k == kt); };

  if (!TRAP(jw)) {
    for (int i = f; i <= l; ++i) {
      for (int k = 1; k <= nl - 1; ++k) {
        if (full_layer(k)) CELL_AREA(k, i) = w(k, i) * h(k);
        FULL_CELL_AREA(k, i) = w(k, i) * h(k);
      }
      bottom_width_rule(i);
      FULL_CELL_AREA(nl, i) = FULL_CELL_AREA(nl - 1, i);
    }
    if (leave_surface) return;
    // The surface cell: the part of layer KTI under the water, along the
    // slope, and the full layers from KTI + 1 down to KT.
    for (int i = f; i <= l; ++i) {
      const int kti = KTI(i);
      if (RESTART_IN && i >= CUS(b) - 1) {
        // A restarted run goes on from the cells that the last accepted
        // attempt left, whose area the attempt sums in another order.
        stepped_surface_cell(i, jw, kt, cs);
        CELL_AREA(kt, i) = CELL_AREA_NEW(kt, i);
      } else {
        if (kt == kti)
          CELL_AREA(kt, i) = H2(kt, i) * w(kt, i);
        else
          CELL_AREA(kt, i) = w(kti, i) * ((e(kt, i) - e(kti + 1, i)) - Z(i) * cs) / cs;
        for (int k = kti + 1; k <= kt; ++k) CELL_AREA(kt, i) = CELL_AREA(kt, i) + ADJUSTED_CELL_WIDTH(k, i) * h(k);
        CELL_WIDTH(kt, i) = w(kti, i);
      }
      SURFACE_LAYER_MEAN_WIDTH(i) = CELL_AREA(kt, i) / H2(kt, i);
    }
    return;
  }

  // Trapezoidal cells: the width varies linearly from each face to the
  // layer's centre; the bottom face of the bottom layer is half as wide as
  // its centre.
  for (int i = f; i <= l; ++i) {
    bottom_width_rule(i);
    LAYER_BOTTOM_WIDTH(KBOT(i), i) = w(KBOT(i), i) * 0.5;
    FULL_CELL_AREA(1, i) = w(1, i) * h(1);
    for (int k = 2; k <= nl - 1; ++k)
      FULL_CELL_AREA(k, i) = 0.25 * h(k) * (LAYER_BOTTOM_WIDTH(k - 1, i) + 2.0 * w(k, i) + LAYER_BOTTOM_WIDTH(k, i));
    for (int k = 1; k <= nl - 1; ++k)
      if (full_layer(k)) CELL_AREA(k, i) = FULL_CELL_AREA(k, i);
    FULL_CELL_AREA(nl, i) = FULL_CELL_AREA(nl - 1, i);
  }
  if (leave_surface) return;
  // The surface cell: the area between the water surface and the bottom face
  // of layer KT, and the width at the surface.
  JW = jw;
  for (int i = f; i <= l; ++i) {
    I = i;
    const double upper = e(kt, i) - Z(i);
    const double lower = e(kt + 1, i);
    VOLUME_BETWEEN_ELEVATIONS(upper, lower, CELL_AREA(kt, i), CELL_WIDTH(kt, i));
    SURFACE_LAYER_MEAN_WIDTH(i) = CELL_AREA(kt, i) / H2(kt, i);
  }
}

void FACE_VALUES_FROM_WIDTHS(int b, bool leave_surface) {
  const int nl = NLAYERS;
  const int kt = KT;
  const int f = first_segment(b);
  const int l = last_segment(b);
  auto& w = BATHYMETRY_WIDTH;
  for (int i = f - 1; i <= l; ++i)
    for (int k = 1; k <= nl; ++k) {
      FACE_WIDTH(k, i) = at_face(w, k, i);
      FULL_FACE_AREA(k, i) = at_face(FULL_CELL_AREA, k, i);
      if (!(leave_surface && k == kt)) FACE_AREA(k, i) = at_face(CELL_AREA, k, i);
    }
  const int n = l + 1;
  for (int k = 1; k <= nl - 1; ++k) {
    FACE_WIDTH(k, n) = w(k, n);
    FULL_FACE_AREA(k, n) = FULL_CELL_AREA(k, n);
  }
  if (!leave_surface) FACE_AREA(kt, n) = CELL_AREA(kt, n);
}

void CELL_VOLUMES_FROM_WIDTHS(int b, bool leave_surface) {
  const int nl = NLAYERS;
  const int kt = KT;
  auto& w = BATHYMETRY_WIDTH;
  for (int i = UPSTREAM_HEAD_BOUNDARY(b) ? first_segment(b) - 1 : first_segment(b); i <= last_segment(b); ++i) {
    for (int k = 1; k <= nl - 1; ++k)
      if (!(leave_surface && k == kt)) CELL_VOLUME(k, i) = w(k, i) * H2(k, i) * len(i);
    if (!leave_surface) CELL_VOLUME(kt, i) = CELL_AREA(kt, i) * len(i);
  }
}

void BOUNDARY_SEGMENT_WIDTHS(int b, int jw) {
  joined_boundary_widths(b, jw, true, UPSTREAM_FROM_BRANCH(b) || BRANCH_UPSTREAM_INTERNAL_HEAD(b),
                         UPSTREAM_HEAD_SEGMENT(b), UPSTREAM_HEAD_BRANCH(b));
  joined_boundary_widths(b, jw, false, BRANCH_DOWNSTREAM_INTERNAL_HEAD(b), DOWNSTREAM_HEAD_SEGMENT(b),
                         DOWNSTREAM_HEAD_BRANCH(b));
}

}  // namespace tv
