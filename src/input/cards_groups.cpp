// The control file's cards 104-133, light, solids and biological groups.
#include "input/cards.h"

namespace tv {

void READ_GROUP_CARDS(CardReader& /*r*/) {}

}  // namespace tv
