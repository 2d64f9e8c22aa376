// The constituent part of an accepted step.
#pragma once


namespace tv {

void CONSTITUENT_STEP();

}  // namespace tv
