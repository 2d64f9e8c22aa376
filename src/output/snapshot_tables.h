// The layer x segment tables that end every snapshot block, and the layout
// steps that every such table shares.
#pragma once

#include <string>
#include <string_view>

#include "common/model_arrays.h"
#include "common/text_io.h"

namespace tv {

// The layout state of one call: the printed positions of the segment list,
// the rows, the page state, and the text written so far.
struct SnapshotTableLayout {
  double jday = 0.0;
  int jw = 0;
  int kt = 0;       // the waterbody's surface layer at the call
  int deepest = 0;  // the deepest printed layer
  int first = 1;    // first printed position
  int count = 0;    // last printed position (the list's length)
  const Array<Integer, 2>* segments = nullptr;
  bool page_break = true;
  int line_count = 0;
  std::string out;

  int seg(int p) const { return (*segments)(p, jw); }
  // The page header when the page-break flag is set, then the line count and
  // the flag for the next table.
  void page_step();
  // An empty line, the date line with its day label and title text, an empty line.
  void date_block(std::string_view day_label, std::string_view title);
  // " Layer  Depth" and the segment number of every printed position.
  void segment_header();
  // One row per layer from KT to the deepest printed layer: the layer, the
  // depth of its centre, then the cell of every printed position.
  // cell(k, p) gives the cell's text.
  template <class Cell>
  void layer_rows(Cell cell) {
    const int down = BRANCH_DOWN_SEGMENT(FIRST_BRANCH(jw));
    for (int k = kt; k <= deepest; ++k) {
      out += ' ';
      append_I(out, k, 4);
      append_F(out, LAYER_CENTRE_DEPTH(k, down), 8, 2);
      for (int p = first; p <= count; ++p) out += cell(k, p);
      out += '\n';
    }
  }
};

// The tables of waterbody JW for the record of Julian day `jday`, whose
// segment list is column JW of `segments` with `count` entries; returns their
// text (whole lines). Writes the cell texts into CELL_VALUE_TEXT.
const std::string& PRINT_SNAPSHOT_TABLES(double jday, int count, int deepest, const Array<Integer, 2>& segments);

}  // namespace tv
