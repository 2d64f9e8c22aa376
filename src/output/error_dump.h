// The error dump of a run that a fatal model error ended.
#pragma once

namespace tv {

// TVErrordump.opt: the water surface, layer thicknesses, temperatures,
// velocities and flows as the failed run left them, in one free-form listing.
void WRITE_ERROR_DUMP();

}  // namespace tv
