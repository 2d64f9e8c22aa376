// The spreadsheet file of a waterbody: on each spreadsheet date one row per
// variable and layer, from the surface layer down to the waterbody's deepest
// bottom layer, with the day, the layer-centre depth (m) at the waterbody's
// outlet and, for every listed segment, the elevation of the layer centre (m)
// and the value there: temperature (deg C), printed constituents and, with
// constituents on, printed derived variables (times their multipliers).
// Cells below a segment's bottom read "    -99.00".
#include "output/spreadsheet_file.h"

#include <algorithm>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/text_io.h"
#include "output/output_io.h"
#include "output/output_state.h"
#include "output/output_text.h"
#include "output/pending_state.h"

namespace tv {

namespace {

// The per-segment column pairs of a line form one group of at most this many;
// further pairs continue on a further line.
constexpr int PAIRS_PER_LINE = 1000;

std::string& record_text() {
  static std::string s;
  s.clear();
  return s;
}

// Rows K = KT..KB of one variable whose texts stand in SPREADSHEET_VALUE_TEXT.
void append_rows(std::string& s, int jw, std::string_view label, int kt, int kb) {
  const int n = SPREADSHEET_OUTPUT_SEGMENT_COUNT(jw);
  const int ds = BRANCH_DOWN_SEGMENT(FIRST_BRANCH(jw));
  for (int k = kt; k <= kb; ++k) {
    // The label left-adjusted in 38 columns, as a text of that length holds it.
    const std::string_view l = label.substr(0, std::min<std::size_t>(label.size(), 38));
    s += l;
    s.append(38 - l.size(), ' ');
    append_F(s, JDAY, 10, 3);
    append_F(s, LAYER_CENTRE_DEPTH(k, ds), 10, 3);
    for (int j = 1; j <= n; ++j) {
      if (j > 1 && (j - 1) % PAIRS_PER_LINE == 0) s += '\n';
      const int i = SPREADSHEET_OUTPUT_SEGMENTS(j, jw);
      append_F(s, ELWS(i) - LAYER_CENTRE_DEPTH(k, i), 10, 3);
      s += SPREADSHEET_VALUE_TEXT(k, j).view();
    }
    s += '\n';
  }
}

}  // namespace

void WRITE_SPREADSHEET_HEADER(int jw) {
  const int n = SPREADSHEET_OUTPUT_SEGMENT_COUNT(jw);
  for (int j = 1; j <= n; ++j) SPREADSHEET_SEGMENT_LABELS(j) = "Seg_" + text_I0(SPREADSHEET_OUTPUT_SEGMENTS(j, jw));
  std::string& s = record_text();
  s += "Constituent";
  s.append(27, ' ');
  s += "Julian_day";
  s.append(5, ' ');
  s += "Depth";
  for (int j = 1; j <= n; ++j) {
    if (j > 1 && (j - 1) % PAIRS_PER_LINE == 0) s += '\n';
    s += " Elevation  ";
    s += SPREADSHEET_SEGMENT_LABELS(j).view();
  }
  s += '\n';
  write_output(SPREADSHEET_UNIT(jw), s);
}

void REPOSITION_SPREADSHEET_FILE(int jw) {
  UnitFile* f = units::get(SPREADSHEET_UNIT(jw));
  if (!f) return;
  // Every row carries its day in columns 39-48 (F10.3). With more than 1000
  // listed segments the header and each row run over several lines; only a
  // row's first line holds the day there (on a continuation line those
  // columns hold the end of a value and the start of an elevation, which
  // would read as a day and cut the file inside a row).
  const int n = SPREADSHEET_OUTPUT_SEGMENT_COUNT(jw);
  const int lines_per_row = n > PAIRS_PER_LINE ? (n + PAIRS_PER_LINE - 1) / PAIRS_PER_LINE : 1;
  const double restart_day = printed_day(JDAY, 10, 3);
  int line = 0;
  const int64_t offset = cut_offset(f->path(), lines_per_row, [&](std::string_view text) {
    if (line++ % lines_per_row != 0) return false;
    if (!read_day_field(text, 39, 10, REPOSITION_DAY)) return false;
    return REPOSITION_DAY > restart_day;
  });
  cut_back(SPREADSHEET_UNIT(jw), offset);
}

void WRITE_SPREADSHEET(int jw) {
  const int n = SPREADSHEET_OUTPUT_SEGMENT_COUNT(jw);
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  SPREADSHEET_VALUE_TEXT.fill(MISSING_VALUE_TEXT);

  // Temperature. A listed segment deeper than the waterbody's deepest bottom
  // layer deepens the rows for this and every later date.
  for (int j = 1; j <= n; ++j) {
    const int i = SPREADSHEET_OUTPUT_SEGMENTS(j, jw);
    if (KBOT(i) > WATERBODY_MAX_BOTTOM_LAYER(jw)) WATERBODY_MAX_BOTTOM_LAYER(jw) = KBOT(i);
    for (int k = kt; k <= KBOT(i); ++k) SPREADSHEET_VALUE_TEXT(k, j) = edit_F(T2(k, i), 10, 2);
  }
  const int kb = WATERBODY_MAX_BOTTOM_LAYER(jw);
  std::string& s = record_text();
  append_rows(s, jw, "Temperature", kt, kb);

  // Printed constituents.
  for (int a = 1; a <= NACTIVE_CONSTITUENTS; ++a) {
    const int q = ACTIVE_CONSTITUENT_LIST(a);
    if (!CONSTITUENT_PRINT_ON(q, jw)) continue;
    for (int j = 1; j <= n; ++j) {
      const int i = SPREADSHEET_OUTPUT_SEGMENTS(j, jw);
      for (int k = kt; k <= KBOT(i); ++k)
        SPREADSHEET_VALUE_TEXT(k, j) = edit_F(CONSTITUENT_CONCENTRATION(k, i, q) * CONSTITUENT_OUTPUT_MULTIPLIER(q), 10, 3);
    }
    append_rows(s, jw, CONSTITUENT_NAME_UNDERSCORED(q).view(), kt, kb);
  }

  // Printed derived variables, while constituents are simulated.
  if (CONSTITUENTS_ON) {
    for (int a = 1; a <= DERIVED_OUTPUT_COUNT(jw); ++a) {
      const int d = DERIVED_OUTPUT_LIST(a, jw);
      if (!DERIVED_PRINT_ON(d, jw)) continue;
      for (int j = 1; j <= n; ++j) {
        const int i = SPREADSHEET_OUTPUT_SEGMENTS(j, jw);
        for (int k = kt; k <= KBOT(i); ++k)
          SPREADSHEET_VALUE_TEXT(k, j) = edit_F(DERIVED_CONSTITUENT_VALUES(k, i, d) * DERIVED_OUTPUT_MULTIPLIER(d), 10, 3);
      }
      append_rows(s, jw, DERIVED_NAME_UNDERSCORED(d).view(), kt, kb);
    }
  }
  write_output(SPREADSHEET_UNIT(jw), s);
}

}  // namespace tv
