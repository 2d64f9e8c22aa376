// Where the cards of tv_con.npt stand: the line and columns of a value from
// the card it belongs to and its position on that card, for the messages of
// the checks that are made after the file has been read.
#include <cstddef>

#include "common/errors.h"
#include "common/text_io.h"
#include "input/card_reader.h"
#include "input/reader_state.h"

namespace tv {

namespace {

bool known_card(int32_t card) { return card >= 0 && card < NCARDS; }

CardField field_of(int32_t line, int32_t field) {
  return CardField{line, field_column(field), field_column(field) + 7};
}

}  // namespace

int32_t card_item_line(int32_t card, int32_t item) {
  if (!known_card(card)) return 0;
  const int32_t first = CARD_FIRST_LINE[static_cast<std::size_t>(card)];
  if (first <= 0) return 0;
  return first + (item > 1 ? item - 1 : 0);
}

// The columns are filled in even when the line comes back as 0, so callers test the line to learn
// whether the place is known.
CardField card_item_field(int32_t card, int32_t item, int32_t field) {
  return field_of(card_item_line(card, item), field);
}

// Each list has its own recorded start. With 9 values a line, entry 12 gives e = 11: one line
// below the start, field 3, columns 25-32.
CardField card_list_field(int32_t card, int32_t list, int32_t entry, int32_t per_line) {
  if (!known_card(card) || per_line < 1) return CardField{};
  const auto& starts = CARD_LIST_LINES[static_cast<std::size_t>(card)];
  if (list < 1 || static_cast<std::size_t>(list) > starts.size()) return CardField{};
  const int32_t e = entry > 1 ? entry - 1 : 0;
  return field_of(starts[static_cast<std::size_t>(list - 1)] + e / per_line, e % per_line + 1);
}

// Line n is element n - 1 because the reader stores skipped lines too. An unknown line yields
// blanks of the field's width.
std::string card_field_text(const CardField& where) {
  const int32_t width = where.last_column - where.first_column + 1;
  if (where.line < 1 || static_cast<std::size_t>(where.line) > CONTROL_FILE_LINES.size() || width < 1)
    return std::string(width > 0 ? static_cast<std::size_t>(width) : 0, ' ');
  return field_text(CONTROL_FILE_LINES[static_cast<std::size_t>(where.line - 1)], where.first_column, width);
}

// Compares text, not pointers. Unregistered slots are empty, so an empty name must not match one;
// 0 means not found.
int32_t file_name_card(std::string_view name) {
  for (int32_t card = 0; card < NCARDS; ++card)
    if (!name.empty() && FILE_NAME_CARD_VALUE[static_cast<std::size_t>(card)] == name) return card;
  return 0;
}

CardField file_name_field(std::string_view name, int32_t item) {
  const int32_t card = file_name_card(name);
  if (card == 0) return CardField{};
  return CardField{card_item_line(card, item), 9, 80};
}

// Without a known card line the error falls on the file as a whole, under the control file's name
// if the path is empty.
void refuse_named_file(std::string_view name, int32_t item, const std::string& path, std::string_view what) {
  const CardField where = file_name_field(name, item);
  if (where.line < 1)
    throw InputError::whole_file(path.empty() ? CONTROL_FILE_NAME : path, std::string(name), std::string(what));
  raise_input_error(CONTROL_FILE_NAME, where.line, where.first_column, where.last_column, name, what, path);
}

void refuse_card_value(const CardField& where, std::string_view name, std::string_view what) {
  raise_input_error(CONTROL_FILE_NAME, where.line, where.first_column, where.last_column, name, what,
                    card_field_text(where));
}

// Places and stored lines go together, since a place is only meaningful against the lines it was
// recorded from.
void CLEAR_CARD_PLACES() {
  CARD_FIRST_LINE.fill(0);
  FILE_NAME_CARD_VALUE.fill(std::string_view());
  for (auto& starts : CARD_LIST_LINES) starts.clear();
  CONTROL_FILE_LINES.clear();
  CONTROL_FILE_LINES.shrink_to_fit();
}

}  // namespace tv
