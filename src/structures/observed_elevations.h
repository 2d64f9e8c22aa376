// Observed water-surface elevations (m) of el_obs.npt, interpolated in time,
// and the third pump's switching levels that follow them.
#pragma once

namespace tv {

// The observed elevation interpolated at JDAY, m.
inline double OBSERVED_ELEVATION = 0.0;

// Read el_obs.npt ahead to JDAY, interpolate OBSERVED_ELEVATION and, with three
// or more pumps, set the third pump's on level to it and its off level 0.03 m
// below. The file is open on OBSERVED_ELEVATION_UNIT past its header lines.
void READ_OBSERVED_ELEVATIONS();

// Forget the records of an earlier run: previous record day 0, elevation 0.
void RESET_OBSERVED_ELEVATIONS();

}  // namespace tv
