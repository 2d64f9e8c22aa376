// State that the input reader keeps for the run: the title lines and the unit
// numbers of the time-series and withdrawal-output files.
#pragma once

#include "common/array.h"
#include "common/fixed_text.h"
#include "common/model_arrays.h"

namespace tv {

inline Array<Text<72>, 1> TITLE{"TITLE"};                   // 11 lines; 1-10 from card 0
inline Array<Integer, 1> TIME_SERIES_UNIT{"TIME_SERIES_UNIT"};  // per time-series entry
inline Array<Integer, 2> WITHDRAWAL_OUTPUT_UNIT{"WITHDRAWAL_OUTPUT_UNIT"};  // entry x 4 file kinds

// Number the output units from counter on: WATERBODY_OUTPUT_UNIT(JW, k) kind-major
// for the seven kinds, then the time-series entries, then the four files of each
// withdrawal-output entry. The counter is left at the first free unit.
void NUMBER_OUTPUT_UNITS(int& counter, int nwaterbodies, int ntime_series, int nwithdrawal_outputs,
                         Array<Integer, 2>& waterbody_units, Array<Integer, 1>& time_series_units,
                         Array<Integer, 2>& withdrawal_units);

// Release what the reader allocated for itself.
void RELEASE_READER_STATE();

}  // namespace tv
