// Temporary stand-ins: see pending_operations.h.
#include "setup/pending_operations.h"

namespace tv {

void TRANSPORT() {}

}  // namespace tv
