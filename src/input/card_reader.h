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

  // A list of n values, per_line a line (fields 1..per_line), starting on a
  // new data line; an empty list (n of 0 or less) still takes one line.
  // read(j, field) reads value j from the given field of the current line.
  // The first line of every list is kept (CARD_LIST_LINES).
  template <class F>
  void list(int n, std::string_view name, F&& read, int per_line = 9) {
    next_line(name);
    note_list_start();
    for (int j = 1; j <= n; ++j) {
      int f = (j - 1) % per_line + 1;
      if (j > 1 && f == 1) next_line(name);
      read(j, f);
    }
  }

  // nlists lists in order (one per waterbody, branch, variable ...), list l
  // of count(l) values, each starting on a new data line; with no lists the
  // card still takes one data line. read(l, j, field) reads value j of list l.
  template <class C, class F>
  void lists(int nlists, C&& count, std::string_view name, F&& read, int per_line = 9) {
    if (nlists <= 0) {
      next_line(name);
      return;
    }
    for (int l = 1; l <= nlists; ++l) list(count(l), name, [&](int j, int f) { read(l, j, f); }, per_line);
  }

  // One data line per item, n items in index order; with no items (n of 0 or
  // less) the card still takes one data line, which is not read.
  // read(j) reads item j from the current line.
  template <class F>
  void items(int n, std::string_view name, F&& read) {
    if (n <= 0) {
      next_line(name);
      return;
    }
    for (int j = 1; j <= n; ++j) {
      next_line(name);
      read(j);
    }
  }

  const LineSource& line() const { return current_; }
  int card() const { return card_; }
  int line_number() const { return current_.line; }
  const std::string& file_name_text() const { return name_; }

 private:
  bool read_raw(std::string& into);
  void note_list_start();
  [[noreturn]] void ended(std::string_view name, int first, int width) const;

  UnitFile* file_;
  std::string name_;
  std::string text_;
  LineSource current_{};
  int card_ = -1;
  bool first_data_line_ = false;
};

// Store v at (ix...) only when the index lies inside the array. Lists whose
// length the file gives are read whole, so that their lines are consumed, but
// values beyond the array are not stored: the validation after the read
// refuses the count that asked for them.
template <class A, class V, class... Ix>
void put(A& a, const V& v, Ix... ix) {
  if (!a.allocated()) return;
  int d = 0;
  bool inside = true;
  ((++d, inside = inside && static_cast<int64_t>(ix) >= a.lbound(d) && static_cast<int64_t>(ix) <= a.ubound(d)), ...);
  if (inside) a(ix...) = v;
}

}  // namespace tv
