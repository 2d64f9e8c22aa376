// Opening, writing and cutting back the output files. Every open, write and
// cut is checked: a failure is a model error that names the file and the
// reason (tv.err, ERROR_STOP, "Runtime error - see tv.err"), and the run then
// ends through its normal end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/units.h"

namespace tv {

// A new run's open (created, or written from its start) or a restarted run's
// reopen (kept and positioned at its end; created empty when missing) of one
// output file on its unit. nullptr after a model error.
UnitFile* open_output_file(int unit, const std::string& name, bool append);

// Write text (whole lines) to an output unit and hand it to the system; false
// after a model error. A unit that is not open (its open failed and ended the
// run) writes nothing and reports nothing more.
bool write_output(int unit, std::string_view text);

// Read an output file line by line from its start, each line without its
// line end and with the byte offset at which it starts, until `visit` returns
// true or the file ends. Returns the file's length in bytes.
int64_t scan_lines(const std::string& path, const std::function<bool(std::string_view line, int64_t start)>& visit);

// The byte offset at which a restarted run cuts an output file back: the
// start of the first line after `header_lines` lines for which `drop` holds;
// the file's length when no line does (the run appends).
int64_t cut_offset(const std::string& path, int header_lines,
                   const std::function<bool(std::string_view line)>& drop);

// Cut the output file open on `unit` back to `offset` bytes; the next record
// is written there. False after a model error.
bool cut_back(int unit, int64_t offset);

// A day as a file prints it with `decimals` decimals in `width` columns, read
// back as a number; the day itself when the field would hold asterisks.
double printed_day(double day, int width, int decimals);

// The number in columns first..first+width-1 of a line, blanks ignored;
// false when the field does not read as a number.
bool read_day_field(std::string_view line, int first, int width, double& value);

// Cut back a file of day-stamped records: every record whose printed day is at
// or before the restored JDAY (printed with the file's own decimals) stays,
// every later one goes. The records follow `header_lines` header lines and
// carry the day in columns first..first+width-1; `scratch` receives each day
// read back. Used by every kind that is repositioned by day.
bool cut_back_by_day(int unit, int header_lines, int first, int width, int decimals, double& scratch);

}  // namespace tv
