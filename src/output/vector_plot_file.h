// The vector-plot file of a waterbody: header, repositioning, records.
#pragma once

namespace tv {

void WRITE_VECTOR_PLOT_HEADER(int jw);
void REPOSITION_VECTOR_PLOT_FILE(int jw);
void WRITE_VECTOR_PLOT(int jw);

}  // namespace tv
