// Kinetics of a generic constituent: zero- and first-order decay scaled by
// theta^(T - 20), and settling (or rising) between the cells of each column.
//
// How the constituent step calls it: in a kinetics pass, for every branch and
// every active state variable v with GENERIC_FIRST_INDEX <= v <=
// GENERIC_LAST_INDEX, after setting JW, KT (= WATERBODY_SURFACE_LAYER(JW)),
// BRANCH_INDEX, CURRENT_UPSTREAM_SEGMENT (= CUS of the branch) and
// CURRENT_DOWNSTREAM_SEGMENT (= BRANCH_DOWN_SEGMENT of the branch), call
// GENERIC_CONSTITUENT_KINETICS(v - GENERIC_FIRST_INDEX + 1). It does not need
// KINETICS or KINETIC_RATES and changes none of the loop state.
#pragma once

namespace tv {

// GENERIC_CONSTITUENTS_SOURCE_SINK(K, I, n), g/m^3/s, of the cells KT .. KBOT(I)
// of the branch's segments, from the stored concentrations and T1.
void GENERIC_CONSTITUENT_KINETICS(int n);

}  // namespace tv
