// Epiphyton: algae attached to the submerged surfaces of a cell, a biomass per
// unit colonised area EPI (g/m^2) integrated in place over one step DLT (s).
// Growth (1/s) is limited by the light averaged over the layer with Steele's
// function (surface light SRON, W/m^2, attenuated by EXT, 1/m), by phosphate,
// inorganic nitrogen and silica (g/m^3), by crowding and by what the cell holds
// of P and N for one step; respiration, mortality, excretion and settling onto
// the bed (m/s over the layer thickness) take biomass away.
#include "kinetics/epiphyton_kinetics.h"

#include <algorithm>
#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "kinetics/kinetics_work.h"

namespace tv {

void EPIPHYTON_KINETICS(int g) {
  const int jw = JW;
  const int kt = KT;
  const double dlt = DLT;
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i) {
    // Surface light relative to saturation.
    const double s = (1.0 - SURFACE_ABSORBED_FRACTION(jw)) * SRON(jw) * SHADE(i) / EPIPHYTON_LIGHT_SATURATION(g);
    double top = s;
    double bottom = s;
    const int kb = KBOT(i);
    for (int k = kt; k <= kb; ++k) {
      const double h = H1(k, i);
      // Light through the layer; a clear layer (no extinction) has the
      // value of Steele's function at its top light throughout.
      top = bottom;
      bottom = top * std::exp(-EXT(k, i) * h);
      const double kh = EXT(k, i) * h;
      EPIPHYTON_LIGHT_LIMITATION(k, i, g) =
          kh != 0.0 ? 2.718282 * (std::exp(-bottom) - std::exp(-top)) / kh : 2.718282 * top * std::exp(-top);

      const double fd = 1.0 - PO4_SOLIDS_SORPTION_FACTOR(k, i) - PO4_IRON_SORBED_FRACTION(k, i);
      const double po4 = PO4_CONCENTRATION(k, i);
      const double nh4 = NH4_CONCENTRATION(k, i);
      const double no3 = NO3_CONCENTRATION(k, i);
      const double dsi = DSI_CONCENTRATION(k, i);
      if (EPIPHYTON_P_HALF_SATURATION(g) != 0.0)
        EPIPHYTON_PHOSPHORUS_LIMITATION(k, i, g) = fd * po4 / (fd * po4 + EPIPHYTON_P_HALF_SATURATION(g) + 1e-20);
      if (EPIPHYTON_N_HALF_SATURATION(g) != 0.0)
        EPIPHYTON_NITROGEN_LIMITATION(k, i, g) = (nh4 + no3) / (nh4 + no3 + EPIPHYTON_N_HALF_SATURATION(g) + 1e-20);
      if (EPIPHYTON_SI_HALF_SATURATION(g) != 0.0)
        EPIPHYTON_SILICA_LIMITATION(k, i, g) = dsi / (dsi + EPIPHYTON_SI_HALF_SATURATION(g) + 1e-20);

      // The smallest limit, and the crowding of the biomass already there.
      const double f = std::min({EPIPHYTON_PHOSPHORUS_LIMITATION(k, i, g), EPIPHYTON_NITROGEN_LIMITATION(k, i, g),
                                 EPIPHYTON_SILICA_LIMITATION(k, i, g), EPIPHYTON_LIGHT_LIMITATION(k, i, g)});
      const double e = EPI(k, i, g);
      const double q = 1.0 - e / (e + EPIPHYTON_BIOMASS_HALF_SATURATION(g));

      // Growth, no more in one step than the cell holds of P and N.
      const double tf = EPIPHYTON_TEMP_FACTOR(k, i, g);
      const double p_cap = po4 / (EPIPHYTON_P_FRACTION(g) * dlt * e / h + 1e-20);
      const double n_cap = (nh4 + no3) / (EPIPHYTON_N_FRACTION(g) * dlt * e / h + 1e-20);
      const double growth = std::min({tf * EPIPHYTON_GROWTH_RATE(g) * f * q, p_cap, n_cap});
      CELL_EPIPHYTON_GROWTH_RATE(k, i, g) = growth;
      const double resp = tf * EPIPHYTON_RESPIRATION_RATE(g) * OXIC_SWITCH(k, i);
      CELL_EPIPHYTON_RESPIRATION_RATE(k, i, g) = resp;
      const double mort =
          (1.0 + EPIPHYTON_TEMP_RISE_FACTOR(k, i, g) - EPIPHYTON_TEMP_FALL_FACTOR(k, i, g)) * EPIPHYTON_MORTALITY_RATE(g);
      CELL_EPIPHYTON_MORTALITY_RATE(k, i, g) = mort;
      const double excr =
          std::min((1.0 - EPIPHYTON_LIGHT_LIMITATION(k, i, g)) * EPIPHYTON_EXCRETION_RATE(g) * tf, growth);
      CELL_EPIPHYTON_EXCRETION_RATE(k, i, g) = excr;

      // The step of the biomass, settling onto the bed last.
      EPI(k, i, g) = std::max(0.0, e + e * (growth - resp - mort - excr - EPIPHYTON_RATE_5(k, i, g) / h) * dlt);

      // The colonised area: both banks, and the bed beside the narrower layer
      // below (the whole floor in the bottom layer).
      const double area = k == kb ? (CELL_WIDTH(k, i) + 2.0 * h) * SEGMENT_LENGTH(i)
                                  : (CELL_WIDTH(k, i) - CELL_WIDTH(k + 1, i) + 2.0 * h) * SEGMENT_LENGTH(i);
      EPIPHYTON_MASS(k, i, g) = EPI(k, i, g) * area;
      EPIPHYTON_PER_VOLUME(k, i, g) = EPIPHYTON_MASS(k, i, g) / CELL_VOLUME(k, i);
    }
  }
}

}  // namespace tv
