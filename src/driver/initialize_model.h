// The initialisation of a run.
#pragma once


namespace tv {

void INITIALIZE_MODEL();

}  // namespace tv
