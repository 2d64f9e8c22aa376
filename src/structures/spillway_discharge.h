// Spillway discharge: the flow (m^3/s) over every spillway crest from the
// water levels (m) on its two sides, by a free power law of the head over the
// crest or, when the downstream level drowns the crest, a submerged power law
// of the level difference.
#pragma once

namespace tv {

// QSPILL of every spillway from the current water levels.
void SPILLWAY_DISCHARGE();

}  // namespace tv
