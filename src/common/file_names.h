// The run's single file names from the control file: the time-varying inputs
// that one file serves for the whole model, the base name of the time-series
// outputs and a spare name that nothing uses. Each is a 72-character text as
// written; trailing blanks are not part of the path. The per-waterbody,
// per-branch and per-tributary names are model arrays; the restart file's
// name lives with the run flags.
#pragma once

#include "common/fixed_text.h"

namespace tv {

inline Text<72> WITHDRAWAL_FILE;
inline Text<72> GATE_FILE;
inline Text<72> WIND_SHELTER_FILE;
inline Text<72> SHADE_FILE;
inline Text<72> TIME_SERIES_FILE;
inline Text<72> SPARE_FILE_NAME;

}  // namespace tv
