// The flux table and the kinetic-flux file of a waterbody. Stand in until
// their writers are built: both files are opened and closed with the run, and
// nothing is written to them; the kinetic-flux sums are not restarted.
#include "output/flux_files.h"

namespace tv {

void WRITE_KINETIC_FLUX_HEADER(int /*jw*/) {}

void REPOSITION_FLUX_FILES(int /*jw*/) {}

void WRITE_FLUX_TABLES(int /*jw*/) {}

void WRITE_KINETIC_FLUX_RECORD(int /*jw*/) {}

}  // namespace tv
