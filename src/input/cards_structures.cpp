// The control file's cards 22-45, hydraulic structures.
#include "input/cards.h"

namespace tv {

void READ_STRUCTURE_CARDS(CardReader& /*r*/) {}

}  // namespace tv
