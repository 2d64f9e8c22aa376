// The control file's cards 134-157, organic matter, nutrients, oxygen, sediment, reaeration.
#include "input/cards.h"

namespace tv {

void READ_ORGANIC_NUTRIENT_CARDS(CardReader& /*r*/) {}

}  // namespace tv
