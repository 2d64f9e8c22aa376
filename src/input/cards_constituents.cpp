// The control file's cards 94-103, constituents.
#include "input/cards.h"

namespace tv {

void READ_CONSTITUENT_CARDS(CardReader& /*r*/) {}

}  // namespace tv
