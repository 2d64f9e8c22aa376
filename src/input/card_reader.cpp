/*
 * Steps through the control file line by line and leaves behind the positions that later checks
 * use to point at a value. Every line passes through read_raw, which stores it, so stored lines
 * stay in step with line numbers. begin_card must precede a card's next_line calls, and the field
 * readers act on whatever line next_line read last.
 */
#include "input/card_reader.h"

#include "common/errors.h"
#include "input/reader_state.h"

namespace tv {

CardReader::CardReader(UnitFile* file, std::string file_name) : file_(file), name_(std::move(file_name)) {
  current_.file = name_;
  current_.line = 0;
  current_.text = text_;
}

bool CardReader::read_raw(std::string& into) {
  if (!file_ || !file_->read_line(into)) return false;
  CONTROL_FILE_LINES.push_back(into);
  return true;
}

// Relies on next_line having just made the list's first line current.
void CardReader::note_list_start() {
  if (card_ >= 0 && card_ < NCARDS) CARD_LIST_LINES[static_cast<std::size_t>(card_)].push_back(current_.line);
}

void CardReader::ended(std::string_view name, int first, int width) const {
  int line = file_ ? file_->line_number() + 1 : 1;
  raise_input_error(name_, line, first, first + width - 1, name,
                    "the file ends before card " + std::to_string(card_) + " is complete", "");
}

void CardReader::begin_card(int number, std::string_view first_name, int skipped_lines) {
  card_ = number;
  std::string skipped;
  for (int n = 0; n < skipped_lines; ++n)
    if (!read_raw(skipped)) ended(first_name, 9, 8);
  first_data_line_ = true;
}

const LineSource& CardReader::next_line(std::string_view name, int first, int width) {
  if (!read_raw(text_)) ended(name, first, width);
  current_.file = name_;
  current_.line = file_->line_number();
  current_.text = text_;
  // Only the first data line after begin_card is recorded; later items are located by counting
  // from it.
  if (first_data_line_ && card_ >= 0 && card_ < NCARDS) {
    CARD_FIRST_LINE[static_cast<std::size_t>(card_)] = current_.line;
    first_data_line_ = false;
  }
  return current_;
}

int32_t CardReader::integer(int field, std::string_view name) const {
  return read_integer_field(current_, field_column(field), 8, name);
}

double CardReader::real(int field, std::string_view name, int implied_decimals) const {
  return read_real_field(current_, field_column(field), 8, name, implied_decimals);
}

Text<8> CardReader::word(int field) const { return read_word_field(current_, field_column(field)); }

Text<3> CardReader::short_word(int field) const { return read_short_word_field(current_, field_column(field)); }

Text<72> CardReader::file_name() const { return read_name_field(current_, 9); }

}  // namespace tv
