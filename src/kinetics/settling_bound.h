// The bound of the explicit settling and rising terms: within one step DLT
// (s) a velocity w (m/s) carries through a face of a cell at most the content
// of the cell, that is w DLT at most the cell's thickness h (m; for a cell of
// the grid its cross-section over its width). A velocity within the bound is
// returned as it stands, bit for bit; a larger one is cut to h / DLT with its
// sign, so that a very fast settling empties a cell in one step instead of
// taking out more than it holds and blowing up from layer to layer.
#pragma once

#include <cmath>

#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {

inline double bounded_velocity(double w, double h) {
  if (std::fabs(w) * DLT <= h) return w;
  return std::copysign(h / DLT, w);
}

// The velocity with which cell (k, i) gives its content through its floor or
// its top: w, or the cut one where w DLT exceeds its thickness.
inline double cell_settling_velocity(double w, int k, int i) {
  const double b = CELL_WIDTH(k, i);
  const double a = CELL_AREA(k, i);
  if (std::fabs(w) * DLT * b <= a) return w;
  return std::copysign(a / (b * DLT), w);
}

// The net settling (g/m^3/s) of cell (k, i) at velocity w (m/s): in from the
// cell above, of concentration x_above (0 above the surface layer KT), out
// through the floor, both through faces of the cell's own width. Within the
// bound the terms are those of w (x_above - x) b / a as they stand.
inline double net_settling(double w, double x_above, double x, int k, int i) {
  const double w_in = k > KT ? cell_settling_velocity(w, k - 1, i) : w;
  const double w_out = cell_settling_velocity(w, k, i);
  if (w_in == w && w_out == w) return w * (x_above - x) * CELL_WIDTH(k, i) / CELL_AREA(k, i);
  return (w_in * x_above - w_out * x) * CELL_WIDTH(k, i) / CELL_AREA(k, i);
}

// A rate (1/s) that takes a share of a cell's content per second: at most
// all of it within one step.
inline double bounded_rate(double r) {
  if (r * DLT <= 1.0) return r;
  return 1.0 / DLT;
}

}  // namespace tv
