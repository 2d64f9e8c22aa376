// The snapshot tables: per-segment surface rows (water surface in m, its
// deviation in m positive downwards, ice thickness in m, sediment oxygen
// demand in g/m^2/day), then one layer x segment table per printed variable:
// the hydrodynamic fields, the active constituents and the derived ones, each
// written with its graph.npt format and multiplier. Tables are paged: a page
// header opens the first table of every block and every table after a page
// has filled.
#include "output/snapshot_tables.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/text_io.h"
#include "output/output_text.h"
#include "output/pending_state.h"
#include "output/snapshot_biology_tables.h"

namespace tv {

void SnapshotTableLayout::page_step() {
  if (page_break) {
    put(out, "1", TITLE(1).view(), "\n");
    for (int n = 2; n <= 11; ++n) put(out, ' ', TITLE(n).view(), '\n');
    out += "\n";
    line_count = NLAYERS - kt + 14;
  }
  line_count += NLAYERS - kt + 11;
  page_break = line_count > 72;
}

void SnapshotTableLayout::date_block(std::string_view day_label, std::string_view title) {
  const int64_t days = whole_part(jday);
  out += "\n";
  out += " ";
  put(out, MONTH_NAME.view(), " ", as_I0(GDAY), ", ", as_I0(YEAR), day_label, " ", as_I0(days), " days ",
      as_F((jday - static_cast<double>(days)) * 24.0, 0, 2), title, "\n");
  out += "\n";
}

void SnapshotTableLayout::segment_header() {
  out += " Layer  Depth";
  for (int p = first; p <= count; ++p) append_I(out, seg(p), 10);
  out += "\n";
}

namespace {

// The branch whose segment range, widened by one segment at each end, holds
// the segment: the first in branch order.
int branch_of(int seg) {
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    if (BRANCH_UP_SEGMENT(jb) - 1 <= seg && seg <= BRANCH_DOWN_SEGMENT(jb) + 1) return jb;
  return 0;
}

// A per-segment surface row: label, optionally the segment numbers, and the
// value texts of row 1 of CELL_VALUE_TEXT.
template <class Value>
void surface_row(SnapshotTableLayout& t, const char* label, bool numbers, Value value) {
  for (int p = t.first; p <= t.count; ++p) CELL_VALUE_TEXT(1, p) = value(t.seg(p));
  t.out += "\n";
  put(t.out, label, "\n\n");
  // A row of no position is an empty line.
  const bool any = t.first <= t.count;
  if (numbers) {
    if (any) t.out += "  ";
    for (int p = t.first; p <= t.count; ++p) append_I(t.out, t.seg(p), 10);
    t.out += "\n";
  }
  if (any) t.out.append(numbers ? 2 : 3, ' ');
  for (int p = t.first; p <= t.count; ++p) t.out += CELL_VALUE_TEXT(1, p).view();
  t.out += "\n";
}

// One layer table: the cells of every printed position from KT to the
// segment's bottom, then page step, date block, segment header and rows.
template <class Value>
void layer_table(SnapshotTableLayout& t, std::string_view day_label, std::string_view title, Value value) {
  for (int p = t.first; p <= t.count; ++p) {
    const int seg = t.seg(p);
    for (int k = t.kt; k <= KBOT(seg); ++k) CELL_VALUE_TEXT(k, p) = value(k, seg);
  }
  t.page_step();
  t.date_block(day_label, title);
  t.segment_header();
  t.layer_rows([](int k, int p) { return CELL_VALUE_TEXT(k, p).view(); });
}

// A table's title: its text and the variable's name, in a buffer that keeps
// its room.
std::string_view title_text(std::string_view text, std::string_view name) {
  static std::string s;
  s.clear();
  put(s, text, name);
  return s;
}

}  // namespace

const std::string& PRINT_SNAPSHOT_TABLES(double jday, int count, int deepest, const Array<Integer, 2>& segments) {
  // The tables are written into a buffer that keeps its room from record to
  // record: the layout holds it while they are written.
  static std::string text;
  SnapshotTableLayout t;
  t.out.swap(text);
  t.out.clear();
  t.jday = jday;
  t.jw = JW;
  t.kt = WATERBODY_SURFACE_LAYER(JW);
  t.deepest = deepest;
  t.count = count;
  t.segments = &segments;

  // 1. Printed positions: listed segments of the model's first branch that lie
  // upstream of its current upstream segment are left out. The last position
  // is always printed.
  int br = 1;
  for (int p = 1; p <= count - 1; ++p) {
    if (CUS(br) > t.seg(p) && br == 1) t.first = p + 1;
    if (t.seg(p + 1) > BRANCH_DOWN_SEGMENT(br) && br < NBRANCHES) br = br + 1;
  }
  SNAPSHOT_FIRST_ACTIVE_POSITION(JW) = t.first;
  SNAPSHOT_INACTIVE_COUNT(JW) = t.first - 1;

  // 2. Surface rows.
  const int kt = t.kt;
  surface_row(t, "          Water Surface, m", true, [kt](int seg) {
    const int jb = branch_of(seg);
    const double slope_cosine = jb > 0 ? SLOPE_COSINE(jb) : 1.0;
    return edit_F(LAYER_TOP_ELEVATION(kt, seg) - Z(seg) * slope_cosine, 10, 3);
  });
  surface_row(t, "          Water Surface Deviation (positive downwards), m", true,
              [](int seg) { return edit_F(Z(seg), 10, 4); });
  if (ICE_COMPUTATION_ON(JW))
    surface_row(t, "          Ice Thickness, m", false, [](int seg) { return edit_F(ICETH(seg), 10, 3); });
  if (DO_ON)
    surface_row(t, "          Sediment Oxygen Demand, g/m^2/day", false,
                [](int seg) { return edit_F(SEDIMENT_OXYGEN_DEMAND(seg) * 86400.0, 10, 3); });

  // 3. Cells below a segment's bottom print blank in every table.
  CELL_VALUE_TEXT.fill(Text<10>());

  // 4-8. Hydrodynamic tables; slot 1 counts whole steps, slots 7-15 are terms
  // of the step's momentum equation, shown as their change over the step DLT.
  for (int jh = 1; jh <= NHYDRODYNAMIC_FIELDS; ++jh) {
    if (!HYDRO_PRINT_ON(jh, JW)) continue;
    const std::string_view format = HYDRO_OUTPUT_FORMAT(jh).view();
    const double multiplier = HYDRO_OUTPUT_MULTIPLIER(jh);
    layer_table(t, "    Julian day = ", title_text(" hours   ", HYDRO_LONG_NAME(jh).view()), [&](int k, int seg) {
      const double v = HYDRODYNAMIC_FIELD(k, seg, jh);
      if (jh == 1) return graph_format_text(format, whole_part(v));
      if (jh >= 7) return graph_format_text(format, v * DLT);
      return graph_format_text(format, v * multiplier);
    });
  }
  if (CONSTITUENTS_ON) {
    for (int j = 1; j <= NACTIVE_CONSTITUENTS; ++j) {
      const int jc = ACTIVE_CONSTITUENT_LIST(j);
      if (!CONSTITUENT_PRINT_ON(jc, JW)) continue;
      const std::string_view format = CONSTITUENT_OUTPUT_FORMAT(jc).view();
      const double multiplier = CONSTITUENT_OUTPUT_MULTIPLIER(jc);
      const std::string_view title = title_text(" hours   ", CONSTITUENT_LONG_NAME(jc).view());
      layer_table(t, "    Julian Date ", title, [&](int k, int seg) {
        return graph_format_text(format, CONSTITUENT_CONCENTRATION(k, seg, jc) * multiplier);
      });
    }
    for (int jd = 1; jd <= NDERIVED_CONSTITUENTS; ++jd) {
      if (!DERIVED_PRINT_ON(jd, JW)) continue;
      const std::string_view format = DERIVED_OUTPUT_FORMAT(jd).view();
      const double multiplier = DERIVED_OUTPUT_MULTIPLIER(jd);
      layer_table(t, "    Julian Date ", title_text(" hours    ", DERIVED_LONG_NAME(jd).view()), [&](int k, int seg) {
        return graph_format_text(format, DERIVED_CONSTITUENT_VALUES(k, seg, jd) * multiplier);
      });
    }
    PRINT_SNAPSHOT_BIOLOGY_TABLES(t);
  }
  text.swap(t.out);
  return text;
}

}  // namespace tv
