// Generic constituent n: source/sink of every active cell of the branch,
// g/m^3/s, from a zero-order decay (g/m^3/s) and a first-order decay (1/s),
// both scaled by theta^(T1 - 20) (unscaled for theta 0), and a settling
// velocity (m/s) that carries the constituent down through the cell floors
// and out through the bed, or, when negative, up to the surface cell; within
// one step a cell gives at most what it holds.
#include "kinetics/generic_constituent_kinetics.h"

#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "kinetics/settling_bound.h"

namespace tv {

void GENERIC_CONSTITUENT_KINETICS(int n) {
  const int kt = KT;
  const int first = CURRENT_UPSTREAM_SEGMENT;
  const int last = CURRENT_DOWNSTREAM_SEGMENT;
  const double theta = GENERIC_TEMPERATURE_COEFFICIENT(n);
  const double zero_order = GENERIC_ZERO_ORDER_DECAY_RATE(n);
  const double first_order = GENERIC_FIRST_ORDER_DECAY_RATE(n);
  const double ws = GENERIC_SETTLING_RATE(n);
  Array<Real, 3>& x = GENERIC_CONSTITUENTS_CONCENTRATION;
  Array<Real, 3>& ss = GENERIC_CONSTITUENTS_SOURCE_SINK;

  for (int i = first; i <= last; ++i) {
    const int kb = KBOT(i);
    for (int k = kt; k <= kb; ++k) {
      const double f = theta != 0.0 ? std::pow(theta, T1(k, i) - 20.0) : 1.0;
      double settling;
      if (ws >= 0.0) {
        // Down: in from the cell above (zero above the surface cell), out
        // through the floor, from the bottom cell into the bed; each cell
        // gives at most its content in one step.
        settling = net_settling(ws, x(k - 1, i, n), x(k, i, n), k, i);
      } else {
        // Up: in from the cell below through its top, out through the cell's
        // own top; nothing enters from the bed or leaves through the surface,
        // so the column keeps its mass.
        const double r = -ws;
        const double in = k < kb ? x(k + 1, i, n) * CELL_WIDTH(k + 1, i) : 0.0;
        const double out = k > kt ? x(k, i, n) * CELL_WIDTH(k, i) : 0.0;
        const double r_in = k < kb ? cell_settling_velocity(r, k + 1, i) : r;
        const double r_out = k > kt ? cell_settling_velocity(r, k, i) : r;
        if (r_in == r && r_out == r)
          settling = r * (in - out) / CELL_AREA(k, i);
        else
          settling = (r_in * in - r_out * out) / CELL_AREA(k, i);
      }
      ss(k, i, n) = -zero_order * f - first_order * f * x(k, i, n) + settling;
    }
  }
}

}  // namespace tv
