// Selective withdrawal: the layers of one segment that an outflow (m^3/s) is
// drawn from and the share of each, from the density structure of the column
// (kg/m^3), the outlet elevation (m) and the flow.
#pragma once

#include <cstdint>

namespace tv {

// The outflow QSTR(js, BRANCH_INDEX) of outlet slot js of branch BRANCH_INDEX,
// drawn from segment CURRENT_DOWNSTREAM_SEGMENT below surface layer KT: the
// layer flows into STRUCTURE_LAYER_FLOW (zero outside the zone) and added to
// QOUT(K, BRANCH_INDEX); in the call for slot NSTRUCTMAX, U is zeroed at that
// segment wherever QOUT is exactly zero.
void STRUCTURE_OUTFLOW_PROFILE(int32_t js);

// The withdrawal QWD(jwd) of entry jwd, drawn from segment I below surface
// layer KT: QSW(K, jwd) over the zone WD_TOP_LAYER(jwd)..WD_BOTTOM_LAYER(jwd).
void WITHDRAWAL_PROFILE(int32_t jwd);

}  // namespace tv
