// Kinetics of a suspended-solids group: settling through the cell floors and,
// where switched on, resuspension from the channel bottom by wind waves.
//
// How the constituent step calls it: in a kinetics pass, for every branch and
// every active state variable v with SUSPENDED_SOLIDS_FIRST_INDEX <= v <=
// SUSPENDED_SOLIDS_LAST_INDEX, after setting JW, KT (= WATERBODY_SURFACE_LAYER(JW)),
// BRANCH_INDEX, CURRENT_UPSTREAM_SEGMENT (= CUS of the branch) and
// CURRENT_DOWNSTREAM_SEGMENT (= BRANCH_DOWN_SEGMENT of the branch), and with
// DLT the step being computed, call SUSPENDED_SOLIDS_KINETICS(v -
// SUSPENDED_SOLIDS_FIRST_INDEX + 1). It changes none of the loop state.
#pragma once

namespace tv {

// SUSPENDED_SOLIDS_SOURCE_SINK(K, I, n), g/m^3/s, of the cells KT .. KBOT(I) of
// the branch's segments.
void SUSPENDED_SOLIDS_KINETICS(int n);

// The wind waves over a segment: significant height (m), period (s) and
// deep-water wavelength (m) for a wind speed U (m/s), fetch F (m) and depth
// d (m), from the shallow-water wave forecasting relations.
struct WindWaves {
  double height, period, deep_wavelength;
};
WindWaves wind_waves(double wind_speed, double fetch, double depth);

// The wavelength (m) at a floor depth d (m) > 0 of waves with deep-water
// wavelength l0, by the fixed-point iteration of L = L0 tanh(2 pi d / L) to 0.001 m.
double local_wavelength(double l0, double depth);

// The bottom shear stress (0.003 (cm/s)^2 units) of those waves at a floor
// of depth d whose wavelength is l.
double wave_bottom_shear(const WindWaves& w, double depth, double wavelength);

}  // namespace tv
