// The end-of-step update: time advance, END_OF_RUN and the next step.
#pragma once


namespace tv {

void END_OF_STEP_UPDATE();

}  // namespace tv
