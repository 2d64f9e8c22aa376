// The input reader: tv_con.npt, the bathymetry files and graph.npt into the
// model's dimensions, options, parameters and arrays.
#pragma once


namespace tv {

// Reads the control file open on CONTROL_UNIT (and closes it), the bathymetry
// files and graph.npt, allocates the model arrays and opens tv.err and tv.wrn.
// Raises InputError on a malformed or short file.
void READ_INPUT();

// Memory that the model arrays may take, bytes; 0: the machine's physical memory.
inline double MODEL_MEMORY_LIMIT_BYTES = 0.0;
// Bytes of the model-array tables for the dimensions now set.
double MODEL_ARRAY_BYTES();
// Refuse dimensions whose arrays would not fit in MODEL_MEMORY_LIMIT_BYTES,
// naming the largest dimension on its card.
void CHECK_MODEL_MEMORY();

}  // namespace tv
