// State that the input reader keeps for the run.
#pragma once

#include "common/array.h"
#include "common/fixed_text.h"
#include "common/model_arrays.h"

namespace tv {

// Number the output units from counter on: WATERBODY_OUTPUT_UNIT(JW, k) kind-major
// for the seven kinds, then the time-series entries, then the four files of each
// withdrawal-output entry. The counter is left at the first free unit.
void NUMBER_OUTPUT_UNITS(int& counter, int nwaterbodies, int ntime_series, int nwithdrawal_outputs,
                         Array<Integer, 2>& waterbody_units, Array<Integer, 1>& time_series_units,
                         Array<Integer, 2>& withdrawal_units);

}  // namespace tv
