// Reading the records of the time-varying input files through the fixed-column
// field readers: 8-column fields, an empty field or one beyond the end of a
// short line reads as zero, a number without a point is a whole number.
#include "boundary/input_records.h"

#include <string>

#include "common/errors.h"
#include "common/text_io.h"
#include "input/reader_state.h"

namespace tv {

namespace {

constexpr int FIELD_WIDTH = 8;

bool blank_line(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The line being read and the record being filled keep their room from call
// to call: once they have grown to a file's longest line and record, reading
// the inputs of a step allocates nothing.
std::string line_buffer;
InputRecord record_buffer;

// Append a line to the record, into the room an earlier record left.
void keep_line(InputRecord& r, const std::string& line) {
  if (r.line_count == r.lines.size()) r.lines.emplace_back();
  r.lines[r.line_count++].assign(line);
}

std::string_view name_of(std::span<const std::string_view> names, int j) {
  if (names.empty()) return "VALUE";
  return names[static_cast<std::size_t>(j) < names.size() ? static_cast<std::size_t>(j) : names.size() - 1];
}

int value_column(int j) { return record_value_column(j); }

}  // namespace

std::string day_text(double day) { return edit_F(day, 0, 3); }

UnitFile& open_input_series(int unit, const Text<72>& name, std::string_view name_variable, int item) {
  const std::string path = name.trimmed();
  if (name.blank()) refuse_named_file(name_variable, item, "", "no file is named for this input");
  UnitFile* f = units::open(unit, path, FileMode::read);
  if (!f) refuse_named_file(name_variable, item, path, "the file cannot be opened");
  std::string& line = line_buffer;
  for (int n = 1; n <= 3; ++n)
    if (!f->read_line(line))
      refuse_named_file(name_variable, item, path, "the file ends within its three header lines");
  return *f;
}

bool read_input_record(UnitFile& f, RecordLayout layout, int nvalues, std::string_view day_name,
                       std::span<const std::string_view> value_names, InputRecord& rec, AtEnd at_end) {
  if (nvalues < 0) nvalues = 0;
  std::string& line = line_buffer;

  // The record's first line; blank lines between records are no records.
  bool got = false;
  while ((got = f.read_line(line)))
    if (!blank_line(line)) break;
  if (!got) {
    switch (at_end) {
      case AtEnd::ends_file:
        return false;
      case AtEnd::first_record:
        raise_input_error(f.path(), f.line_number() + 1, 1, FIELD_WIDTH, day_name, "the file holds no record", "");
      case AtEnd::inside_group:
        raise_input_error(f.path(), f.line_number() + 1, 1, FIELD_WIDTH, day_name,
                          "the file ends inside the records of one day", "");
    }
  }

  // Read into a record of its own: nothing is handed over before the whole
  // record has been read. The record handed over is swapped with the buffer,
  // which then holds the room of the record before.
  InputRecord& r = record_buffer;
  r.values.assign(static_cast<std::size_t>(nvalues), 0.0);
  r.line_number = f.line_number();
  r.first_line.assign(line);
  r.line_count = 0;
  keep_line(r, line);
  LineSource src{f.path(), f.line_number(), line};
  r.day = read_real_field(src, 1, FIELD_WIDTH, day_name);

  switch (layout) {
    case RecordLayout::day_and_value:
      if (nvalues > 0) r.values[0] = read_real_field(src, value_column(0), FIELD_WIDTH, name_of(value_names, 0));
      break;
    case RecordLayout::day_and_list_on_one_line:
      for (int j = 0; j < nvalues; ++j)
        r.values[static_cast<std::size_t>(j)] =
            read_real_field(src, value_column(j), FIELD_WIDTH, name_of(value_names, j));
      break;
    case RecordLayout::day_and_list_over_lines:
      for (int j = 0; j < nvalues; ++j) {
        const int on_line = j % VALUES_PER_LINE;
        if (j > 0 && on_line == 0) {
          // a further line of the record: columns 1-8 are not read
          if (!f.read_line(line))
            raise_input_error(f.path(), f.line_number() + 1, value_column(0), value_column(0) + FIELD_WIDTH - 1,
                              name_of(value_names, j), "the file ends inside a record", "");
          keep_line(r, line);
          src = LineSource{f.path(), f.line_number(), line};
        }
        r.values[static_cast<std::size_t>(j)] =
            read_real_field(src, value_column(on_line), FIELD_WIDTH, name_of(value_names, j));
      }
      break;
  }
  std::swap(rec, r);
  return true;
}

void RELEASE_INPUT_RECORD_BUFFERS() {
  line_buffer = std::string();
  record_buffer = InputRecord();
}

void warn_input_file_ended(const UnitFile& f, double last_day) {
  write_warning("Input file " + f.path() + " ends after its record of day " + day_text(last_day) +
                "; that record stays in force to the end of the run");
}

}  // namespace tv
