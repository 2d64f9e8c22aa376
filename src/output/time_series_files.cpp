// The time-series files. A record holds the time (Julian day), the step (s),
// the water surface (m), the cell's temperature (deg C), velocity (m/s), the
// segment's flow (m^3/s), the short-wave radiation (W/m^2), the cell's light
// extinction (1/m), the water depth and surface width (m), the shade, the ice
// thickness (m, with ice), then the cell's constituents, epiphyton (g/m^2),
// macrophytes and sediments (g/m^3), derived constituents and kinetic fluxes
// (kg/day). The cell is found afresh at every output: the depth of an entry is
// measured from the moving water surface.
#include "output/time_series_files.h"

#include <vector>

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

bool entries_on() { return TIME_SERIES_OUTPUT_ON && TIME_SERIES_SEGMENT_COUNT > 0; }

// The waterbody that holds segment i: by the header rule (its own segments),
// or by the record rule (the boundary segment just beyond each end too);
// 0 when none does.
int waterbody_of(int i, int widen) {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int lower = BRANCH_UP_SEGMENT(FIRST_BRANCH(jw));
    const int upper = BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw));
    if (lower - widen <= i && i <= upper + widen) return jw;
  }
  return 0;
}

// The layer of entry j in segment i of waterbody jw, or 0 when the depth lies
// at or below the segment's bottom (or names no layer of the grid).
int layer_of(int j, int i, int jw) {
  const double d = TIME_SERIES_OUTPUT_DEPTH(j);
  if (d < 0.0) {
    const int64_t k = whole_part(-d);
    return k >= 1 && k <= NLAYERS ? static_cast<int>(k) : 0;
  }
  for (int k = WATERBODY_SURFACE_LAYER(jw); k <= KBOT(i); ++k)
    if (LAYER_BOTTOM_DEPTH(k, i) > d) return k;
  return 0;
}

// Each name is built in the base name's place, which keeps the last one.
std::vector<std::string> build_names() {
  std::vector<int32_t> segments;
  for (int j = 1; j <= TIME_SERIES_SEGMENT_COUNT; ++j) segments.push_back(TIME_SERIES_SEGMENTS(j));
  std::vector<std::string> names = time_series_file_names(TIME_SERIES_FILE, segments);
  if (!names.empty()) TIME_SERIES_FILE = names.back();
  return names;
}

std::string label_line(int jw) {
  std::string s;
  auto label = [&s](std::string_view l) { s += "  " + std::string(l); };
  for (const char* l : {"    JDAY", "     DLT", "    ELWS", "      T2", "       U", "       Q", "    SRON",
                        "     EXT", "   DEPTH", "   WIDTH", "   SHADE"})
    label(l);
  if (ICE_ON) label("   ICETH");
  for (int j = 1; j <= NACTIVE_CONSTITUENTS; ++j) label(CONSTITUENT_NAME(ACTIVE_CONSTITUENT_LIST(j)).view());
  for (int g = 1; g <= NEPIPHYTONGROUPS; ++g) label("     EPI");
  for (int g = 1; g <= NMACROPHYTEGROUPS; ++g) label("     MAC");
  if (jw > 0) {
    if (SEDIMENT_ON(jw))
      for (const char* l : {"     SED", "    SEDP", "    SEDN", "    SEDC"}) label(l);
    for (int j = 1; j <= DERIVED_OUTPUT_COUNT(jw); ++j) label(DERIVED_NAME(DERIVED_OUTPUT_LIST(j, jw)).view());
    for (int j = 1; j <= KINETIC_FLUX_COUNT(jw); ++j) label(KINETIC_FLUX_SHORT_NAMES(KINETIC_FLUX_LIST(j, jw)).view());
  }
  return s + "\n";
}

// One record of cell (k, i), in a buffer that keeps its room from record to
// record.
const std::string& record(int i, int k, int jw) {
  static std::string s;
  s.clear();
  // Work texts first, in the order the values are taken.
  for (int j = 1; j <= NACTIVE_CONSTITUENTS; ++j) {
    const int c = ACTIVE_CONSTITUENT_LIST(j);
    append_graph_format_text(s, CONSTITUENT_OUTPUT_FORMAT(c).view(),
                             CONSTITUENT_CONCENTRATION(k, i, c) * CONSTITUENT_OUTPUT_MULTIPLIER(c));
    TIME_SERIES_CONSTITUENT_TEXT(j) = std::string_view(s);
    s.clear();
  }
  for (int j = 1; j <= KINETIC_FLUX_COUNT(jw); ++j) {
    const int f = KINETIC_FLUX_LIST(j, jw);
    append_E(s, KINETIC_FLUX(k, i, f) * CELL_VOLUME(k, i) * 86400.0 / 1000.0, 10, 3);
    TIME_SERIES_FLUX_TEXT(j) = std::string_view(s);
    s.clear();
  }
  for (int j = 1; j <= DERIVED_OUTPUT_COUNT(jw); ++j) {
    const int d = DERIVED_OUTPUT_LIST(j, jw);
    append_graph_format_text(s, DERIVED_OUTPUT_FORMAT(d).view(),
                             DERIVED_CONSTITUENT_VALUES(k, i, d) * DERIVED_OUTPUT_MULTIPLIER(d));
    TIME_SERIES_DERIVED_TEXT(j) = std::string_view(s);
    s.clear();
  }
  auto work_text = [](Text<10>& t, double v) {
    append_F(s, v, 10, 3);
    t = std::string_view(s);
    s.clear();
  };
  for (int g = 1; g <= NEPIPHYTONGROUPS; ++g) work_text(TIME_SERIES_EPIPHYTON_TEXT(g), EPI(k, i, g));
  for (int g = 1; g <= NMACROPHYTEGROUPS; ++g) work_text(TIME_SERIES_MACROPHYTE_TEXT(g), MAC(k, i, g));
  if (SEDIMENT_ON(jw)) {
    work_text(TIME_SERIES_SEDIMENT_TEXT[0], SED(k, i));
    work_text(TIME_SERIES_SEDIMENT_TEXT[1], SEDP(k, i));
    work_text(TIME_SERIES_SEDIMENT_TEXT[2], SEDN(k, i));
    work_text(TIME_SERIES_SEDIMENT_TEXT[3], SEDC(k, i));
  }

  append_F(s, JDAY, 10, 3);
  for (double v : {DLT, ELWS(i), T1(k, i), U(k, i), QC(i), 1.06 * SRON(jw), EXT(k, i),
                   LAYER_BOTTOM_DEPTH(KBOT(i), i), CELL_WIDTH(WATERBODY_SURFACE_LAYER(jw), i), SHADE(i)})
    append_F(s, v, 10, 2);
  if (ICE_ON) append_F(s, ICETH(i), 10, 2);
  for (int j = 1; j <= NACTIVE_CONSTITUENTS; ++j) append_right_justified(s, TIME_SERIES_CONSTITUENT_TEXT(j).view());
  for (int g = 1; g <= NEPIPHYTONGROUPS; ++g) append_right_justified(s, TIME_SERIES_EPIPHYTON_TEXT(g).view());
  for (int g = 1; g <= NMACROPHYTEGROUPS; ++g) append_right_justified(s, TIME_SERIES_MACROPHYTE_TEXT(g).view());
  if (SEDIMENT_ON(jw))
    for (const Text<10>& t : TIME_SERIES_SEDIMENT_TEXT) s += t.view();
  for (int j = 1; j <= DERIVED_OUTPUT_COUNT(jw); ++j) append_right_justified(s, TIME_SERIES_DERIVED_TEXT(j).view());
  for (int j = 1; j <= KINETIC_FLUX_COUNT(jw); ++j) append_right_justified(s, TIME_SERIES_FLUX_TEXT(j).view());
  s += '\n';
  return s;
}

}  // namespace

void OPEN_TIME_SERIES_FILES() {
  if (!entries_on()) return;
  const std::vector<std::string> names = build_names();
  for (int j = 1; j <= TIME_SERIES_SEGMENT_COUNT; ++j) {
    const int unit = TIME_SERIES_UNIT(j);
    if (!open_output_file(unit, names[j - 1], false)) return;
    std::string head;
    for (int n = 1; n <= 11; ++n) head += TITLE(n).str() + "\n";
    // A boundary segment has a waterbody only by the record rule: its labels
    // are those of that waterbody.
    int jw = waterbody_of(TIME_SERIES_SEGMENTS(j), 0);
    if (jw == 0) jw = waterbody_of(TIME_SERIES_SEGMENTS(j), 1);
    head += label_line(jw);
    if (!write_output(unit, head)) return;
  }
}

void REOPEN_TIME_SERIES_FILES() {
  if (!entries_on()) return;
  const std::vector<std::string> names = build_names();
  for (int j = 1; j <= TIME_SERIES_SEGMENT_COUNT; ++j) {
    const int unit = TIME_SERIES_UNIT(j);
    if (!open_output_file(unit, names[j - 1], true)) return;
    // Eleven title lines and the label line; the day in columns 1-10 (F10.3).
    if (!cut_back_by_day(unit, 12, 1, 10, 3, REPOSITION_VALUE)) return;
  }
}

void WRITE_TIME_SERIES() {
  if (!entries_on()) return;
  for (int j = 1; j <= TIME_SERIES_SEGMENT_COUNT; ++j) {
    const int i = TIME_SERIES_SEGMENTS(j);
    if (i < 1 || i > NSEGMENTS) continue;
    const int jw = waterbody_of(i, 1);
    if (jw == 0) continue;
    const int k = layer_of(j, i, jw);
    if (k == 0) continue;
    if (!write_output(TIME_SERIES_UNIT(j), record(i, k, jw))) return;
  }
}

}  // namespace tv
