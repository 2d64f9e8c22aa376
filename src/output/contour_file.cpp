// The contour file of a waterbody in its classic layout: on each contour date
// the tributary flows (m^3/s), temperatures (deg C) and concentrations, then
// per branch the inflow and outflow (m^3/s) and the fields of its current
// segments: face areas BHR (m^2), velocities U (m/s), flows QC (m^3/s), surface
// deviations Z (m), surface cells KTI, temperature (deg C), printed
// constituents, epiphyton (g/m^2), sediments and macrophytes (g/m^3) and, with
// constituents on, printed derived variables. A waterbody whose contour word
// is "      ON" is written in the zone layout instead; the word is read again
// at every write. Repositioning on a restarted run is the same for both
// layouts.
#include "output/contour_file.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/text_io.h"
#include "output/contour_zone.h"
#include "output/output_io.h"
#include "output/output_state.h"
#include "output/output_text.h"
#include "output/pending_state.h"

namespace tv {

namespace {

std::string& record_text() {
  static std::string s;
  s.clear();
  return s;
}

bool zone_layout(int jw) { return CONTOUR_ZONE_FORMAT_SWITCH(jw) == "      ON"; }

// E13.6 values, k to a line, two blanks between them.
template <class Value>
void append_e(std::string& s, int n, int k, Value value) {
  append_value_lines(s, n, k, 2, [&](int j) { return edit_E(value(j), 13, 6); });
}

// A labelled block: the label in A38, then its values nine to a line.
template <class Field>
void append_block(std::string& s, std::string_view label, int n, Field field) {
  append_A(s, label, 38);
  s += '\n';
  append_value_lines(s, n, 9, 2, field);
}

// One block per current segment of the branch, over the layers first..KBOT.
template <class Cell>
void per_segment(std::string& s, std::string_view label, int jb, int first, Cell cell) {
  for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
    append_block(s, label, KBOT(i) - first + 1, [&](int j) { return edit_E(cell(first + j - 1, i), 13, 6); });
}

void branch_section(std::string& s, int jw, int jb, int kt) {
  const int cus = CUS(jb);
  const int ds = BRANCH_DOWN_SEGMENT(jb);
  const int n = ds - cus + 1;
  put(s, as_I(cus, 8), "\n");
  append_e(s, 2, 9, [&](int j) { return j == 1 ? QIN(jb) : BRANCH_TOTAL_OUTFLOW(jb); });
  // The face below the surface layer down: the surface layer has no BHR of its own.
  per_segment(s, "BHR", jb, kt + 1, [](int k, int i) { return BHR(k, i); });
  per_segment(s, "U", jb, kt, [](int k, int i) { return U(k, i); });
  append_block(s, "QC", n, [&](int j) { return edit_E(QC(cus + j - 1), 13, 6); });
  append_block(s, "Z", n, [&](int j) { return edit_E(Z(cus + j - 1), 13, 6); });
  append_block(s, "KTI", n, [&](int j) { return edit_I(KTI(cus + j - 1), 8); });
  per_segment(s, "Temperature", jb, kt, [](int k, int i) { return T2(k, i); });
  for (int a = 1; a <= NACTIVE_CONSTITUENTS; ++a) {
    const int c = ACTIVE_CONSTITUENT_LIST(a);
    if (!CONSTITUENT_PRINT_ON(c, jw)) continue;
    per_segment(s, CONSTITUENT_LONG_NAME(c).view(), jb, kt,
                [c](int k, int i) { return CONSTITUENT_CONCENTRATION(k, i, c) * CONSTITUENT_OUTPUT_MULTIPLIER(c); });
  }
  for (int g = 1; g <= NEPIPHYTONGROUPS; ++g)
    if (EPIPHYTON_PRINT_ON(jw, g)) per_segment(s, "Epiphyton", jb, kt, [g](int k, int i) { return EPI(k, i, g); });
  if (SEDIMENT_PRINT_ON(jw)) {
    per_segment(s, "Sediment", jb, kt, [](int k, int i) { return SED(k, i); });
    per_segment(s, "Sediment P", jb, kt, [](int k, int i) { return SEDP(k, i); });
    per_segment(s, "Sediment N", jb, kt, [](int k, int i) { return SEDN(k, i); });
    per_segment(s, "Sediment C", jb, kt, [](int k, int i) { return SEDC(k, i); });
  }
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
    if (!MACROPHYTE_OUTPUT_ON(jw, m)) continue;
    // Per layer of the segment, the concentrations of its columns KTI..KBOT.
    for (int i = cus; i <= ds; ++i) {
      const int columns = KBOT(i) - KTI(i) + 1 > 0 ? KBOT(i) - KTI(i) + 1 : 0;
      const int layers = KBOT(i) - kt + 1 > 0 ? KBOT(i) - kt + 1 : 0;
      append_block(s, "Macrophytes", layers * columns, [&](int j) {
        const int k = kt + (j - 1) / columns;
        const int col = KTI(i) + (j - 1) % columns;
        return edit_E(MACROPHYTE_COLUMN_CONCENTRATION(col, k, i, m), 13, 6);
      });
    }
  }
  if (!CONSTITUENTS_ON) return;
  for (int a = 1; a <= DERIVED_OUTPUT_COUNT(jw); ++a) {
    const int d = DERIVED_OUTPUT_LIST(a, jw);
    if (!DERIVED_PRINT_ON(d, jw)) continue;
    // One block for the branch: segment after segment, each from KT down.
    int count = 0;
    for (int i = cus; i <= ds; ++i) count += KBOT(i) - kt + 1 > 0 ? KBOT(i) - kt + 1 : 0;
    append_A(s, DERIVED_LONG_NAME(d).view(), 38);
    s += '\n';
    int j = 0;
    for (int i = cus; i <= ds; ++i) {
      for (int k = kt; k <= KBOT(i); ++k) {
        ++j;
        append_F(s, DERIVED_CONSTITUENT_VALUES(k, i, d) * DERIVED_OUTPUT_MULTIPLIER(d), 10, 3);
        if (j % 9 == 0 || j == count)
          s += '\n';
        else
          s += "  ";
      }
    }
    if (count == 0) s += '\n';
  }
}

void classic_header(int jw) {
  std::string& s = record_text();
  for (int t = 1; t <= 11; ++t) s += TITLE(t).str() + "\n";
  put(s, as_I(NBRANCHES, 8), "\n");
  append_value_lines(s, 2, 8, 2, [](int j) { return edit_I(j == 1 ? NSEGMENTS : NLAYERS, 8); });
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    const int us = BRANCH_UP_SEGMENT(jb);
    const int ds = BRANCH_DOWN_SEGMENT(jb);
    append_value_lines(s, 2, 9, 2, [&](int j) { return edit_I(j == 1 ? us : ds, 8); });
    append_value_lines(s, ds - us + 1, 9, 2, [&](int j) { return edit_I(KBOT(us + j - 1), 8); });
  }
  append_e(s, NSEGMENTS, 8, [](int i) { return SEGMENT_LENGTH(i); });
  append_e(s, NLAYERS * NWATERBODIES, 8,
           [](int v) { return LAYER_HEIGHT((v - 1) % NLAYERS + 1, (v - 1) / NLAYERS + 1); });
  put(s, as_I(NACTIVE_CONSTITUENTS, 8), "\n");
  for (int a = 1; a <= NACTIVE_CONSTITUENTS; ++a) s += CONSTITUENT_SHORT_NAME(ACTIVE_CONSTITUENT_LIST(a)).str() + "\n";
  if (NACTIVE_CONSTITUENTS == 0) s += '\n';
  write_output(CONTOUR_UNIT(jw), s);
}

void classic_section(int jw) {
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  std::string& s = record_text();
  s += "New date ";
  append_F(s, JDAY, 12, 4);
  s += "     ";
  append_A(s, MONTH_NAME.view(), 9);
  s += "     ";
  append_I(s, GDAY, 2);
  s += "     ";
  append_I(s, YEAR, 4);
  s += '\n';
  put(s, as_I(kt, 8), "\n");
  // The tributaries of the control file; the structure entries after them are not written.
  append_e(s, NTRIBUTARIES, 9, [](int t) { return QTR(t); });
  append_e(s, NTRIBUTARIES, 9, [](int t) { return TTR(t); });
  for (int t = 1; t <= NTRIBUTARIES; ++t)
    for (int p = 1; p <= TRIBUTARY_CONSTITUENT_COUNT(t); ++p) {
      const int c = TRIBUTARY_CONSTITUENT_LIST(p, t);
      if (CONSTITUENT_PRINT_ON(c, jw)) s += edit_E(CTR(c, t), 13, 6) + "\n";
    }
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) branch_section(s, jw, jb, kt);
  write_output(CONTOUR_UNIT(jw), s);
}

}  // namespace

void WRITE_CONTOUR_HEADER(int jw) {
  if (zone_layout(jw)) {
    contour_zone_distances(jw);
    contour_zone_header(jw);
  } else {
    classic_header(jw);
  }
}

void REPOSITION_CONTOUR_FILE(int jw) {
  // The zone layout's distances are computed on every run; its file holds no
  // "New date" line, so the scan below leaves it at its end.
  if (zone_layout(jw)) contour_zone_distances(jw);
  REPOSITION_DAY = 0.0;
  UnitFile* f = units::get(CONTOUR_UNIT(jw));
  if (!f) return;
  const double restart_day = printed_day(JDAY, 12, 4);
  const int64_t offset = cut_offset(f->path(), 0, [&](std::string_view line) {
    if (line.substr(0, 8) != "New date") return false;
    if (!read_day_field(line, 10, 12, REPOSITION_DAY)) return false;
    return REPOSITION_DAY > restart_day;
  });
  REPOSITION_DAY = 0.0;
  cut_back(CONTOUR_UNIT(jw), offset);
}

void WRITE_CONTOUR(int jw) {
  if (!CONTOUR_OUTPUT_ON(jw)) return;
  if (zone_layout(jw))
    contour_zone_section(jw);
  else
    classic_section(jw);
}

}  // namespace tv
