// Input errors on values of the control file found at initialisation.
#include "setup/card_error.h"

#include "common/errors.h"

namespace tv {

int control_file_line(int /*card*/, int /*n*/) {
  // The reader's record of the card lines is not in yet.
  return 0;
}

void raise_card_error(int card, int n, int field, std::string_view name, std::string_view what,
                      std::string_view found) {
  raise_input_error("tv_con.npt", control_file_line(card, n), 8 * field + 1, 8 * field + 8, name, what, found);
}

void raise_list_card_error(int card, int j, std::string_view name, std::string_view what, std::string_view found) {
  raise_card_error(card, (j - 1) / 9 + 1, (j - 1) % 9 + 1, name, what, found);
}

}  // namespace tv
