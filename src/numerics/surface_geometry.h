// Geometry of the sloped-wall cross-section (waterbodies with the TRAP
// option): the width of a segment varies linearly over each half layer, from
// LAYER_BOTTOM_WIDTH at a layer's lower face to BATHYMETRY_WIDTH at its middle
// and on to LAYER_BOTTOM_WIDTH of the layer above at its upper face. Both
// operations work on the segment I of the waterbody JW (and, for the surface
// depth, the surface layer KT), which the caller sets.
#pragma once

namespace tv {

// Cross-sectional area of segment I between the elevations lower and upper
// (m; upper >= lower gives a positive area), m^2, and the width at upper, m.
// An elevation within the bottom layer is measured from its bottom face; one
// below that face counts as the bottom face; layer 1 has vertical walls.
void VOLUME_BETWEEN_ELEVATIONS(const double& upper, const double& lower, double& area, double& width);

// Replace Z(I), which the water-surface solve found as if the surface cell
// had the constant width CELL_WIDTH(KT, I), by the deviation that holds the
// same area under the sloped lower half of layer KT, and find the layer
// KTI(I) that holds the new surface.
void SURFACE_DEPTH_FROM_VOLUME();

}  // namespace tv
