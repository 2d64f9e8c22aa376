// Suspended-solids group n: source/sink of every active cell of the branch,
// g/m^3/s. The solids settle at their velocity (m/s) through the cell floors;
// what leaves the bottom cell leaves the water, and no cell gives more than it
// holds within one step. Where resuspension is on, the
// wind waves of each segment (height m, period s, from the wind speed m/s, the
// fetch m along the wind and the depth of the surface layer's floor) stir the
// floor of each cell with an orbital velocity (cm/s) whose shear stress above
// the critical one erodes a mass per floor area within the step, returned as a
// rate over DLT and spread over the cell volume.
#include "kinetics/suspended_solids_kinetics.h"

#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "kinetics/settling_bound.h"

namespace tv {

WindWaves wind_waves(double wind_speed, double fetch, double depth) {
  const double g = GRAVITY;
  // The 1e-20 keeps a calm wind finite: its waves are vanishingly small.
  const double u2 = wind_speed * wind_speed + 1.0e-20;
  const double u = std::sqrt(u2);
  const double a1 = 0.53 * std::pow(g * depth / u2, 0.75);
  const double b1 = 0.0125 * std::pow(g * fetch / u2, 0.42);
  const double a2 = 0.833 * std::pow(g * depth / u2, 0.375);
  const double b2 = 0.077 * std::pow(g * fetch / u2, 0.25);
  WindWaves w;
  w.height = 0.283 * u2 / g * std::tanh(a1) * std::tanh(b1 / std::tanh(a1));
  w.period = 2.0 * PI * u / g * 1.2 * std::tanh(a2) * std::tanh(b2 / std::tanh(a2));
  w.deep_wavelength = g * (w.period * w.period) / (2.0 * PI);
  return w;
}

double local_wavelength(double l0, double depth) {
  // The map contracts for every depth above 0, so the iteration ends; it is
  // slow only where the floor is very shallow compared with the waves.
  double l_old = l0;
  double l = l0 * std::tanh(2.0 * PI * depth / l_old);
  while (std::fabs(l - l_old) > 0.001) {
    l_old = l;
    l = l0 * std::tanh(2.0 * PI * depth / l_old);
  }
  return l;
}

double wave_bottom_shear(const WindWaves& w, double depth, double wavelength) {
  // 710 keeps sinh finite; the orbital velocity there is practically 0.
  const double x = std::min(710.0, 2.0 * PI * depth / wavelength);
  const double u = PI * w.height / w.period * 100.0 / std::sinh(x);
  return 0.003 * (u * u);
}

void SUSPENDED_SOLIDS_KINETICS(int n) {
  const int jw = JW;
  const int kt = KT;
  const int jb = BRANCH_INDEX;
  const int first = CURRENT_UPSTREAM_SEGMENT;
  const int last = CURRENT_DOWNSTREAM_SEGMENT;
  const double dlt = DLT;
  const double ws = SOLIDS_SETTLING_RATE(n);
  const bool resuspension = SOLIDS_RESUSPENSION_ON(n);
  const double critical = SOLIDS_CRITICAL_SHEAR_STRESS(n);
  Array<Real, 3>& x = SUSPENDED_SOLIDS_CONCENTRATION;
  Array<Real, 3>& ss = SUSPENDED_SOLIDS_SOURCE_SINK;

  for (int i = first; i <= last; ++i) {
    const int kb = KBOT(i);
    if (kb < kt) continue;  // no active cell
    double r = 0.0;

    // Wind waves of the segment, the fetch taken towards the end the wind comes from.
    WindWaves w{};
    if (resuspension) {
      double fetch = std::cos(PHI(jw) - SEGMENT_ORIENTATION(i)) >= 0.0 ? DISTANCE_FROM_BRANCH_START(i, jb)
                                                                       : DISTANCE_FROM_BRANCH_END(i, jb);
      fetch = std::max({fetch, CELL_WIDTH(kt, i), SEGMENT_LENGTH(i)});
      w = wind_waves(WIND_SPEED(jw) * WIND_SHELTER(i), fetch, LAYER_BOTTOM_DEPTH(kt, i));
    }

    for (int k = kt; k <= kb; ++k) {
      // Erosion from the part of the cell floor that is channel bottom.
      if (resuspension) {
        const double d = LAYER_BOTTOM_DEPTH(k, i);
        const double tau = wave_bottom_shear(w, d, local_wavelength(w.deep_wavelength, d));
        double e = 0.0;
        if (tau > critical) {
          const double excess = tau - critical;
          // 0.00016326530612244898 is 0.008/49: the mass per floor area
          // released within one step, as a rate over the step.
          e = 0.00016326530612244898 * (excess * excess * excess) * 10000.0 / dlt;
        }
        const double floor = k == kb ? CELL_WIDTH(k, i) : CELL_WIDTH(k, i) - CELL_WIDTH(k + 1, i);
        r = e * SEGMENT_LENGTH(i) * floor / CELL_VOLUME(k, i);
      }
      // Settling, each cell giving at most its content in one step.
      ss(k, i, n) = net_settling(ws, x(k - 1, i, n), x(k, i, n), k, i) + r;
    }

    // The bottom cell again, over the nominal layer height, which also bounds
    // what leaves it into the bed.
    const double w_in = kb > kt ? cell_settling_velocity(ws, kb - 1, i) : ws;
    const double w_out = bounded_velocity(ws, LAYER_HEIGHT(kb, jw));
    if (w_in == ws && w_out == ws)
      ss(kb, i, n) = ws * (x(kb - 1, i, n) - x(kb, i, n)) / LAYER_HEIGHT(kb, jw) + r;
    else
      ss(kb, i, n) = (w_in * x(kb - 1, i, n) - w_out * x(kb, i, n)) / LAYER_HEIGHT(kb, jw) + r;
  }
}

}  // namespace tv
