// Manning coefficient of a cell raised by the drag of the plants standing in
// it, in the vegetation-resistance form: the frontal area of each group (m^2)
// from its plant volume (m^3) left by the macrophyte geometry, weighted by its
// drag coefficient, against the cell's volume (m^3) and its hydraulic radius
// (m). Dimensionless in, dimensionless (s/m^(1/3)) out.
#include "kinetics/macrophyte_friction.h"

#include <cmath>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {

void MACROPHYTE_FRICTION(const double& r, const double& n, double& n_eff, const int& k, const int& i) {
  // Frontal area of every group, switched on or not.
  double a_sum = 0.0;
  double ca_sum = 0.0;
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
    const double vp = k == KT ? MACROPHYTE_SURFACE_PLANT_VOLUME(i, m) : MACROPHYTE_PLANT_VOLUME(k, i, m);
    MACROPHYTE_FRONTAL_AREA(m) = vp * (MACROPHYTE_DENSITY(m) / MACROPHYTE_FRONTAL_DIVISOR(m)) * MACROPHYTE_FRONTAL_FACTOR(m);
  }
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) a_sum = a_sum + MACROPHYTE_FRONTAL_AREA(m);
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m)
    ca_sum = ca_sum + MACROPHYTE_DRAG_COEFFICIENT(m) * MACROPHYTE_FRONTAL_AREA(m);
  if (!(a_sum > 0.0)) {
    n_eff = n;
    return;
  }
  const double r43 = std::pow(r, 4.0 / 3.0);
  if (n == 0.0) {
    // A bed without friction: the plant drag alone, the limit of the form
    // below as n goes to 0 (n x infinity otherwise).
    n_eff = std::sqrt(ca_sum * r43 / (2.0 * GRAVITY * CELL_AREA(k, i) * SEGMENT_LENGTH(i)));
    return;
  }
  n_eff = n * std::sqrt(1.0 + (ca_sum / a_sum) * a_sum * r43 /
                                  (2.0 * GRAVITY * CELL_AREA(k, i) * SEGMENT_LENGTH(i) * (n * n)));
}

}  // namespace tv
