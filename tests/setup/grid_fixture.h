// Test helper: the model arrays of a small grid, set by hand as the reader,
// the state reset, the branch classification and the slope conversion would
// leave them, so that the geometry and the initial state can be built without
// a control file.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/units.h"
#include "dimension_tuple.h"
#include "input/reader_state.h"
#include "kinetics/kinetics.h"
#include "output/release_model_arrays.h"
#include "test_support.h"
#include "transport/transport.h"

namespace tv::testing {

// The model arrays of one run, released when the object goes.
class ModelArrays {
 public:
  explicit ModelArrays(const DimensionTuple& d) {
    set_dimensions(d);
    COMPUTE_STATE_LAYOUT();
    TITLE.allocate(11);
    allocate_model_arrays();
    // the reader's first unit allocation: the initialisation computes the
    // transport weights
    ALLOCATE_TRANSPORT_ARRAYS();
    // and the next: the initialisation and the grid changes compute the
    // kinetic rates
    ALLOCATE_KINETICS_ARRAYS();
    ASSOCIATE_NAMED_VIEWS();
    CLEAR_CARD_PLACES();
    RESTART_IN = false;
    CONSTITUENTS_ON = false;
    // The running values that the state reset and the start-up defaults give.
    NACTIVE_CELLS = 0;
    NACTIVE_CONSTITUENTS = 0;
    MIN_LAYER_THICKNESS = 1.0e10;
    MIN_SEGMENT_LENGTH = 1.0e10;
    MAX_LAYER_THICKNESS = 0.0;
    MAX_SEGMENT_LENGTH = 0.0;
    MAX_ACTIVE_CELLS = MIN_ACTIVE_CELLS = 0;
    TRIBUTARIES_PRESENT = WITHDRAWALS_PRESENT = BARRIERS_PRESENT = false;
    WATERBODY_SURFACE_LAYER.fill(2);
    ZMIN.fill(-1000.0);
  }
  ~ModelArrays() {
    units::close_all();
    CLEAR_CARD_PLACES();
    RELEASE_MODEL_ARRAYS();
    TITLE.release();
  }
  ModelArrays(const ModelArrays&) = delete;
  ModelArrays& operator=(const ModelArrays&) = delete;
};

// A waterbody's branch range, bottom elevation and reference branch.
inline void waterbody(int jw, int first_branch, int last_branch, double bottom, int reference) {
  FIRST_BRANCH(jw) = first_branch;
  LAST_BRANCH(jw) = last_branch;
  WATERBODY_BOTTOM_ELEVATION(jw) = bottom;
  WATERBODY_REFERENCE_BRANCH(jw) = reference;
}

// A branch with its head segments and slope, with the boundary flags of its
// ends (links excepted) and the slope's sine and cosine as the
// initialisation derives them.
inline void branch(int jb, int up, int down, double slope = 0.0, int up_head = 0, int down_head = 0,
                   int min_layers = 1) {
  BRANCH_UP_SEGMENT(jb) = up;
  BRANCH_DOWN_SEGMENT(jb) = down;
  UPSTREAM_HEAD_SEGMENT(jb) = up_head;
  DOWNSTREAM_HEAD_SEGMENT(jb) = down_head;
  CURRENT_DOWNSTREAM_HEAD_SEGMENT(jb) = down_head;
  BRANCH_MIN_LAYERS(jb) = min_layers;
  BRANCH_SLOPE(jb) = slope;
  SLOPE_ANGLE(jb) = std::atan(slope);
  SLOPE_SINE(jb) = std::sin(SLOPE_ANGLE(jb));
  SLOPE_COSINE(jb) = std::cos(SLOPE_ANGLE(jb));
  UPSTREAM_HEAD_BOUNDARY(jb) = up_head != 0;
  BRANCH_UPSTREAM_INTERNAL_HEAD(jb) = up_head > 0;
  BRANCH_UPSTREAM_EXTERNAL_HEAD(jb) = up_head == -1;
  BRANCH_UPSTREAM_FLOW_BOUNDARY(jb) = up_head == 0;
  DOWNSTREAM_HEAD_BOUNDARY(jb) = down_head != 0;
  BRANCH_DOWNSTREAM_INTERNAL_HEAD(jb) = down_head > 0;
  BRANCH_DOWNSTREAM_EXTERNAL_HEAD(jb) = down_head == -1;
  BRANCH_DOWNSTREAM_FLOW_BOUNDARY(jb) = down_head == 0;
}

// Every waterbody's zero-slope flag from its branches.
inline void classify_slopes() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    WATERBODY_ZERO_SLOPE(jw) = true;
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      if (BRANCH_SLOPE(jb) != 0.0) WATERBODY_ZERO_SLOPE(jw) = false;
  }
}

inline void layer_heights(int jw, const std::vector<double>& h) {
  for (int k = 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, jw) = h[static_cast<std::size_t>(k - 1)];
}

// Segment i: length, water surface and the widths of layers 1.. (the rest 0).
inline void segment(int i, double length, double surface, const std::vector<double>& widths) {
  SEGMENT_LENGTH(i) = length;
  ELWS(i) = surface;
  for (int k = 1; k <= NLAYERS; ++k)
    BATHYMETRY_WIDTH(k, i) = static_cast<std::size_t>(k) <= widths.size() ? widths[static_cast<std::size_t>(k - 1)] : 0.0;
}

// What the reader does after the bathymetry: layer thicknesses of every
// segment of each waterbody's range, and the working copies.
inline void finish_bathymetry() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int i = BRANCH_UP_SEGMENT(FIRST_BRANCH(jw)) - 1; i <= BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw)) + 1; ++i)
      for (int k = 1; k <= NLAYERS; ++k) H2(k, i) = LAYER_HEIGHT(k, jw);
  for (int64_t n = 0; n < H2.size(); ++n) H1.data()[n] = H2.data()[n];
  for (int64_t n = 0; n < BATHYMETRY_WIDTH.size(); ++n) CELL_WIDTH.data()[n] = BATHYMETRY_WIDTH.data()[n];
  classify_slopes();
}

// The control file as the reader would have kept it: `lines` from line
// `first` on, that line being the first data line of `card`.
inline void control_file_lines(int card, int first, const std::vector<std::string>& lines) {
  CONTROL_FILE_LINES.resize(static_cast<std::size_t>(first - 1));
  for (const auto& l : lines) CONTROL_FILE_LINES.push_back(l.substr(0, l.find('\n')));
  CARD_FIRST_LINE[static_cast<std::size_t>(card)] = first;
}

// Sum of the volumes of the active cells of waterbody jw, m^3.
inline double active_volume(int jw) {
  double v = 0.0;
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = kt; k <= KBOT(i); ++k) v += CELL_VOLUME(k, i);
  return v;
}

// A bathymetry file with the layout the reader reads: a title line, the
// blocks of lengths, water surfaces, orientations and frictions of the
// segments iu..id, the layer heights and one width block per segment.
inline std::string bathymetry_text(int jw, int iu, int id) {
  auto block = [](const std::string& title, const std::vector<double>& v) {
    std::string s = "\n" + title + "\n";
    if (v.empty()) return s + "\n";
    for (std::size_t n = 0; n < v.size(); ++n) {
      char b[16];
      std::snprintf(b, sizeof b, "%8.3f", v[n]);
      s += b;
      if (n % 10 == 9 || n + 1 == v.size()) s += "\n";
    }
    return s;
  };
  std::vector<double> len, el, zero, h;
  for (int i = iu; i <= id; ++i) {
    len.push_back(SEGMENT_LENGTH(i));
    el.push_back(ELWS(i));
    zero.push_back(0.0);
  }
  for (int k = 1; k <= NLAYERS; ++k) h.push_back(LAYER_HEIGHT(k, jw));
  std::string s = "bathymetry written by the tests\n";
  s += block("DLX", len) + block("ELWS", el) + block("PHI0", zero) + block("FRIC", zero) + block("H", h);
  for (int i = iu; i <= id; ++i) {
    std::vector<double> w;
    for (int k = 1; k <= NLAYERS; ++k) w.push_back(BATHYMETRY_WIDTH(k, i));
    s += block("SEGMENT " + std::to_string(i), w);
  }
  return s;
}

}  // namespace tv::testing
