// One step of the rooted plants of one macrophyte group in the current branch.
#pragma once

namespace tv {

// Group m over the segments CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT
// of waterbody JW (surface layer KT), in every step before the rates of the
// step: the column masses (g) advanced by the last rates, with the density
// cap, the upward spreading and the floor of sub-surface cells; then the
// column-cell concentrations, MAC and the column totals over the groups on.
void MACROPHYTE_KINETICS(int m);

}  // namespace tv
