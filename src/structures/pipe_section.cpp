// Circular-segment geometry of a part-full pipe: area, top width and wetted
// perimeter (m^2, m, m) of depth y (m) in a pipe of diameter D (m), with pi
// and pi/2 written to the digits the pipe computations have always used.
#include "structures/pipe_section.h"

#include <cmath>

#include "common/constants.h"

namespace tv {

namespace {
constexpr double HALF_PI = 1.570796326795;
}  // namespace

double PIPE_FLOW_AREA(double y, double D) {
  if (y < D)
    return (y - D / 2.0) * std::sqrt(y * D - y * y) + D * D * 0.25 * std::asin((2.0 / D) * (y - D / 2.0)) +
           PI * (D * D) * 0.125;
  return PI * (D * D) * 0.25;
}

double PIPE_TOP_WIDTH(double y, double D) {
  if (y < D) return 2.0 * std::sqrt(D * y - y * y);
  return 0.005 * D;
}

double PIPE_WETTED_PERIMETER(double y, double D) {
  if (y < D) return D * (std::asin((2.0 / D) * (y - D / 2.0)) + HALF_PI);
  return PI * D;
}

}  // namespace tv
