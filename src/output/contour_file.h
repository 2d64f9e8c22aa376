// The contour file of a waterbody (classic or zone layout): header, repositioning, records.
#pragma once

namespace tv {

void WRITE_CONTOUR_HEADER(int jw);
void REPOSITION_CONTOUR_FILE(int jw);
void WRITE_CONTOUR(int jw);

}  // namespace tv
