// The vertical grid of every segment at the start of a run, from the
// bathymetry and the branch and waterbody cards: the elevations of the layer
// faces (m, built upward from the grid floor, along the slope of sloped
// branches and across their junctions), the surface layer and the water-surface
// deviation Z (m, positive downwards), the bottom layer of every segment, the
// branches that hold the junction, tributary and withdrawal segments, and the
// segment spacing (m). Then the cell widths, areas and volumes
// (CELL_WIDTHS_AREAS_VOLUMES). A restarted run keeps the surface layers, Z and
// the surface-layer thicknesses that the restart file restored.
#include "setup/initial_geometry.h"

#include <algorithm>
#include <string>

#include "common/initial_state.h"
#include "common/branch_ranges.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "setup/input_places.h"

namespace tv {

namespace {

int first_segment(int b) { return BRANCH_UP_SEGMENT(b); }
int last_segment(int b) { return BRANCH_DOWN_SEGMENT(b); }
bool within(int segment, int b) { return first_segment(b) <= segment && segment <= last_segment(b); }
double len(int i) { return SEGMENT_LENGTH(i); }

// The faces of the column of segment i above its grid floor, along the slope
// of branch b.
void column_rule(int i, int b, int jw) {
  for (int k = NLAYERS - 1; k >= 1; --k)
    LAYER_TOP_ELEVATION(k, i) = LAYER_TOP_ELEVATION(k + 1, i) + LAYER_HEIGHT(k, jw) * SLOPE_COSINE(b);
}

enum class Way { upward_from_downstream_end, downward_from_upstream_end, both_ways_from_junction };

// Build branch b of a sloped waterbody from its seed: the grid floor of the
// downstream boundary segment, of the upstream boundary segment, or of the
// junction segment j inside the branch. Then its boundary segments.
void build_branch(int b, int jw, Way way, int j) {
  const int nl = NLAYERS;
  const int f = first_segment(b);
  const int l = last_segment(b);
  const double sn = SLOPE_SINE(b);
  auto& e = LAYER_TOP_ELEVATION;
  switch (way) {
    case Way::upward_from_downstream_end:
      for (int i = l; i >= f; --i) {
        if (i == l)
          e(nl, i) = e(nl, i + 1);
        else
          e(nl, i) = e(nl, i + 1) + sn * (len(i) + len(i + 1)) * 0.5;
        column_rule(i, b, jw);
      }
      break;
    case Way::downward_from_upstream_end:
      for (int i = f; i <= l; ++i) {
        if (i == f)
          e(nl, i) = e(nl, i - 1);
        else
          e(nl, i) = e(nl, i - 1) - sn * (len(i) + len(i - 1)) * 0.5;
        column_rule(i, b, jw);
      }
      break;
    case Way::both_ways_from_junction:
      column_rule(j, b, jw);
      for (int i = j + 1; i <= l; ++i) {
        e(nl, i) = e(nl, i - 1) - sn * (len(i) + len(i - 1)) * 0.5;
        column_rule(i, b, jw);
      }
      for (int i = j - 1; i >= f; --i) {
        e(nl, i) = e(nl, i + 1) + sn * (len(i) + len(i + 1)) * 0.5;
        column_rule(i, b, jw);
      }
      break;
  }
  // The boundary segments beyond the ends (whichever way the branch was
  // built): level with the end segment, or half a segment further along the
  // slope on each side of the face at a head boundary.
  for (int k = nl; k >= 1; --k) {
    e(k, f - 1) = UPSTREAM_HEAD_BOUNDARY(b) ? e(k, f) + sn * len(f) : e(k, f);
    e(k, l + 1) = DOWNSTREAM_HEAD_BOUNDARY(b) ? e(k, l) - sn * len(l) : e(k, l);
  }
}

// Seed the next branch of a sloped waterbody from a branch already built
// through the first junction rule that joins them, and build it. False when
// no unbuilt branch joins a built one.
bool build_next_branch(int jw) {
  const int nl = NLAYERS;
  auto& e = LAYER_TOP_ELEVATION;
  for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
    if (BRANCH_ELEVATIONS_SET(b) == 1) continue;
    const int up_b = UPSTREAM_HEAD_SEGMENT(b);
    const int down_b = DOWNSTREAM_HEAD_SEGMENT(b);
    for (int o = FIRST_BRANCH(jw); o <= LAST_BRANCH(jw); ++o) {
      if (BRANCH_ELEVATIONS_SET(o) != 1) continue;
      const int up_o = UPSTREAM_HEAD_SEGMENT(o);
      Way way;
      int j = 0;
      if (within(down_b, o)) {
        // b's downstream end joins a segment of o
        e(nl, last_segment(b) + 1) =
            e(nl, down_b) + SLOPE_SINE(b) * (len(last_segment(b)) + len(down_b)) * 0.5;
        way = Way::upward_from_downstream_end;
      } else if (up_o == last_segment(b)) {
        // o's upstream end joins b's last segment
        e(nl, last_segment(b) + 1) =
            e(nl, first_segment(o)) +
            (SLOPE_SINE(o) * len(first_segment(o)) + SLOPE_SINE(b) * len(last_segment(b))) * 0.5;
        way = Way::upward_from_downstream_end;
      } else if (within(up_o, b)) {
        // o's upstream end joins a segment of b
        e(nl, up_o) = e(nl, first_segment(o)) + SLOPE_SINE(o) * len(first_segment(o)) * 0.5;
        way = Way::both_ways_from_junction;
        j = up_o;
      } else if (within(up_b, o)) {
        // b's upstream end joins a segment of o
        e(nl, first_segment(b) - 1) = e(nl, up_b) - SLOPE_SINE(b) * len(first_segment(b)) * 0.5;
        way = Way::downward_from_upstream_end;
      } else {
        continue;
      }
      BRANCH_ELEVATIONS_SET(b) = 1;
      build_branch(b, jw, way, j);
      return true;
    }
  }
  return false;
}

// Step 2: the layer-face elevations of every segment of waterbody jw.
void layer_face_elevations(int jw) {
  const int nl = NLAYERS;
  auto& e = LAYER_TOP_ELEVATION;
  if (WATERBODY_ZERO_SLOPE(jw)) {
    for (int i = first_segment(FIRST_BRANCH(jw)) - 1; i <= last_segment(LAST_BRANCH(jw)) + 1; ++i) {
      e(nl, i) = WATERBODY_BOTTOM_ELEVATION(jw);
      for (int k = nl - 1; k >= 1; --k) e(k, i) = e(k + 1, i) + LAYER_HEIGHT(k, jw);
    }
    return;
  }
  // From the reference branch, whose downstream boundary segment stands on the
  // waterbody's bottom elevation, across the junctions.
  const int r = WATERBODY_REFERENCE_BRANCH(jw);
  e(nl, last_segment(r) + 1) = WATERBODY_BOTTOM_ELEVATION(jw);
  BRANCH_ELEVATIONS_SET(r) = 1;
  int built = 1;
  build_branch(r, jw, Way::upward_from_downstream_end, 0);
  const int nbranches = LAST_BRANCH(jw) - FIRST_BRANCH(jw) + 1;
  while (built < nbranches) {
    if (!build_next_branch(jw)) {
      for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
        if (BRANCH_ELEVATIONS_SET(b) == 1) continue;
        refuse_input_value(branch_card_place(b, 3, 4), "UPSTREAM_HEAD_SEGMENT/DOWNSTREAM_HEAD_SEGMENT",
                           "branch " + std::to_string(b) +
                               " of a sloped waterbody joins no branch that its reference branch reaches");
      }
    }
    ++built;
  }
}

// Step 4, item 1: the layer that holds the water surface of segment i of
// branch b (cold start), its bottom layer, and the waterbody's extremes.
void surface_and_bottom_layer(int i, int b, int jw) {
  const int nl = NLAYERS;
  auto& e = LAYER_TOP_ELEVATION;
  if (!RESTART_IN) {
    // The first layer whose top face is at or below the surface. Layer
    // NLAYERS lies under the grid floor, so the search ends at NLAYERS - 1: a
    // surface below that layer's top face would leave the waterbody without
    // a surface cell.
    KTI(i) = 2;
    while (KTI(i) < nl - 1 && e(KTI(i), i) > ELWS(i)) KTI(i) = KTI(i) + 1;
    if (e(KTI(i), i) > ELWS(i))
      refuse_input_value(bathymetry_surface_place(i), "ELWS",
                         "the water surface of segment " + std::to_string(i) + " lies below the top face of layer " +
                             std::to_string(KTI(i)) + ", the deepest surface the grid can hold");
    Z(i) = (e(KTI(i), i) - ELWS(i)) / SLOPE_COSINE(b);
    if (Z(i) > ZMIN(jw)) IZMIN(jw) = i;
    ZMIN(jw) = std::max(ZMIN(jw), Z(i));
    WATERBODY_SURFACE_LAYER(jw) = std::max(WATERBODY_SURFACE_LAYER(jw), std::max(KTI(i), 2));
    KTI(i) = std::max(KTI(i) - 1, 2);
  }

  // The uninterrupted run of layers with positive width below layer 1; it
  // cannot reach layer NLAYERS, which lies under the grid floor.
  const bool branch_segment = within(i, b);
  if (branch_segment && !(BATHYMETRY_WIDTH(2, i) > 0.0))
    refuse_input_value(bathymetry_width_place(2, i), "BATHYMETRY_WIDTH",
                       "segment " + std::to_string(i) + " of branch " + std::to_string(b) +
                           " has no positive width in layer 2");
  int k = 2;
  while (k <= nl - 1 && BATHYMETRY_WIDTH(k, i) > 0.0) {
    KBOT(i) = k;
    k = k + 1;
  }
  if (k == nl && BATHYMETRY_WIDTH(nl, i) > 0.0)
    refuse_input_value(bathymetry_width_place(nl, i), "BATHYMETRY_WIDTH",
                       "segment " + std::to_string(i) + " has a positive width in layer " + std::to_string(nl) +
                           ", under the grid floor");
  WATERBODY_MAX_BOTTOM_LAYER(jw) = std::max(WATERBODY_MAX_BOTTOM_LAYER(jw), KBOT(i));
}

// Step 4, item 3: Z referred to the top face of the waterbody's surface layer
// KT, and the thickness of the surface cell (cold start).
void refer_to_surface_layer(int i, int jw) {
  const int kt = KT;
  H2(kt, i) = LAYER_HEIGHT(kt, jw) - Z(i);
  // A surface at or above the top face of layer 2 lies above every layer
  // from 2 on.
  const int k_first = LAYER_TOP_ELEVATION(2, i) <= ELWS(i) ? 2 : KTI(i) + 1;
  for (int k = k_first; k <= kt - 1; ++k) {
    Z(i) = Z(i) - LAYER_HEIGHT(k, jw);
    H2(kt, i) = LAYER_HEIGHT(kt, jw) - Z(i);
  }
}

// Step 5, items 2-3: the branch that holds segment j, and its waterbody.
void head_branch_and_waterbody(int j, Array<Integer, 1>& branch, Array<Integer, 1>& waterbody, int b) {
  for (int o = 1; o <= NBRANCHES; ++o) {
    branch(b) = o;
    if (within(j, o)) break;
  }
  for (int w = 1; w <= NWATERBODIES; ++w) {
    waterbody(b) = w;
    if (branch_in_waterbody(branch(b), w)) break;
  }
}

// Step 5, items 4-5: the bottom layer of the boundary segment `boundary` next
// to the end segment `end` of a branch of waterbody jw, at an internal head
// at segment j held by branch o.
void internal_head_bottom(int boundary, int end, int j, int o, int jw) {
  auto& e = LAYER_TOP_ELEVATION;
  if (branch_in_waterbody(o, jw)) {
    KBOT(boundary) = std::min(KBOT(j), KBOT(end));
    return;
  }
  // Across waterbodies, by the top faces of the two bottom layers.
  if (e(KBOT(end), end) >= e(KBOT(j), j)) {
    KBOT(boundary) = KBOT(end);
    return;
  }
  for (int k = KT; k <= KBOT(end); ++k) {
    if (e(k, end) <= e(KBOT(j), j)) {
      KBOT(boundary) = k;
      return;
    }
  }
}

}  // namespace

void INITIAL_GEOMETRY() {
  const int nl = NLAYERS;

  // Step 1.
  for (int b = 1; b <= NBRANCHES; ++b) BRANCH_ELEVATIONS_SET(b) = 0;

  // Step 2. Layer-face elevations.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) layer_face_elevations(jw);

  // Step 3. Layer-thickness extremes (layer NLAYERS excluded).
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    for (int k = nl - 1; k >= 1; --k) {
      MIN_LAYER_THICKNESS = std::min(MIN_LAYER_THICKNESS, LAYER_HEIGHT(k, jw));
      MAX_LAYER_THICKNESS = std::max(MAX_LAYER_THICKNESS, LAYER_HEIGHT(k, jw));
    }
  }
  MAX_LAYER_THICKNESS_SQUARED = MAX_LAYER_THICKNESS * MAX_LAYER_THICKNESS;

  // Step 4. Surface and bottom layers.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
      BRANCH_INDEX = b;
      for (int i = first_segment(b) - 1; i <= last_segment(b) + 1; ++i) surface_and_bottom_layer(i, b, jw);
      // A boundary segment takes the bottom layer of its neighbour.
      KBOT(first_segment(b) - 1) = KBOT(first_segment(b));
      KBOT(last_segment(b) + 1) = KBOT(last_segment(b));
    }
    std::copy(KBOT.begin(), KBOT.end(), SEGMENT_ORIGINAL_BOTTOM_LAYER.begin());
    if (!RESTART_IN) {
      KT = WATERBODY_SURFACE_LAYER(jw);
      for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b)
        for (int i = first_segment(b) - 1; i <= last_segment(b) + 1; ++i) refer_to_surface_layer(i, jw);
    }
    const int n = last_segment(LAST_BRANCH(jw));
    ELKT(jw) = LAYER_TOP_ELEVATION(WATERBODY_SURFACE_LAYER(jw), n) - Z(n) * SLOPE_COSINE(LAST_BRANCH(jw));
  }

  // Step 5. Links and spacing.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    for (int b = FIRST_BRANCH(jw); b <= LAST_BRANCH(jw); ++b) {
      BRANCH_INDEX = b;
      const int f = first_segment(b);
      const int l = last_segment(b);
      // 1. Tributaries and withdrawals.
      if (TRIBUTARIES_PRESENT)
        for (int t = 1; t <= NTRIBUTARIES; ++t)
          if (within(ITR(t), b)) TRIBUTARY_BRANCH(t) = b;
      if (WITHDRAWALS_PRESENT)
        for (int w = 1; w <= NWITHDRAWALS; ++w)
          if (within(IWD(w), b)) WITHDRAWAL_BRANCH(w) = b;
      // 2-3. The branches and waterbodies that hold the head segments.
      if (BRANCH_UPSTREAM_INTERNAL_HEAD(b) || BRANCH_UPSTREAM_LINKED(b))
        head_branch_and_waterbody(UPSTREAM_HEAD_SEGMENT(b), UPSTREAM_HEAD_BRANCH, UPSTREAM_HEAD_WATERBODY, b);
      if (BRANCH_DOWNSTREAM_INTERNAL_HEAD(b))
        head_branch_and_waterbody(DOWNSTREAM_HEAD_SEGMENT(b), DOWNSTREAM_HEAD_BRANCH, DOWNSTREAM_HEAD_WATERBODY,
                                  b);
      // 4-5. Bottom layers of the boundary segments at internal heads.
      if (BRANCH_UPSTREAM_INTERNAL_HEAD(b))
        internal_head_bottom(f - 1, f, UPSTREAM_HEAD_SEGMENT(b), UPSTREAM_HEAD_BRANCH(b), jw);
      if (BRANCH_DOWNSTREAM_INTERNAL_HEAD(b))
        internal_head_bottom(l + 1, l, DOWNSTREAM_HEAD_SEGMENT(b), DOWNSTREAM_HEAD_BRANCH(b), jw);
      // 6. Lengths of the boundary segments.
      SEGMENT_LENGTH(f - 1) = len(f);
      SEGMENT_LENGTH(l + 1) = len(l);
      // 7. Face bottoms and centre spacing.
      for (int i = f - 1; i <= l; ++i) {
        FACE_BOTTOM_LAYER(i) = std::min(KBOT(i), KBOT(i + 1));
        SEGMENT_CENTRE_SPACING(i) = (len(i) + len(i + 1)) * 0.5;
      }
      FACE_BOTTOM_LAYER(l + 1) = FACE_BOTTOM_LAYER(l);
      SEGMENT_CENTRE_SPACING(l + 1) = len(l);
      // 8. Segment-length extremes.
      for (int i = f; i <= l; ++i) {
        MIN_SEGMENT_LENGTH = std::min(MIN_SEGMENT_LENGTH, len(i));
        MAX_SEGMENT_LENGTH = std::max(MAX_SEGMENT_LENGTH, len(i));
      }
    }
  }

  // Steps 6-13.
  CELL_WIDTHS_AREAS_VOLUMES();
}

}  // namespace tv
