// Critical depth of a flow Q (m^3/s) in a circular pipe of diameter D (m):
// the depth (m) at which the Froude number Q^2 T / (g A^3) is 1, found by a
// bracketed root search; and the inlet-control flow, the critical flow that a
// head over the invert of an unsubmerged inlet can drive into the pipe.
#pragma once

namespace tv {

// Q^2 T(y) / (A(y)^3 g) - 1 with g = 9.81 m/s^2: 0 at critical depth,
// positive below it (supercritical), negative above it.
double CRITICAL_FLOW_FUNCTION(double y, double Q, double D);

// The root of CRITICAL_FLOW_FUNCTION(., Q, D) searched from [x1, x2] (m),
// both widened in place until they bracket a sign change (at most 40 tenths
// of x1 and 50 widenings by a tenth), then narrowed by Brent's method to the
// tolerance (m). Neither an unbracketed interval nor the limit of 100
// iterations is reported: the last estimate is returned.
double BRACKET_AND_FIND_ROOT(double& x1, double& x2, double tolerance, double Q, double D);

// Critical depth (m) of Q >= 0 (m^3/s) in a pipe of diameter D (m), searched
// from D / 10^7 to D to 1 mm. A zero flow has no critical depth: the search
// returns a point of its widened interval, far above D.
double PIPE_CRITICAL_DEPTH(double Q, double D);

// The largest flow (m^3/s) that a head H (m) of still water over the invert
// of a pipe's inlet drives into a circular pipe of diameter D (m) when the
// inlet is not submerged (H < D): the critical flow whose specific energy,
// with the entrance loss K V^2 / (2 g) added, equals the head,
// y + (1 + K) A / (2 T) = H, Q = A sqrt(g A / T). No flow for H <= 0.
double INLET_CONTROL_FLOW(double H, double K, double D);

}  // namespace tv
