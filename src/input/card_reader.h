// Reading the cards of tv_con.npt. A card is a separator line and a header
// line, both skipped (three skipped lines for the title card), then its data
// lines; data lines carry an 8-column label and 8-column fields from column 9.
// The reader counts lines and never searches for a card. An early end of the
// file is an input error naming the value that was to be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_text.h"
#include "common/text_io.h"
#include "common/units.h"

namespace tv {

// First column of field n (1-based) of a data line: 9, 17, ..., 81.
constexpr int field_column(int n) { return 9 + 8 * (n - 1); }

class CardReader {
 public:
  CardReader(UnitFile* file, std::string file_name);

  // Start card `number`: skip its separator and header lines (three for the
  // title card). first_name names the card's first value for the message
  // when the file ends here.
  void begin_card(int number, std::string_view first_name, int skipped_lines = 2);

  // Read the next data line of the current card; the file ending here is an
  // input error naming `name` at columns first..first+width-1.
  const LineSource& next_line(std::string_view name, int first = 9, int width = 8);

  // Field readers on the current data line (field n from column 9 + 8(n-1)).
  int32_t integer(int field, std::string_view name) const;
  double real(int field, std::string_view name, int implied_decimals = 0) const;
  Text<8> word(int field) const;
  Text<3> short_word(int field) const;
  Text<72> file_name() const;  // columns 9-80

  // A list of n values, 9 a line (fields 1-9), starting on a new data line;
  // an empty list still takes one line. read(j, field) reads value j from the
  // given field of the current line.
  template <class F>
  void list(int n, std::string_view name, F&& read) {
    next_line(name);
    for (int j = 1; j <= n; ++j) {
      int f = (j - 1) % 9 + 1;
      if (j > 1 && f == 1) next_line(name);
      read(j, f);
    }
  }

  const LineSource& line() const { return current_; }
  int card() const { return card_; }
  int line_number() const { return current_.line; }
  const std::string& file_name_text() const { return name_; }
  // Line number of the first data line of each card read so far (0 = not read).
  const std::vector<int>& card_lines() const { return card_lines_; }

 private:
  bool read_raw(std::string& into);
  [[noreturn]] void ended(std::string_view name, int first, int width) const;

  UnitFile* file_;
  std::string name_;
  std::string text_;
  LineSource current_{};
  int card_ = -1;
  bool first_data_line_ = false;
  std::vector<int> card_lines_;
};

}  // namespace tv
