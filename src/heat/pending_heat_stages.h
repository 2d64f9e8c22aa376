// The heat stages of the water column that the temperature step calls but
// that are still being built: the short wave absorbed below the surface, the
// heat exchanged with the bed and the ice cover of a branch. Temporary: each
// goes when its own operation lands.
#pragma once

namespace tv {

// Per segment of a waterbody with heat exchange, when the segment is open,
// with JW, KT, BRANCH_INDEX and I set.
void SHORT_WAVE_PENETRATION();
// Per segment of a waterbody with heat exchange, ice-covered or not, with JW,
// KT, BRANCH_INDEX and I set.
void SEDIMENT_HEAT_EXCHANGE();
// Per branch of a waterbody with heat exchange and ice computation, with JW,
// KT, BRANCH_INDEX, CURRENT_UPSTREAM_SEGMENT and CURRENT_DOWNSTREAM_SEGMENT set.
void BRANCH_ICE_COVER();

}  // namespace tv
