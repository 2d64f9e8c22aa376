// Manning coefficient of a cell raised by the drag of the plants standing in it.
#include "kinetics/macrophyte_friction.h"

namespace tv {

// Stand-in until the plant drag is built: every cell counts as holding no plants.
void MACROPHYTE_FRICTION(const double& /*r*/, const double& n, double& n_eff, const int& /*k*/, const int& /*i*/) {
  n_eff = n;
}

}  // namespace tv
