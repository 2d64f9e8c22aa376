// Rates of the rooted plants, per column cell: the surface short wave (W/m^2)
// follows each plant column down through the layers with the column's own
// extinction (1/m); the mean light of a column cell over its thickness gives a
// saturating light factor, which with the layer's phosphate, ammonium and
// carbon-dioxide factors (g/m^3 against half-saturations) and the temperature
// multiplier sets the growth rate (1/s); respiration and mortality (1/s) are
// per layer.
#include "kinetics/macrophyte_pass.h"

#include <algorithm>
#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "kinetics/kinetics_work.h"
#include "transport/transport.h"

namespace tv {

namespace {

// Limits and growth of column l in layer k of segment i for group m, with the
// light lt at the column cell's top.
void column_cell(int l, int k, int i, int m, double lt) {
  const double kh = COLUMN_LIGHT_EXTINCTION(l, k, i) * H2(k, i);
  const double lb = lt * std::exp(-kh);
  MACROPHYTE_COLUMN_LIGHT(l, i) = lb;
  // The exact mean of the exponential profile; a clear cell has its top
  // light throughout.
  const double mean = kh != 0.0 ? (lt - lb) / kh : lt;
  MACROPHYTE_LIGHT_LIMIT(l, k, i, m) = mean / (mean + MACROPHYTE_LIGHT_SATURATION(m));

  if (MACROPHYTE_P_HALF_SATURATION(m) != 0.0 && MACROPHYTE_SEDIMENT_P_FRACTION(m) < 1.0) {
    const double fd = 1.0 - PO4_SOLIDS_SORPTION_FACTOR(k, i) - PO4_IRON_SORBED_FRACTION(k, i);
    MACROPHYTE_PHOSPHORUS_LIMIT(k, i, m) =
        fd * PO4_CONCENTRATION(k, i) / (fd * PO4_CONCENTRATION(k, i) + MACROPHYTE_P_HALF_SATURATION(m) + 1e-20);
  } else {
    MACROPHYTE_PHOSPHORUS_LIMIT(k, i, m) = 1.0;
  }
  // Rooted plants take their nitrogen as ammonium.
  if (MACROPHYTE_N_HALF_SATURATION(m) != 0.0 && MACROPHYTE_SEDIMENT_N_FRACTION(m) < 1.0)
    MACROPHYTE_NITROGEN_LIMIT(k, i, m) =
        NH4_CONCENTRATION(k, i) / (NH4_CONCENTRATION(k, i) + MACROPHYTE_N_HALF_SATURATION(m) + 1e-20);
  else
    MACROPHYTE_NITROGEN_LIMIT(k, i, m) = 1.0;
  if (MACROPHYTE_C_HALF_SATURATION(m) != 0.0)
    MACROPHYTE_CARBON_LIMIT(k, i, m) = CO2(k, i) / (CO2(k, i) + MACROPHYTE_C_HALF_SATURATION(m) + 1e-20);

  const double limit = std::min({MACROPHYTE_PHOSPHORUS_LIMIT(k, i, m), MACROPHYTE_NITROGEN_LIMIT(k, i, m),
                                 MACROPHYTE_CARBON_LIMIT(k, i, m), MACROPHYTE_LIGHT_LIMIT(l, k, i, m)});
  MACROPHYTE_GROWTH(l, k, i, m) = MACROPHYTE_TEMP_FACTOR(k, i, m) * MACROPHYTE_GROWTH_RATE(m) * limit;
}

void layer_losses(int k, int i, int m) {
  MACROPHYTE_RESPIRATION(k, i, m) = MACROPHYTE_TEMP_FACTOR(k, i, m) * MACROPHYTE_RESPIRATION_RATE(m) * OXIC_SWITCH(k, i);
  MACROPHYTE_MORTALITY(k, i, m) =
      (1.0 + MACROPHYTE_TEMP_RISE_FACTOR(k, i, m) - MACROPHYTE_TEMP_FALL_FACTOR(k, i, m)) * MACROPHYTE_MORTALITY_RATE(m);
}

}  // namespace

void MACROPHYTE_PASS_SEGMENT(int i) {
  const int jw = JW;
  const int kt = KT;
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
    if (!MACROPHYTE_GROUP_ON(jw, m)) continue;
    const double l0 = (1.0 - SURFACE_ABSORBED_FRACTION(jw)) * SRON(jw) * SHADE(i);
    const int kb = KBOT(i);
    // The surface cell holds every column from the first one down.
    const int c0 = MACROPHYTE_COLUMN_AT_SURFACE(i) ? KTI(i) : KTI(i) + 1;
    for (int l = c0; l <= kb; ++l) column_cell(l, kt, i, m, l0);
    layer_losses(kt, i, m);
    // Deeper layers take the light that left the same column one layer up.
    for (int k = kt + 1; k <= kb; ++k) {
      for (int l = k; l <= kb; ++l) column_cell(l, k, i, m, MACROPHYTE_COLUMN_LIGHT(l, i));
      layer_losses(k, i, m);
    }
  }
}

void MACROPHYTE_PASS() {
  // Every segment's columns depend on that segment alone.
  FOR_EACH_SEGMENT(CURRENT_UPSTREAM_SEGMENT, CURRENT_DOWNSTREAM_SEGMENT, TRANSPORT_BRANCH_CELLS(),
                   [](int i) { MACROPHYTE_PASS_SEGMENT(i); });
}

}  // namespace tv
