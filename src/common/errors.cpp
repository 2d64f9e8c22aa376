/*
 * Builds the one-line text of an input error and throws it, and writes error and warning lines to
 * their two files. Input errors leave by exception, while model errors and warnings return to the
 * caller and leave flags in the run state. Both files are reached through fixed units that open on
 * first use, so no caller has to open them beforehand.
 */
#include "common/errors.h"

#include "common/run_state.h"
#include "common/units.h"

namespace tv {

namespace {
std::string compose(InputError::Where w, const std::string& file, int line, int64_t a, int64_t b,
                    const std::string& name, const std::string& what, const std::string& found) {
  std::string m = "Input error in " + file;
  switch (w) {
    case InputError::Where::line:
      m += ", line " + std::to_string(line) + ", columns " + std::to_string(a) + "-" + std::to_string(b);
      m += ", " + name + ": " + what + " \"" + found + "\"";
      break;
    case InputError::Where::record:
      m += ", record " + std::to_string(line) + ", bytes " + std::to_string(a) + "-" + std::to_string(b);
      m += ", " + name + ": " + what;
      break;
    case InputError::Where::file:
      m += ", " + name + ": " + what;
      break;
  }
  return m;
}
}  // namespace

// The base class is initialised first, so compose reads the strings before the members move them
// away.
InputError::InputError(Where w, std::string file, int line, int64_t first, int64_t last, std::string name,
                       std::string what, std::string found)
    : std::runtime_error(compose(w, file, line, first, last, name, what, found)),
      where_(w),
      file_(std::move(file)),
      line_(line),
      first_(static_cast<int>(first)),
      last_(static_cast<int>(last)),
      name_(std::move(name)),
      problem_(std::move(what)),
      found_(std::move(found)),
      message_(std::runtime_error::what()) {}

InputError::InputError(std::string file, int line, int first_col, int last_col, std::string name,
                       std::string what, std::string found)
    : InputError(Where::line, std::move(file), line, first_col, last_col, std::move(name), std::move(what),
                 std::move(found)) {}

InputError InputError::record(std::string file, int record, int64_t first_byte, int64_t last_byte,
                              std::string item, std::string what) {
  return InputError(Where::record, std::move(file), record, first_byte, last_byte, std::move(item),
                    std::move(what), "");
}

InputError InputError::whole_file(std::string file, std::string name, std::string what) {
  return InputError(Where::file, std::move(file), 0, 0, 0, std::move(name), std::move(what), "");
}

void raise_input_error(std::string_view file, int line, int first_col, int last_col, std::string_view name,
                       std::string_view what, std::string_view found) {
  throw InputError(std::string(file), line, first_col, last_col, std::string(name), std::string(what),
                   std::string(found));
}

// A unit already open is left alone, since opening it again would truncate the lines written so
// far.
bool open_error_file() {
  if (units::is_open(ERR_UNIT)) return true;
  return units::open(ERR_UNIT, "tv.err", FileMode::write) != nullptr;
}

bool open_warning_file() {
  if (units::is_open(WRN_UNIT)) return true;
  return units::open(WRN_UNIT, "tv.wrn", FileMode::write) != nullptr;
}

bool write_error_line(std::string_view line) {
  if (!open_error_file()) return false;
  UnitFile* f = units::get(ERR_UNIT);
  bool ok = f->write_line(line);
  // The flush comes first in the condition so that it runs even after a failed write.
  return f->flush() && ok;
}

void model_error(std::string_view reason) {
  write_error_line(reason);
  // Set whether or not the line could be written, so the run still stops.
  ERROR_STOP = true;
  STATUS_TEXT = "Runtime error - see tv.err";
}

void write_warning(std::string_view line) {
  // Set before the file is opened, so a failed open still leaves the flag.
  WARNING_WRITTEN = true;
  if (!open_warning_file()) return;
  UnitFile* f = units::get(WRN_UNIT);
  f->write_line(line);
  f->flush();
}

}  // namespace tv
