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

std::string record(int i, int k, int jw) {
  // Work texts first, in the order the values are taken.
  for (int j = 1; j <= NACTIVE_CONSTITUENTS; ++j) {
    const int s = ACTIVE_CONSTITUENT_LIST(j);
    TIME_SERIES_CONSTITUENT_TEXT(j) =
        graph_format_text(CONSTITUENT_OUTPUT_FORMAT(s).view(), CONSTITUENT_CONCENTRATION(k, i, s) * CONSTITUENT_OUTPUT_MULTIPLIER(s));
  }
  for (int j = 1; j <= KINETIC_FLUX_COUNT(jw); ++j) {
    const int f = KINETIC_FLUX_LIST(j, jw);
    TIME_SERIES_FLUX_TEXT(j) = edit_E(KINETIC_FLUX(k, i, f) * CELL_VOLUME(k, i) * 86400.0 / 1000.0, 10, 3);
  }
  for (int j = 1; j <= DERIVED_OUTPUT_COUNT(jw); ++j) {
    const int d = DERIVED_OUTPUT_LIST(j, jw);
    TIME_SERIES_DERIVED_TEXT(j) =
        graph_format_text(DERIVED_OUTPUT_FORMAT(d).view(), DERIVED_CONSTITUENT_VALUES(k, i, d) * DERIVED_OUTPUT_MULTIPLIER(d));
  }
  for (int g = 1; g <= NEPIPHYTONGROUPS; ++g) TIME_SERIES_EPIPHYTON_TEXT(g) = edit_F(EPI(k, i, g), 10, 3);
  for (int g = 1; g <= NMACROPHYTEGROUPS; ++g) TIME_SERIES_MACROPHYTE_TEXT(g) = edit_F(MAC(k, i, g), 10, 3);
  if (SEDIMENT_ON(jw)) {
    TIME_SERIES_SEDIMENT_TEXT[0] = edit_F(SED(k, i), 10, 3);
    TIME_SERIES_SEDIMENT_TEXT[1] = edit_F(SEDP(k, i), 10, 3);
    TIME_SERIES_SEDIMENT_TEXT[2] = edit_F(SEDN(k, i), 10, 3);
    TIME_SERIES_SEDIMENT_TEXT[3] = edit_F(SEDC(k, i), 10, 3);
  }

  std::string s = edit_F(JDAY, 10, 3);
  for (double v : {DLT, ELWS(i), T1(k, i), U(k, i), QC(i), 1.06 * SRON(jw), EXT(k, i),
                   LAYER_BOTTOM_DEPTH(KBOT(i), i), CELL_WIDTH(WATERBODY_SURFACE_LAYER(jw), i), SHADE(i)})
    s += edit_F(v, 10, 2);
  if (ICE_ON) s += edit_F(ICETH(i), 10, 2);
  for (int j = 1; j <= NACTIVE_CONSTITUENTS; ++j) s += right_justified(TIME_SERIES_CONSTITUENT_TEXT(j).view());
  for (int g = 1; g <= NEPIPHYTONGROUPS; ++g) s += right_justified(TIME_SERIES_EPIPHYTON_TEXT(g).view());
  for (int g = 1; g <= NMACROPHYTEGROUPS; ++g) s += right_justified(TIME_SERIES_MACROPHYTE_TEXT(g).view());
  if (SEDIMENT_ON(jw))
    for (const Text<10>& t : TIME_SERIES_SEDIMENT_TEXT) s += t.str();
  for (int j = 1; j <= DERIVED_OUTPUT_COUNT(jw); ++j) s += right_justified(TIME_SERIES_DERIVED_TEXT(j).view());
  for (int j = 1; j <= KINETIC_FLUX_COUNT(jw); ++j) s += right_justified(TIME_SERIES_FLUX_TEXT(j).view());
  return s + "\n";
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
