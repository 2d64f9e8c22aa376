// Cards of one line per item whose fields are all reals: each line holds item
// j of a row of arrays, field 1 for the first array, field 2 for the next and
// so on. The card tables of the kinetic parameters are written with these, one
// call per card, in the order of the fields.
#pragma once

#include <initializer_list>

#include "common/model_arrays.h"
#include "input/card_lists.h"

namespace tv {

// Fields 1, 2, ... of the current line into item j of each array in turn.
inline void read_reals(const CardReader& r, int32_t j, std::initializer_list<Array<Real, 1>*> row) {
  int field = 1;
  for (Array<Real, 1>* a : row) (*a)(j) = r.real(field++, a->name());
}

// Card `card`: one line per item 1..n (at least one line), fields as in read_reals.
inline void real_lines(CardReader& r, int card, int32_t n, std::initializer_list<Array<Real, 1>*> row) {
  const char* first = (*row.begin())->name();
  r.begin_card(card, first);
  item_lines(r, n, first, [&](int j) { read_reals(r, j, row); });
}

}  // namespace tv
