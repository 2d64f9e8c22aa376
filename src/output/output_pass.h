// The output pass after every accepted step.
#pragma once


namespace tv {

void WRITE_OUTPUTS();

}  // namespace tv
