// Manning coefficient of a cell raised by the drag of the plants standing in it.
#pragma once

namespace tv {

// r: hydraulic radius of the cell, m; n: the segment's bed Manning
// coefficient; n_eff: the effective Manning coefficient (n where the cell
// holds no plants); k, i: the cell (k = KT is the surface cell).
void MACROPHYTE_FRICTION(const double& r, const double& n, double& n_eff, const int& k, const int& i);

}  // namespace tv
