// Bottom layers of sloped branches: a segment's bottom follows the falling
// surface layer down, and moves back up as surface layers are added again.
// Each operation works on the branch BRANCH_INDEX of the waterbody JW with the
// current surface layer KT.
#pragma once

namespace tv {

// Bottoms below the bathymetric bottom move up by one layer (layer added).
void RAISE_SLOPED_BOTTOMS();
// Bottoms above the new surface layer move down to it (layer removed).
void LOWER_SLOPED_BOTTOMS();
// Face bottom layers and the surface-layer depths of lowered segments.
void SLOPED_BOTTOM_GEOMETRY();
// Zero velocity in the face layers below each face's bottom (layer added).
void CLOSE_FACES_BELOW_FACE_BOTTOM();
// Velocities of a face between a moved and an unmoved segment corrected so
// that the face carries its continuity flow again.
void MOVED_BOTTOM_FLOW_CORRECTION();

}  // namespace tv
