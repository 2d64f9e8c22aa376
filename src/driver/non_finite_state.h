// A state that is not a finite number (NaN or an infinity in the water
// surface, a velocity, a temperature, a constituent concentration, an
// epiphyton, sediment or macrophyte pool) is a model error: the run ends
// before any output receives it. The end-of-step update folds the test of
// every value it copies into one flag; only when that flag falls is the state
// searched again for the first such value, which this report names.
#pragma once

namespace tv {

// The reason to tv.err (the day of the step, the quantity and its cell),
// ERROR_STOP and the runtime-error status text.
void REPORT_NON_FINITE_STATE();

}  // namespace tv
