// Test helper: one waterbody with one straight rectangular branch of
// segments 2-4 (boundary segments 1 and 5), 10 m wide, 1 km long, 8 layers of
// 1 m with the surface layer 2 full and the bottom layer KB, still water of
// 1000 kg/m^3 at 20 degC, k and epsilon at their floors, Chezy friction 50:
// the state a k-epsilon closure call reads, set by hand. Other widths, layer
// counts and thicknesses on request.
#pragma once

#include <string>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "setup/grid_fixture.h"

namespace tv::testing {

class KepsColumn {
 public:
  static constexpr int kSegments = 5;
  static constexpr int kLayers = 8;
  static constexpr double kWidth = 10.0;

  explicit KepsColumn(int kb = 6, int layers = kLayers, double width = kWidth, double height = 1.0)
      : arrays_(tuple(layers)), kb_(kb) {
    JW = 1;
    BRANCH_INDEX = 1;
    KT = 2;
    I = 3;
    DLT = 10.0;
    JDAY = 100.5;
    WARNING_WRITTEN = false;
    waterbody(1, 1, 1, 90.0, 1);
    branch(1, 2, 4);
    CLOSURE_KIND(1) = "    TKE1";
    TKE_SOLVE_MODE(1) = "        ";
    TKEBC(1) = 3;
    TKE_LENGTH_FRACTION(1) = 0.3;
    MAXIMUM_VERTICAL_EDDY_VISCOSITY(1) = 1.0;
    TKE_UPSTREAM_SEGMENT(1) = 2;
    TKE_DOWNSTREAM_SEGMENT(1) = 4;
    for (int i = 1; i <= kSegments; ++i) {
      KBOT(i) = kb;
      KTI(i) = 2;
      SEGMENT_LENGTH(i) = 1000.0;
      BOTTOM_FRICTION(i) = 50.0;
      LOG_LAW_CONSTANT(i) = 9.535;
      ELWS(i) = 100.0 - height;  // the top of layer 2: the surface layer is full
      Z(i) = 0.0;
      QC(i) = 0.0;
      for (int k = 1; k <= layers; ++k) {
        LAYER_HEIGHT(k, 1) = height;
        LAYER_TOP_ELEVATION(k, i) = 100.0 - (k - 1) * height;
        H1(k, i) = H2(k, i) = height;
        BATHYMETRY_WIDTH(k, i) = FACE_WIDTH(k, i) = LAYER_BOTTOM_WIDTH(k, i) = width;
        CELL_AREA(k, i) = CELL_AREA_NEW(k, i) = FULL_CELL_AREA(k, i) = width * height;
        LAYER_CENTRE_DISTANCE(k, i) = LAYER_CENTRE_DISTANCE_NEW(k, i) = height;
        RHO(k, i) = 1000.0;
        T2(k, i) = 20.0;
        U(k, i) = W(k, i) = 0.0;
        VERTICAL_EDDY_VISCOSITY(k, i) = 1.4e-6;
        TURBULENT_KINETIC_ENERGY(k, i, 1) = 1.25e-7;
        TURBULENT_KINETIC_ENERGY(k, i, 2) = 1e-9;
      }
    }
  }
  KepsColumn(const KepsColumn&) = delete;
  KepsColumn& operator=(const KepsColumn&) = delete;

  int kb() const { return kb_; }

  // The same velocity u at every face of every layer.
  static void uniform_flow(double u) {
    for (int i = 1; i <= kSegments; ++i)
      for (int k = 1; k <= NLAYERS; ++k) U(k, i) = u;
  }

  // Under the wall function the waterbody uses Manning friction n everywhere.
  static void manning(double n) {
    MANN(1) = true;
    for (int i = 1; i <= kSegments; ++i) BOTTOM_FRICTION(i) = n;
  }

 private:
  static DimensionTuple tuple(int layers) {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = kSegments;
    d.layers = layers;
    d.datesmax = 1;
    return d;
  }
  ModelArrays arrays_;
  int kb_;
};

}  // namespace tv::testing
