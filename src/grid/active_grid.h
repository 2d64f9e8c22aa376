// Surface-layer and segment changes after an accepted step.
#pragma once

namespace tv {

// Make the active grid of every waterbody follow its water level: add surface
// layers while the water stands far enough above the top of the surface layer,
// remove them while it has fallen far enough below it, with the branches'
// upstream segments following each change, and write each change's record to
// the waterbody's snapshot file. Sets LAYER_CHANGED, ZMIN and IZMIN of every
// waterbody; may set ERROR_STOP (a branch left without a deep enough segment).
void ADJUST_ACTIVE_GRID();

// The rate and weight operations that the grid changes call for a changed
// branch or waterbody: the temperature multipliers and kinetic rates of the
// cells of the current branch, and the transport unit's grid weights of the
// waterbody JW. The defaults are the model's own; a test may replace an entry
// to see the calls.
struct GridChangeCalls {
  void (*kinetics)();
  void (*kinetic_rates)();
  void (*transport)();
};
GridChangeCalls default_grid_change_calls();
GridChangeCalls& grid_change_calls();  // the table the grid changes use

}  // namespace tv
