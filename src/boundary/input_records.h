// Records of the time-varying input files. Every file opens with three header
// lines; each record then begins with its Julian day in columns 1-8 and holds
// its values in 8-column fields, in one of three layouts. A record is read
// whole before any value of it is handed over, so that a record cut short
// never replaces the values in force. An end of the file where a record would
// begin ends the file; an end inside a record is an input error.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_text.h"
#include "common/units.h"

namespace tv {

// The next day of a file that has no further record: no model day reaches it.
constexpr double FILE_ENDED_DAY = 1.0e10;

// Values per line of a list over lines, and the most values on one line.
constexpr int VALUES_PER_LINE = 9;
constexpr int MAX_VALUES_ON_ONE_LINE = 999;

enum class RecordLayout {
  day_and_value,             // one line: day (1-8), value (9-16)
  day_and_list_over_lines,   // day (1-8) and up to 9 values (9-80), then further
                             // lines of up to 9 values (columns 1-8 not read)
  day_and_list_on_one_line,  // one line: day, then every value in successive fields
};

// What an end of the file where a record would begin means.
enum class AtEnd {
  ends_file,     // the file has no further record: read_input_record returns false
  first_record,  // the file holds no record at all: an input error
  inside_group,  // the record belongs to a group of one day already begun: an input error
};

// One record as read: its day and its values in file order.
struct InputRecord {
  double day = 0.0;
  std::vector<double> values;
  // The record's first line and its number, for messages on its values, and
  // every line of the record, the first one first.
  int line_number = 0;
  std::string first_line;
  // lines[0 .. line_count - 1] are the record's; the strings beyond are room
  // kept from longer records, so that reading a record allocates nothing once
  // the buffers have grown to the file's longest record.
  std::vector<std::string> lines;
  std::size_t line_count = 0;
};

// Column of the first field that holds value j (0-based) of a record's first line.
constexpr int record_value_column(int j) { return 1 + 8 * (j + 1); }

// Open the file named on unit (status old) and pass over its three header
// lines. No name, a file that cannot be opened, or one that ends within its
// header lines, is an input error at the control-file line that names the
// file: item `item` (waterbody, branch or tributary) of the card of
// name_variable.
UnitFile& open_input_series(int unit, const Text<72>& name, std::string_view name_variable, int item = 1);

// Read the next record of nvalues values (nvalues < 0 counts as 0). Wholly
// blank lines where a record begins are passed over. Returns false, with rec
// untouched, when the file ends where the record would begin and at_end is
// ends_file. Value j (0-based) is named value_names[j], or the last name when
// there are fewer names than values.
bool read_input_record(UnitFile& f, RecordLayout layout, int nvalues, std::string_view day_name,
                       std::span<const std::string_view> value_names, InputRecord& rec,
                       AtEnd at_end = AtEnd::ends_file);

// Release the buffers that the reading of records keeps from call to call.
void RELEASE_INPUT_RECORD_BUFFERS();

// The one warning of a file that ended before the run: its last record, of day
// last_day, stays in force.
void warn_input_file_ended(const UnitFile& f, double last_day);

// A day as the messages print it: three decimals at minimal width.
std::string day_text(double day);

}  // namespace tv
