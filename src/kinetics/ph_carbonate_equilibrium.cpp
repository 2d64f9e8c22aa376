// pH and the carbonate species of each cell. The total inorganic carbon
// (g C/m^3) and the alkalinity (g/m^3 as CaCO3) fix the pH at which the
// alkalinity of bicarbonate, carbonate and hydroxide less the hydrogen ions
// matches the given one, with temperature-dependent equilibrium constants
// corrected for the ionic strength of the dissolved solids or salinity. The
// search lowers the pH in steps of 1, 0.1 and 0.01 from 2.1 units above the
// last result; the species follow in g C/m^3.
#include "kinetics/ph_carbonate_equilibrium.h"

#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"

namespace tv {

CarbonateConstants carbonate_constants(double tk, double is) {
  CarbonateConstants c{};
  const double r = std::sqrt(is);
  c.gamma1 = std::pow(10.0, -0.5085 * r / (1.0 + 1.3124 * r) + 0.004745694 + 0.04160762 * is -
                                0.009284843 * (is * is));
  c.gamma2 = std::pow(10.0, -2.034 * r / (1.0 + 1.4765 * r) + 0.01205665 + 0.09715745 * is -
                                0.02067746 * (is * is));
  c.gamma0 = std::pow(10.0, 0.0755 * is);
  c.kw = std::pow(10.0, -283.971 - 0.05069842 * tk + 13323.0 / tk + 102.24447 * std::log10(tk) -
                            1119669.0 / (tk * tk)) /
         c.gamma1;
  c.k1 = std::pow(10.0, -3404.71 / tk + 14.8435 - 0.032786 * tk) * c.gamma0 / c.gamma1;
  c.k2 = std::pow(10.0, -2902.39 / tk + 6.498 - 0.02379 * tk) * c.gamma1 / c.gamma2;
  return c;
}

void PH_CARBONATE_EQUILIBRIUM() {
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i)
    for (int k = KT; k <= KBOT(i); ++k) {
      // Totals in mol/L and eq/L.
      const double tic = TIC_CONCENTRATION(k, i);
      const double ct = tic / 12000.0;
      const double alk = ALKALINITY_CONCENTRATION(k, i) / 50000.0;
      const double tk = T1(k, i) + 273.15;

      // Ionic strength of the dissolved solids (fresh water) or the salinity.
      const double s = DISSOLVED_SOLIDS_CONCENTRATION(k, i);
      double is = 0.0;
      if (FRESH(JW))
        is = 2.5e-5 * s;
      else if (SALT(JW))
        is = 0.00147 + 0.019885 * s + 3.8e-5 * (s * s);
      const CarbonateConstants c = carbonate_constants(tk, is);
      const double k1 = c.k1, k2 = c.k2, kw = c.kw, gamma1 = c.gamma1;

      // p = log10 of the hydrogen-ion activity, from 2.1 pH units above the
      // last result (pH 14 before the first call). Each pass lowers the pH by
      // its step while the computed alkalinity exceeds the given one, at most
      // 12 times, and steps back to the last pH where it still did.
      double p = PH(k, i) <= 0.0 ? -14.0 : -PH(k, i) - 2.1;
      double step = 10.0;
      for (int pass = 1; pass <= 3; ++pass) {
        step = step / 10.0;
        double f = 1.0;
        for (int n = 0; f > 0.0 && n < 12; ++n) {
          p = p + step;
          const double h = std::pow(10.0, p);
          const double b = ct * k1 * h / (k1 * h + k1 * k2 + h * h);
          f = b * (h + 2.0 * k2) / h + kw / h - alk - h / gamma1;
        }
        p = p - step;
      }

      // The pH and the species.
      const double h = std::pow(10.0, p);
      PH(k, i) = -p;
      CO2(k, i) = tic / (1.0 + k1 / h + k1 * k2 / (h * h));
      HCO3(k, i) = tic / (1.0 + h / k1 + k2 / h);
      CO3(k, i) = tic / (h * h / (k1 * k2) + h / k2 + 1.0);
    }
}

}  // namespace tv
