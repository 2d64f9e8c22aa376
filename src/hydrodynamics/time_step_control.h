// The stable time step, the decision on an attempt and the restore of a
// rejected one.
#pragma once

namespace tv {

// Outcome of waterbody loop 3 and the time-step decision of an attempt.
enum class StepDecision {
  accepted,  // the step stands
  rejected,  // DLT cut, saved state restored: the attempt is redone
  fatal      // ERROR_STOP set (negative surface-layer thickness at the minimum step)
};

// Loop 3 and the decision: the negative surface-layer test, the stable step of
// every active cell (s), then accept, or reject with DLT cut, NV counted and
// the saved state put back (RESTORE_SAVED_STATE). Fatal when a surface layer
// has no thickness left at the minimum step (tv.err, ERROR_STOP).
StepDecision TIME_STEP_DECISION();

// The state that an attempt changes, put back from the copies of the start of
// the step, for a repeated attempt at the cut DLT.
void RESTORE_SAVED_STATE();

// Bookkeeping after acceptance: the limit counter, and the depths of the layer
// bottoms and centres below the surface from the new thicknesses (m).
void ACCEPT_STEP();

// The depths (m) of the layer bottoms and centres below the surface from the
// new thicknesses H1, from each branch's upstream boundary segment on. A
// segment lowered below its bathymetric bottom counts its surface layer
// without the added layers' height; when that leaves no water above the bed
// (a dry lowered segment) the layer counts whole, so no depth turns negative.
// Part of ACCEPT_STEP; a restarted run also starts from these depths.
void layer_depths_below_surface();

}  // namespace tv
