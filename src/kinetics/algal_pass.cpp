// Algal limiting factors and rates of the cells of a branch. The net
// short-wave light below the surface, relative to each group's saturating
// light, falls layer by layer by exp(-EXT h); the light factor of a layer is
// the layer average of Steele's function (L / Ls) exp(1 - L / Ls). Phosphate
// (its dissolved share), ammonium plus nitrate and silica limit as X / (X + K);
// growth is the temperature multiplier times the maximum rate times the
// smallest factor. Respiration needs oxygen, mortality rises in warm water,
// excretion grows as light falls short but never exceeds growth. Rates are
// 1/s, the net settling between layers g/m^3/s.
#include "kinetics/algal_pass.h"

#include <algorithm>
#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/settling_bound.h"
#include "transport/transport.h"

namespace tv {

void ALGAL_PASS_SEGMENT(int i) {
  for (int g = 1; g <= NALGALGROUPS; ++g) {
    if (!ALGAL_GROUP_ON(g)) continue;
    const double kp = ALGAL_P_HALF_SATURATION(g);
    const double kn = ALGAL_N_HALF_SATURATION(g);
    const double ksi = ALGAL_SI_HALF_SATURATION(g);
    const double w = ALGAL_SETTLING_RATE(g);
    // Surface light relative to saturation.
    const double l0 = (1.0 - SURFACE_ABSORBED_FRACTION(JW)) * SRON(JW) * SHADE(i) / ALGAL_LIGHT_SATURATION(g);
    double lb = l0;
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) {
      // Light at the top and the bottom of the layer and its mean factor;
      // a layer without extinction has the factor of its top light.
      const double kh = EXT(k, i) * H2(k, i);
      const double lt = lb;
      lb = lt * std::exp(-EXT(k, i) * H2(k, i));
      if (kh == 0.0)
        ALGAL_LIGHT_LIMITATION(k, i, g) = 2.718282 * lt * std::exp(-lt);
      else
        ALGAL_LIGHT_LIMITATION(k, i, g) = 2.718282 * (std::exp(-lb) - std::exp(-lt)) / kh;

      // Nutrients; a zero half-saturation leaves the stored factor.
      const double fd = 1.0 - PO4_SOLIDS_SORPTION_FACTOR(k, i) - PO4_IRON_SORBED_FRACTION(k, i);
      if (kp != 0.0)
        ALGAL_PHOSPHORUS_LIMITATION(k, i, g) =
            fd * PO4_CONCENTRATION(k, i) / (fd * PO4_CONCENTRATION(k, i) + kp + 1e-20);
      if (kn != 0.0) {
        const double n = NH4_CONCENTRATION(k, i) + NO3_CONCENTRATION(k, i);
        ALGAL_NITROGEN_LIMITATION(k, i, g) = n / (n + kn + 1e-20);
      }
      if (ksi != 0.0)
        ALGAL_SILICA_LIMITATION(k, i, g) = DSI_CONCENTRATION(k, i) / (DSI_CONCENTRATION(k, i) + ksi + 1e-20);
      const double limit = std::min({ALGAL_PHOSPHORUS_LIMITATION(k, i, g), ALGAL_NITROGEN_LIMITATION(k, i, g),
                                     ALGAL_SILICA_LIMITATION(k, i, g), ALGAL_LIGHT_LIMITATION(k, i, g)});

      // Rates.
      const double tf = ALGAL_TEMP_FACTOR(k, i, g);
      CELL_ALGAL_GROWTH_RATE(k, i, g) = tf * ALGAL_GROWTH_RATE(g) * limit;
      CELL_ALGAL_RESPIRATION_RATE(k, i, g) = tf * ALGAL_RESPIRATION_RATE(g) * OXIC_SWITCH(k, i);
      CELL_ALGAL_MORTALITY_RATE(k, i, g) =
          (1.0 + ALGAL_TEMP_RISE_FACTOR(k, i, g) - ALGAL_TEMP_FALL_FACTOR(k, i, g)) * ALGAL_MORTALITY_RATE(g);
      CELL_ALGAL_EXCRETION_RATE(k, i, g) =
          std::min((1.0 - ALGAL_LIGHT_LIMITATION(k, i, g)) * ALGAL_EXCRETION_RATE(g) * tf,
                   CELL_ALGAL_GROWTH_RATE(k, i, g));

      // Net settling: sinking algae stay put in a sloping branch; rising
      // algae leave the bottom cell and gather in the surface cell. No
      // cell gives more than it holds within one step.
      const double a = ALGAE_CONCENTRATION(k, i, g);
      double s = 0.0;
      if (w >= 0.0) {
        if (BRANCH_SLOPE(BRANCH_INDEX) > 0.0)
          s = 0.0;
        else if (k == KT)
          s = -cell_settling_velocity(w, k, i) * a * CELL_WIDTH(k, i) / CELL_AREA(k, i);
        else
          s = net_settling(w, ALGAE_CONCENTRATION(k - 1, i, g), a, k, i);
      } else if (k == kb) {
        s = cell_settling_velocity(w, k, i) * a * CELL_WIDTH(k, i) / CELL_AREA(k, i);
      } else if (k == KT) {
        s = -cell_settling_velocity(w, k + 1, i) * ALGAE_CONCENTRATION(k + 1, i, g) * CELL_WIDTH(k + 1, i) *
            SEGMENT_LENGTH(i) / CELL_VOLUME(k, i);
      } else {
        const double w_in = cell_settling_velocity(w, k + 1, i);
        const double w_out = cell_settling_velocity(w, k, i);
        if (w_in == w && w_out == w)
          s = -w * (ALGAE_CONCENTRATION(k + 1, i, g) * CELL_WIDTH(k + 1, i) - a * CELL_WIDTH(k, i)) / CELL_AREA(k, i);
        else
          s = -(w_in * ALGAE_CONCENTRATION(k + 1, i, g) * CELL_WIDTH(k + 1, i) - w_out * a * CELL_WIDTH(k, i)) /
              CELL_AREA(k, i);
      }
      ALGAL_RATE_5(k, i, g) = s;
    }
  }
}

void ALGAL_PASS() {
  // Every segment's cells depend on that segment alone.
  FOR_EACH_SEGMENT(CURRENT_UPSTREAM_SEGMENT, CURRENT_DOWNSTREAM_SEGMENT, TRANSPORT_BRANCH_CELLS(),
                   [](int i) { ALGAL_PASS_SEGMENT(i); });
}

}  // namespace tv
