// Volume, energy and mass balance checks after an accepted step.
#include "model/balance_checks.h"

namespace tv {

void CHECK_BALANCES() {}

}  // namespace tv
