// The time-varying boundary inputs of the model: meteorology (air and dew-point
// temperature in deg C, wind speed in m/s and direction in radians, cloud
// cover 0-10, short wave in W/m^2), shade and wind sheltering per segment,
// light extinction of water (1/m), withdrawals, tributaries, branch inflows,
// structure outflows and distributed tributaries (m^3/s, deg C, g/m^3),
// precipitation (m/s, deg C, g/m^3), external head elevations (m) with their
// temperature and constituent profiles, and gate settings.
//
// Each file keeps two records: the record in force (previous day and values)
// and the record read ahead (next day and values). A record is passed as soon
// as JDAY reaches the day of the record read ahead; the values of an
// interpolated family are blended linearly between the two every step. A file
// that runs out of records keeps its last record in force to the end of the
// run (its next day becomes 1e10) and says so once in tv.wrn.
#include "boundary/input_files.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boundary/input_records.h"
#include "boundary/interpolation.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/constants.h"
#include "common/errors.h"
#include "common/file_names.h"
#include "common/text_io.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/unit_numbers.h"
#include "common/units.h"
#include "kinetics/kinetics.h"

namespace tv {

namespace {

// ---------------------------------------------------------------------------
// Work arrays: the record pairs of every file, the units, and the presence of
// the concentration files. One row per array: name, element type, extents.
// ---------------------------------------------------------------------------
#define TV_INPUT_WORK_ARRAYS(X)                                                  \
  X(WIND_SHELTER_NEXT, Real, NSEGMENTS)                                          \
  X(METEOROLOGY_UNIT, Integer, NWATERBODIES)                                     \
  X(METEOROLOGY_PREVIOUS_DAY, Real, NWATERBODIES)                                \
  X(METEOROLOGY_NEXT_DAY, Real, NWATERBODIES)                                    \
  X(TAIR_NEXT, Real, NWATERBODIES)                                               \
  X(TDEW_NEXT, Real, NWATERBODIES)                                               \
  X(WIND_SPEED_NEXT, Real, NWATERBODIES)                                         \
  X(PHI_NEXT, Real, NWATERBODIES)                                                \
  X(CLOUD_NEXT, Real, NWATERBODIES)                                              \
  X(SRON_NEXT, Real, NWATERBODIES)                                               \
  X(TAIR_PREVIOUS, Real, NWATERBODIES)                                           \
  X(TDEW_PREVIOUS, Real, NWATERBODIES)                                           \
  X(WIND_SPEED_PREVIOUS, Real, NWATERBODIES)                                     \
  X(PHI_PREVIOUS, Real, NWATERBODIES)                                            \
  X(CLOUD_PREVIOUS, Real, NWATERBODIES)                                          \
  X(SRON_PREVIOUS, Real, NWATERBODIES)                                           \
  X(EXTINCTION_UNIT, Integer, NWATERBODIES)                                      \
  X(EXTINCTION_PREVIOUS_DAY, Real, NWATERBODIES)                                 \
  X(EXTINCTION_NEXT_DAY, Real, NWATERBODIES)                                     \
  X(WATER_EXTINCTION_NEXT, Real, NWATERBODIES)                                   \
  X(WATER_EXTINCTION_PREVIOUS, Real, NWATERBODIES)                               \
  X(QWD_NEXT, Real, NWITHDRAWALS)                                                \
  X(QWD_PREVIOUS, Real, NWITHDRAWALS)                                            \
  X(TRIBUTARY_UNIT, Integer, NTRIBUTARIES)                                       \
  X(TRIBUTARY_TEMPERATURE_UNIT, Integer, NTRIBUTARIES)                           \
  X(TRIBUTARY_CONCENTRATION_UNIT, Integer, NTRIBUTARIES)                         \
  X(TRIBUTARY_PREVIOUS_DAY, Real, NTRIBUTARIES)                                  \
  X(TRIBUTARY_NEXT_DAY, Real, NTRIBUTARIES)                                      \
  X(TRIBUTARY_TEMPERATURE_PREVIOUS_DAY, Real, NTRIBUTARIES)                      \
  X(TRIBUTARY_TEMPERATURE_NEXT_DAY, Real, NTRIBUTARIES)                          \
  X(TRIBUTARY_CONCENTRATION_PREVIOUS_DAY, Real, NTRIBUTARIES)                    \
  X(TRIBUTARY_CONCENTRATION_NEXT_DAY, Real, NTRIBUTARIES)                        \
  X(QTR_NEXT, Real, NTRIBUTARIES)                                                \
  X(QTR_PREVIOUS, Real, NTRIBUTARIES)                                            \
  X(TTR_NEXT, Real, NTRIBUTARIES)                                                \
  X(TTR_PREVIOUS, Real, NTRIBUTARIES)                                            \
  X(CTR_NEXT, Real, NCONSTITUENTS, NTRIBUTARIES)                                 \
  X(CTR_PREVIOUS, Real, NCONSTITUENTS, NTRIBUTARIES)                             \
  X(TRIBUTARY_CONCENTRATION_PRESENT, Logical, NTRIBUTARIES)                      \
  X(INFLOW_UNIT, Integer, NBRANCHES)                                             \
  X(INFLOW_TEMPERATURE_UNIT, Integer, NBRANCHES)                                 \
  X(INFLOW_CONCENTRATION_UNIT, Integer, NBRANCHES)                               \
  X(INFLOW_PREVIOUS_DAY, Real, NBRANCHES)                                        \
  X(INFLOW_NEXT_DAY, Real, NBRANCHES)                                            \
  X(INFLOW_TEMPERATURE_PREVIOUS_DAY, Real, NBRANCHES)                            \
  X(INFLOW_TEMPERATURE_NEXT_DAY, Real, NBRANCHES)                                \
  X(INFLOW_CONCENTRATION_PREVIOUS_DAY, Real, NBRANCHES)                          \
  X(INFLOW_CONCENTRATION_NEXT_DAY, Real, NBRANCHES)                              \
  X(QIN_NEXT, Real, NBRANCHES)                                                   \
  X(QIN_PREVIOUS, Real, NBRANCHES)                                               \
  X(TIN_NEXT, Real, NBRANCHES)                                                   \
  X(TIN_PREVIOUS, Real, NBRANCHES)                                               \
  X(CIN_NEXT, Real, NCONSTITUENTS, NBRANCHES)                                    \
  X(CIN_PREVIOUS, Real, NCONSTITUENTS, NBRANCHES)                                \
  X(INFLOW_CONCENTRATION_PRESENT, Logical, NBRANCHES)                            \
  X(OUTFLOW_UNIT, Integer, NBRANCHES)                                            \
  X(OUTFLOW_PREVIOUS_DAY, Real, NBRANCHES)                                       \
  X(OUTFLOW_NEXT_DAY, Real, NBRANCHES)                                           \
  X(QSTR_NEXT, Real, NSTRUCTMAX, NBRANCHES)                                      \
  X(QSTR_PREVIOUS, Real, NSTRUCTMAX, NBRANCHES)                                  \
  X(PRECIPITATION_UNIT, Integer, NBRANCHES)                                      \
  X(PRECIPITATION_TEMPERATURE_UNIT, Integer, NBRANCHES)                          \
  X(PRECIPITATION_CONCENTRATION_UNIT, Integer, NBRANCHES)                        \
  X(PRECIPITATION_PREVIOUS_DAY, Real, NBRANCHES)                                 \
  X(PRECIPITATION_NEXT_DAY, Real, NBRANCHES)                                     \
  X(PRECIPITATION_TEMPERATURE_PREVIOUS_DAY, Real, NBRANCHES)                     \
  X(PRECIPITATION_TEMPERATURE_NEXT_DAY, Real, NBRANCHES)                         \
  X(PRECIPITATION_CONCENTRATION_PREVIOUS_DAY, Real, NBRANCHES)                   \
  X(PRECIPITATION_CONCENTRATION_NEXT_DAY, Real, NBRANCHES)                       \
  X(PR_NEXT, Real, NBRANCHES)                                                    \
  X(PRECIPITATION_TEMPERATURE_NEXT, Real, NBRANCHES)                             \
  X(PRECIPITATION_CONCENTRATION_NEXT, Real, NCONSTITUENTS, NBRANCHES)            \
  X(PRECIPITATION_CONCENTRATION_PRESENT, Logical, NBRANCHES)                     \
  X(DISTRIBUTED_TRIBUTARY_UNIT, Integer, NBRANCHES)                              \
  X(DISTRIBUTED_TRIBUTARY_TEMPERATURE_UNIT, Integer, NBRANCHES)                  \
  X(DISTRIBUTED_TRIBUTARY_CONCENTRATION_UNIT, Integer, NBRANCHES)                \
  X(DISTRIBUTED_TRIBUTARY_PREVIOUS_DAY, Real, NBRANCHES)                         \
  X(DISTRIBUTED_TRIBUTARY_NEXT_DAY, Real, NBRANCHES)                             \
  X(DISTRIBUTED_TRIBUTARY_TEMPERATURE_PREVIOUS_DAY, Real, NBRANCHES)             \
  X(DISTRIBUTED_TRIBUTARY_TEMPERATURE_NEXT_DAY, Real, NBRANCHES)                 \
  X(DISTRIBUTED_TRIBUTARY_CONCENTRATION_PREVIOUS_DAY, Real, NBRANCHES)           \
  X(DISTRIBUTED_TRIBUTARY_CONCENTRATION_NEXT_DAY, Real, NBRANCHES)               \
  X(QDTR_NEXT, Real, NBRANCHES)                                                  \
  X(QDTR_PREVIOUS, Real, NBRANCHES)                                              \
  X(TDTR_NEXT, Real, NBRANCHES)                                                  \
  X(TDTR_PREVIOUS, Real, NBRANCHES)                                              \
  X(CDT_NEXT, Real, NCONSTITUENTS, NBRANCHES)                                    \
  X(CDT_PREVIOUS, Real, NCONSTITUENTS, NBRANCHES)                                \
  X(DISTRIBUTED_TRIBUTARY_CONCENTRATION_PRESENT, Logical, NBRANCHES)             \
  X(UPSTREAM_HEAD_UNIT, Integer, NBRANCHES)                                      \
  X(UPSTREAM_HEAD_TEMPERATURE_UNIT, Integer, NBRANCHES)                          \
  X(UPSTREAM_HEAD_CONCENTRATION_UNIT, Integer, NBRANCHES)                        \
  X(UPSTREAM_HEAD_PREVIOUS_DAY, Real, NBRANCHES)                                 \
  X(UPSTREAM_HEAD_NEXT_DAY, Real, NBRANCHES)                                     \
  X(UPSTREAM_HEAD_TEMPERATURE_PREVIOUS_DAY, Real, NBRANCHES)                     \
  X(UPSTREAM_HEAD_TEMPERATURE_NEXT_DAY, Real, NBRANCHES)                         \
  X(UPSTREAM_HEAD_CONCENTRATION_PREVIOUS_DAY, Real, NBRANCHES)                   \
  X(UPSTREAM_HEAD_CONCENTRATION_NEXT_DAY, Real, NBRANCHES)                       \
  X(ELUH_NEXT, Real, NBRANCHES)                                                  \
  X(ELUH_PREVIOUS, Real, NBRANCHES)                                              \
  X(UPSTREAM_HEAD_TEMPERATURE_NEXT, Real, NLAYERS, NBRANCHES)                    \
  X(UPSTREAM_HEAD_TEMPERATURE_PREVIOUS, Real, NLAYERS, NBRANCHES)                \
  X(UPSTREAM_HEAD_CONCENTRATION_NEXT, Real, NLAYERS, NCONSTITUENTS, NBRANCHES)   \
  X(UPSTREAM_HEAD_CONCENTRATION_PREVIOUS, Real, NLAYERS, NCONSTITUENTS, NBRANCHES) \
  X(DOWNSTREAM_HEAD_UNIT, Integer, NBRANCHES)                                    \
  X(DOWNSTREAM_HEAD_TEMPERATURE_UNIT, Integer, NBRANCHES)                        \
  X(DOWNSTREAM_HEAD_CONCENTRATION_UNIT, Integer, NBRANCHES)                      \
  X(DOWNSTREAM_HEAD_PREVIOUS_DAY, Real, NBRANCHES)                               \
  X(DOWNSTREAM_HEAD_NEXT_DAY, Real, NBRANCHES)                                   \
  X(DOWNSTREAM_HEAD_TEMPERATURE_PREVIOUS_DAY, Real, NBRANCHES)                   \
  X(DOWNSTREAM_HEAD_TEMPERATURE_NEXT_DAY, Real, NBRANCHES)                       \
  X(DOWNSTREAM_HEAD_CONCENTRATION_PREVIOUS_DAY, Real, NBRANCHES)                 \
  X(DOWNSTREAM_HEAD_CONCENTRATION_NEXT_DAY, Real, NBRANCHES)                     \
  X(ELDH_NEXT, Real, NBRANCHES)                                                  \
  X(ELDH_PREVIOUS, Real, NBRANCHES)                                              \
  X(DOWNSTREAM_HEAD_TEMPERATURE_NEXT, Real, NLAYERS, NBRANCHES)                  \
  X(DOWNSTREAM_HEAD_TEMPERATURE_PREVIOUS, Real, NLAYERS, NBRANCHES)              \
  X(DOWNSTREAM_HEAD_CONCENTRATION_NEXT, Real, NLAYERS, NCONSTITUENTS, NBRANCHES) \
  X(DOWNSTREAM_HEAD_CONCENTRATION_PREVIOUS, Real, NLAYERS, NCONSTITUENTS, NBRANCHES) \
  X(GATE_SETTING_NEXT, Real, NGATES)

// Each row of the list becomes one array whose rank is the number of extents in the row: the row
// of CTR_NEXT, with NCONSTITUENTS and NTRIBUTARIES, gives Array<Real, 2> CTR_NEXT{"CTR_NEXT"}.
// Nothing is allocated here, since the extents are read from the input later. The same list is
// expanded again in OPEN_INPUT_FILES to allocate and in RELEASE_INPUT_ARRAYS to release, so a new
// array needs one new row and no other bookkeeping.
#define TV_DECLARE_WORK_ARRAY(name, type, ...) Array<type, TV_RANK(__VA_ARGS__)> name{#name};
TV_INPUT_WORK_ARRAYS(TV_DECLARE_WORK_ARRAY)
#undef TV_DECLARE_WORK_ARRAY

// The files kept once for the whole model.
int32_t NEXT_INPUT_UNIT = 0;
// Unit numbers of the files that serve the whole model, as against the per-waterbody, per-branch
// and per-tributary unit arrays above. Each is set when its file is opened and is what every later
// read goes through.
int32_t SHADE_UNIT = 0;
int32_t WIND_SHELTER_UNIT = 0;
int32_t WITHDRAWAL_UNIT = 0;
int32_t GATE_UNIT = 0;
// Sheltering, like the gates below, keeps no previous day: its values are not interpolated but
// step from record to record, so the day of the record read ahead is all that the read-ahead
// needs.
double WIND_SHELTER_NEXT_DAY = 0.0;
// Withdrawals keep both days because INTERPOLATE_INPUTS blends between them; one pair serves all
// withdrawals, which share one file.
double WITHDRAWAL_PREVIOUS_DAY = 0.0;
double WITHDRAWAL_NEXT_DAY = 0.0;
double GATE_NEXT_DAY = 0.0;

// The active constituents that a head constituent-profile file carries, in
// list order: every active one except those named AGE. An empty list means no
// such file is read.
std::vector<int32_t> head_profile_constituents;
// The values of one day's group of head profiles, one list per constituent,
// kept from group to group.
std::vector<std::vector<double>> head_profile_values;

// The record just read; its values are handed over only once it is whole.
InputRecord record;

// ---------------------------------------------------------------------------
// Record helpers.
// ---------------------------------------------------------------------------

using Names = std::initializer_list<std::string_view>;
using NameList = std::span<const std::string_view>;

// The three shapes of a record. The layout given when a file is opened must be given again at
// every later read of that file, and it also decides how refuse_negative_values turns the index of
// a value into a line and a field.
constexpr RecordLayout ONE_VALUE = RecordLayout::day_and_value;
constexpr RecordLayout LIST_OVER_LINES = RecordLayout::day_and_list_over_lines;
constexpr RecordLayout LIST_ON_ONE_LINE = RecordLayout::day_and_list_on_one_line;

// Highest unit number handed out since OPEN_INPUT_FILES last reset it; it is published as
// LAST_UNIT once every file is open.
int32_t last_unit_taken = 0;

// Take the next unit number for an input file (the fixed numbers of the system
// and units already open are stepped over).
int32_t next_unit() {
  const int32_t u = units::take_next(NEXT_INPUT_UNIT);
  // The maximum is kept rather than the latest number, so that LAST_UNIT bounds every unit taken
  // here whatever order the numbers come in.
  last_unit_taken = std::max(last_unit_taken, u);
  return u;
}

// The result of the lookup is dereferenced without a test, so the unit must have been opened
// first. The callers see to that by repeating, before each read, the same condition under which
// the file was opened.
UnitFile& file_on(int32_t unit) { return *units::get(unit); }

// Values that no record may give below 0: a negative wind speed makes the
// evaporation's wind function not a number, a negative precipitation rate
// would draw water out of the surface as if it fell, a negative sheltering
// coefficient turns the wind against itself, and a negative structure outflow
// would pour water into the reservoir through its outlet.
struct NonNegativeValue {
  // Compared with the value names that the callers pass to the record reader, which are the names
  // of the read-ahead arrays. Renaming such a string at a call without changing it here would
  // silently drop the check.
  std::string_view name;
  // The reason given in the input error.
  std::string_view what;
};
// A value whose name is not in this table passes with either sign, as branch inflows, tributary
// flows and withdrawals do. Gate openings are missing because their sign depends on the kind of
// each gate; refuse_negative_gate_openings handles them.
constexpr NonNegativeValue NON_NEGATIVE_VALUES[] = {
    {"WIND_SPEED_NEXT", "a wind speed must not be negative"},
    {"PR_NEXT", "a precipitation rate must not be negative"},
    {"WIND_SHELTER_NEXT", "a wind-sheltering coefficient must not be negative"},
    {"QSTR_NEXT", "a structure outflow must not be negative"},
};

// Refuse a negative value of the record just read from unit where its name
// asks for it, naming the line and the field that hold it.
void refuse_negative_values(int32_t unit, RecordLayout layout, NameList names) {
  // Without a name there is nothing to look up, and names.size() - 1 below would wrap round to a
  // huge unsigned index.
  if (names.empty()) return;
  for (std::size_t j = 0; j < record.values.size(); ++j) {
    // The last name stands for all values from its position on. A list of one name, such as
    // QSTR_NEXT, thus covers every structure of the record, while the names of a meteorology
    // record match value by value, so that of its values the third, the wind speed, is the one
    // tested.
    const std::string_view name = names[std::min(j, names.size() - 1)];
    for (const NonNegativeValue& v : NON_NEGATIVE_VALUES)
      if (name == v.name && record.values[j] < 0.0) {
        const bool over_lines = layout == LIST_OVER_LINES;
        const std::size_t line = over_lines ? j / VALUES_PER_LINE : 0;
        const int field = static_cast<int>(over_lines ? j % VALUES_PER_LINE : j);
        // The field number counts from 0 after the day, which fills columns 1 to 8. A field is 8
        // columns wide, hence first + 7 as its last column in the message.
        const int first = record_value_column(field);
        // The text quoted in the message comes from the line that holds the value; where the
        // record holds fewer lines than the index asks for, the first line is quoted instead of
        // reading past the lines kept.
        const std::string& text = line < record.line_count ? record.lines[line] : record.first_line;
        // The line number of the record is that of its first line, so the offset within the record
        // is added to point at the line with the bad value.
        raise_input_error(file_on(unit).path(), record.line_number + static_cast<int>(line), first, first + 7, name,
                          v.what, field_text(text, first, 8));
      }
  }
}

// A run that starts before the first record of a time-varying file would
// extrapolate its inputs backwards from the first two records: refused at
// the start, naming the file, its first day and the start day.
void refuse_start_before_first_record(const UnitFile& f, std::string_view day_name) {
  // A run may start exactly on the day of the first record. With a first record of day 60, a start
  // on day 60.0 or 61.5 goes on, while one on day 59.9 is refused.
  if (JDAY >= record.day) return;
  raise_input_error(f.path(), record.line_number, 1, 8, day_name,
                    "the run starts on day " + day_text(JDAY) + ", before the first record of the file, of day " +
                        day_text(record.day),
                    field_text(record.first_line, 1, 8));
}

// The first record of a file, into day and record; a file without any record,
// or whose first record lies after the start of the run, is an input error.
void read_first_record(int32_t unit, RecordLayout layout, int nvalues, std::string_view day_name, NameList names,
                       double& day) {
  // The checks come before the day is handed over, so a refused record leaves the caller's day as
  // it was. The values stay in the shared record, from which the caller must take them before any
  // other file is read, because the next read fills the same record.
  read_input_record(file_on(unit), layout, nvalues, day_name, names, record, AtEnd::first_record);
  refuse_start_before_first_record(file_on(unit), day_name);
  refuse_negative_values(unit, layout, names);
  day = record.day;
}
// Lets callers write the names as a braced list. The list lives until the end of the calling
// expression, so the span made over it holds for the whole call.
void read_first_record(int32_t unit, RecordLayout layout, int nvalues, std::string_view day_name, Names names,
                       double& day) {
  read_first_record(unit, layout, nvalues, day_name, NameList(names.begin(), names.size()), day);
}

// The record after the one in force, into next_day and record. When the file
// has no further record the next day becomes FILE_ENDED_DAY, the values read
// ahead stay as they are, the warning names last_day, and false is returned.
bool read_next_record(int32_t unit, RecordLayout layout, int nvalues, std::string_view day_name, NameList names,
                      double& next_day, double last_day) {
  UnitFile& f = file_on(unit);
  // The end of the file is an ordinary result here, not an error: the default handling of the
  // reader reports it by returning false, and the series then holds its last values.
  if (!read_input_record(f, layout, nvalues, day_name, names, record)) {
    // Many callers pass one variable both as next_day, by reference, and as last_day, by value.
    // The copy made at the call keeps the old day, so the warning below still names the day of the
    // last record although next_day has just been overwritten.
    next_day = FILE_ENDED_DAY;
    warn_input_file_ended(f, last_day);
    // With next_day at FILE_ENDED_DAY the loops that compare it with JDAY stop, so the file is not
    // read again and the warning is given once.
    return false;
  }
  // A record with a forbidden value raises its error before next_day moves on, so the day and the
  // values read ahead still belong to the same record at that point.
  refuse_negative_values(unit, layout, names);
  next_day = record.day;
  return true;
}
bool read_next_record(int32_t unit, RecordLayout layout, int nvalues, std::string_view day_name, Names names,
                      double& next_day, double last_day) {
  return read_next_record(unit, layout, nvalues, day_name, NameList(names.begin(), names.size()), next_day,
                          last_day);
}

// Value j (1-based) of the record just read.
double value(int j) { return record.values[static_cast<std::size_t>(j - 1)]; }

// A file of one value per record, opened on a new unit; its first record is
// read into its previous day and its value read ahead.
void open_one_value_file(int32_t& unit, const Text<72>& name, std::string_view name_variable, int item,
                         std::string_view previous_day_name, std::string_view value_name, double& previous_day,
                         double& next) {
  // The unit is stored in the caller's array first, because both the opening and the read below
  // address the file through it.
  unit = next_unit();
  open_input_series(unit, name, name_variable, item);
  // The day of the first record becomes the previous day. Its value goes into the read-ahead place
  // for the moment; the caller copies it into force and then calls read_second_one_value, which
  // overwrites it.
  read_first_record(unit, ONE_VALUE, 1, previous_day_name, {value_name}, previous_day);
  next = value(1);
}

// The second record of such a file, read ahead.
void read_second_one_value(int32_t unit, std::string_view next_day_name, std::string_view value_name,
                           double previous_day, double& next_day, double& next) {
  // When the file has a single record, next keeps the first value and next_day becomes
  // FILE_ENDED_DAY, so the series is constant for the whole run.
  if (read_next_record(unit, ONE_VALUE, 1, next_day_name, {value_name}, next_day, previous_day)) next = value(1);
}

// The read-ahead of a file of one value per record: pass every record whose
// day has come (the value in force and, where kept, the previous value take
// the value read ahead); then the earliest next day, where the file takes part.
void pass_one_value(int32_t unit, std::string_view next_day_name, std::string_view value_name, double& previous_day,
                    double& next_day, double& next, double& in_force, double* previous, double* earliest) {
  // A loop, since one time step may pass several records. With records on days 61, 62 and 63 and
  // JDAY at 62.5, two turns are made: the value of day 62 ends up in force, previous_day is 62 and
  // day 63 is read ahead.
  while (JDAY >= next_day) {
    // The value read ahead must be moved into force before the read below replaces it.
    in_force = next;
    if (previous) *previous = next;
    // previous_day takes next_day before the read changes next_day; the two days and the two
    // values therefore always describe the same pair of records.
    previous_day = next_day;
    // next_day is given twice, once to be replaced by the day of the new record and once, by
    // value, as the day that a warning about the end of the file names.
    if (read_next_record(unit, ONE_VALUE, 1, next_day_name, {value_name}, next_day, next_day)) next = value(1);
  }
  // A file that has ended contributes FILE_ENDED_DAY, which leaves the minimum to the files that
  // still have records. A null pointer keeps the file out of the minimum altogether.
  if (earliest) *earliest = std::min(*earliest, next_day);
}

// Whether constituent jc is named AGE, its name taken left-adjusted (a name
// with blanks in front of AGE counts; one in lower case does not).
bool named_age(int32_t jc) {
  const std::string s = CONSTITUENT_NAME(jc).str();
  const std::size_t p = s.find_first_not_of(' ');
  // A name of blanks gives npos, and substr(npos) would throw, so such a name is taken as empty
  // and does not count as AGE.
  const std::string left = p == std::string::npos ? std::string() : s.substr(p);
  // The comparison is over the full eight characters, so a longer name that merely begins with AGE
  // does not match.
  return Text<8>(left) == "AGE     ";
}

// ---------------------------------------------------------------------------
// The two sides of a branch's external head: the same steps on their own
// files, units and arrays.
// ---------------------------------------------------------------------------
struct HeadSide {
  // The members are references to the model's arrays and to the work arrays above, not copies. A
  // const HeadSide can therefore still be written through, which is how the shared head functions
  // fill the arrays of either side. Each array is indexed by branch in its last dimension.
  Array<Text<72>, 1>& elevation_file;
  Array<Text<72>, 1>& temperature_file;
  Array<Text<72>, 1>& concentration_file;
  Array<Integer, 1>& elevation_unit;
  Array<Integer, 1>& temperature_unit;
  Array<Integer, 1>& concentration_unit;
  // Elevation, temperature and constituents come from three files that run on their own days, so
  // each has its own pair of days and its own fraction in the interpolation.
  Array<Real, 1>& elevation_previous_day;
  Array<Real, 1>& elevation_next_day;
  Array<Real, 1>& temperature_previous_day;
  Array<Real, 1>& temperature_next_day;
  Array<Real, 1>& concentration_previous_day;
  Array<Real, 1>& concentration_next_day;
  // Three copies of each quantity: the one in force that the model uses, the one read ahead and
  // the one of the previous record. The one in force is rewritten by every interpolation, which is
  // why the previous record has to be kept apart from it.
  Array<Real, 1>& elevation;
  Array<Real, 1>& elevation_next;
  Array<Real, 1>& elevation_previous;
  // Indexed by layer, then branch.
  Array<Real, 2>& temperature;
  Array<Real, 2>& temperature_next;
  Array<Real, 2>& temperature_previous;
  // Indexed by layer, constituent number, then branch. The second index is the number of the
  // constituent itself, not its position in the active list.
  Array<Real, 3>& concentration;
  Array<Real, 3>& concentration_next;
  Array<Real, 3>& concentration_previous;
  // Whether the branch has an external head on this side. Opening, read-ahead and interpolation
  // all depend on this flag, since the files of a branch without one are not opened.
  Array<Logical, 1>& external_head;
  // The segment whose bottom layer sets how many values a profile record of this side has.
  Array<Integer, 1>& boundary_segment;
  // names for the messages
  std::string_view elevation_file_name, temperature_file_name, concentration_file_name;
  // Passed to the record reader as the name of the day or value being read. Previous-day names go
  // with first records and next-day names with all later ones.
  std::string_view elevation_previous_day_name, elevation_next_day_name;
  std::string_view temperature_previous_day_name, temperature_next_day_name;
  std::string_view concentration_previous_day_name, concentration_next_day_name;
  std::string_view elevation_next_name, temperature_next_name, concentration_next_name;
};

// The members are filled by position, and many neighbours have the same type, so two swapped
// entries would still compile and mix up the series. The order here must follow the declaration of
// HeadSide exactly. Building the object costs little, as it binds references and copies no array.
HeadSide upstream_side() {
  return HeadSide{UPSTREAM_HEAD_FILE,
                  UPSTREAM_HEAD_TEMPERATURE_FILE,
                  UPSTREAM_HEAD_CONCENTRATION_FILE,
                  UPSTREAM_HEAD_UNIT,
                  UPSTREAM_HEAD_TEMPERATURE_UNIT,
                  UPSTREAM_HEAD_CONCENTRATION_UNIT,
                  UPSTREAM_HEAD_PREVIOUS_DAY,
                  UPSTREAM_HEAD_NEXT_DAY,
                  UPSTREAM_HEAD_TEMPERATURE_PREVIOUS_DAY,
                  UPSTREAM_HEAD_TEMPERATURE_NEXT_DAY,
                  UPSTREAM_HEAD_CONCENTRATION_PREVIOUS_DAY,
                  UPSTREAM_HEAD_CONCENTRATION_NEXT_DAY,
                  ELUH,
                  ELUH_NEXT,
                  ELUH_PREVIOUS,
                  UPSTREAM_HEAD_TEMPERATURE,
                  UPSTREAM_HEAD_TEMPERATURE_NEXT,
                  UPSTREAM_HEAD_TEMPERATURE_PREVIOUS,
                  UPSTREAM_HEAD_CONCENTRATION,
                  UPSTREAM_HEAD_CONCENTRATION_NEXT,
                  UPSTREAM_HEAD_CONCENTRATION_PREVIOUS,
                  BRANCH_UPSTREAM_EXTERNAL_HEAD,
                  BRANCH_UP_SEGMENT,
                  "UPSTREAM_HEAD_FILE",
                  "UPSTREAM_HEAD_TEMPERATURE_FILE",
                  "UPSTREAM_HEAD_CONCENTRATION_FILE",
                  "UPSTREAM_HEAD_PREVIOUS_DAY",
                  "UPSTREAM_HEAD_NEXT_DAY",
                  "UPSTREAM_HEAD_TEMPERATURE_PREVIOUS_DAY",
                  "UPSTREAM_HEAD_TEMPERATURE_NEXT_DAY",
                  "UPSTREAM_HEAD_CONCENTRATION_PREVIOUS_DAY",
                  "UPSTREAM_HEAD_CONCENTRATION_NEXT_DAY",
                  "ELUH_NEXT",
                  "UPSTREAM_HEAD_TEMPERATURE_NEXT",
                  "UPSTREAM_HEAD_CONCENTRATION_NEXT"};
}

// The same list for the other end of the branch, in the same positional order. Here the profile
// depth comes from BRANCH_DOWN_SEGMENT, so the records of the two sides of one branch may differ
// in length.
HeadSide downstream_side() {
  return HeadSide{DOWNSTREAM_HEAD_FILE,
                  DOWNSTREAM_HEAD_TEMPERATURE_FILE,
                  DOWNSTREAM_HEAD_CONCENTRATION_FILE,
                  DOWNSTREAM_HEAD_UNIT,
                  DOWNSTREAM_HEAD_TEMPERATURE_UNIT,
                  DOWNSTREAM_HEAD_CONCENTRATION_UNIT,
                  DOWNSTREAM_HEAD_PREVIOUS_DAY,
                  DOWNSTREAM_HEAD_NEXT_DAY,
                  DOWNSTREAM_HEAD_TEMPERATURE_PREVIOUS_DAY,
                  DOWNSTREAM_HEAD_TEMPERATURE_NEXT_DAY,
                  DOWNSTREAM_HEAD_CONCENTRATION_PREVIOUS_DAY,
                  DOWNSTREAM_HEAD_CONCENTRATION_NEXT_DAY,
                  ELDH,
                  ELDH_NEXT,
                  ELDH_PREVIOUS,
                  DOWNSTREAM_HEAD_TEMPERATURE,
                  DOWNSTREAM_HEAD_TEMPERATURE_NEXT,
                  DOWNSTREAM_HEAD_TEMPERATURE_PREVIOUS,
                  DOWNSTREAM_HEAD_CONCENTRATION,
                  DOWNSTREAM_HEAD_CONCENTRATION_NEXT,
                  DOWNSTREAM_HEAD_CONCENTRATION_PREVIOUS,
                  BRANCH_DOWNSTREAM_EXTERNAL_HEAD,
                  BRANCH_DOWN_SEGMENT,
                  "DOWNSTREAM_HEAD_FILE",
                  "DOWNSTREAM_HEAD_TEMPERATURE_FILE",
                  "DOWNSTREAM_HEAD_CONCENTRATION_FILE",
                  "DOWNSTREAM_HEAD_PREVIOUS_DAY",
                  "DOWNSTREAM_HEAD_NEXT_DAY",
                  "DOWNSTREAM_HEAD_TEMPERATURE_PREVIOUS_DAY",
                  "DOWNSTREAM_HEAD_TEMPERATURE_NEXT_DAY",
                  "DOWNSTREAM_HEAD_CONCENTRATION_PREVIOUS_DAY",
                  "DOWNSTREAM_HEAD_CONCENTRATION_NEXT_DAY",
                  "ELDH_NEXT",
                  "DOWNSTREAM_HEAD_TEMPERATURE_NEXT",
                  "DOWNSTREAM_HEAD_CONCENTRATION_NEXT"};
}

// The layers a profile record carries: 2 to the bottom layer of the boundary
// segment (none when that is layer 1 or less).
int profile_values(const HeadSide& s, int32_t jb) {
  // The bottom layer is capped at NLAYERS so that the profile arrays are not written past their
  // end. A bottom layer of 10 gives 9 values, for layers 2 to 10; a bottom layer of 1 or 0 gives
  // none.
  const int32_t kb = std::min(KBOT(s.boundary_segment(jb)), NLAYERS);
  return std::max(0, kb - 1);
}

// Value 1 of the record goes to layer 2, and with n = 9 value 9 goes to layer 10. Layers outside
// that range are not touched and keep the zeros of the allocation, since no other code here fills
// them in the arrays read ahead.
void store_temperature_profile(Array<Real, 2>& profile, int32_t jb, int n) {
  for (int k = 2; k <= n + 1; ++k) profile(k, jb) = value(k - 1);
}

// One day's group of a head constituent-profile file: one record per listed
// constituent, each with its own day; the group's day is that of its last
// record. Read whole before anything is handed over. False when the file ends
// before the group (at_end ends_file).
bool read_profile_group(const HeadSide& s, int32_t jb, AtEnd at_end_first, std::string_view day_name,
                        double& group_day, double last_day) {
  // The number of values is the same for each constituent, because all of them share the boundary
  // segment.
  const int n = profile_values(s, jb);
  UnitFile& f = file_on(s.concentration_unit(jb));
  std::vector<std::vector<double>>& profiles = head_profile_values;
  // The outer list is sized to the constituents, and resizing to an unchanged count leaves the
  // inner lists and their memory in place for the next group.
  profiles.resize(head_profile_constituents.size());
  double day = 0.0;
  for (std::size_t p = 0; p < head_profile_constituents.size(); ++p) {
    // Just before the first record of a group the file may end as the caller allows. From the
    // second record on the group has begun, and the reader is told so, because an end there cuts a
    // group in two.
    const AtEnd at_end = p == 0 ? at_end_first : AtEnd::inside_group;
    if (!read_input_record(f, LIST_OVER_LINES, n, day_name, NameList(&s.concentration_next_name, 1), record,
                           at_end)) {
      // At this point nothing has been written to concentration_next, so the last whole group goes
      // on being used until the end of the run.
      group_day = FILE_ENDED_DAY;
      warn_input_file_ended(f, last_day);
      return false;
    }
    // The file's very first record: the run must not start before it.
    if (p == 0 && at_end_first == AtEnd::first_record) refuse_start_before_first_record(f, day_name);
    // Overwritten by each record, so the day of the last constituent is the one that remains.
    day = record.day;
    // The values are copied out because the next constituent is read into the same record.
    profiles[p].assign(record.values.begin(), record.values.end());
  }
  // From here on every record of the group has been read, and the day and the profiles can be
  // handed over together.
  group_day = day;
  for (std::size_t p = 0; p < head_profile_constituents.size(); ++p) {
    const int32_t jc = head_profile_constituents[p];
    // Position 0 of a list is layer 2. Constituents without a record in the file, the AGE ones and
    // the inactive ones, are not written here and so stay at the zeros of the allocation.
    for (int k = 2; k <= n + 1; ++k) s.concentration_next(k, jc, jb) = profiles[p][static_cast<std::size_t>(k - 2)];
  }
  return true;
}

// The one test for opening, reading ahead and passing these files. All three must agree, as the
// unit is taken only when it holds.
bool head_profiles_read() { return CONSTITUENTS_ON && !head_profile_constituents.empty(); }

// ---------------------------------------------------------------------------
// Opening steps.
// ---------------------------------------------------------------------------

// The static shade file: after its header lines one line per segment, 29
// fields in columns 9-240.
void open_shade_file() {
  // The shade file is read once and in full; no record is kept ahead and nothing in it has a day
  // of its own to be passed.
  SHADE_UNIT = next_unit();
  UnitFile& f = open_input_series(SHADE_UNIT, SHADE_FILE, "SHADE_FILE");
  std::string line;
  // The position of a line decides its segment: the first line after the header belongs to segment
  // 1. Columns 1 to 8 are not read, so a segment number written there has no effect.
  for (int32_t i = 1; i <= NSEGMENTS; ++i) {
    // The message points at the line after the last one read, where the missing segment should
    // have been.
    if (!f.read_line(line))
      raise_input_error(f.path(), f.line_number() + 1, 9, 16, "SHADE_INPUT",
                        "the file ends before the line of segment " + std::to_string(i), "");
    const LineSource src{f.path(), f.line_number(), line};
    // Field n starts in column 1 + 8n: field 1 is columns 9 to 16 and field 29 is columns 233 to
    // 240.
    auto field = [&](int n, std::string_view name) { return read_real_field(src, 1 + 8 * n, 8, name); };
    SHADE_INPUT(i) = field(1, "SHADE_INPUT");
    TREE_TOP_ELEVATION_LEFT(i) = field(2, "TREE_TOP_ELEVATION_LEFT");
    TREE_TOP_ELEVATION_RIGHT(i) = field(3, "TREE_TOP_ELEVATION_RIGHT");
    VEGETATION_DISTANCE_LEFT(i) = field(4, "VEGETATION_DISTANCE_LEFT");
    VEGETATION_DISTANCE_RIGHT(i) = field(5, "VEGETATION_DISTANCE_RIGHT");
    SHADE_DENSITY_LEFT_IN_PERIOD(i) = field(6, "SHADE_DENSITY_LEFT_IN_PERIOD");
    SHADE_DENSITY_LEFT(i) = field(7, "SHADE_DENSITY_LEFT");
    SHADE_DENSITY_RIGHT_IN_PERIOD(i) = field(8, "SHADE_DENSITY_RIGHT_IN_PERIOD");
    SHADE_DENSITY_RIGHT(i) = field(9, "SHADE_DENSITY_RIGHT");
    // The 18 angles fill fields 10 to 27, between the densities and the two days of the shading
    // period.
    for (int j = 1; j <= 18; ++j) TOPOGRAPHIC_ANGLE(i, j) = field(9 + j, "TOPOGRAPHIC_ANGLE");
    SHADE_PERIOD_START_DAY(i) = field(28, "SHADE_PERIOD_START_DAY");
    SHADE_PERIOD_END_DAY(i) = field(29, "SHADE_PERIOD_END_DAY");
  }
  // A negative factor is copied as it stands. OPEN_INPUT_FILES later uses the same sign in
  // SHADE_INPUT to mark the segments whose shading is computed.
  for (int32_t i = 1; i <= NSEGMENTS; ++i) SHADE(i) = SHADE_INPUT(i);
}

// Takes the values out of the shared record, so it must directly follow a successful read of the
// sheltering file.
void store_wind_shelter() {
  for (int32_t i = 1; i <= NSEGMENTS; ++i) WIND_SHELTER_NEXT(i) = value(i);
}

void open_wind_shelter_file() {
  // The first record is put in force and the second read ahead. The single day variable holds the
  // first day for a moment and then the day of the second record, or FILE_ENDED_DAY if there is
  // none.
  WIND_SHELTER_UNIT = next_unit();
  open_input_series(WIND_SHELTER_UNIT, WIND_SHELTER_FILE, "WIND_SHELTER_FILE");
  read_first_record(WIND_SHELTER_UNIT, LIST_OVER_LINES, NSEGMENTS, "WIND_SHELTER_NEXT_DAY", {"WIND_SHELTER_NEXT"},
                    WIND_SHELTER_NEXT_DAY);
  store_wind_shelter();
  // Copied before the second record is read, since that one lands in the same read-ahead array.
  for (int32_t i = 1; i <= NSEGMENTS; ++i) WIND_SHELTER(i) = WIND_SHELTER_NEXT(i);
  if (read_next_record(WIND_SHELTER_UNIT, LIST_OVER_LINES, NSEGMENTS, "WIND_SHELTER_NEXT_DAY", {"WIND_SHELTER_NEXT"},
                       WIND_SHELTER_NEXT_DAY, WIND_SHELTER_NEXT_DAY))
    store_wind_shelter();
}

// In the order of the values on a line. The order matters beyond the messages: the check for
// negative values finds the wind speed by its position in this list, and store_meteorology takes
// the values by the same positions.
constexpr std::string_view METEOROLOGY_NAMES[] = {"TAIR_NEXT", "TDEW_NEXT",  "WIND_SPEED_NEXT",
                                                  "PHI_NEXT",  "CLOUD_NEXT", "SRON_NEXT"};

// The short wave is a sixth value that a record must carry only where the waterbody takes it from
// the file.
int meteorology_values(int32_t jw) { return SW_FROM_FILE(jw) ? 6 : 5; }

// A meteorology record into the values read ahead; the short wave is taken at
// 0.94 of the file value, once, on reading.
void store_meteorology(int32_t jw) {
  // The positions follow METEOROLOGY_NAMES; a change in one needs the same change in the other.
  TAIR_NEXT(jw) = value(1);
  TDEW_NEXT(jw) = value(2);
  WIND_SPEED_NEXT(jw) = value(3);
  PHI_NEXT(jw) = value(4);
  CLOUD_NEXT(jw) = value(5);
  // A file value of 500 W/m^2 is kept as 470. All later copies and blends start from the reduced
  // value, so none of them may apply the factor again.
  if (SW_FROM_FILE(jw)) SRON_NEXT(jw) = 0.94 * value(6);
}

// Wind 2 m above the water for the segments of a waterbody, from its wind
// speed, the segment's sheltering and a logarithmic wind profile (the reader
// has made sure that the roughness height is positive and below the
// measurement height).
void wind_at_2m(int32_t jw) {
  // With a roughness height of 0.003 m and a measurement at 10 m the ratio of the logarithms is
  // 6.50 / 8.11 = 0.80, so a wind of 5 m/s over a segment with sheltering 0.9 becomes 3.6 m/s at 2
  // m. Equal heights would make the divisor zero.
  const double z0 = WIND_ROUGHNESS_HEIGHT(jw);
  const double zw = WIND_HEIGHT(jw);
  // The range runs without a break from CUS of the first branch to the last segment of the last
  // branch, so it takes in every segment number between them. The two limits keep it within 1 to
  // NSEGMENTS.
  const int32_t first = std::max(1, CUS(FIRST_BRANCH(jw)));
  const int32_t last = std::min(NSEGMENTS, BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw)));
  for (int32_t i = first; i <= last; ++i)
    WIND_AT_2M(i) = WIND_SPEED(jw) * WIND_SHELTER(i) * std::log(2.0 / z0) / std::log(zw / z0);
}

void open_meteorology_file(int32_t jw) {
  // The steps shared by all these files follow: open, read the first record, put it in force and
  // keep it as the previous record, then read the second one ahead. The copies must come before
  // the second read, which overwrites the values read ahead.
  METEOROLOGY_UNIT(jw) = next_unit();
  open_input_series(METEOROLOGY_UNIT(jw), METEOROLOGY_FILE(jw), "METEOROLOGY_FILE", jw);
  read_first_record(METEOROLOGY_UNIT(jw), LIST_ON_ONE_LINE, meteorology_values(jw), "METEOROLOGY_PREVIOUS_DAY",
                    METEOROLOGY_NAMES, METEOROLOGY_PREVIOUS_DAY(jw));
  store_meteorology(jw);
  // SRON is left alone when the file carries no short wave, because its read-ahead value is then
  // not a value of the file.
  if (SW_FROM_FILE(jw)) {
    SRON(jw) = SRON_NEXT(jw);
    SRON_PREVIOUS(jw) = SRON(jw);
  }
  TAIR(jw) = TAIR_NEXT(jw);
  TDEW(jw) = TDEW_NEXT(jw);
  WIND_SPEED(jw) = WIND_SPEED_NEXT(jw);
  PHI(jw) = PHI_NEXT(jw);
  CLOUD(jw) = CLOUD_NEXT(jw);
  TAIR_PREVIOUS(jw) = TAIR_NEXT(jw);
  TDEW_PREVIOUS(jw) = TDEW_NEXT(jw);
  WIND_SPEED_PREVIOUS(jw) = WIND_SPEED_NEXT(jw);
  PHI_PREVIOUS(jw) = PHI_NEXT(jw);
  CLOUD_PREVIOUS(jw) = CLOUD_NEXT(jw);
  // If there is no second record, the values read ahead still equal the previous ones, and the
  // first record holds for the whole run.
  if (read_next_record(METEOROLOGY_UNIT(jw), LIST_ON_ONE_LINE, meteorology_values(jw), "METEOROLOGY_NEXT_DAY",
                       METEOROLOGY_NAMES, METEOROLOGY_NEXT_DAY(jw), METEOROLOGY_PREVIOUS_DAY(jw)))
    store_meteorology(jw);
}

void open_extinction_file(int32_t jw) {
  open_one_value_file(EXTINCTION_UNIT(jw), EXTINCTION_FILE(jw), "EXTINCTION_FILE", jw, "EXTINCTION_PREVIOUS_DAY",
                      "WATER_EXTINCTION_NEXT", EXTINCTION_PREVIOUS_DAY(jw), WATER_EXTINCTION_NEXT(jw));
  // Both copies are taken between the two reads: after the second one WATER_EXTINCTION_NEXT
  // belongs to the later day.
  WATER_EXTINCTION(jw) = WATER_EXTINCTION_NEXT(jw);
  WATER_EXTINCTION_PREVIOUS(jw) = WATER_EXTINCTION_NEXT(jw);
  read_second_one_value(EXTINCTION_UNIT(jw), "EXTINCTION_NEXT_DAY", "WATER_EXTINCTION_NEXT",
                        EXTINCTION_PREVIOUS_DAY(jw), EXTINCTION_NEXT_DAY(jw), WATER_EXTINCTION_NEXT(jw));
}

void store_withdrawals() {
  // One file holds all withdrawals, and value j of a record belongs to withdrawal j.
  for (int32_t j = 1; j <= NWITHDRAWALS; ++j) QWD_NEXT(j) = value(j);
}

void open_withdrawal_file() {
  WITHDRAWAL_UNIT = next_unit();
  open_input_series(WITHDRAWAL_UNIT, WITHDRAWAL_FILE, "WITHDRAWAL_FILE");
  read_first_record(WITHDRAWAL_UNIT, LIST_OVER_LINES, NWITHDRAWALS, "WITHDRAWAL_PREVIOUS_DAY", {"QWD_NEXT"},
                    WITHDRAWAL_PREVIOUS_DAY);
  store_withdrawals();
  // The first record is both the value in force and the lower end of the first interpolation.
  for (int32_t j = 1; j <= NWITHDRAWALS; ++j) {
    QWD(j) = QWD_NEXT(j);
    QWD_PREVIOUS(j) = QWD_NEXT(j);
  }
  if (read_next_record(WITHDRAWAL_UNIT, LIST_OVER_LINES, NWITHDRAWALS, "WITHDRAWAL_NEXT_DAY", {"QWD_NEXT"},
                       WITHDRAWAL_NEXT_DAY, WITHDRAWAL_PREVIOUS_DAY))
    store_withdrawals();
}

// The values of a concentration record at the numbers of the listed
// constituents; the other constituents are not touched.
void store_listed(Array<Real, 2>& next, const Array<Integer, 2>& list, const Array<Integer, 1>& count, int32_t j) {
  // Value k of the record goes to the constituent number in place k of the list. With a list of 3
  // and 7 for source j, value 1 goes to next(3, j) and value 2 to next(7, j).
  for (int32_t k = 1; k <= count(j); ++k) next(list(k, j), j) = value(k);
}

void open_tributary_files() {
  // First records of every tributary.
  for (int32_t jt = 1; jt <= NTRIBUTARIES; ++jt) {
    // Flow, temperature and concentrations are separate files with their own days. The order of
    // opening also settles the order in which unit numbers are taken, so reordering these calls
    // renumbers the units.
    open_one_value_file(TRIBUTARY_UNIT(jt), TRIBUTARY_FILE(jt), "TRIBUTARY_FILE", jt, "TRIBUTARY_PREVIOUS_DAY",
                        "QTR_NEXT", TRIBUTARY_PREVIOUS_DAY(jt), QTR_NEXT(jt));
    open_one_value_file(TRIBUTARY_TEMPERATURE_UNIT(jt), TRIBUTARY_TEMPERATURE_FILE(jt), "TRIBUTARY_TEMPERATURE_FILE", jt,
                        "TRIBUTARY_TEMPERATURE_PREVIOUS_DAY", "TTR_NEXT", TRIBUTARY_TEMPERATURE_PREVIOUS_DAY(jt),
                        TTR_NEXT(jt));
    // The flag was set in OPEN_INPUT_FILES before any file was opened: constituents are on and the
    // tributary lists at least one.
    if (TRIBUTARY_CONCENTRATION_PRESENT(jt)) {
      TRIBUTARY_CONCENTRATION_UNIT(jt) = next_unit();
      open_input_series(TRIBUTARY_CONCENTRATION_UNIT(jt), TRIBUTARY_CONCENTRATION_FILE(jt),
                        "TRIBUTARY_CONCENTRATION_FILE", jt);
      read_first_record(TRIBUTARY_CONCENTRATION_UNIT(jt), LIST_ON_ONE_LINE, TRIBUTARY_CONSTITUENT_COUNT(jt),
                        "TRIBUTARY_CONCENTRATION_PREVIOUS_DAY", {"CTR_NEXT"}, TRIBUTARY_CONCENTRATION_PREVIOUS_DAY(jt));
      store_listed(CTR_NEXT, TRIBUTARY_CONSTITUENT_LIST, TRIBUTARY_CONSTITUENT_COUNT, jt);
    }
  }
  // Put them in force, all tributaries at once, every constituent listed or not.
  for (int32_t jt = 1; jt <= NTRIBUTARIES; ++jt) {
    QTR(jt) = QTR_NEXT(jt);
    QTR_PREVIOUS(jt) = QTR_NEXT(jt);
    TTR(jt) = TTR_NEXT(jt);
    TTR_PREVIOUS(jt) = TTR_NEXT(jt);
    // Constituents that the file does not list have kept the zero of the allocation in CTR_NEXT,
    // so this copy makes them enter with a concentration of 0.
    for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc) {
      CTR(jc, jt) = CTR_NEXT(jc, jt);
      CTR_PREVIOUS(jc, jt) = CTR_NEXT(jc, jt);
    }
  }
  // The second records.
  for (int32_t jt = 1; jt <= NTRIBUTARIES; ++jt) {
    // This loop must stay apart from the first one or at least after the copies, since it replaces
    // the first record in the read-ahead arrays.
    read_second_one_value(TRIBUTARY_UNIT(jt), "TRIBUTARY_NEXT_DAY", "QTR_NEXT", TRIBUTARY_PREVIOUS_DAY(jt),
                          TRIBUTARY_NEXT_DAY(jt), QTR_NEXT(jt));
    read_second_one_value(TRIBUTARY_TEMPERATURE_UNIT(jt), "TRIBUTARY_TEMPERATURE_NEXT_DAY", "TTR_NEXT",
                          TRIBUTARY_TEMPERATURE_PREVIOUS_DAY(jt), TRIBUTARY_TEMPERATURE_NEXT_DAY(jt), TTR_NEXT(jt));
    // The flag is tested first, so that the read is not tried on a unit that was never opened.
    if (TRIBUTARY_CONCENTRATION_PRESENT(jt) &&
        read_next_record(TRIBUTARY_CONCENTRATION_UNIT(jt), LIST_ON_ONE_LINE, TRIBUTARY_CONSTITUENT_COUNT(jt),
                         "TRIBUTARY_CONCENTRATION_NEXT_DAY", {"CTR_NEXT"}, TRIBUTARY_CONCENTRATION_NEXT_DAY(jt),
                         TRIBUTARY_CONCENTRATION_PREVIOUS_DAY(jt)))
      store_listed(CTR_NEXT, TRIBUTARY_CONSTITUENT_LIST, TRIBUTARY_CONSTITUENT_COUNT, jt);
  }
}

// A branch whose upstream inflow comes from its own files: a flow boundary
// that is neither joined to another branch nor fed by another branch's outflow.
bool fed_from_file(int32_t jb) {
  return BRANCH_UPSTREAM_FLOW_BOUNDARY(jb) && !BRANCH_UPSTREAM_LINKED(jb) && !BRANCH_INFLOW_FROM_BRANCH(jb);
}

void open_branch_inflow_files(int32_t jb) {
  // Without a flow boundary upstream there is no inflow to set, and the arrays in force are left
  // as they are.
  if (!BRANCH_UPSTREAM_FLOW_BOUNDARY(jb)) return;
  // Tested once for both halves of the function, so that the second records are read exactly where
  // the first ones were.
  const bool from_file = fed_from_file(jb);
  if (from_file) {
    open_one_value_file(INFLOW_UNIT(jb), INFLOW_FILE(jb), "INFLOW_FILE", jb, "INFLOW_PREVIOUS_DAY", "QIN_NEXT",
                        INFLOW_PREVIOUS_DAY(jb), QIN_NEXT(jb));
    open_one_value_file(INFLOW_TEMPERATURE_UNIT(jb), INFLOW_TEMPERATURE_FILE(jb), "INFLOW_TEMPERATURE_FILE", jb,
                        "INFLOW_TEMPERATURE_PREVIOUS_DAY", "TIN_NEXT", INFLOW_TEMPERATURE_PREVIOUS_DAY(jb),
                        TIN_NEXT(jb));
    if (INFLOW_CONCENTRATION_PRESENT(jb)) {
      INFLOW_CONCENTRATION_UNIT(jb) = next_unit();
      open_input_series(INFLOW_CONCENTRATION_UNIT(jb), INFLOW_CONCENTRATION_FILE(jb), "INFLOW_CONCENTRATION_FILE", jb);
      read_first_record(INFLOW_CONCENTRATION_UNIT(jb), LIST_ON_ONE_LINE, INFLOW_CONSTITUENT_COUNT(jb),
                        "INFLOW_CONCENTRATION_PREVIOUS_DAY", {"CIN_NEXT"}, INFLOW_CONCENTRATION_PREVIOUS_DAY(jb));
      store_listed(CIN_NEXT, INFLOW_CONSTITUENT_LIST, INFLOW_CONSTITUENT_COUNT, jb);
    }
  }
  // In force, whether fed from a file or not (a branch not fed starts at 0).
  QIN(jb) = QIN_NEXT(jb);
  // Two sets are kept. QIN, TIN and CIN get the file's values here once, while the read-ahead and
  // the interpolation afterwards write to the _FROM_FILE arrays. Code that changes the inflow in
  // QIN thus does not disturb the series of the file.
  QIN_FROM_FILE(jb) = QIN_NEXT(jb);
  QIN_PREVIOUS(jb) = QIN_NEXT(jb);
  TIN(jb) = TIN_NEXT(jb);
  TIN_FROM_FILE(jb) = TIN_NEXT(jb);
  TIN_PREVIOUS(jb) = TIN_NEXT(jb);
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc) {
    // Unlisted constituents get the zeros of the allocation here, in all three arrays, because
    // later reads touch just the listed ones.
    CIN(jc, jb) = CIN_NEXT(jc, jb);
    CIN_FROM_FILE(jc, jb) = CIN_NEXT(jc, jb);
    CIN_PREVIOUS(jc, jb) = CIN_NEXT(jc, jb);
  }
  if (from_file) {
    read_second_one_value(INFLOW_UNIT(jb), "INFLOW_NEXT_DAY", "QIN_NEXT", INFLOW_PREVIOUS_DAY(jb), INFLOW_NEXT_DAY(jb),
                          QIN_NEXT(jb));
    read_second_one_value(INFLOW_TEMPERATURE_UNIT(jb), "INFLOW_TEMPERATURE_NEXT_DAY", "TIN_NEXT",
                          INFLOW_TEMPERATURE_PREVIOUS_DAY(jb), INFLOW_TEMPERATURE_NEXT_DAY(jb), TIN_NEXT(jb));
    // The presence flag alone would not be enough here: it says that the branch lists
    // constituents, and it is the enclosing test that says its files are open.
    if (INFLOW_CONCENTRATION_PRESENT(jb) &&
        read_next_record(INFLOW_CONCENTRATION_UNIT(jb), LIST_ON_ONE_LINE, INFLOW_CONSTITUENT_COUNT(jb),
                         "INFLOW_CONCENTRATION_NEXT_DAY", {"CIN_NEXT"}, INFLOW_CONCENTRATION_NEXT_DAY(jb),
                         INFLOW_CONCENTRATION_PREVIOUS_DAY(jb)))
      store_listed(CIN_NEXT, INFLOW_CONSTITUENT_LIST, INFLOW_CONSTITUENT_COUNT, jb);
  }
}

// The outlet structures of a branch whose outflows a file gives: those listed
// for it, within the capacity of the per-branch lists.
bool outflow_file_read(int32_t jb) { return BRANCH_DOWNSTREAM_FLOW_BOUNDARY(jb) && BRANCH_STRUCTURE_COUNT(jb) > 0; }

int32_t structure_count(int32_t jb) {
  // The smallest of the number listed, the capacity and the real size of QSTR. With 7 structures
  // listed and room for 5, five values are asked of each record and structures 6 and 7 get none
  // from the file. All reads and loops for outflows use this count, so they stay in step.
  return static_cast<int32_t>(std::min<int64_t>({BRANCH_STRUCTURE_COUNT(jb), NSTRUCTMAX, QSTR.extent(1)}));
}

void store_outflows(int32_t jb) {
  // Value j of a record belongs to structure j of this branch; other branches have their own
  // files.
  for (int32_t j = 1; j <= structure_count(jb); ++j) QSTR_NEXT(j, jb) = value(j);
}

void open_outflow_file(int32_t jb) {
  // Tested in the same way by the read-ahead and the interpolation, so that they do not look for a
  // unit that was not taken here.
  if (!outflow_file_read(jb)) return;
  OUTFLOW_UNIT(jb) = next_unit();
  open_input_series(OUTFLOW_UNIT(jb), OUTFLOW_FILE(jb), "OUTFLOW_FILE", jb);
  read_first_record(OUTFLOW_UNIT(jb), LIST_OVER_LINES, structure_count(jb), "OUTFLOW_PREVIOUS_DAY", {"QSTR_NEXT"},
                    OUTFLOW_PREVIOUS_DAY(jb));
  store_outflows(jb);
  // Put in force before the second record arrives in QSTR_NEXT.
  for (int32_t j = 1; j <= structure_count(jb); ++j) {
    QSTR(j, jb) = QSTR_NEXT(j, jb);
    QSTR_PREVIOUS(j, jb) = QSTR_NEXT(j, jb);
  }
  if (read_next_record(OUTFLOW_UNIT(jb), LIST_OVER_LINES, structure_count(jb), "OUTFLOW_NEXT_DAY", {"QSTR_NEXT"},
                       OUTFLOW_NEXT_DAY(jb), OUTFLOW_PREVIOUS_DAY(jb)))
    store_outflows(jb);
}

void open_precipitation_files(int32_t jw, int32_t jb) {
  // The switch belongs to the waterbody but the files belong to the branch, which is why both
  // numbers are passed.
  if (!PRECIPITATION_ON(jw)) return;
  open_one_value_file(PRECIPITATION_UNIT(jb), PRECIPITATION_FILE(jb), "PRECIPITATION_FILE", jb,
                      "PRECIPITATION_PREVIOUS_DAY", "PR_NEXT", PRECIPITATION_PREVIOUS_DAY(jb), PR_NEXT(jb));
  open_one_value_file(PRECIPITATION_TEMPERATURE_UNIT(jb), PRECIPITATION_TEMPERATURE_FILE(jb),
                      "PRECIPITATION_TEMPERATURE_FILE", jb, "PRECIPITATION_TEMPERATURE_PREVIOUS_DAY",
                      "PRECIPITATION_TEMPERATURE_NEXT", PRECIPITATION_TEMPERATURE_PREVIOUS_DAY(jb),
                      PRECIPITATION_TEMPERATURE_NEXT(jb));
  if (PRECIPITATION_CONCENTRATION_PRESENT(jb)) {
    PRECIPITATION_CONCENTRATION_UNIT(jb) = next_unit();
    open_input_series(PRECIPITATION_CONCENTRATION_UNIT(jb), PRECIPITATION_CONCENTRATION_FILE(jb),
                      "PRECIPITATION_CONCENTRATION_FILE", jb);
    read_first_record(PRECIPITATION_CONCENTRATION_UNIT(jb), LIST_ON_ONE_LINE, PRECIPITATION_CONSTITUENT_COUNT(jb),
                      "PRECIPITATION_CONCENTRATION_PREVIOUS_DAY", {"PRECIPITATION_CONCENTRATION_NEXT"},
                      PRECIPITATION_CONCENTRATION_PREVIOUS_DAY(jb));
    store_listed(PRECIPITATION_CONCENTRATION_NEXT, PRECIPITATION_CONSTITUENT_LIST, PRECIPITATION_CONSTITUENT_COUNT, jb);
  }
  // In force; the concentrations of every constituent (0 without a file).
  PR(jb) = PR_NEXT(jb);
  // Precipitation keeps no previous values, as it is not interpolated: each record holds until the
  // day of the next one.
  PRECIPITATION_TEMPERATURE(jb) = PRECIPITATION_TEMPERATURE_NEXT(jb);
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc)
    PRECIPITATION_CONCENTRATION(jc, jb) = PRECIPITATION_CONCENTRATION_NEXT(jc, jb);
  // From here on the read-ahead arrays hold the second records, so the copies into force above
  // must not be moved below this call.
  read_second_one_value(PRECIPITATION_UNIT(jb), "PRECIPITATION_NEXT_DAY", "PR_NEXT", PRECIPITATION_PREVIOUS_DAY(jb),
                        PRECIPITATION_NEXT_DAY(jb), PR_NEXT(jb));
  read_second_one_value(PRECIPITATION_TEMPERATURE_UNIT(jb), "PRECIPITATION_TEMPERATURE_NEXT_DAY",
                        "PRECIPITATION_TEMPERATURE_NEXT", PRECIPITATION_TEMPERATURE_PREVIOUS_DAY(jb),
                        PRECIPITATION_TEMPERATURE_NEXT_DAY(jb), PRECIPITATION_TEMPERATURE_NEXT(jb));
  if (PRECIPITATION_CONCENTRATION_PRESENT(jb) &&
      read_next_record(PRECIPITATION_CONCENTRATION_UNIT(jb), LIST_ON_ONE_LINE, PRECIPITATION_CONSTITUENT_COUNT(jb),
                       "PRECIPITATION_CONCENTRATION_NEXT_DAY", {"PRECIPITATION_CONCENTRATION_NEXT"},
                       PRECIPITATION_CONCENTRATION_NEXT_DAY(jb), PRECIPITATION_CONCENTRATION_PREVIOUS_DAY(jb)))
    store_listed(PRECIPITATION_CONCENTRATION_NEXT, PRECIPITATION_CONSTITUENT_LIST, PRECIPITATION_CONSTITUENT_COUNT, jb);
}

void open_distributed_tributary_files(int32_t jb) {
  // A branch without a distributed tributary takes no units and keeps its zeros from the
  // allocation in the work arrays.
  if (!DISTRIBUTED_TRIBUTARY_ON(jb)) return;
  open_one_value_file(DISTRIBUTED_TRIBUTARY_UNIT(jb), DISTRIBUTED_TRIBUTARY_FILE(jb), "DISTRIBUTED_TRIBUTARY_FILE", jb,
                      "DISTRIBUTED_TRIBUTARY_PREVIOUS_DAY", "QDTR_NEXT", DISTRIBUTED_TRIBUTARY_PREVIOUS_DAY(jb),
                      QDTR_NEXT(jb));
  open_one_value_file(DISTRIBUTED_TRIBUTARY_TEMPERATURE_UNIT(jb), DISTRIBUTED_TRIBUTARY_TEMPERATURE_FILE(jb),
                      "DISTRIBUTED_TRIBUTARY_TEMPERATURE_FILE", jb, "DISTRIBUTED_TRIBUTARY_TEMPERATURE_PREVIOUS_DAY",
                      "TDTR_NEXT", DISTRIBUTED_TRIBUTARY_TEMPERATURE_PREVIOUS_DAY(jb), TDTR_NEXT(jb));
  // The concentration file comes last of the three and may be absent; flow and temperature are
  // needed in any case.
  if (DISTRIBUTED_TRIBUTARY_CONCENTRATION_PRESENT(jb)) {
    DISTRIBUTED_TRIBUTARY_CONCENTRATION_UNIT(jb) = next_unit();
    open_input_series(DISTRIBUTED_TRIBUTARY_CONCENTRATION_UNIT(jb), DISTRIBUTED_TRIBUTARY_CONCENTRATION_FILE(jb),
                      "DISTRIBUTED_TRIBUTARY_CONCENTRATION_FILE", jb);
    read_first_record(DISTRIBUTED_TRIBUTARY_CONCENTRATION_UNIT(jb), LIST_ON_ONE_LINE,
                      DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT(jb), "DISTRIBUTED_TRIBUTARY_CONCENTRATION_PREVIOUS_DAY",
                      {"CDT_NEXT"}, DISTRIBUTED_TRIBUTARY_CONCENTRATION_PREVIOUS_DAY(jb));
    store_listed(CDT_NEXT, DISTRIBUTED_TRIBUTARY_CONSTITUENT_LIST, DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT, jb);
  }
  // In force with their previous values, every constituent (0 without a file).
  QDTR(jb) = QDTR_NEXT(jb);
  QDTR_PREVIOUS(jb) = QDTR_NEXT(jb);
  TDTR(jb) = TDTR_NEXT(jb);
  TDTR_PREVIOUS(jb) = TDTR_NEXT(jb);
  // All constituents are copied once here. Later passes copy just the listed ones, so the unlisted
  // ones stay at this starting value of 0.
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc) {
    CDT(jc, jb) = CDT_NEXT(jc, jb);
    CDT_PREVIOUS(jc, jb) = CDT_NEXT(jc, jb);
  }
  read_second_one_value(DISTRIBUTED_TRIBUTARY_UNIT(jb), "DISTRIBUTED_TRIBUTARY_NEXT_DAY", "QDTR_NEXT",
                        DISTRIBUTED_TRIBUTARY_PREVIOUS_DAY(jb), DISTRIBUTED_TRIBUTARY_NEXT_DAY(jb), QDTR_NEXT(jb));
  read_second_one_value(DISTRIBUTED_TRIBUTARY_TEMPERATURE_UNIT(jb), "DISTRIBUTED_TRIBUTARY_TEMPERATURE_NEXT_DAY",
                        "TDTR_NEXT", DISTRIBUTED_TRIBUTARY_TEMPERATURE_PREVIOUS_DAY(jb),
                        DISTRIBUTED_TRIBUTARY_TEMPERATURE_NEXT_DAY(jb), TDTR_NEXT(jb));
  if (DISTRIBUTED_TRIBUTARY_CONCENTRATION_PRESENT(jb) &&
      read_next_record(DISTRIBUTED_TRIBUTARY_CONCENTRATION_UNIT(jb), LIST_ON_ONE_LINE,
                       DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT(jb), "DISTRIBUTED_TRIBUTARY_CONCENTRATION_NEXT_DAY",
                       {"CDT_NEXT"}, DISTRIBUTED_TRIBUTARY_CONCENTRATION_NEXT_DAY(jb),
                       DISTRIBUTED_TRIBUTARY_CONCENTRATION_PREVIOUS_DAY(jb)))
    store_listed(CDT_NEXT, DISTRIBUTED_TRIBUTARY_CONSTITUENT_LIST, DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT, jb);
}

void open_head_files(const HeadSide& s, int32_t jb) {
  if (!s.external_head(jb)) return;
  // The same number of values is expected in the temperature profile and in each constituent
  // profile.
  const int n = profile_values(s, jb);
  // Elevation and temperature files on their units.
  s.elevation_unit(jb) = next_unit();
  s.temperature_unit(jb) = next_unit();
  open_input_series(s.elevation_unit(jb), s.elevation_file(jb), s.elevation_file_name, jb);
  open_input_series(s.temperature_unit(jb), s.temperature_file(jb), s.temperature_file_name, jb);
  // First records.
  read_first_record(s.elevation_unit(jb), ONE_VALUE, 1, s.elevation_previous_day_name, {s.elevation_next_name},
                    s.elevation_previous_day(jb));
  // The elevation is taken out of the shared record before the temperature file is read, because
  // that read fills the same record.
  s.elevation_next(jb) = value(1);
  read_first_record(s.temperature_unit(jb), LIST_OVER_LINES, n, s.temperature_previous_day_name,
                    {s.temperature_next_name}, s.temperature_previous_day(jb));
  store_temperature_profile(s.temperature_next, jb, n);
  if (head_profiles_read()) {
    // This unit is taken after the other two files are open, and is not taken at all when no
    // constituent profile is to be read.
    s.concentration_unit(jb) = next_unit();
    open_input_series(s.concentration_unit(jb), s.concentration_file(jb), s.concentration_file_name, jb);
    // The 0.0 stands in the place of the last day, which serves just the warning about a file that
    // has ended; no group comes before this one whose day could be named.
    read_profile_group(s, jb, AtEnd::first_record, s.concentration_previous_day_name, s.concentration_previous_day(jb),
                       0.0);
  }
  // The first records in force, every layer and every constituent.
  s.elevation(jb) = s.elevation_next(jb);
  s.elevation_previous(jb) = s.elevation_next(jb);
  // Every layer is copied, also those outside the profile, so that the arrays in force begin with
  // defined values. The read-ahead later copies layers 2 to NLAYERS - 1.
  for (int32_t k = 1; k <= NLAYERS; ++k) {
    s.temperature(k, jb) = s.temperature_next(k, jb);
    s.temperature_previous(k, jb) = s.temperature_next(k, jb);
  }
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc)
    for (int32_t k = 1; k <= NLAYERS; ++k) {
      // Constituents that have no profile in the file are set to the zeros of the allocation here.
      s.concentration(k, jc, jb) = s.concentration_next(k, jc, jb);
      s.concentration_previous(k, jc, jb) = s.concentration_next(k, jc, jb);
    }
  // Second records.
  if (read_next_record(s.elevation_unit(jb), ONE_VALUE, 1, s.elevation_next_day_name, {s.elevation_next_name},
                       s.elevation_next_day(jb), s.elevation_previous_day(jb)))
    s.elevation_next(jb) = value(1);
  // Each of the three files is advanced by itself: one of them may end while the others still have
  // records.
  if (read_next_record(s.temperature_unit(jb), LIST_OVER_LINES, n, s.temperature_next_day_name,
                       {s.temperature_next_name}, s.temperature_next_day(jb), s.temperature_previous_day(jb)))
    store_temperature_profile(s.temperature_next, jb, n);
  // This time the file may end before the group. The first group then stays in the read-ahead
  // array and holds for the rest of the run.
  if (head_profiles_read())
    read_profile_group(s, jb, AtEnd::ends_file, s.concentration_next_day_name, s.concentration_next_day(jb),
                       s.concentration_previous_day(jb));
}

// Gate settings in force: a crest-elevation series moves the crest and works
// with opening 1 and both opening exponents 1; any other series sets the
// opening (for a flow series, the flow).
void apply_gate_settings() {
  // Gates keep no array of values in force beside the model's own GATE_CREST and GATE_OPENING.
  // This function must therefore run before the next record replaces GATE_SETTING_NEXT.
  for (int32_t j = 1; j <= NGATES; ++j) {
    // The words are compared with their leading blanks, right-adjusted in eight characters.
    if (GATE_SERIES_KIND(j) == "     ZGT") {
      GATE_CREST(j) = GATE_SETTING_NEXT(j);
      // The opening is a constant 1 for these gates, so that the crest alone governs the flow: 1
      // to any power is 1.
      GATE_OPENING(j) = 1.0;
      GATE_FREE_OPENING_EXPONENT(j) = 1.0;
      GATE_SUBMERGED_OPENING_EXPONENT(j) = 1.0;
    } else {
      // The crest and the exponents are not touched, so such a gate keeps those it had before.
      GATE_OPENING(j) = GATE_SETTING_NEXT(j);
    }
  }
}

// An opening series raises the opening to a real power: a negative opening
// has no flow. Flow settings ("    FLOW") may be negative, crest elevations
// ("     ZGT") are elevations.
void refuse_negative_gate_openings() {
  // The count of values is a second bound, so the loop cannot run past the record.
  for (int32_t j = 1; j <= NGATES && j <= static_cast<int32_t>(record.values.size()); ++j) {
    // The kind differs from gate to gate within one record, so the table of non-negative names,
    // which goes by the name of the value, cannot make this distinction.
    if (GATE_SERIES_KIND(j) == "    FLOW" || GATE_SERIES_KIND(j) == "     ZGT") continue;
    // An opening of exactly 0 is accepted.
    if (!(value(j) < 0.0)) continue;
    // The column function counts values from 0 while gates count from 1. All settings stand on one
    // line, so the first line of the record is the one to quote.
    const int first = record_value_column(j - 1);
    raise_input_error(file_on(GATE_UNIT).path(), record.line_number, first, first + 7, "GATE_SETTING_NEXT",
                      "the opening of a gate must not be negative", field_text(record.first_line, first, 8));
  }
}

void store_gate_settings() {
  // Checked before anything is stored, so a refused record changes no setting.
  refuse_negative_gate_openings();
  for (int32_t j = 1; j <= NGATES; ++j) GATE_SETTING_NEXT(j) = value(j);
}

void open_gate_file() {
  GATE_UNIT = next_unit();
  open_input_series(GATE_UNIT, GATE_FILE, "GATE_FILE");
  // As with the sheltering, one day variable is enough, because settings step from record to
  // record without interpolation.
  read_first_record(GATE_UNIT, LIST_ON_ONE_LINE, NGATES, "GATE_NEXT_DAY", {"GATE_SETTING_NEXT"}, GATE_NEXT_DAY);
  store_gate_settings();
  // Must stand between the two stores: it puts the first record in force, and the second store
  // then overwrites the settings it reads from.
  apply_gate_settings();
  if (read_next_record(GATE_UNIT, LIST_ON_ONE_LINE, NGATES, "GATE_NEXT_DAY", {"GATE_SETTING_NEXT"}, GATE_NEXT_DAY,
                       GATE_NEXT_DAY))
    store_gate_settings();
}

// ---------------------------------------------------------------------------
// Read-ahead steps.
// ---------------------------------------------------------------------------

void read_ahead_wind_shelter() {
  // Several records may be passed in one step; each turn puts one in force and reads the next, and
  // the last one passed is what remains. The day given by value is the one a warning names if the
  // file ends.
  while (JDAY >= WIND_SHELTER_NEXT_DAY) {
    for (int32_t i = 1; i <= NSEGMENTS; ++i) WIND_SHELTER(i) = WIND_SHELTER_NEXT(i);
    if (read_next_record(WIND_SHELTER_UNIT, LIST_OVER_LINES, NSEGMENTS, "WIND_SHELTER_NEXT_DAY", {"WIND_SHELTER_NEXT"},
                         WIND_SHELTER_NEXT_DAY, WIND_SHELTER_NEXT_DAY))
      store_wind_shelter();
  }
}

void read_ahead_meteorology(int32_t jw, double& next_day) {
  // The values of a waterbody all come from one record, so they move together. After the loop the
  // previous day is at or before JDAY and the next day is after it, which is the pair that the
  // interpolation needs.
  while (JDAY >= METEOROLOGY_NEXT_DAY(jw)) {
    TAIR(jw) = TAIR_NEXT(jw);
    TDEW(jw) = TDEW_NEXT(jw);
    WIND_SPEED(jw) = WIND_SPEED_NEXT(jw);
    PHI(jw) = PHI_NEXT(jw);
    CLOUD(jw) = CLOUD_NEXT(jw);
    TAIR_PREVIOUS(jw) = TAIR_NEXT(jw);
    TDEW_PREVIOUS(jw) = TDEW_NEXT(jw);
    WIND_SPEED_PREVIOUS(jw) = WIND_SPEED_NEXT(jw);
    PHI_PREVIOUS(jw) = PHI_NEXT(jw);
    CLOUD_PREVIOUS(jw) = CLOUD_NEXT(jw);
    // Set before the read below changes METEOROLOGY_NEXT_DAY.
    METEOROLOGY_PREVIOUS_DAY(jw) = METEOROLOGY_NEXT_DAY(jw);
    // Where the short wave is not in the file, SRON belongs to other code and must not be
    // overwritten with a read-ahead value that no record has set.
    if (SW_FROM_FILE(jw)) {
      SRON(jw) = SRON_NEXT(jw);
      SRON_PREVIOUS(jw) = SRON(jw);
    }
    if (read_next_record(METEOROLOGY_UNIT(jw), LIST_ON_ONE_LINE, meteorology_values(jw), "METEOROLOGY_NEXT_DAY",
                         METEOROLOGY_NAMES, METEOROLOGY_NEXT_DAY(jw), METEOROLOGY_NEXT_DAY(jw)))
      store_meteorology(jw);
  }
  // Offered to the minimum whether or not a record was passed, because next_day is built afresh in
  // every call of READ_INPUT_FILES.
  next_day = std::min(next_day, METEOROLOGY_NEXT_DAY(jw));
}

void read_ahead_withdrawals(double& next_day) {
  while (JDAY >= WITHDRAWAL_NEXT_DAY) {
    // The day moves first, while WITHDRAWAL_NEXT_DAY still belongs to the values that are about to
    // be put in force.
    WITHDRAWAL_PREVIOUS_DAY = WITHDRAWAL_NEXT_DAY;
    for (int32_t j = 1; j <= NWITHDRAWALS; ++j) {
      QWD(j) = QWD_NEXT(j);
      QWD_PREVIOUS(j) = QWD_NEXT(j);
    }
    if (read_next_record(WITHDRAWAL_UNIT, LIST_OVER_LINES, NWITHDRAWALS, "WITHDRAWAL_NEXT_DAY", {"QWD_NEXT"},
                         WITHDRAWAL_NEXT_DAY, WITHDRAWAL_NEXT_DAY))
      store_withdrawals();
  }
  // Reached also when the file has ended; its FILE_ENDED_DAY then leaves the minimum unchanged.
  next_day = std::min(next_day, WITHDRAWAL_NEXT_DAY);
}

// The read-ahead of a concentration file: only the listed constituents are
// passed; the previous values where the family keeps them.
void read_ahead_concentrations(int32_t unit, std::string_view next_day_name, std::string_view value_name,
                               double& previous_day, double& next_day_of_file, Array<Real, 2>& in_force,
                               Array<Real, 2>* previous, Array<Real, 2>& next, const Array<Integer, 2>& list,
                               const Array<Integer, 1>& count, int32_t j, double& next_day) {
  while (JDAY >= next_day_of_file) {
    // Unlisted constituents keep what they had in force, which the opening step set.
    for (int32_t k = 1; k <= count(j); ++k) in_force(list(k, j), j) = next(list(k, j), j);
    // Precipitation passes a null pointer, since it has no previous concentrations.
    if (previous)
      for (int32_t k = 1; k <= count(j); ++k) (*previous)(list(k, j), j) = next(list(k, j), j);
    // next_day_of_file refers to an element of the caller's day array, so the read below advances
    // the day of this one source and leaves the others alone.
    previous_day = next_day_of_file;
    if (read_next_record(unit, LIST_ON_ONE_LINE, count(j), next_day_name, {value_name}, next_day_of_file,
                         next_day_of_file))
      store_listed(next, list, count, j);
  }
  // Two different days: next_day_of_file is that of this file, next_day the earliest over all
  // files handled so far.
  next_day = std::min(next_day, next_day_of_file);
}

void read_ahead_tributaries(double& next_day) {
  // Up to three files per tributary are passed independently, so one may move on by several
  // records while another stays where it is.
  for (int32_t jt = 1; jt <= NTRIBUTARIES; ++jt) {
    pass_one_value(TRIBUTARY_UNIT(jt), "TRIBUTARY_NEXT_DAY", "QTR_NEXT", TRIBUTARY_PREVIOUS_DAY(jt),
                   TRIBUTARY_NEXT_DAY(jt), QTR_NEXT(jt), QTR(jt), &QTR_PREVIOUS(jt), &next_day);
    pass_one_value(TRIBUTARY_TEMPERATURE_UNIT(jt), "TRIBUTARY_TEMPERATURE_NEXT_DAY", "TTR_NEXT",
                   TRIBUTARY_TEMPERATURE_PREVIOUS_DAY(jt), TRIBUTARY_TEMPERATURE_NEXT_DAY(jt), TTR_NEXT(jt), TTR(jt),
                   &TTR_PREVIOUS(jt), &next_day);
    if (TRIBUTARY_CONCENTRATION_PRESENT(jt))
      read_ahead_concentrations(TRIBUTARY_CONCENTRATION_UNIT(jt), "TRIBUTARY_CONCENTRATION_NEXT_DAY", "CTR_NEXT",
                                TRIBUTARY_CONCENTRATION_PREVIOUS_DAY(jt), TRIBUTARY_CONCENTRATION_NEXT_DAY(jt), CTR,
                                &CTR_PREVIOUS, CTR_NEXT, TRIBUTARY_CONSTITUENT_LIST, TRIBUTARY_CONSTITUENT_COUNT, jt,
                                next_day);
  }
}

void read_ahead_branch_inflow(int32_t jb, double& next_day) {
  // A linked branch, or one fed by the outflow of another, has no open files to read from.
  if (!fed_from_file(jb)) return;
  // The record passed goes into QIN_FROM_FILE and not into QIN, unlike the tributary flows, which
  // are written straight into QTR.
  pass_one_value(INFLOW_UNIT(jb), "INFLOW_NEXT_DAY", "QIN_NEXT", INFLOW_PREVIOUS_DAY(jb), INFLOW_NEXT_DAY(jb),
                 QIN_NEXT(jb), QIN_FROM_FILE(jb), &QIN_PREVIOUS(jb), &next_day);
  pass_one_value(INFLOW_TEMPERATURE_UNIT(jb), "INFLOW_TEMPERATURE_NEXT_DAY", "TIN_NEXT",
                 INFLOW_TEMPERATURE_PREVIOUS_DAY(jb), INFLOW_TEMPERATURE_NEXT_DAY(jb), TIN_NEXT(jb), TIN_FROM_FILE(jb),
                 &TIN_PREVIOUS(jb), &next_day);
  if (INFLOW_CONCENTRATION_PRESENT(jb))
    read_ahead_concentrations(INFLOW_CONCENTRATION_UNIT(jb), "INFLOW_CONCENTRATION_NEXT_DAY", "CIN_NEXT",
                              INFLOW_CONCENTRATION_PREVIOUS_DAY(jb), INFLOW_CONCENTRATION_NEXT_DAY(jb), CIN_FROM_FILE,
                              &CIN_PREVIOUS, CIN_NEXT, INFLOW_CONSTITUENT_LIST, INFLOW_CONSTITUENT_COUNT, jb, next_day);
}

void read_ahead_outflows(int32_t jb, double& next_day) {
  if (!outflow_file_read(jb)) return;
  // All structures of the branch share the record and its day; those without interpolation simply
  // hold the value set here.
  while (JDAY >= OUTFLOW_NEXT_DAY(jb)) {
    for (int32_t j = 1; j <= structure_count(jb); ++j) {
      QSTR(j, jb) = QSTR_NEXT(j, jb);
      QSTR_PREVIOUS(j, jb) = QSTR_NEXT(j, jb);
    }
    // Moved before the read, so that previous day and previous outflows belong to the same record.
    OUTFLOW_PREVIOUS_DAY(jb) = OUTFLOW_NEXT_DAY(jb);
    if (read_next_record(OUTFLOW_UNIT(jb), LIST_OVER_LINES, structure_count(jb), "OUTFLOW_NEXT_DAY", {"QSTR_NEXT"},
                         OUTFLOW_NEXT_DAY(jb), OUTFLOW_NEXT_DAY(jb)))
      store_outflows(jb);
  }
  next_day = std::min(next_day, OUTFLOW_NEXT_DAY(jb));
}

void read_ahead_distributed_tributary(int32_t jb, double& next_day) {
  // The same switch as in the opening step, so the units used below are known to have been taken.
  if (!DISTRIBUTED_TRIBUTARY_ON(jb)) return;
  pass_one_value(DISTRIBUTED_TRIBUTARY_UNIT(jb), "DISTRIBUTED_TRIBUTARY_NEXT_DAY", "QDTR_NEXT",
                 DISTRIBUTED_TRIBUTARY_PREVIOUS_DAY(jb), DISTRIBUTED_TRIBUTARY_NEXT_DAY(jb), QDTR_NEXT(jb), QDTR(jb),
                 &QDTR_PREVIOUS(jb), &next_day);
  pass_one_value(DISTRIBUTED_TRIBUTARY_TEMPERATURE_UNIT(jb), "DISTRIBUTED_TRIBUTARY_TEMPERATURE_NEXT_DAY", "TDTR_NEXT",
                 DISTRIBUTED_TRIBUTARY_TEMPERATURE_PREVIOUS_DAY(jb), DISTRIBUTED_TRIBUTARY_TEMPERATURE_NEXT_DAY(jb),
                 TDTR_NEXT(jb), TDTR(jb), &TDTR_PREVIOUS(jb), &next_day);
  if (DISTRIBUTED_TRIBUTARY_CONCENTRATION_PRESENT(jb))
    read_ahead_concentrations(DISTRIBUTED_TRIBUTARY_CONCENTRATION_UNIT(jb),
                              "DISTRIBUTED_TRIBUTARY_CONCENTRATION_NEXT_DAY", "CDT_NEXT",
                              DISTRIBUTED_TRIBUTARY_CONCENTRATION_PREVIOUS_DAY(jb),
                              DISTRIBUTED_TRIBUTARY_CONCENTRATION_NEXT_DAY(jb), CDT, &CDT_PREVIOUS, CDT_NEXT,
                              DISTRIBUTED_TRIBUTARY_CONSTITUENT_LIST, DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT, jb,
                              next_day);
}

void read_ahead_precipitation(int32_t jw, int32_t jb, double& next_day) {
  if (!PRECIPITATION_ON(jw)) return;
  // The null pointer stands for the previous value that precipitation does not keep. The previous
  // day is still moved on, although no interpolation here uses it.
  pass_one_value(PRECIPITATION_UNIT(jb), "PRECIPITATION_NEXT_DAY", "PR_NEXT", PRECIPITATION_PREVIOUS_DAY(jb),
                 PRECIPITATION_NEXT_DAY(jb), PR_NEXT(jb), PR(jb), nullptr, &next_day);
  pass_one_value(PRECIPITATION_TEMPERATURE_UNIT(jb), "PRECIPITATION_TEMPERATURE_NEXT_DAY",
                 "PRECIPITATION_TEMPERATURE_NEXT", PRECIPITATION_TEMPERATURE_PREVIOUS_DAY(jb),
                 PRECIPITATION_TEMPERATURE_NEXT_DAY(jb), PRECIPITATION_TEMPERATURE_NEXT(jb),
                 PRECIPITATION_TEMPERATURE(jb), nullptr, &next_day);
  if (PRECIPITATION_CONCENTRATION_PRESENT(jb))
    read_ahead_concentrations(PRECIPITATION_CONCENTRATION_UNIT(jb), "PRECIPITATION_CONCENTRATION_NEXT_DAY",
                              "PRECIPITATION_CONCENTRATION_NEXT", PRECIPITATION_CONCENTRATION_PREVIOUS_DAY(jb),
                              PRECIPITATION_CONCENTRATION_NEXT_DAY(jb), PRECIPITATION_CONCENTRATION, nullptr,
                              PRECIPITATION_CONCENTRATION_NEXT, PRECIPITATION_CONSTITUENT_LIST,
                              PRECIPITATION_CONSTITUENT_COUNT, jb, next_day);
}

void read_ahead_head(const HeadSide& s, int32_t jb, double& next_day) {
  if (!s.external_head(jb)) return;
  // Computed again at every call from KBOT of the boundary segment, and it must give the length of
  // the records in the file.
  const int n = profile_values(s, jb);
  // Elevation.
  pass_one_value(s.elevation_unit(jb), s.elevation_next_day_name, s.elevation_next_name, s.elevation_previous_day(jb),
                 s.elevation_next_day(jb), s.elevation_next(jb), s.elevation(jb), &s.elevation_previous(jb),
                 &next_day);
  // Temperature profile, layers 2 to NLAYERS - 1.
  while (JDAY >= s.temperature_next_day(jb)) {
    // All inner layers are copied, also those below the bottom of the boundary segment, whose
    // read-ahead values are still zero.
    for (int32_t k = 2; k <= NLAYERS - 1; ++k) {
      s.temperature(k, jb) = s.temperature_next(k, jb);
      s.temperature_previous(k, jb) = s.temperature_next(k, jb);
    }
    s.temperature_previous_day(jb) = s.temperature_next_day(jb);
    // If the file has ended, the values read ahead stay equal to those just put in force, so the
    // profile is constant from then on.
    if (read_next_record(s.temperature_unit(jb), LIST_OVER_LINES, n, s.temperature_next_day_name,
                         {s.temperature_next_name}, s.temperature_next_day(jb), s.temperature_next_day(jb)))
      store_temperature_profile(s.temperature_next, jb, n);
  }
  next_day = std::min(next_day, s.temperature_next_day(jb));
  // Constituent profiles of every active constituent, AGE included in the copy.
  if (!head_profiles_read()) return;
  while (JDAY >= s.concentration_next_day(jb)) {
    // The copy runs over all active constituents, not over the list of the file. An AGE
    // constituent has no record, so its values read ahead are the zeros of the allocation and it
    // enters through the head with 0.
    for (int32_t p = 1; p <= NACTIVE_CONSTITUENTS; ++p) {
      const int32_t jc = ACTIVE_CONSTITUENT_LIST(p);
      for (int32_t k = 2; k <= NLAYERS - 1; ++k) {
        s.concentration(k, jc, jb) = s.concentration_next(k, jc, jb);
        s.concentration_previous(k, jc, jb) = s.concentration_next(k, jc, jb);
      }
    }
    s.concentration_previous_day(jb) = s.concentration_next_day(jb);
    // The result is not needed: at the end of the file the function sets the next day to
    // FILE_ENDED_DAY, which ends this loop. The last argument is passed by value and keeps the old
    // day for the warning.
    read_profile_group(s, jb, AtEnd::ends_file, s.concentration_next_day_name, s.concentration_next_day(jb),
                       s.concentration_next_day(jb));
  }
  next_day = std::min(next_day, s.concentration_next_day(jb));
}

void read_ahead_gates(double& next_day) {
  while (JDAY >= GATE_NEXT_DAY) {
    // Puts the record read ahead in force before the next one is stored over it.
    apply_gate_settings();
    if (read_next_record(GATE_UNIT, LIST_ON_ONE_LINE, NGATES, "GATE_NEXT_DAY", {"GATE_SETTING_NEXT"}, GATE_NEXT_DAY,
                         GATE_NEXT_DAY))
      store_gate_settings();
  }
  next_day = std::min(next_day, GATE_NEXT_DAY);
}

// The OFF options: the inputs a waterbody switches off are zeroed after every
// read-ahead, with their previous and next values, so that the zero also holds
// through the interpolation.
void apply_off_options() {
  // Repeated in full at each call, because a record read since the last call has filled the
  // read-ahead values again.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    if (INFLOW_OFF(jw))
      for (int32_t jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
        // All places a flow can come from are cleared: the value in force, the two ends of the
        // interpolation and the copy kept for the file. One left out would bring the inflow back
        // at the next blend or the next record.
        QIN(jb) = 0.0;
        QIN_PREVIOUS(jb) = 0.0;
        QIN_FROM_FILE(jb) = 0.0;
        QIN_NEXT(jb) = 0.0;
        // Distributed tributaries and precipitation count as inflow of the waterbody here; just
        // the flows are zeroed, while temperatures and concentrations stay.
        QDTR(jb) = 0.0;
        QDTR_PREVIOUS(jb) = 0.0;
        QDTR_NEXT(jb) = 0.0;
        PR(jb) = 0.0;
        PR_NEXT(jb) = 0.0;
      }
    if (OUTFLOW_OFF(jw))
      for (int32_t jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
        for (int32_t js = 1; js <= std::min<int64_t>(NSTRUCTMAX, QSTR.extent(1)); ++js) {
          // The loop goes up to the capacity rather than to the number of structures listed, so
          // that outflows of structures without a file are cleared too.
          QSTR(js, jb) = 0.0;
          QSTR_PREVIOUS(js, jb) = 0.0;
          QSTR_NEXT(js, jb) = 0.0;
        }
  }
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    if (WIND_OFF(jw)) {
      WIND_SPEED(jw) = 0.0;
      WIND_SPEED_PREVIOUS(jw) = 0.0;
      WIND_SPEED_NEXT(jw) = 0.0;
    }
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    if (HEAT_EXCHANGE_OFF(jw) && SW_FROM_FILE(jw)) {
      // Applied just where the short wave comes from the file; a value of SRON from another source
      // is left to that source.
      SRON(jw) = 0.0;
      SRON_PREVIOUS(jw) = 0.0;
      SRON_NEXT(jw) = 0.0;
    }
  // Tributaries and withdrawals are not sorted by waterbody in this function, so a single
  // waterbody with its inflow off is enough to zero all of them in the whole model.
  bool any_inflow_off = false;
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) any_inflow_off = any_inflow_off || INFLOW_OFF(jw);
  if (any_inflow_off) {
    QTR.fill(0.0);
    QTR_PREVIOUS.fill(0.0);
    QTR_NEXT.fill(0.0);
    QWD.fill(0.0);
    QWD_PREVIOUS.fill(0.0);
    QWD_NEXT.fill(0.0);
  }
}

// ---------------------------------------------------------------------------
// Interpolation.
// ---------------------------------------------------------------------------

// Blend one value of a file at JDAY; a pair that cannot be interpolated holds
// the value in force.
void blend(double previous_day, double next_day, double previous, double next, double& out) {
  // Returning early leaves out with the value that the read-ahead put there, which is what holds a
  // file's last record in force after its end.
  if (!interpolable(previous_day, next_day)) return;
  // With 10 on day 60 and 20 on day 62, JDAY 60.5 is a quarter of the way and gives 12.5. The
  // result is always formed from the two records, not from the last blended value, so repeated
  // steps do not build up an error.
  out = interpolated_value(previous, next, interpolation_fraction(previous_day, next_day, JDAY));
}

void blend_listed(double previous_day, double next_day, const Array<Real, 2>& previous, const Array<Real, 2>& next,
                  Array<Real, 2>& out, const Array<Integer, 2>& list, const Array<Integer, 1>& count, int32_t j) {
  if (!interpolable(previous_day, next_day)) return;
  // One fraction serves the whole record, as all its constituents have the same pair of days.
  const double r = interpolation_fraction(previous_day, next_day, JDAY);
  for (int32_t i = 1; i <= count(j); ++i) {
    // The list turns the place in the record into the constituent number, as in store_listed;
    // other constituents are not written.
    const int32_t jc = list(i, j);
    out(jc, j) = interpolated_value(previous(jc, j), next(jc, j), r);
  }
}

void interpolate_head(const HeadSide& s, int32_t jb) {
  blend(s.elevation_previous_day(jb), s.elevation_next_day(jb), s.elevation_previous(jb), s.elevation_next(jb),
        s.elevation(jb));
  // Whether the profiles can be blended is settled once, before the loop over the layers.
  // Temperature and constituents are tested apart, since one file may have ended while the other
  // goes on.
  const bool temperature_blends = interpolable(s.temperature_previous_day(jb), s.temperature_next_day(jb));
  const double r_t = temperature_blends
                         ? interpolation_fraction(s.temperature_previous_day(jb), s.temperature_next_day(jb), JDAY)
                         : 0.0;
  // The fraction is set to 0.0 where no blend is possible; the flag then keeps it from being used,
  // so it does not pull the values to either record.
  const bool concentration_blends =
      CONSTITUENTS_ON && interpolable(s.concentration_previous_day(jb), s.concentration_next_day(jb));
  const double r_c = concentration_blends ? interpolation_fraction(s.concentration_previous_day(jb),
                                                                   s.concentration_next_day(jb), JDAY)
                                          : 0.0;
  // The same layers as in the read-ahead, so each blended layer has had its previous value set
  // there or in the opening step.
  for (int32_t k = 2; k <= NLAYERS - 1; ++k) {
    if (temperature_blends)
      s.temperature(k, jb) = interpolated_value(s.temperature_previous(k, jb), s.temperature_next(k, jb), r_t);
    if (concentration_blends)
      for (int32_t i = 1; i <= NACTIVE_CONSTITUENTS; ++i) {
        const int32_t jc = ACTIVE_CONSTITUENT_LIST(i);
        s.concentration(k, jc, jb) =
            interpolated_value(s.concentration_previous(k, jc, jb), s.concentration_next(k, jc, jb), r_c);
      }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The four operations.
// ---------------------------------------------------------------------------

void OPEN_INPUT_FILES() {
  // 1. Work arrays, every element zero.
#define TV_ALLOCATE_WORK_ARRAY(name, type, ...) name.allocate(__VA_ARGS__);
  // The zeros are relied on later: constituents that no file lists, layers outside a profile and
  // branches that are not fed from a file all take their starting values from them.
  TV_INPUT_WORK_ARRAYS(TV_ALLOCATE_WORK_ARRAY)
#undef TV_ALLOCATE_WORK_ARRAY
  WIND_SHELTER_NEXT_DAY = 0.0;
  // These scalars are not part of the array list and are not reset on release, so a second run in
  // the same process would otherwise begin with the days of the first.
  WITHDRAWAL_PREVIOUS_DAY = 0.0;
  WITHDRAWAL_NEXT_DAY = 0.0;
  GATE_NEXT_DAY = 0.0;

  // 2. Which sources carry a concentration file.
  for (int32_t jt = 1; jt <= NTRIBUTARIES; ++jt)
    TRIBUTARY_CONCENTRATION_PRESENT(jt) = CONSTITUENTS_ON && TRIBUTARY_CONSTITUENT_COUNT(jt) > 0;
  // The flags must be set before the files are opened in step 4, and they stay fixed afterwards,
  // because the read-ahead and the interpolation use them to know which units exist.
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb) {
    INFLOW_CONCENTRATION_PRESENT(jb) = CONSTITUENTS_ON && INFLOW_CONSTITUENT_COUNT(jb) > 0;
    DISTRIBUTED_TRIBUTARY_CONCENTRATION_PRESENT(jb) =
        CONSTITUENTS_ON && DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT(jb) > 0;
    PRECIPITATION_CONCENTRATION_PRESENT(jb) = CONSTITUENTS_ON && PRECIPITATION_CONSTITUENT_COUNT(jb) > 0;
  }
  // The constituents of the head constituent-profile files. When no active
  // constituent but AGE ones is left, no such file is read: it would hold no
  // record.
  head_profile_constituents.clear();
  // The order of the active list is kept, and it is also the order in which the records of one day
  // must stand in a head profile file.
  if (CONSTITUENTS_ON)
    for (int32_t p = 1; p <= NACTIVE_CONSTITUENTS; ++p)
      if (!named_age(ACTIVE_CONSTITUENT_LIST(p))) head_profile_constituents.push_back(ACTIVE_CONSTITUENT_LIST(p));

  // 3. Units from where the input reader left the counter.
  NEXT_INPUT_UNIT = INPUT_UNIT_START;
  // One below the start, so that the first unit taken raises it.
  last_unit_taken = INPUT_UNIT_START - 1;

  // 4. The files, in their fixed order.
  open_shade_file();
  // Opened before the meteorology, since wind_at_2m in the loop below multiplies by the
  // sheltering.
  open_wind_shelter_file();
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    open_meteorology_file(jw);
    if (EXTINCTION_FROM_FILE(jw)) open_extinction_file(jw);
    // Needs both the wind speed just put in force for this waterbody and the sheltering of its
    // segments.
    wind_at_2m(jw);
  }
  // With no withdrawals there is no file to open; the same test guards the read-ahead and the
  // interpolation.
  if (NWITHDRAWALS > 0) open_withdrawal_file();
  if (TRIBUTARIES_PRESENT) open_tributary_files();
  // Made once and used for all branches, because the branch number is an argument of the functions
  // and not a part of the side.
  const HeadSide upstream = upstream_side();
  const HeadSide downstream = downstream_side();
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    for (int32_t jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      // The order of these calls fixes the order in which the units of a branch are taken. The
      // sides of the head come last, upstream before downstream.
      open_branch_inflow_files(jb);
      open_outflow_file(jb);
      open_precipitation_files(jw, jb);
      open_distributed_tributary_files(jb);
      open_head_files(upstream, jb);
      open_head_files(downstream, jb);
    }
  if (GATES_PRESENT) open_gate_file();

  // 5.
  LAST_UNIT = last_unit_taken;

  // 6. Shading is computed where the shade file gives a negative factor.
  for (int32_t i = 1; i <= NSEGMENTS; ++i) SHADE_CALC(i) = SHADE_INPUT(i) < 0.0;
}

// Brings every open file up to JDAY and returns in next_day the earliest day on which one of the
// counted files has a further record. When all of them have ended, next_day stays at
// FILE_ENDED_DAY. OPEN_INPUT_FILES must have run before, as the units and the first two records
// come from it.
void READ_INPUT_FILES(double& next_day) {
  // 1.
  next_day = FILE_ENDED_DAY;
  // 2. Wind sheltering: passed, but its days bring no read-ahead about.
  read_ahead_wind_shelter();
  // 3. Meteorology, light extinction (no part in the earliest day either) and
  //    the 2 m wind of every waterbody.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    // Each helper lowers next_day or leaves it, so the order of the calls does not affect the day
    // returned.
    read_ahead_meteorology(jw, next_day);
    if (EXTINCTION_FROM_FILE(jw))
      pass_one_value(EXTINCTION_UNIT(jw), "EXTINCTION_NEXT_DAY", "WATER_EXTINCTION_NEXT", EXTINCTION_PREVIOUS_DAY(jw),
                     EXTINCTION_NEXT_DAY(jw), WATER_EXTINCTION_NEXT(jw), WATER_EXTINCTION(jw),
                     &WATER_EXTINCTION_PREVIOUS(jw), nullptr);
    // Computed again at each call, as a new record of either the wind or the sheltering changes
    // it.
    wind_at_2m(jw);
  }
  // 4.
  if (NWITHDRAWALS > 0) read_ahead_withdrawals(next_day);
  // 5.
  if (TRIBUTARIES_PRESENT) read_ahead_tributaries(next_day);
  // 6. Per branch: inflow, outflows, distributed tributary, precipitation, heads.
  const HeadSide upstream = upstream_side();
  // Built again at each call; it holds nothing but references and constant names.
  const HeadSide downstream = downstream_side();
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    for (int32_t jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      // Each helper tests for itself whether the branch has the file in question, so the loop can
      // call all of them for every branch.
      read_ahead_branch_inflow(jb, next_day);
      read_ahead_outflows(jb, next_day);
      read_ahead_distributed_tributary(jb, next_day);
      read_ahead_precipitation(jw, jb, next_day);
      read_ahead_head(upstream, jb, next_day);
      read_ahead_head(downstream, jb, next_day);
    }
  // 7.
  if (GATES_PRESENT) read_ahead_gates(next_day);
  // 8.
  apply_off_options();
}

// Sets the values in force for the present JDAY from the previous and the next record, without
// changing either. It expects READ_INPUT_FILES to have passed all records due by JDAY. Series
// whose interpolation is switched off, and pairs that cannot be interpolated, keep the stepped
// value.
void INTERPOLATE_INPUTS() {
  // 1. Per waterbody: meteorology, the wind direction the short way round;
  //    light extinction where it comes from its file.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    // The switch and the pair of days apply to the record as a whole, so the values of one
    // waterbody are either all blended or all held.
    if (METEOROLOGY_INTERPOLATE(jw) && interpolable(METEOROLOGY_PREVIOUS_DAY(jw), METEOROLOGY_NEXT_DAY(jw))) {
      const double r = interpolation_fraction(METEOROLOGY_PREVIOUS_DAY(jw), METEOROLOGY_NEXT_DAY(jw), JDAY);
      TDEW(jw) = interpolated_value(TDEW_PREVIOUS(jw), TDEW_NEXT(jw), r);
      WIND_SPEED(jw) = interpolated_value(WIND_SPEED_PREVIOUS(jw), WIND_SPEED_NEXT(jw), r);
      TAIR(jw) = interpolated_value(TAIR_PREVIOUS(jw), TAIR_NEXT(jw), r);
      CLOUD(jw) = interpolated_value(CLOUD_PREVIOUS(jw), CLOUD_NEXT(jw), r);
      // A plain blend would fail across the zero direction: halfway between 6.1 and 0.2 radians it
      // gives 3.15, almost the opposite wind, while the short way round passes through 2 pi, close
      // to 0.
      PHI(jw) = interpolated_direction(PHI_PREVIOUS(jw), PHI_NEXT(jw), r);
      if (SW_FROM_FILE(jw)) SRON(jw) = interpolated_value(SRON_PREVIOUS(jw), SRON_NEXT(jw), r);
    }
    // Without an extinction file the two records are zeros from the allocation, so the second
    // condition keeps the fixed coefficient of the waterbody from being blended with them.
    if (EXTINCTION_INTERPOLATE(jw) && EXTINCTION_FROM_FILE(jw))
      blend(EXTINCTION_PREVIOUS_DAY(jw), EXTINCTION_NEXT_DAY(jw), WATER_EXTINCTION_PREVIOUS(jw),
            WATER_EXTINCTION_NEXT(jw), WATER_EXTINCTION(jw));
  }
  // Without constituents no kinetics pass carries the file's extinction into
  // EXT, which the heat budget of the step reads: the cells take it here.
  if (!CONSTITUENTS_ON) LIGHT_EXTINCTION_FROM_FILE();

  // 2. Withdrawals: one file, one fraction.
  if (NWITHDRAWALS > 0 && interpolable(WITHDRAWAL_PREVIOUS_DAY, WITHDRAWAL_NEXT_DAY)) {
    // The switch is per withdrawal although the file is shared: those without it keep the value of
    // the last record passed.
    const double r = interpolation_fraction(WITHDRAWAL_PREVIOUS_DAY, WITHDRAWAL_NEXT_DAY, JDAY);
    for (int32_t j = 1; j <= NWITHDRAWALS; ++j)
      if (WITHDRAWAL_INTERPOLATE(j)) QWD(j) = interpolated_value(QWD_PREVIOUS(j), QWD_NEXT(j), r);
  }

  // 3. Tributaries: flow, temperature and concentrations, each by its own days.
  for (int32_t jt = 1; jt <= NTRIBUTARIES; ++jt) {
    // The switch covers all three files of the tributary; whether each can be blended is then
    // decided by its own days in blend and blend_listed.
    if (!TRIBUTARY_INTERPOLATE(jt)) continue;
    blend(TRIBUTARY_PREVIOUS_DAY(jt), TRIBUTARY_NEXT_DAY(jt), QTR_PREVIOUS(jt), QTR_NEXT(jt), QTR(jt));
    blend(TRIBUTARY_TEMPERATURE_PREVIOUS_DAY(jt), TRIBUTARY_TEMPERATURE_NEXT_DAY(jt), TTR_PREVIOUS(jt), TTR_NEXT(jt),
          TTR(jt));
    if (TRIBUTARY_CONCENTRATION_PRESENT(jt))
      blend_listed(TRIBUTARY_CONCENTRATION_PREVIOUS_DAY(jt), TRIBUTARY_CONCENTRATION_NEXT_DAY(jt), CTR_PREVIOUS,
                   CTR_NEXT, CTR, TRIBUTARY_CONSTITUENT_LIST, TRIBUTARY_CONSTITUENT_COUNT, jt);
  }

  // 4. Per branch.
  const HeadSide upstream = upstream_side();
  const HeadSide downstream = downstream_side();
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb) {
    // Branch inflow from its files.
    if (fed_from_file(jb) && BRANCH_INFLOW_INTERPOLATE(jb)) {
      // Written to the copy kept for the file, as in the read-ahead; QIN itself is not changed by
      // the interpolation.
      blend(INFLOW_PREVIOUS_DAY(jb), INFLOW_NEXT_DAY(jb), QIN_PREVIOUS(jb), QIN_NEXT(jb), QIN_FROM_FILE(jb));
      blend(INFLOW_TEMPERATURE_PREVIOUS_DAY(jb), INFLOW_TEMPERATURE_NEXT_DAY(jb), TIN_PREVIOUS(jb), TIN_NEXT(jb),
            TIN_FROM_FILE(jb));
      if (INFLOW_CONCENTRATION_PRESENT(jb))
        blend_listed(INFLOW_CONCENTRATION_PREVIOUS_DAY(jb), INFLOW_CONCENTRATION_NEXT_DAY(jb), CIN_PREVIOUS, CIN_NEXT,
                     CIN_FROM_FILE, INFLOW_CONSTITUENT_LIST, INFLOW_CONSTITUENT_COUNT, jb);
    }
    // Structure outflows, structure by structure.
    if (outflow_file_read(jb) && interpolable(OUTFLOW_PREVIOUS_DAY(jb), OUTFLOW_NEXT_DAY(jb))) {
      // The structures of a branch share one fraction, but each has its own switch below.
      const double r = interpolation_fraction(OUTFLOW_PREVIOUS_DAY(jb), OUTFLOW_NEXT_DAY(jb), JDAY);
      // The array of switches may have room for fewer structures than the count; structures past
      // its end are treated as not interpolated and are not looked up.
      for (int32_t js = 1; js <= structure_count(jb); ++js)
        if (js <= STRUCTURE_INTERPOLATE.extent(1) && STRUCTURE_INTERPOLATE(js, jb))
          QSTR(js, jb) = interpolated_value(QSTR_PREVIOUS(js, jb), QSTR_NEXT(js, jb), r);
    }
    // Distributed tributary.
    if (DISTRIBUTED_TRIBUTARY_ON(jb) && DISTRIBUTED_TRIBUTARY_INTERPOLATE(jb)) {
      // Flow, temperature and concentrations are blended by their own pairs of days, so a daily
      // flow may stand beside a monthly temperature.
      blend(DISTRIBUTED_TRIBUTARY_PREVIOUS_DAY(jb), DISTRIBUTED_TRIBUTARY_NEXT_DAY(jb), QDTR_PREVIOUS(jb),
            QDTR_NEXT(jb), QDTR(jb));
      blend(DISTRIBUTED_TRIBUTARY_TEMPERATURE_PREVIOUS_DAY(jb), DISTRIBUTED_TRIBUTARY_TEMPERATURE_NEXT_DAY(jb),
            TDTR_PREVIOUS(jb), TDTR_NEXT(jb), TDTR(jb));
      if (DISTRIBUTED_TRIBUTARY_CONCENTRATION_PRESENT(jb))
        blend_listed(DISTRIBUTED_TRIBUTARY_CONCENTRATION_PREVIOUS_DAY(jb),
                     DISTRIBUTED_TRIBUTARY_CONCENTRATION_NEXT_DAY(jb), CDT_PREVIOUS, CDT_NEXT, CDT,
                     DISTRIBUTED_TRIBUTARY_CONSTITUENT_LIST, DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT, jb);
    }
    // External heads, upstream then downstream.
    if (BRANCH_UPSTREAM_EXTERNAL_HEAD(jb) && HEAD_INTERPOLATE(jb)) interpolate_head(upstream, jb);
    // The head has one switch per branch for both sides, while the test for an external head is
    // made for each side.
    if (BRANCH_DOWNSTREAM_EXTERNAL_HEAD(jb) && HEAD_INTERPOLATE(jb)) interpolate_head(downstream, jb);
  }
}

// Gives back the memory of the boundary inputs at the end of a run. Afterwards the work arrays
// have no elements, so OPEN_INPUT_FILES has to run again before any other operation of these
// inputs.
void RELEASE_INPUT_ARRAYS() {
#define TV_RELEASE_WORK_ARRAY(name, type, ...) name.release();
  // Goes through the same list as the declaration and the allocation, so no array can be left out.
  TV_INPUT_WORK_ARRAYS(TV_RELEASE_WORK_ARRAY)
#undef TV_RELEASE_WORK_ARRAY
  head_profile_constituents.clear();
  head_profile_constituents.shrink_to_fit();
  // Assigning a new empty list drops the outer list together with the inner ones; clear() would
  // keep the outer memory.
  head_profile_values = std::vector<std::vector<double>>();
  // The shared record is replaced by an empty one for the same reason, as its lines and values
  // have grown to the longest record read.
  record = InputRecord();
  RELEASE_INPUT_RECORD_BUFFERS();
}

}  // namespace tv
