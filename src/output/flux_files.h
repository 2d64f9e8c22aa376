// The flux table and the kinetic-flux file of a waterbody.
#pragma once

#include <cstdint>

namespace tv {

// Lines of flux tables counted since the last title block, one count for the
// run, shared by every waterbody's tables.
inline int32_t FLUX_TABLE_LINE_COUNT = 0;

void WRITE_KINETIC_FLUX_HEADER(int jw);
void REPOSITION_FLUX_FILES(int jw);
void WRITE_FLUX_TABLES(int jw);
void WRITE_KINETIC_FLUX_RECORD(int jw);

}  // namespace tv
