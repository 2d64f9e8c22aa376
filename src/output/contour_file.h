// The contour file of a waterbody (classic or zone layout): header, repositioning, records.
#pragma once

namespace tv {

// Value of the variables of a zone-layout point that lies outside the water.
constexpr double CONTOUR_FILL_VALUE = -99.0;

// Running along-channel coordinate (m) while the zone layout's segment
// distances are computed; it carries on from one zone-layout waterbody to the
// next, so that they lie end to end on one axis.
inline double CONTOUR_RUNNING_DISTANCE = 0.0;

void WRITE_CONTOUR_HEADER(int jw);
void REPOSITION_CONTOUR_FILE(int jw);
void WRITE_CONTOUR(int jw);

}  // namespace tv
