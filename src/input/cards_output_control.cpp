// The control file's cards 57-93, output control.
#include "input/cards.h"

namespace tv {

void READ_OUTPUT_CONTROL_CARDS(CardReader& /*r*/) {}

}  // namespace tv
