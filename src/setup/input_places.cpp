// The places of input values for the messages of the initialisation. A
// bathymetry file is one skipped line, four blocks of one value per segment
// of the waterbody's range, one block of layer heights and one block of
// widths per segment; every block is two skipped lines and then its values,
// ten to a line in eight-column fields from column 1 (a block of no values
// still takes a line).
#include "setup/input_places.h"

#include <fstream>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/text_io.h"
#include "input/reader_state.h"

namespace tv {

namespace {

int lines_for(int n) { return n > 10 ? (n + 9) / 10 : 1; }

// The waterbody whose bathymetry file gave the values of segment i (0 when none).
int waterbody_of_segment(int i) {
  int found = 0;
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int first = BRANCH_UP_SEGMENT(FIRST_BRANCH(jw)) - 1;
    const int last = BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw)) + 1;
    if (first <= i && i <= last) found = jw;
  }
  return found;
}

std::string line_of_file(const std::string& path, int line) {
  std::ifstream f(path, std::ios::binary);
  std::string s;
  for (int n = 1; n <= line && std::getline(f, s); ++n)
    if (n == line) {
      if (!s.empty() && s.back() == '\r') s.pop_back();
      return s;
    }
  return std::string();
}

// Value `entry` (1-based) of the block that begins at line `block_start` (its
// first skipped line) of the bathymetry file of waterbody jw.
InputPlace bathymetry_place(int jw, int block_start, int entry) {
  InputPlace p;
  p.file = BATHYMETRY_FILE(jw).trimmed();
  p.line = block_start + 2 + (entry - 1) / 10;
  p.first_column = 1 + 8 * ((entry - 1) % 10);
  p.last_column = p.first_column + 7;
  p.text = field_text(line_of_file(p.file, p.line), p.first_column, 8);
  return p;
}

// First line of block 1..4 (segment values), 5 (layer heights) and of the
// width block of the j-th segment of the range.
int segment_block_start(int jw, int block) {
  const int n = BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw)) - BRANCH_UP_SEGMENT(FIRST_BRANCH(jw)) + 3;
  return 2 + (block - 1) * (2 + lines_for(n));
}

int width_block_start(int jw, int j) {
  const int layer_lines = 2 + lines_for(NLAYERS);
  return segment_block_start(jw, 5) + layer_lines + (j - 1) * layer_lines;
}

}  // namespace

InputPlace bathymetry_width_place(int k, int i) {
  const int jw = waterbody_of_segment(i);
  if (jw == 0) return InputPlace{};
  const int j = i - (BRANCH_UP_SEGMENT(FIRST_BRANCH(jw)) - 1) + 1;
  return bathymetry_place(jw, width_block_start(jw, j), k);
}

InputPlace bathymetry_surface_place(int i) {
  const int jw = waterbody_of_segment(i);
  if (jw == 0) return InputPlace{};
  const int j = i - (BRANCH_UP_SEGMENT(FIRST_BRANCH(jw)) - 1) + 1;
  return bathymetry_place(jw, segment_block_start(jw, 2), j);
}

InputPlace branch_card_place(int jb, int first_field, int last_field) {
  const CardField first = card_item_field(BRANCH_CARD, jb, first_field);
  const CardField last = card_item_field(BRANCH_CARD, jb, last_field);
  const CardField both{first.line, first.first_column, last.last_column};
  return InputPlace{CONTROL_FILE_NAME, both.line, both.first_column, both.last_column, card_field_text(both)};
}

InputPlace file_name_card_place(int card, int item) {
  const int line = card_item_line(card, item);
  const CardField name{line, 9, 80};
  return InputPlace{CONTROL_FILE_NAME, line, 9, 80, card_field_text(name)};
}

void refuse_input_value(const InputPlace& where, std::string_view name, std::string_view what) {
  raise_input_error(where.file, where.line, where.first_column, where.last_column, name, what, where.text);
}

}  // namespace tv
