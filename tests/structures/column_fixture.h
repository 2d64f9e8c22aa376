// Test helper: one waterbody of one branch whose single segment 2 is a column
// of ten 1 m layers from 100 m down to 90 m (layers 2-11, surface layer 2),
// with face and cell areas of 50 m^2 and cells of 1000 m^3 (a 50 m wide,
// 20 m long segment), between its two boundary segments 1 and 3 of the same
// layers. Temperatures are set per case and the densities follow them.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "numerics/water_density.h"
#include "setup/grid_fixture.h"
#include "structures/outlet_structures.h"
#include "structures/selective_withdrawal.h"

namespace tv::testing {

constexpr int COLUMN = 2;  // the segment of the column

inline DimensionTuple column_dimensions() {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 3;
  d.layers = 12;
  d.structmax = 1;
  d.withdrawals = 1;
  d.tributaries = 1;
  d.datesmax = 1;
  return d;
}

class Column {
 public:
  explicit Column(const DimensionTuple& d = column_dimensions()) : arrays_(d) {
    waterbody(1, 1, 1, 90.0, 1);
    branch(1, 2, NSEGMENTS - 1);
    for (int i = 1; i <= NSEGMENTS; ++i) {
      SEGMENT_LENGTH(i) = 20.0;
      ELWS(i) = 100.0;
      KBOT(i) = 11;
      for (int k = 1; k <= NLAYERS; ++k) {
        LAYER_TOP_ELEVATION(k, i) = 102.0 - k;  // layer 2 from 100 m down to 99 m
        const bool wet = k >= 2 && k <= 11;
        CELL_WIDTH(k, i) = wet ? 50.0 : 0.0;
        CELL_AREA(k, i) = wet ? 50.0 : 0.0;
        FACE_AREA(k, i) = wet ? 50.0 : 0.0;
        CELL_VOLUME(k, i) = wet ? 1000.0 : 0.0;
        H1(k, i) = H2(k, i) = 1.0;
      }
      FACE_BOTTOM_LAYER(i) = 11;
    }
    CUS(1) = 2;
    JW = 1;
    KT = 2;
    BRANCH_INDEX = 1;
    CURRENT_UPSTREAM_SEGMENT = 2;
    CURRENT_DOWNSTREAM_SEGMENT = NSEGMENTS - 1;
    DLT = 60.0;
    // One outlet slot per branch: a point sink limited to layers 2-11.
    STRUCTURE_ELEVATION.allocate(NSTRUCTMAX, NBRANCHES);
    STRUCTURE_WIDTH.allocate(NSTRUCTMAX, NBRANCHES);
    QSTR.allocate(NSTRUCTMAX, NBRANCHES);
    STRUCTURE_TOP_LAYER_LIMIT.allocate(NSTRUCTMAX, NBRANCHES);
    STRUCTURE_BOTTOM_LAYER_LIMIT.allocate(NSTRUCTMAX, NBRANCHES);
    STRUCTURE_SINK_TYPE.allocate(NSTRUCTMAX, NBRANCHES);
    POINT.allocate(NSTRUCTMAX, NBRANCHES);
    STRUCTURE_LAYER_FLOW.allocate(NLAYERS);
    for (int jb = 1; jb <= NBRANCHES; ++jb)
      for (int js = 1; js <= NSTRUCTMAX; ++js) {
        STRUCTURE_TOP_LAYER_LIMIT(js, jb) = 2;
        STRUCTURE_BOTTOM_LAYER_LIMIT(js, jb) = 11;
        POINT(js, jb) = true;
      }
    // The withdrawals likewise.
    for (int j = 1; j <= NWITHDRAWALS; ++j) {
      WD_TOP_LIMIT(j) = 2;
      WD_BOTTOM_LIMIT(j) = 11;
    }
    uniform(15.0);
  }

  // Temperatures t(k) of layers 2-11 in every segment, and the densities.
  void temperatures(const std::function<double(int)>& t) {
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 2; k <= 11; ++k) T2(k, i) = t(k);
    densities();
  }
  void uniform(double t) {
    temperatures([t](int) { return t; });
  }
  // 24 deg C above 96 m (layers 2-5), 8 deg C below.
  void two_layer() {
    temperatures([](int k) { return k <= 5 ? 24.0 : 8.0; });
  }
  // 24 deg C in layer 2, 2 deg C less in each layer below, to 6 deg C in layer 11.
  void linear() {
    temperatures([](int k) { return 24.0 - 2.0 * (k - 2); });
  }
  void densities() {
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 2; k <= 11; ++k) RHO(k, i) = WATER_DENSITY(T2(k, i), 0.0, 0.0);
  }

  // Withdrawal entry 1 of flow q at elevation e from the column: QSW(., 1).
  std::vector<double> withdraw(double q, double e) {
    QWD(1) = q;
    WD_ELEVATION(1) = e;
    I = COLUMN;
    KT = 2;
    WITHDRAWAL_PROFILE(1);
    std::vector<double> f(static_cast<std::size_t>(NLAYERS) + 1, 0.0);
    for (int k = 1; k <= NLAYERS; ++k) f[static_cast<std::size_t>(k)] = QSW(k, 1);
    return f;
  }

  // The same flow through the branch's outlet slot 1: QOUT(., 1).
  std::vector<double> release(double q, double e) {
    STRUCTURE_ELEVATION(1, 1) = e;
    QSTR(1, 1) = q;
    BRANCH_STRUCTURE_COUNT(1) = 1;
    BRANCH_INDEX = 1;
    KT = 2;
    CURRENT_DOWNSTREAM_SEGMENT = COLUMN;
    CLEAR_OUTLET_TOTALS();
    OUTLET_STRUCTURES();
    std::vector<double> f(static_cast<std::size_t>(NLAYERS) + 1, 0.0);
    for (int k = 1; k <= NLAYERS; ++k) f[static_cast<std::size_t>(k)] = QOUT(k, 1);
    return f;
  }

 private:
  ModelArrays arrays_;
};

inline double sum(const std::vector<double>& f) {
  double s = 0.0;
  for (double v : f) s += v;
  return s;
}

}  // namespace tv::testing
