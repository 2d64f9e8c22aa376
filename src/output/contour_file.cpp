// The contour file of a waterbody. Stands in until its writer is built: the
// file is opened and closed with the run, and nothing is written to it.
#include "output/contour_file.h"

namespace tv {

void WRITE_CONTOUR_HEADER(int /*jw*/) {}

void REPOSITION_CONTOUR_FILE(int /*jw*/) {}

void WRITE_CONTOUR(int /*jw*/) {}

}  // namespace tv
