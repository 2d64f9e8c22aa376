// The control file's cards 158-194, file names.
#include "input/cards.h"

namespace tv {

void READ_FILE_NAME_CARDS(CardReader& /*r*/) {}

}  // namespace tv
