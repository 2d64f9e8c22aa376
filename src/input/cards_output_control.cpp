// The control file's cards 57-93: which hydrodynamic variables the snapshot
// tables print, and the schedule of every output. A schedule is a list of
// Julian days and a list of intervals (days) of the same length: from each day
// on, the output is written every interval. The per-waterbody outputs
// (snapshot, run-status refresh, profile, spreadsheet, vector plot, contour,
// flux) have one schedule per waterbody, some with a list of segments; the
// run-wide outputs (time series at chosen cells, withdrawal outputs at chosen
// segments, restart files) have one schedule each. Lists longer than their
// arrays are read whole but stored only as far as the arrays reach.
#include <algorithm>
#include <vector>

#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "input/cards.h"

namespace tv {

namespace {

// One per-waterbody output kind: its first card (switch word, date count and,
// for some kinds, a third field) and its list cards.
struct WaterbodyOutput {
  int first_card;
  const char* switch_name;
  Array<Text<8>, 1>& switch_word;
  const char* date_count_name;
  Array<Integer, 1>& date_count;
  const char* segment_count_name;       // nullptr: no segment list
  Array<Integer, 1>* segment_count;
  Array<Text<8>, 1>* field3_word;       // the contour kind's zone-layout switch
  const char* dates_name;
  Array<Real, 2>& dates;
  const char* frequency_name;
  Array<Real, 2>& frequency;
  const char* segments_name;
  Array<Integer, 2>* segments;
};

void read_waterbody_output(CardReader& r, const WaterbodyOutput& k) {
  int card = k.first_card;
  r.begin_card(card, k.switch_name);
  r.items(NWATERBODIES, k.switch_name, [&](int jw) {
    k.switch_word(jw) = r.word(1);
    k.date_count(jw) = r.integer(2, k.date_count_name);
    if (k.segment_count) (*k.segment_count)(jw) = r.integer(3, k.segment_count_name);
    if (k.field3_word) (*k.field3_word)(jw) = r.word(3);
  });

  auto dates_of = [&](int jw) { return k.date_count(jw); };
  r.begin_card(++card, k.dates_name);
  r.lists(NWATERBODIES, dates_of, k.dates_name,
          [&](int jw, int j, int f) { put(k.dates, r.real(f, k.dates_name), j, jw); });
  r.begin_card(++card, k.frequency_name);
  r.lists(NWATERBODIES, dates_of, k.frequency_name,
          [&](int jw, int j, int f) { put(k.frequency, r.real(f, k.frequency_name), j, jw); });
  if (k.segments) {
    r.begin_card(++card, k.segments_name);
    r.lists(NWATERBODIES, [&](int jw) { return (*k.segment_count)(jw); }, k.segments_name,
            [&](int jw, int j, int f) { put(*k.segments, r.integer(f, k.segments_name), j, jw); });
  }
}

void read_dates_and_frequencies(CardReader& r, int card, int count, const char* dates_name, Array<Real, 1>& dates,
                                const char* frequency_name, Array<Real, 1>& frequency) {
  r.begin_card(card, dates_name);
  r.list(count, dates_name, [&](int j, int f) { put(dates, r.real(f, dates_name), j); });
  r.begin_card(card + 1, frequency_name);
  r.list(count, frequency_name, [&](int j, int f) { put(frequency, r.real(f, frequency_name), j); });
}

// The first line of a run-wide kind: its word, date count and third field.
void read_run_wide_head(CardReader& r, int card, const char* word_name, Text<8>& word, const char* count_name,
                        int32_t& date_count) {
  r.begin_card(card, word_name);
  r.next_line(word_name);
  word = r.word(1);
  date_count = r.integer(2, count_name);
}

// A list of integers read into a vector that grows only with the lines
// actually read, so that a count far beyond the file costs nothing before the
// file's end is met.
std::vector<int32_t> read_integer_list(CardReader& r, int card, int count, const char* name) {
  std::vector<int32_t> v;
  r.begin_card(card, name);
  r.list(count, name, [&](int, int f) { v.push_back(r.integer(f, name)); });
  return v;
}

void read_hydrodynamic_switches(CardReader& r) {
  // Card 57: for each hydrodynamic variable, its switch in every waterbody.
  r.begin_card(57, "HYDRO_OUTPUT_SWITCH");
  r.lists(NHYDRODYNAMIC_FIELDS, [](int) { return NWATERBODIES; }, "HYDRO_OUTPUT_SWITCH",
          [&](int field, int jw, int f) { put(HYDRO_OUTPUT_SWITCH, r.word(f), field, jw); });
}

void read_waterbody_outputs(CardReader& r) {
  // Cards 58-61: snapshot.
  read_waterbody_output(r, {58, "SNAPSHOT_OUTPUT_SWITCH", SNAPSHOT_OUTPUT_SWITCH, "SNAPSHOT_OUTPUT_DATE_COUNT",
                            SNAPSHOT_OUTPUT_DATE_COUNT, "SNAPSHOT_OUTPUT_SEGMENT_COUNT",
                            &SNAPSHOT_OUTPUT_SEGMENT_COUNT, nullptr, "SNAPSHOT_OUTPUT_DATES",
                            SNAPSHOT_OUTPUT_DATES, "SNAPSHOT_OUTPUT_FREQUENCY", SNAPSHOT_OUTPUT_FREQUENCY,
                            "SNAPSHOT_OUTPUT_SEGMENTS", &SNAPSHOT_OUTPUT_SEGMENTS});
  // Cards 62-64: refresh of the run-status window.
  read_waterbody_output(r, {62, "SCREEN_OUTPUT_SWITCH", SCREEN_OUTPUT_SWITCH, "SCREEN_OUTPUT_DATE_COUNT",
                            SCREEN_OUTPUT_DATE_COUNT, nullptr, nullptr, nullptr, "SCREEN_OUTPUT_DATES",
                            SCREEN_OUTPUT_DATES, "SCREEN_OUTPUT_FREQUENCY", SCREEN_OUTPUT_FREQUENCY, nullptr,
                            nullptr});
  // Cards 65-68: profile.
  read_waterbody_output(r, {65, "PROFILE_OUTPUT_SWITCH", PROFILE_OUTPUT_SWITCH, "PROFILE_OUTPUT_DATE_COUNT",
                            PROFILE_OUTPUT_DATE_COUNT, "PROFILE_OUTPUT_SEGMENT_COUNT", &PROFILE_OUTPUT_SEGMENT_COUNT,
                            nullptr, "PROFILE_OUTPUT_DATES", PROFILE_OUTPUT_DATES, "PROFILE_OUTPUT_FREQUENCY",
                            PROFILE_OUTPUT_FREQUENCY, "PROFILE_OUTPUT_SEGMENTS", &PROFILE_OUTPUT_SEGMENTS});
  // Cards 69-72: spreadsheet.
  read_waterbody_output(r, {69, "SPREADSHEET_OUTPUT_SWITCH", SPREADSHEET_OUTPUT_SWITCH,
                            "SPREADSHEET_OUTPUT_DATE_COUNT", SPREADSHEET_OUTPUT_DATE_COUNT,
                            "SPREADSHEET_OUTPUT_SEGMENT_COUNT", &SPREADSHEET_OUTPUT_SEGMENT_COUNT, nullptr,
                            "SPREADSHEET_OUTPUT_DATES", SPREADSHEET_OUTPUT_DATES, "SPREADSHEET_OUTPUT_FREQUENCY",
                            SPREADSHEET_OUTPUT_FREQUENCY, "SPREADSHEET_OUTPUT_SEGMENTS",
                            &SPREADSHEET_OUTPUT_SEGMENTS});
  // Cards 73-75: vector plot.
  read_waterbody_output(r, {73, "VECTOR_PLOT_OUTPUT_SWITCH", VECTOR_PLOT_OUTPUT_SWITCH,
                            "VECTOR_PLOT_OUTPUT_DATE_COUNT", VECTOR_PLOT_OUTPUT_DATE_COUNT, nullptr, nullptr, nullptr,
                            "VECTOR_PLOT_OUTPUT_DATES", VECTOR_PLOT_OUTPUT_DATES, "VECTOR_PLOT_OUTPUT_FREQUENCY",
                            VECTOR_PLOT_OUTPUT_FREQUENCY, nullptr, nullptr});
  // Cards 76-78: contour, with the zone-layout switch in field 3.
  read_waterbody_output(r, {76, "CONTOUR_OUTPUT_SWITCH", CONTOUR_OUTPUT_SWITCH, "CONTOUR_OUTPUT_DATE_COUNT",
                            CONTOUR_OUTPUT_DATE_COUNT, nullptr, nullptr, &CONTOUR_ZONE_FORMAT_SWITCH,
                            "CONTOUR_OUTPUT_DATES", CONTOUR_OUTPUT_DATES, "CONTOUR_OUTPUT_FREQUENCY",
                            CONTOUR_OUTPUT_FREQUENCY, nullptr, nullptr});
  // Cards 79-81: flux table and kinetic-flux file.
  read_waterbody_output(r, {79, "FLUX_OUTPUT_SWITCH", FLUX_OUTPUT_SWITCH, "FLUX_OUTPUT_DATE_COUNT",
                            FLUX_OUTPUT_DATE_COUNT, nullptr, nullptr, nullptr, "FLUX_OUTPUT_DATES", FLUX_OUTPUT_DATES,
                            "FLUX_OUTPUT_FREQUENCY", FLUX_OUTPUT_FREQUENCY, nullptr, nullptr});
}

void read_time_series(CardReader& r) {
  // Card 82: switch, number of dates and number of cells.
  read_run_wide_head(r, 82, "TIME_SERIES_OUTPUT_WORD", TIME_SERIES_OUTPUT_WORD, "TIME_SERIES_OUTPUT_DATE_COUNT",
                     TIME_SERIES_OUTPUT_DATE_COUNT);
  TIME_SERIES_SEGMENT_COUNT = r.integer(3, "TIME_SERIES_SEGMENT_COUNT");

  // Cards 83-84: the schedule.
  read_dates_and_frequencies(r, 83, TIME_SERIES_OUTPUT_DATE_COUNT, "TIME_SERIES_OUTPUT_DATES",
                             TIME_SERIES_OUTPUT_DATES, "TIME_SERIES_OUTPUT_FREQUENCY", TIME_SERIES_OUTPUT_FREQUENCY);

  // Cards 85-86: segment and depth below the surface (m; negative: minus a
  // layer number) of every entry. The two lists hold at least one entry; they
  // are sized once the segment list has been read, so that the count is
  // known to be backed by the lines of the file.
  const std::vector<int32_t> segments =
      read_integer_list(r, 85, TIME_SERIES_SEGMENT_COUNT, "TIME_SERIES_SEGMENTS");
  TIME_SERIES_SEGMENTS.allocate(std::max(1, TIME_SERIES_SEGMENT_COUNT));
  TIME_SERIES_OUTPUT_DEPTH.allocate(std::max(1, TIME_SERIES_SEGMENT_COUNT));
  for (std::size_t n = 0; n < segments.size(); ++n) TIME_SERIES_SEGMENTS(static_cast<int>(n) + 1) = segments[n];
  r.begin_card(86, "TIME_SERIES_OUTPUT_DEPTH");
  r.list(TIME_SERIES_SEGMENT_COUNT, "TIME_SERIES_OUTPUT_DEPTH",
         [&](int j, int f) { put(TIME_SERIES_OUTPUT_DEPTH, r.real(f, "TIME_SERIES_OUTPUT_DEPTH"), j); });
}

void read_withdrawal_outputs_and_restart(CardReader& r) {
  // Card 87: switch, number of dates and number of segments.
  read_run_wide_head(r, 87, "WITHDRAWAL_OUTPUT_WORD", WITHDRAWAL_OUTPUT_WORD, "WITHDRAWAL_OUTPUT_DATE_COUNT",
                     WITHDRAWAL_OUTPUT_DATE_COUNT);
  WITHDRAWAL_OUTPUT_SEGMENT_COUNT = r.integer(3, "WITHDRAWAL_OUTPUT_SEGMENT_COUNT");

  // Cards 88-89: the schedule; card 90: the segments, sized as the time-series lists.
  read_dates_and_frequencies(r, 88, WITHDRAWAL_OUTPUT_DATE_COUNT, "WITHDRAWAL_OUTPUT_DATES",
                             WITHDRAWAL_OUTPUT_DATES, "WITHDRAWAL_OUTPUT_FREQUENCY", WITHDRAWAL_OUTPUT_FREQUENCY);
  const std::vector<int32_t> segments =
      read_integer_list(r, 90, WITHDRAWAL_OUTPUT_SEGMENT_COUNT, "WITHDRAWAL_OUTPUT_SEGMENTS");
  WITHDRAWAL_OUTPUT_SEGMENTS.allocate(std::max(1, WITHDRAWAL_OUTPUT_SEGMENT_COUNT));
  for (std::size_t n = 0; n < segments.size(); ++n)
    WITHDRAWAL_OUTPUT_SEGMENTS(static_cast<int>(n) + 1) = segments[n];

  // Card 91: restart files written, and whether the run starts from one.
  read_run_wide_head(r, 91, "RESTART_OUTPUT_WORD", RESTART_OUTPUT_WORD, "RESTART_OUTPUT_DATE_COUNT",
                     RESTART_OUTPUT_DATE_COUNT);
  RESTART_IN_WORD = r.word(3);
  // Cards 92-93: the restart schedule.
  read_dates_and_frequencies(r, 92, RESTART_OUTPUT_DATE_COUNT, "RESTART_OUTPUT_DATES", RESTART_OUTPUT_DATES,
                             "RESTART_OUTPUT_FREQUENCY", RESTART_OUTPUT_FREQUENCY);
}

}  // namespace

void READ_OUTPUT_CONTROL_CARDS(CardReader& r) {
  read_hydrodynamic_switches(r);
  read_waterbody_outputs(r);
  read_time_series(r);
  read_withdrawal_outputs_and_restart(r);
}

}  // namespace tv
