// The one failure policy: input errors are raised as InputError and caught by
// the run driver, which writes one line to tv.err and ends the run through the
// normal end of run; model errors write their reason to tv.err and set
// ERROR_STOP; warnings go to tv.wrn and set WARNING_WRITTEN.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tv {

class InputError : public std::runtime_error {
 public:
  enum class Where { line, record, file };

  // A field of a text file: file, line, columns first-last, the value's name,
  // what was wrong and the text found.
  InputError(std::string file, int line, int first_col, int last_col, std::string name, std::string what,
             std::string found);

  // A binary file (the restart file): record r, bytes a-b, the item's name.
  static InputError record(std::string file, int record, int64_t first_byte, int64_t last_byte,
                           std::string item, std::string what);
  // A file as a whole (cannot be opened, too short) with no line to name.
  static InputError whole_file(std::string file, std::string name, std::string what);

  Where where() const { return where_; }
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  int first_column() const { return first_; }
  int last_column() const { return last_; }
  const std::string& name() const { return name_; }
  const std::string& problem() const { return problem_; }
  const std::string& found() const { return found_; }

  // The line for tv.err.
  const std::string& message() const { return message_; }

 private:
  InputError(Where w, std::string file, int line, int64_t first, int64_t last, std::string name,
             std::string what, std::string found);
  Where where_;
  std::string file_;
  int line_;
  int first_, last_;
  std::string name_;
  std::string problem_;
  std::string found_;
  std::string message_;
};

// Raise an input error on a field of a text file.
[[noreturn]] void raise_input_error(std::string_view file, int line, int first_col, int last_col,
                                    std::string_view name, std::string_view what, std::string_view found);

// Write one line to tv.err, opening it (created or truncated) when the reader
// has not yet. Returns false when it could not be written.
bool write_error_line(std::string_view line);

// A fatal model error: the reason to tv.err, ERROR_STOP set and the status
// text "Runtime error - see tv.err". The run then ends through the normal end.
void model_error(std::string_view reason);

// A warning line to tv.wrn (opened when needed); sets WARNING_WRITTEN.
void write_warning(std::string_view line);

// Open tv.err and tv.wrn, created or truncated (the input reader's last steps).
bool open_error_file();
bool open_warning_file();

}  // namespace tv
