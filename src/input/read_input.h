// The input reader: tv_con.npt, the bathymetry files and graph.npt into the
// model's dimensions, options, parameters and arrays.
#pragma once


namespace tv {

// Reads the control file open on CONTROL_UNIT (and closes it), the bathymetry
// files and graph.npt, allocates the model arrays and opens tv.err and tv.wrn.
// Raises InputError on a malformed or short file.
void READ_INPUT();

}  // namespace tv
