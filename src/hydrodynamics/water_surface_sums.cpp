// Sums of the water-surface equation per segment: the face's areas over
// their densities (m^5/kg), the explicit net outflow of the segment with its
// sources and the junction momentum (m^3/s), and the face's explicit
// momentum terms summed over its layers (m^3/s^2). The first segment has no
// face upstream; a downstream flow boundary takes the structure outflow for
// its face; a head face carries pressure, friction, wind and gravity only.
#include "hydrodynamics/water_surface_sums.h"

#include "common/column_work.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"

namespace tv {

// Each sum runs down its own column in order.
void SURFACE_SUMS_FACE(int32_t i) {
  auto& jma = JUNCTION_MOMENTUM_ALONG;
  const int32_t kt = KT;
  const double dlt = DLT;
  double area_density = 0.0, rhs = 0.0, momentum = 0.0;
  for (int32_t k = kt; k <= FACE_BOTTOM_LAYER(i); ++k)
    area_density = area_density + (CELL_AREA(k, i + 1) / RHO(k, i + 1) + CELL_AREA(k, i) / RHO(k, i));
  for (int32_t k = kt; k <= KBOT(i); ++k) {
    rhs = rhs + (((U(k, i) * FACE_AREA(k, i) - U(k, i - 1) * FACE_AREA(k, i - 1)) - CELL_SOURCE_FLOW(k, i)) +
                 (jma(k, i) - jma(k, i - 1)) * dlt);
    momentum = momentum + ((((((0.0 - BOTTOM_FRICTION_TERM(k, i)) + SHEAR_STRESS_TERM(k, i)) -
                              HORIZONTAL_ADVECTION_TERM(k, i)) +
                             HORIZONTAL_DIFFUSION_TERM(k, i)) -
                            PRESSURE_GRADIENT_TERM(k, i)) +
                           GRAVITY_SLOPE_TERM(k, i));
  }
  Z_EQ_AREA_DENSITY_SUM(i) = area_density;
  Z_EQ_RHS(i) = rhs;
  Z_EQ_MOMENTUM_SUM(i) = momentum;
}

void WATER_SURFACE_SUMS() {
  const int32_t us = CURRENT_UPSTREAM_SEGMENT;
  const int32_t ds = CURRENT_DOWNSTREAM_SEGMENT;
  FOR_EACH_SEGMENT_IN_PHASE(us, ds - 1, COLUMN_CELLS(us, ds - 1), SURFACE_SUMS_FACE);
  SERIAL_IN_PHASE(SURFACE_SUMS_BOUNDARY_ROWS);
}

// The boundary rows, in order, from 0 at the segments that no face inside
// the branch writes.
void SURFACE_SUMS_BOUNDARY_ROWS() {
  const int32_t b = BRANCH_INDEX;
  const int32_t us = CURRENT_UPSTREAM_SEGMENT;
  const int32_t ds = CURRENT_DOWNSTREAM_SEGMENT;
  auto& jma = JUNCTION_MOMENTUM_ALONG;
  for (const int32_t i : {us - 1, ds, ds + 1}) {
    Z_EQ_AREA_DENSITY_SUM(i) = 0.0;
    Z_EQ_RHS(i) = 0.0;
    Z_EQ_MOMENTUM_SUM(i) = 0.0;
  }

  // The first segment has no face upstream of it.
  Z_EQ_RHS(us) = 0.0;
  for (K = KT; K <= KBOT(us); ++K)
    Z_EQ_RHS(us) = Z_EQ_RHS(us) + ((U(K, us) * FACE_AREA(K, us) - CELL_SOURCE_FLOW(K, us)) + jma(K, us) * DLT);

  // Downstream flow boundary: the last segment empties through its structures.
  if (BRANCH_DOWNSTREAM_FLOW_BOUNDARY(b))
    for (K = KT; K <= KBOT(ds); ++K)
      Z_EQ_RHS(ds) = Z_EQ_RHS(ds) + (((0.0 - U(K, ds - 1) * FACE_AREA(K, ds - 1)) - CELL_SOURCE_FLOW(K, ds)) +
                                     (jma(K, ds) - jma(K, ds - 1)) * DLT + QOUT(K, b));

  // Upstream head: its face joins the equation of the first segment.
  if (UPSTREAM_HEAD_BOUNDARY(b)) {
    for (K = KT; K <= FACE_BOTTOM_LAYER(us - 1); ++K)
      Z_EQ_AREA_DENSITY_SUM(us - 1) =
          Z_EQ_AREA_DENSITY_SUM(us - 1) + (CELL_AREA(K, us) / RHO(K, us) + CELL_AREA(K, us - 1) / RHO(K, us - 1));
    for (K = KT; K <= KBOT(us); ++K) {
      Z_EQ_RHS(us) = Z_EQ_RHS(us) - U(K, us - 1) * FACE_AREA(K, us - 1);
      Z_EQ_MOMENTUM_SUM(us - 1) =
          Z_EQ_MOMENTUM_SUM(us - 1) - (((BOTTOM_FRICTION_TERM(K, us - 1) - SHEAR_STRESS_TERM(K, us - 1)) +
                                        PRESSURE_GRADIENT_TERM(K, us - 1)) -
                                       GRAVITY_SLOPE_TERM(K, us - 1));
    }
  }

  // Downstream head.
  if (DOWNSTREAM_HEAD_BOUNDARY(b)) {
    for (K = KT; K <= FACE_BOTTOM_LAYER(ds); ++K)
      Z_EQ_AREA_DENSITY_SUM(ds) =
          Z_EQ_AREA_DENSITY_SUM(ds) + (CELL_AREA(K, ds + 1) / RHO(K, ds + 1) + CELL_AREA(K, ds) / RHO(K, ds));
    for (K = KT; K <= KBOT(ds); ++K) {
      Z_EQ_RHS(ds) = Z_EQ_RHS(ds) + (((U(K, ds) * FACE_AREA(K, ds) - U(K, ds - 1) * FACE_AREA(K, ds - 1)) -
                                      CELL_SOURCE_FLOW(K, ds)) +
                                     (jma(K, ds) - jma(K, ds - 1)) * DLT);
      Z_EQ_MOMENTUM_SUM(ds) =
          Z_EQ_MOMENTUM_SUM(ds) + ((((0.0 - BOTTOM_FRICTION_TERM(K, ds)) + SHEAR_STRESS_TERM(K, ds)) -
                                    PRESSURE_GRADIENT_TERM(K, ds)) +
                                   GRAVITY_SLOPE_TERM(K, ds));
    }
  }
}

}  // namespace tv
