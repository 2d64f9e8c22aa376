// Generic constituent n: source/sink of every active cell of the branch,
// g/m^3/s, from a zero-order decay (g/m^3/s) and a first-order decay (1/s),
// both scaled by theta^(T1 - 20) (unscaled for theta 0), and a settling
// velocity (m/s) that carries the constituent down through the cell floors
// and out through the bed, or, when negative, up to the surface cell; within
// one step a cell gives at most what it holds. The segments are shared among
// a team when the branch is large enough.
#include "kinetics/generic_constituent_kinetics.h"

#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "kinetics/settling_bound.h"
#include "transport/transport.h"

namespace tv {

namespace {

// The source/sink of the cells of segment i. The parameters are copies, held
// in registers: a store of a result cannot change them. A column's cells are
// contiguous, row k of each quantity entry k - kt of its run (the
// concentrations from the cell above the surface layer on).
void generic_segment(int i, int n, int kt, double theta, double zero_order, double first_order, double ws,
                     double dlt) {
  Array<Real, 3>& x = GENERIC_CONSTITUENTS_CONCENTRATION;
  Array<Real, 3>& ss = GENERIC_CONSTITUENTS_SOURCE_SINK;
  const int kb = KBOT(i);
  if (kb < kt) return;
  const double* c = &x(kt - 1, i, n);
  const double* t1 = &T1(kt, i);
  const double* width = &CELL_WIDTH(kt, i);
  const double* area = &CELL_AREA(kt, i);
  double* out = &ss(kt, i, n);
  // The velocity with which a cell gives its content through its floor is
  // the one with which the cell below receives it through its top: each
  // is found once, w DLT b against a as the bound compares them.
  const double wd = std::fabs(ws) * dlt;
  double w_above = ws;  // through the surface layer's top: none enters, w stands
  for (int k = kt; k <= kb; ++k) {
    const int j = k - kt;
    const double f = theta != 0.0 ? std::pow(theta, t1[j] - 20.0) : 1.0;
    double settling;
    if (ws >= 0.0) {
      // Down: in from the cell above (zero above the surface cell), out
      // through the floor, from the bottom cell into the bed; each cell
      // gives at most its content in one step.
      const double b = width[j], a = area[j];
      const double w_out = wd * b <= a ? ws : std::copysign(a / (b * dlt), ws);
      const double w_in = w_above;
      w_above = w_out;
      if (w_in == ws && w_out == ws)
        settling = ws * (c[j] - c[j + 1]) * b / a;
      else
        settling = (w_in * c[j] - w_out * c[j + 1]) * b / a;
    } else {
      // Up: in from the cell below through its top, out through the cell's
      // own top; nothing enters from the bed or leaves through the surface,
      // so the column keeps its mass.
      const double r = -ws;
      const double in = k < kb ? c[j + 2] * width[j + 1] : 0.0;
      const double out_top = k > kt ? c[j + 1] * width[j] : 0.0;
      const double r_in = k < kb ? cell_settling_velocity(r, k + 1, i) : r;
      const double r_out = k > kt ? cell_settling_velocity(r, k, i) : r;
      if (r_in == r && r_out == r)
        settling = r * (in - out_top) / area[j];
      else
        settling = (r_in * in - r_out * out_top) / area[j];
    }
    out[j] = -zero_order * f - first_order * f * c[j + 1] + settling;
  }
}

}  // namespace

void GENERIC_CONSTITUENT_KINETICS(int n) {
  const int kt = KT;
  const int first = CURRENT_UPSTREAM_SEGMENT;
  const int last = CURRENT_DOWNSTREAM_SEGMENT;
  const double theta = GENERIC_TEMPERATURE_COEFFICIENT(n);
  const double zero_order = GENERIC_ZERO_ORDER_DECAY_RATE(n);
  const double first_order = GENERIC_FIRST_ORDER_DECAY_RATE(n);
  const double ws = GENERIC_SETTLING_RATE(n);
  const double dlt = DLT;
  // Each segment's cells alone: the segments run side by side.
  FOR_EACH_SEGMENT(first, last, TRANSPORT_BRANCH_CELLS(), [=](int i) {
    generic_segment(i, n, kt, theta, zero_order, first_order, ws, dlt);
  });
}

}  // namespace tv
