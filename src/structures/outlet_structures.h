// Outlet structures at the downstream end of a branch: their flows (m^3/s)
// by layer, the branch's outflow with its flow-weighted temperature (deg C)
// and concentrations (g/m^3), and the outlet inflow that the outflow gives
// the branch it feeds.
#pragma once

#include <cstdint>

#include "common/model_arrays.h"
#include "structures/dissolved_gas_below_structure.h"

namespace tv {

// Start the outlet totals of branch BRANCH_INDEX at zero: the mass sums, the
// total outflow and QOUT over every layer.
void CLEAR_OUTLET_TOTALS();

// The outlets of branch BRANCH_INDEX (slots 1..BRANCH_STRUCTURE_COUNT with a
// flow) distributed over the layers of CURRENT_DOWNSTREAM_SEGMENT, the branch
// totals, and the outflow handed to the receiving branch.
void OUTLET_STRUCTURES();

// Add the outflow QOUT(K, jb) of layers KT..KBOT(s) of segment s to the total
// outflow of branch jb, to the heat sum h (m^3/s x deg C) and to
// WITHDRAWN_MASS_SUM (g/s) of every active constituent; then, when the total is
// not zero, the branch's outflow temperature and concentrations. With gas,
// the oxygen of every layer is the one below that spillway or gate.
void BRANCH_OUTFLOW_TOTALS(int32_t jb, int32_t s, double& h, const StructureGas* gas = nullptr);

// Mix a flow f (m^3/s) with heat sum h and mass sums into the outlet inflow of
// branch rb, in proportion to the flows.
void ADD_TO_OUTLET_INFLOW(int32_t rb, double f, double h, const Array<Real, 1>& mass_sums);

}  // namespace tv
