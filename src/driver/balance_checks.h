// Volume, energy and mass balance checks.
#pragma once


namespace tv {

void CHECK_BALANCES();

}  // namespace tv
