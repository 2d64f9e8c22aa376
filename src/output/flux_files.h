// The flux table and the kinetic-flux file of a waterbody.
#pragma once

namespace tv {

void WRITE_KINETIC_FLUX_HEADER(int jw);
void REPOSITION_FLUX_FILES(int jw);
void WRITE_FLUX_TABLES(int jw);
void WRITE_KINETIC_FLUX_RECORD(int jw);

}  // namespace tv
