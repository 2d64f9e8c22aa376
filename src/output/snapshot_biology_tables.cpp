// The snapshot's biology tables: organic sediment and its phosphorus,
// nitrogen and carbon (g/m^3), epiphyton (g/m^2), macrophytes (g/m^3) with
// the concentration of every plant column and the factor that limits its
// growth, and the factor that limits the growth of every algal and epiphyton
// group, each cell marked with the letter of its smallest factor (P, N, C or
// S, L). The tables share the snapshot tables' printed positions and page.
#include "output/snapshot_biology_tables.h"

#include <algorithm>
#include <string>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "output/output_text.h"
#include "output/pending_state.h"

namespace tv {

namespace {

// The first of the four factors, in their fixed order, whose value is the
// smallest: a blank, its letter, and its value in F8.4.
std::string limitation_text(double p, double n, double c, char c_letter, double l) {
  const double m = std::min(std::min(p, n), std::min(c, l));
  char letter = 'L';
  double v = l;
  if (p == m) {
    letter = 'P';
    v = p;
  } else if (n == m) {
    letter = 'N';
    v = n;
  } else if (c == m) {
    letter = c_letter;
    v = c;
  }
  std::string text(" ");
  text += letter;
  append_F(text, v, 8, 4);
  return text;
}

// A concentration table in F10.2: cells from KT to each segment's bottom.
template <class Value>
void concentration_table(SnapshotTableLayout& t, std::string_view title, Value value) {
  for (int p = t.first; p <= t.count; ++p) {
    const int seg = t.seg(p);
    for (int k = t.kt; k <= KBOT(seg); ++k) CELL_VALUE_TEXT(k, p) = edit_F(value(k, seg), 10, 2);
  }
  t.page_step();
  t.date_block("    Julian Date ", title);
  t.segment_header();
  t.layer_rows([](int k, int p) { return CELL_VALUE_TEXT(k, p).view(); });
}

// The first column that layer k of segment seg holds: its own, except in the
// surface layer, which holds the columns from the segment's surface layer on.
int first_column(const SnapshotTableLayout& t, int k, int seg) { return k == t.kt ? KTI(seg) : k; }

// " Layer  Depth" and the column numbers KTI .. KBOT of the segment.
void column_header(SnapshotTableLayout& t, int seg) {
  t.out += " Layer  Depth";
  for (int j = KTI(seg); j <= KBOT(seg); ++j) append_I(t.out, j, 10);
  t.out += "\n";
}

// Rows KT .. KBOT(seg) of a column or limitation table.
template <class Cell>
void column_rows(SnapshotTableLayout& t, int seg, Cell cell) {
  const int down = BRANCH_DOWN_SEGMENT(FIRST_BRANCH(t.jw));
  for (int k = t.kt; k <= KBOT(seg); ++k) {
    t.out += " ";
    append_I(t.out, k, 4);
    append_F(t.out, LAYER_CENTRE_DEPTH(k, down), 8, 2);
    for (int j = KTI(seg); j <= KBOT(seg); ++j) t.out += cell(j, k);
    t.out += "\n";
  }
}

// The column table and the limitation table of macrophyte group m at seg.
void macrophyte_segment_tables(SnapshotTableLayout& t, int seg, int m) {
  MACROPHYTE_COLUMN_TEXT.fill(Text<10>());
  for (int k = t.kt; k <= KBOT(seg); ++k)
    for (int j = first_column(t, k, seg); j <= KBOT(seg); ++j)
      MACROPHYTE_COLUMN_TEXT(k, j) = edit_F(MACROPHYTE_COLUMN_CONCENTRATION(j, k, seg, m), 10, 2);
  t.page_step();
  t.date_block("    Julian Date ", " hours     Macrophyte Columns g/m^3");
  t.out += "       Segment   ";
  put(t.out, as_I(seg, 8), "\n");
  column_header(t, seg);
  column_rows(t, seg, [](int j, int k) { return MACROPHYTE_COLUMN_TEXT(k, j).view(); });

  // The limitation table follows on the same page, without a date.
  t.out += "       Macrophyte Limitation Segment   ";
  put(t.out, as_I(seg, 8), "\n");
  column_header(t, seg);
  // Only this segment's and group's cells are printed: they are the ones
  // blanked and rewritten.
  for (int k = 1; k <= NLAYERS; ++k)
    for (int j = 1; j <= NLAYERS; ++j) MACROPHYTE_LIMIT_TEXT(j, k, seg, m) = Text<10>();
  for (int k = t.kt; k <= KBOT(seg); ++k)
    for (int j = first_column(t, k, seg); j <= KBOT(seg); ++j)
      MACROPHYTE_LIMIT_TEXT(j, k, seg, m) =
          limitation_text(MACROPHYTE_PHOSPHORUS_LIMIT(k, seg, m), MACROPHYTE_NITROGEN_LIMIT(k, seg, m),
                          MACROPHYTE_CARBON_LIMIT(k, seg, m), 'C', MACROPHYTE_LIGHT_LIMIT(j, k, seg, m));
  column_rows(t, seg, [seg, m](int j, int k) { return MACROPHYTE_LIMIT_TEXT(j, k, seg, m).view(); });
}

// A limiting-factor table of an algal or epiphyton group.
template <class Cell>
void limiting_factor_table(SnapshotTableLayout& t, std::string_view group_text, int group, Cell text) {
  t.page_step();
  for (int p = t.first; p <= t.count; ++p) {
    const int seg = t.seg(p);
    for (int k = t.kt; k <= KBOT(seg); ++k) LIMITING_FACTOR_TEXT(k, seg) = text(k, seg);
  }
  static std::string title;
  title.clear();
  put(title, group_text, as_I0(group), " limiting factor");
  t.date_block("    Julian Date", title);
  t.segment_header();
  t.layer_rows([&t](int k, int p) { return LIMITING_FACTOR_TEXT(k, t.seg(p)).view(); });
}

}  // namespace

void PRINT_SNAPSHOT_BIOLOGY_TABLES(SnapshotTableLayout& t) {
  const int jw = t.jw;

  // Organic sediments.
  if (SEDIMENT_PRINT_ON(jw)) {
    concentration_table(t, " hours     Organic sediments, g/m^3", [](int k, int i) { return SED(k, i); });
    concentration_table(t, " hours     Organic phosphorus sediments, g/m^3", [](int k, int i) { return SEDP(k, i); });
    concentration_table(t, " hours     Organic nitrogen sediments, g/m^3", [](int k, int i) { return SEDN(k, i); });
    concentration_table(t, " hours     Organic carbon sediments, g/m^3", [](int k, int i) { return SEDC(k, i); });
  }

  // Epiphyton, one table per printed group.
  for (int je = 1; je <= NEPIPHYTONGROUPS; ++je)
    if (EPIPHYTON_PRINT_ON(jw, je))
      concentration_table(t, " hours     Epiphyton, g/m^2", [je](int k, int i) { return EPI(k, i, je); });

  // Macrophytes: the concentration, then per printed position its columns
  // and their limitation.
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
    CELL_VALUE_TEXT.fill(Text<10>());
    if (!MACROPHYTE_OUTPUT_ON(jw, m)) continue;
    concentration_table(t, " hours     Macrophyte, g/m^3", [m](int k, int i) { return MAC(k, i, m); });
    for (int p = t.first; p <= t.count; ++p) macrophyte_segment_tables(t, t.seg(p), m);
  }

  // Limiting factors of algal growth, in every waterbody's snapshot, and of
  // epiphyton growth.
  for (int ja = 1; ja <= NALGALGROUPS; ++ja)
    if (ALGAL_LIMITATION_PRINT_ON(ja))
      limiting_factor_table(t, " hours    Algal group ", ja, [ja](int k, int i) {
        return limitation_text(ALGAL_PHOSPHORUS_LIMITATION(k, i, ja), ALGAL_NITROGEN_LIMITATION(k, i, ja),
                               ALGAL_SILICA_LIMITATION(k, i, ja), 'S', ALGAL_LIGHT_LIMITATION(k, i, ja));
      });
  for (int je = 1; je <= NEPIPHYTONGROUPS; ++je)
    if (EPIPHYTON_PRINT_ON(jw, je))
      limiting_factor_table(t, " hours    Epiphyton group ", je, [je](int k, int i) {
        return limitation_text(EPIPHYTON_PHOSPHORUS_LIMITATION(k, i, je), EPIPHYTON_NITROGEN_LIMITATION(k, i, je),
                               EPIPHYTON_SILICA_LIMITATION(k, i, je), 'S', EPIPHYTON_LIGHT_LIMITATION(k, i, je));
      });
}

}  // namespace tv
