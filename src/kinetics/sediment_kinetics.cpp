// Organic sediment of each cell, SED (g/m^3 of cell volume), in every step:
// what settles onto the channel bottom under the cell (algae, CBOD as organic
// matter, LPOM and RPOM at the waterbody's velocity, m/s, and epiphyton at its
// settling velocity), what slides down the shelf from the cell above less what
// slides on to the cell below, less decay and burial (the rates of the last
// kinetics pass). First it sets BOTTOM_AREA_PER_VOLUME (1/m), the channel
// bottom under each cell per unit cell volume, which the other sediment
// operations of the step read, and keeps the sediment of each cell as the step
// found it for the variable decay rate.
#include "kinetics/sediment_kinetics.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/sediment_terms.h"
#include "kinetics/settling_bound.h"

namespace tv {

void SEDIMENT_KINETICS() {
  const int jw = JW;
  sediment::clear(FLUX_SEDIMENT_ALGAL_SETTLING, FLUX_SEDIMENT_CBOD_SETTLING);
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i) {
    const int kb = KBOT(i);
    double d_above = 0.0;  // what the cell above passes down the slope, g/m^3/s
    for (int k = KT; k <= kb; ++k) {
      // The bottom under the cell: the whole floor of the bottom cell,
      // elsewhere the strip beside the narrower cell below (negative under a
      // wider one).
      const double w = CELL_WIDTH(k, i);
      const double a = CELL_AREA(k, i);
      BOTTOM_AREA_PER_VOLUME(k, i) = k == kb ? w / a : w / a * (1.0 - CELL_WIDTH(k + 1, i) / w);
      const double bottom = BOTTOM_AREA_PER_VOLUME(k, i);

      // Algae that sink; rising groups give nothing.
      for (int j = 1; j <= NALGALGROUPS; ++j)
        if (ALGAL_GROUP_ON(j))
          FLUX_SEDIMENT_ALGAL_SETTLING(k, i) += cell_settling_velocity(std::max(ALGAL_SETTLING_RATE(j), 0.0), k, i) *
                                                ALGAE_CONCENTRATION(k, i, j) * bottom;

      // Epiphyton at its settling velocity over the layer.
      double e = 0.0;
      for (int j = 1; j <= NEPIPHYTONGROUPS; ++j)
        if (EPIPHYTON_ON(jw, j)) e += EPIPHYTON_RATE_5(k, i, j) / H1(k, i) * EPIPHYTON_PER_VOLUME(k, i, j);

      // CBOD, its oxygen demand turned into organic matter.
      for (int j = 1; j <= NCBODGROUPS; ++j)
        if (CBOD_GROUP_ON(j))
          FLUX_SEDIMENT_CBOD_SETTLING(k, i) += cell_settling_velocity(std::max(CBOD_SETTLING_RATE(j), 0.0), k, i) *
                                               CBOD_CONCENTRATION(k, i, j) * bottom / ORGANIC_MATTER_OXYGEN_RATIO(jw);

      // Particulate organic matter.
      FLUX_SEDIMENT_LPOM_SETTLING(k, i) = cell_settling_velocity(POM_SETTLING_RATE(jw), k, i) *
                                          (LPOM_CONCENTRATION(k, i) + RPOM_CONCENTRATION(k, i)) * bottom;

      // Down the slope: in from the cell above, out to the one below.
      const double d = sediment::downslope(k, i, kb, SED(k, i));
      FLUX_SEDIMENT_NET_SETTLING(k, i) = d_above - d;
      d_above = d;

      SEDIMENT_BEFORE_SETTLING(k, i) = SED(k, i);
      SED(k, i) =
          std::max(0.0, SED(k, i) + (e + FLUX_SEDIMENT_ALGAL_SETTLING(k, i) + FLUX_SEDIMENT_CBOD_SETTLING(k, i) +
                                     FLUX_SEDIMENT_LPOM_SETTLING(k, i) + FLUX_SEDIMENT_NET_SETTLING(k, i) -
                                     FLUX_SEDIMENT_DECAY(k, i) - FLUX_SEDIMENT_FIRST_ORDER_LOSS(k, i)) *
                                        DLT);
    }
  }
}

}  // namespace tv
