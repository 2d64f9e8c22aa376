// The output pass after every accepted step: every output whose schedule is due.
#include "output/output_pass.h"

namespace tv {

void WRITE_OUTPUTS() {}

}  // namespace tv
