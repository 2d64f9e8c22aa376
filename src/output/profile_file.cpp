// The profile file of a waterbody: on each profile date the vertical profiles
// at the listed segments, surface layer down to each segment's bottom layer,
// of temperature (deg C), of every printed active constituent and, with
// constituents on, of every listed derived variable (each times its graph.npt
// multiplier, in the unit of its long name). The header describes the
// variables, the segments, the layer heights (m) and carries the profiles at
// the opening of the file; the date line gives the day, the calendar date, the
// surface layer and the surface deviation Z (m) at the waterbody's outlet.
#include "output/profile_file.h"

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

// The largest count that the header's I8 field shows.
constexpr int32_t MAX_PROFILE_DATES = 99999999;

// One record text per call, its capacity kept from one date to the next.
std::string& record_text() {
  static std::string s;
  s.clear();
  return s;
}

// The profile dates from START_DAY to END_DAY that the schedule will write,
// stepping with the interval of the list entry in force. An interval too small
// to move the running day (or a count past the field) stops at the largest
// count the header shows instead of counting for ever.
int32_t expected_profile_dates(int jw) {
  int32_t count = 0;
  if (NDATESMAX < 1) return count;
  double day = START_DAY;
  int p = PROFILE_OUTPUT_DATE_INDEX(jw);
  while (day <= END_DAY) {
    if (count == MAX_PROFILE_DATES) break;
    count += 1;
    const double next = day + PROFILE_OUTPUT_FREQUENCY(p, jw);
    const bool advances = p < NDATESMAX && next >= PROFILE_OUTPUT_DATES(p + 1, jw);
    if (next == day && !advances) return MAX_PROFILE_DATES;
    day = next;
    if (advances) p += 1;
  }
  return count;
}

// A block: the label in 8 columns, the count of layers KT..KBOT in I4, then
// the values from the surface down, 8 to a line.
template <class Field>
void append_block(std::string& s, std::string_view label, int kt, int kb, int gap, Field field) {
  append_A(s, label, 8);
  append_I(s, kb - kt + 1, 4);
  s += '\n';
  append_value_lines(s, kb - kt + 1, 8, gap, [&](int j) { return field(kt + j - 1); });
}

// The variable blocks of a profile. The initial profiles of the header write
// constituents and derived variables in E13.6 with one blank between values
// and list every derived variable of the waterbody; the dated ones use two
// blanks and write derived variables only while constituents are simulated.
void append_profiles(std::string& s, int jw, bool initial) {
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  const int n = PROFILE_OUTPUT_SEGMENT_COUNT(jw);
  const int gap = initial ? 1 : 2;
  for (int p = 1; p <= n; ++p) {
    const int i = PROFILE_OUTPUT_SEGMENTS(p, jw);
    append_block(s, "TEMP    ", kt, KBOT(i), 0, [&](int k) { return edit_F(T2(k, i), 10, 2); });
  }
  for (int j = 1; j <= NACTIVE_CONSTITUENTS; ++j) {
    const int q = ACTIVE_CONSTITUENT_LIST(j);
    if (!CONSTITUENT_PRINT_ON(q, jw)) continue;
    const std::string label = left_justified(CONSTITUENT_NAME(q).view());
    for (int p = 1; p <= n; ++p) {
      const int i = PROFILE_OUTPUT_SEGMENTS(p, jw);
      append_block(s, label, kt, KBOT(i), gap, [&](int k) {
        return edit_E(CONSTITUENT_CONCENTRATION(k, i, q) * CONSTITUENT_OUTPUT_MULTIPLIER(q), 13, 6);
      });
    }
  }
  if (!initial && !CONSTITUENTS_ON) return;
  for (int j = 1; j <= DERIVED_OUTPUT_COUNT(jw); ++j) {
    const int d = DERIVED_OUTPUT_LIST(j, jw);
    const std::string label = left_justified(DERIVED_NAME(d).view());
    for (int p = 1; p <= n; ++p) {
      const int i = PROFILE_OUTPUT_SEGMENTS(p, jw);
      append_block(s, label, kt, KBOT(i), gap, [&](int k) {
        return edit_E(DERIVED_CONSTITUENT_VALUES(k, i, d) * DERIVED_OUTPUT_MULTIPLIER(d), 13, 6);
      });
    }
  }
}

// Lines of the header before the first line the restart scan examines: the
// title, the counts, the segment lines, the switch lines and the long names,
// counted with this run's dimensions.
int header_skip_lines(int jw) {
  const int n = PROFILE_OUTPUT_SEGMENT_COUNT(jw);
  const int items = NCONSTITUENTS + 24;
  const int segment_lines = n > 0 ? (n + 9) / 10 : 1;
  return 11 + 1 + segment_lines + (items + 19) / 20 + items;
}

}  // namespace

void WRITE_PROFILE_HEADER(int jw) {
  DATES_BEFORE_END_COUNT = expected_profile_dates(jw);
  PROFILE_OUTPUT_DATE_INDEX(jw) = 1;

  const int n = PROFILE_OUTPUT_SEGMENT_COUNT(jw);
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  std::string& s = record_text();
  // 1. Title.
  for (int t = 1; t <= 11; ++t) s += TITLE(t).str() + "\n";
  // 2. Counts.
  for (int64_t v : {int64_t{NLAYERS}, int64_t{n}, int64_t{DATES_BEFORE_END_COUNT}, int64_t{NCONSTITUENTS},
                    int64_t{NDERIVED_CONSTITUENTS},
                    int64_t{NACTIVE_CONSTITUENTS} + DERIVED_OUTPUT_COUNT(jw) + 1,
                    int64_t{PROFILE_OUTPUT_DATE_INDEX(jw)}, int64_t{kt}})
    append_I(s, v, 8);
  put(s, as_L(CONSTITUENTS_ON, 2), "\n");
  // 3. Segments.
  append_value_lines(s, n, 10, 0, [&](int p) { return edit_I(PROFILE_OUTPUT_SEGMENTS(p, jw), 8); });
  // 4. Switches: temperature always on, then characters 6-8 of each print word.
  const int items = NCONSTITUENTS + 24;
  append_value_lines(s, items, 20, 0, [&](int m) {
    if (m == 1) return std::string("  ON");
    const std::string_view word =
        m <= NCONSTITUENTS + 1 ? CONSTITUENT_OUTPUT_SWITCH(m - 1, jw).view() : DERIVED_OUTPUT_SWITCH(m - 1 - NCONSTITUENTS, jw).view();
    std::string item(1, ' ');
    item.append(word.substr(5, 3));
    return item;
  });
  // 5. Long names, 43 characters each.
  s += "Temperature, \xF8" "C";  // the degree sign of code page 437
  s.append(43 - 15, ' ');
  s += '\n';
  for (int q = 1; q <= NCONSTITUENTS; ++q) s += left_justified(CONSTITUENT_LONG_NAME(q).view()) + "\n";
  for (int d = 1; d <= NDERIVED_CONSTITUENTS; ++d) s += left_justified(DERIVED_LONG_NAME(d).view()) + "\n";
  // 6. Variable numbers: temperature, the active constituents, the derived list.
  const int m = 1 + NACTIVE_CONSTITUENTS + DERIVED_OUTPUT_COUNT(jw);
  append_value_lines(s, m, 20, 0, [&](int v) {
    if (v == 1) return edit_I(1, 4);
    if (v <= 1 + NACTIVE_CONSTITUENTS) return edit_I(ACTIVE_CONSTITUENT_LIST(v - 1) + 1, 4);
    return edit_I(DERIVED_OUTPUT_LIST(v - 1 - NACTIVE_CONSTITUENTS, jw) + NCONSTITUENTS + 1, 4);
  });
  // 7. Multipliers.
  append_value_lines(s, items, 10, 0, [&](int v) {
    if (v == 1) return edit_F(1.0, 8, 0);
    if (v <= NCONSTITUENTS + 1) return edit_F(CONSTITUENT_OUTPUT_MULTIPLIER(v - 1), 8, 0);
    return edit_F(DERIVED_OUTPUT_MULTIPLIER(v - 1 - NCONSTITUENTS), 8, 0);
  });
  // 8. Bottom layers of the profile segments.
  append_value_lines(s, n, 20, 0, [&](int p) { return edit_I(KBOT(PROFILE_OUTPUT_SEGMENTS(p, jw)), 4); });
  // 9. Layer heights of every waterbody, layer 1 first.
  append_value_lines(s, NLAYERS * NWATERBODIES, 10, 0, [&](int v) {
    return edit_F(LAYER_HEIGHT((v - 1) % NLAYERS + 1, (v - 1) / NLAYERS + 1), 8, 2);
  });
  // 10. Initial profiles.
  append_profiles(s, jw, true);
  write_output(PROFILE_UNIT(jw), s);
}

void REPOSITION_PROFILE_FILE(int jw) {
  UnitFile* f = units::get(PROFILE_UNIT(jw));
  if (!f) return;
  // Date lines are the lines with a comma ("May 20, 2010"); a day that reads
  // back above the restored day as printed goes with all that follows.
  const double restart_day = printed_day(JDAY, 8, 3);
  const int64_t offset = cut_offset(f->path(), header_skip_lines(jw), [&](std::string_view line) {
    if (line.substr(0, 72).find(',') == std::string_view::npos) return false;
    if (!read_day_field(line, 1, 8, REPOSITION_DAY)) return false;
    return REPOSITION_DAY > restart_day;
  });
  cut_back(PROFILE_UNIT(jw), offset);
}

void WRITE_PROFILE(int jw) {
  PROFILE_OUTPUT_COUNT(jw) += 1;
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  std::string& s = record_text();
  // Date line, 41 columns.
  append_F(s, JDAY, 8, 3);
  s += ' ';
  s += left_justified(MONTH_NAME.view()).substr(0, 3);
  append_I(s, GDAY, 3);
  s += ", ";
  append_I(s, YEAR, 4);
  append_I(s, kt, 4);
  append_F(s, Z(BRANCH_DOWN_SEGMENT(FIRST_BRANCH(jw))), 8, 4);
  append_I(s, PROFILE_OUTPUT_COUNT(jw), 8);
  s += '\n';
  append_profiles(s, jw, false);
  write_output(PROFILE_UNIT(jw), s);
}

}  // namespace tv
