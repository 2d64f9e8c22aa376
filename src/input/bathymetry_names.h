// Where each waterbody's bathymetry file is named in the control file: the
// line of its name (element JW - 1), kept by the file-name cards so that a
// bathymetry file that cannot be opened is refused at that line.
#pragma once

#include <cstdint>
#include <vector>

namespace tv {

inline std::vector<int32_t> BATHYMETRY_FILE_LINE;

}  // namespace tv
