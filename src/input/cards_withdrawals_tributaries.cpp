// The control file's cards 46-56, withdrawals and tributaries.
#include "input/cards.h"

namespace tv {

void READ_WITHDRAWAL_TRIBUTARY_CARDS(CardReader& /*r*/) {}

}  // namespace tv
