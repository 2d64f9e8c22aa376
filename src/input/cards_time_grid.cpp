// The control file's cards 5-21, time, grid and waterbody options.
#include "input/cards.h"

namespace tv {

void READ_TIME_GRID_CARDS(CardReader& /*r*/) {}

}  // namespace tv
