// Line shapes of the control file beyond CardReader's own: lists with another
// number of values a line, lists that continue on lines without the 8-column
// label, and cards of one line per item. A field number of 0 stands for
// columns 1-8, the label columns, which hold a value on the lines that carry
// no label (CardReader's field readers take it as such).
#pragma once

#include <string_view>

#include "input/card_reader.h"

namespace tv {

// The rest of a list that begins in field 1 of the current line; its
// continuation lines hold per_line values from field continuation_first on
// (0 where they carry no label and the values begin in column 1).
// read(j, field) reads value j from the given field of the current line.
template <class F>
void continue_list(CardReader& r, int n, std::string_view name, F&& read, int continuation_first = 1,
                   int per_line = 9) {
  int first = 1;
  for (int j = 1; j <= n; ++j) {
    const int p = (j - 1) % per_line;
    if (j > 1 && p == 0) {
      first = continuation_first;
      r.next_line(name, field_column(first), 8);
    }
    read(j, first + p);
  }
}

// A list of n values, per_line a line from field 1, starting on a new data
// line; an empty list still takes one line.
template <class F>
void list_of(CardReader& r, int n, std::string_view name, F&& read, int per_line) {
  r.next_line(name);
  continue_list(r, n, name, read, 1, per_line);
}

// One data line per item 1..n, read(j) reading item j from the current line;
// a card of no items still takes one line, which holds nothing.
template <class F>
void item_lines(CardReader& r, int n, std::string_view name, F&& read) {
  if (n < 1) {
    r.next_line(name);
    return;
  }
  for (int j = 1; j <= n; ++j) {
    r.next_line(name);
    read(j);
  }
}

}  // namespace tv
