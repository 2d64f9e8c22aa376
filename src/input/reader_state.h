// State that the input reader keeps for the run: the numbering of the output
// units, and where every card of tv_con.npt stands, so that checks made after
// the read can name the file, line and columns of the value they refuse.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/array.h"
#include "common/fixed_text.h"
#include "common/model_arrays.h"

namespace tv {

// Number the output units from counter on: WATERBODY_OUTPUT_UNIT(JW, k) kind-major
// for the seven kinds, then the time-series entries, then the four files of each
// withdrawal-output entry. The counter is left at the first free unit.
void NUMBER_OUTPUT_UNITS(int& counter, int nwaterbodies, int ntime_series, int nwithdrawal_outputs,
                         Array<Integer, 2>& waterbody_units, Array<Integer, 1>& time_series_units,
                         Array<Integer, 2>& withdrawal_units);

// ---------------------------------------------------------------------------
// Where the cards stand. The control file has 195 cards, 0-194.
// ---------------------------------------------------------------------------

inline constexpr int32_t NCARDS = 195;
inline constexpr const char* CONTROL_FILE_NAME = "tv_con.npt";

// Line of the first data line of each card (0: not read in this run).
inline std::array<int32_t, NCARDS> CARD_FIRST_LINE{};
// First line of every list of each card, in reading order: one entry per
// list (one per waterbody, branch, variable ... on a card of several lists).
inline std::array<std::vector<int32_t>, NCARDS> CARD_LIST_LINES{};
// Every line of tv_con.npt read in this run, line n at position n - 1, so that
// a message can quote the text of the field it refuses.
inline std::vector<std::string> CONTROL_FILE_LINES;

// The value that each file-name card names (RESTART_IN_FILE ... SPARE_FILE_NAME),
// empty for the other cards, so that an error about a file can name the card
// line that named it.
inline std::array<std::string_view, NCARDS> FILE_NAME_CARD_VALUE{};

// A field of the control file: its line and columns.
struct CardField {
  int32_t line = 0;
  int32_t first_column = 0;
  int32_t last_column = 0;
};

// Line of item j (1-based) of a card with one data line per item.
int32_t card_item_line(int32_t card, int32_t item);
// Field f (1-based, 8 columns from column 9) of item j of such a card.
CardField card_item_field(int32_t card, int32_t item, int32_t field);
// Field of a single-line card.
inline CardField card_field(int32_t card, int32_t field) { return card_item_field(card, 1, field); }
// Entry j of list l (both 1-based) of a list card, per_line values a line.
CardField card_list_field(int32_t card, int32_t list, int32_t entry, int32_t per_line = 9);
// The text of a field as it stands in the control file (blank-padded).
std::string card_field_text(const CardField& where);

// The card that names the file `name` (a value of the file-name cards), 0
// when no card of this run does.
int32_t file_name_card(std::string_view name);
// The name of item j (1-based) of that card, columns 9-80; line 0 when the
// card is not known.
CardField file_name_field(std::string_view name, int32_t item = 1);
// Raise the input error `what` for the file named on item j of the card of
// `name`, quoting the name; a file that no card of this run names is refused
// as a whole.
[[noreturn]] void refuse_named_file(std::string_view name, int32_t item, const std::string& path,
                                    std::string_view what);

// Raise the input error for the value `name` that stands at `where`,
// quoting the field's text.
[[noreturn]] void refuse_card_value(const CardField& where, std::string_view name, std::string_view what);

// Forget where the cards of the last run stood.
void CLEAR_CARD_PLACES();

}  // namespace tv
