// The flux table and the kinetic-flux file of a waterbody. On each flux date
// the mass that every listed kinetic process moved in a cell since the last
// flux date (KINETIC_FLUX_SUM, g) becomes its average rate over that interval
// (kg/day): one table per listed flux over the snapshot segments' cells, and
// one comma-separated record of the waterbody totals. The sums and the
// interval then start again; the live rates KINETIC_FLUX are left to the
// kinetics, which the output must not change.
#include "output/flux_files.h"

#include <string>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "output/output_io.h"
#include "output/output_state.h"
#include "output/output_text.h"
#include "output/pending_state.h"

namespace tv {

namespace {

// Whether segment i is a current segment of one of waterbody jw's branches,
// whose sums have been converted to rates.
bool current_segment(int jw, int i) {
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
    if (CUS(jb) <= i && i <= BRANCH_DOWN_SEGMENT(jb)) return true;
  return false;
}

void append_date_line(std::string& s, int f) {
  const int64_t days = whole_part(JDAY);
  put(s, "New date ", as_F(JDAY, 10, 3), ' ', MONTH_NAME.view(), ' ', as_I0(GDAY), ", ", as_I0(YEAR),
      "   Julian Date = ", as_I0(days), " days ", as_F(hours_of(JDAY), 0, 2), " hours           ",
      KINETIC_FLUX_NAMES(f).view(), '\n');
}

// The text of a table or record, in a buffer that keeps its room.
std::string& flux_text() {
  static std::string s;
  s.clear();
  return s;
}

}  // namespace

void WRITE_KINETIC_FLUX_HEADER(int jw) {
  std::string s = "JDAY,  ELTM,";
  for (int n = 1; n <= KINETIC_FLUX_COUNT(jw); ++n) s += KINETIC_FLUX_SHORT_NAMES(KINETIC_FLUX_LIST(n, jw)).str() + ",";
  write_output(KINETIC_FLUX_UNIT(jw), s + "\n");
}

void REPOSITION_FLUX_FILES(int jw) {
  // The flux table is cut at the first date line dated after the restored
  // day (printed as the date line prints it); what stands before that line,
  // its empty line and any title block, stays. Only date lines are read for
  // a day: the segment lines and rows hold numbers in the same columns.
  UnitFile* f = units::get(FLUX_TABLE_UNIT(jw));
  if (!f) return;
  const double restart_day = printed_day(JDAY, 10, 3);
  const int64_t offset = cut_offset(f->path(), 0, [restart_day](std::string_view line) {
    if (line.substr(0, 8) != "New date") return false;
    if (!read_day_field(line, 10, 10, REPOSITION_DAY)) return false;
    return REPOSITION_DAY > restart_day;
  });
  REPOSITION_DAY = 0.0;
  if (!cut_back(FLUX_TABLE_UNIT(jw), offset)) return;
  // The kinetic-flux file keeps every stored record; the continued run
  // appends to it.
}

void WRITE_FLUX_TABLES(int jw) {
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  const int count = SNAPSHOT_OUTPUT_SEGMENT_COUNT(jw);
  const int deepest = SNAPSHOT_MAX_BOTTOM_LAYER(jw);

  // Cells below a segment's bottom, or of a segment outside the waterbody's
  // current segments, stay blank in every table of the date.
  CELL_VALUE_TEXT.fill(Text<10>(BLANK_VALUE_TEXT));

  for (int n = 1; n <= KINETIC_FLUX_COUNT(jw); ++n) {
    const int f = KINETIC_FLUX_LIST(n, jw);

    // Mass since the last flux date into the average rate, g/day, and the
    // waterbody total, kg/day.
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
        for (int k = kt; k <= KBOT(i); ++k) {
          KINETIC_FLUX_SUM(k, i, f) = KINETIC_FLUX_SUM(k, i, f) / KINETIC_FLUX_INTERVAL(jw) * 86400.0;
          KINETIC_FLUX_WATERBODY_SUM(jw, f) = KINETIC_FLUX_WATERBODY_SUM(jw, f) + KINETIC_FLUX_SUM(k, i, f) / 1000.0;
        }

    for (int p = 1; p <= count; ++p) {
      const int s = SNAPSHOT_OUTPUT_SEGMENTS(p, jw);
      if (!current_segment(jw, s)) continue;
      for (int k = kt; k <= KBOT(s); ++k)
        set_field_text(CELL_VALUE_TEXT(k, p), as_E(KINETIC_FLUX_SUM(k, s, f) / 1000.0, 10, 3));
    }

    // A title block opens the run's first table and every table after the
    // count has passed a page.
    std::string& out = flux_text();
    if (FLUX_TABLE_OPTION_ON) {
      out += "\n";
      for (int t = 1; t <= 11; ++t) put(out, TITLE(t).view(), '\n');
      FLUX_TABLE_LINE_COUNT = NLAYERS - kt + 14;
      FLUX_TABLE_OPTION_ON = false;
    }
    FLUX_TABLE_LINE_COUNT = FLUX_TABLE_LINE_COUNT + NLAYERS - kt + 11;
    FLUX_TABLE_OPTION_ON = FLUX_TABLE_LINE_COUNT > 72;

    out += "\n";
    append_date_line(out, f);
    out += "\n";
    out += "   ";
    for (int p = 1; p <= count; ++p) append_I(out, SNAPSHOT_OUTPUT_SEGMENTS(p, jw), 10);
    out += "\n";
    for (int k = kt; k <= deepest; ++k) {
      out += " ";
      append_I(out, k, 2);
      for (int p = 1; p <= count; ++p) out += CELL_VALUE_TEXT(k, p).view();
      out += "\n";
    }
    if (!write_output(FLUX_TABLE_UNIT(jw), out)) return;
  }
}

void WRITE_KINETIC_FLUX_RECORD(int jw) {
  std::string& s = flux_text();
  put(s, as_F(JDAY, 10, 3), ',', as_F(KINETIC_FLUX_INTERVAL(jw) / 86400.0, 8, 3), ',');
  for (int n = 1; n <= KINETIC_FLUX_COUNT(jw); ++n)
    put(s, as_E(KINETIC_FLUX_WATERBODY_SUM(jw, KINETIC_FLUX_LIST(n, jw)), 12, 4), ',');
  s += '\n';
  write_output(KINETIC_FLUX_UNIT(jw), s);

  // The next interval starts now, over the waterbody's whole segment range:
  // a segment removed before this date and added back later brings no part
  // of an earlier interval with it.
  KINETIC_FLUX_INTERVAL(jw) = 0.0;
  const int up = BRANCH_UP_SEGMENT(FIRST_BRANCH(jw));
  const int down = BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw));
  for (int n = 1; n <= KINETIC_FLUX_COUNT(jw); ++n) {
    const int f = KINETIC_FLUX_LIST(n, jw);
    for (int i = up; i <= down; ++i)
      for (int k = 1; k <= NLAYERS; ++k) KINETIC_FLUX_SUM(k, i, f) = 0.0;
    KINETIC_FLUX_WATERBODY_SUM(jw, f) = 0.0;
  }
}

}  // namespace tv
