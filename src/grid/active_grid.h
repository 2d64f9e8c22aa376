// Surface-layer and segment changes after an accepted step.
#pragma once


namespace tv {

void ADJUST_ACTIVE_GRID();

}  // namespace tv
