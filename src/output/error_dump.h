// The error dump of a run that a fatal model error ended.
#pragma once

#include <vector>

#include "common/text_io.h"

namespace tv {

// The labelled lists of the dump, for one list-directed write: SZ, Z, H2KT,
// H1KT, WSE, Q, QC, T1, T2, SUKT, UKT, QIN, QTR, QWD, the layer rows at the
// surface layer KT across every segment of the grid. The volume-balance
// warning writes the same listing.
std::vector<FormatValue> STATE_DUMP_VALUES();

// TVErrordump.opt: the water surface, layer thicknesses, temperatures,
// velocities and flows as the failed run left them, in one free-form listing.
void WRITE_ERROR_DUMP();

}  // namespace tv
