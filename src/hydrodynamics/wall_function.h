// The log law of the wall at the bed, U / u* = ln(E z u* / nu) / 0.41, solved
// for the friction velocity u* [m/s] of a segment's bottom cell by bracketing
// and bisection; under the rough-wall law the log-law constant E of the
// segment follows from the roughness Reynolds number, and the segment's
// bottom-friction coefficient from u*.
#pragma once

namespace tv {

// What one wall-function solve found, for the tests: the bracket and the
// number of halvings of the bisection (0 when it did not run).
struct WallFunctionTrace {
  double lower_bound = 0.0;
  double upper_bound = 0.0;
  int halvings = 0;
};

// u* of the bottom cell of segment I in waterbody JW (surface layer KT), from
// the cell-mean bottom velocity, the height 0.5 LAYER_HEIGHT of the cell's
// centre and the viscosity of water at its temperature. The caller calls it
// only for a bottom velocity above 1e-20 m/s. When no bracket is found, or the
// bisection fails, it writes its two warning lines, switches the waterbody to
// the plain k-epsilon closure and returns 0 (no bracket) or its best value.
// Under the rough-wall law it sets the segment's LOG_LAW_CONSTANT for the
// next solve.
double WALLFUNCTION(WallFunctionTrace* trace = nullptr);

// 0.41 ub / ln(E zb x / nu) - x with E = LOG_LAW_CONSTANT(I): positive below
// the root, negative above it. A logarithm of exactly 0 gives +infinity.
double LOG_LAW_RESIDUAL(double x, double ub, double zb, double nu);

// Root of LOG_LAW_RESIDUAL between x1 and x2 to within xacc, by at most 70
// halvings; a failure warns and switches the waterbody JW as above.
double RTBIS(double x1, double x2, double xacc, double ub, double zb, double nu, int* halvings = nullptr);

// The bottom-friction coefficient of segment I (Manning n or Chezy C) that
// gives the segment's mean velocity with the friction velocity
// BOTTOM_FRICTION_VELOCITY(I); unchanged when the mean velocity is 1e-20 m/s
// or less in size, or the friction velocity is 0 or less (a failed solve).
void FRICTION_FROM_SHEAR_VELOCITY();

}  // namespace tv
