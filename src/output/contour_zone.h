// The zone layout of the contour file: the segment distances, the two header
// lines and the zone of one date.
#pragma once

namespace tv {

// SEGMENT_CENTRE_DISTANCE of the segments of waterbody jw, m, continuing
// CONTOUR_RUNNING_DISTANCE from the zone-layout waterbodies before it.
void contour_zone_distances(int jw);
void contour_zone_header(int jw);
void contour_zone_section(int jw);

}  // namespace tv
