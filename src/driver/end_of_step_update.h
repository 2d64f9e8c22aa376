// The end-of-step update: the saved copies and the new time level become the
// old one, time and the calendar advance, and the next step is chosen.
#pragma once

namespace tv {

void END_OF_STEP_UPDATE();

// Within a run's time loop (on) the old-level geometry below the surface
// layer stays as the previous update copied it until the grid changes (a
// layer or segment added or removed, a bottom moved) or the plants narrow the
// cells, so an update copies only the surface row of a column whose grid
// stands as the previous update of the loop left it. Off (the default, and
// after the loop) every update copies every layer of every column.
void OLD_LEVEL_GEOMETRY_TRACKING(bool on);

// The vertical weights of the third-order transport scheme of waterbody jw
// (a waterbody with the ULTIMATE scheme) from the centre distances (m) of its
// last segment: rows WATERBODY_SURFACE_LAYER(jw) and the one below, or down to
// NLAYERS when LAYER_CHANGED(jw). Step 6 of the update; a restarted run also
// starts from them.
void ultimate_vertical_weights(int jw);

// The same weights for rows first..last only; the initialisation fills every
// row a face can read from the first step on.
void ultimate_vertical_weight_rows(int jw, int first, int last);

}  // namespace tv
