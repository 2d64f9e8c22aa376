// Input errors that the initialisation finds in values of the control file,
// raised on the line and field of the card that holds the value, quoting the
// field as it stands in the file.
#pragma once

#include <string_view>

namespace tv {

// Field f (from 1, columns 8f+1 to 8f+8) of data line n of card c.
[[noreturn]] void raise_card_error(int card, int n, int field, std::string_view name, std::string_view what);

// Entry j of the list of a list card, nine values a line.
[[noreturn]] void raise_list_card_error(int card, int j, std::string_view name, std::string_view what);

}  // namespace tv
