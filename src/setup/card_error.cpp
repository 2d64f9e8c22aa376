// Input errors on values of the control file found at initialisation, placed
// by where the reader found each card.
#include "setup/card_error.h"

#include "input/reader_state.h"

namespace tv {

void raise_card_error(int card, int n, int field, std::string_view name, std::string_view what) {
  refuse_card_value(card_item_field(card, n, field), name, what);
}

void raise_list_card_error(int card, int j, std::string_view name, std::string_view what) {
  refuse_card_value(card_list_field(card, 1, j), name, what);
}

}  // namespace tv
