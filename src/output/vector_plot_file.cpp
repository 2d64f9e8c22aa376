// The vector-plot file of a waterbody. Stands in until its writer is built:
// the file is opened and closed with the run, and nothing is written to it.
#include "output/vector_plot_file.h"

namespace tv {

void WRITE_VECTOR_PLOT_HEADER(int /*jw*/) {}

void REPOSITION_VECTOR_PLOT_FILE(int /*jw*/) {}

void WRITE_VECTOR_PLOT(int /*jw*/) {}

}  // namespace tv
