// Unit numbers handed out consecutively while the input is read: the running
// counter INPUT_UNIT_START (from 40, three per waterbody for the bathymetry
// and the two initial-profile files, one for graph.npt, then the output
// files; the time-varying input files continue from where it is left) and the
// unit on which graph.npt is read.
#pragma once

#include <cstdint>

namespace tv {

inline int32_t INPUT_UNIT_START = 0;
inline int32_t GRAPH_FILE_UNIT = 0;

}  // namespace tv
