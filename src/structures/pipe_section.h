// The section of a circular pipe of diameter D (m) filled to a depth y (m):
// the flow area (m^2), the water-surface width (m) and the wetted perimeter
// (m). A pipe at or above its crown is full: full area and perimeter, and a
// narrow slot of 0.005 D for the surface, so that a surcharged pipe still has
// a storage width.
#pragma once

namespace tv {

double PIPE_FLOW_AREA(double y, double D);
double PIPE_TOP_WIDTH(double y, double D);
double PIPE_WETTED_PERIMETER(double y, double D);

}  // namespace tv
