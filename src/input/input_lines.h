// Line-by-line reading of an input file other than the control file (the
// bathymetry files, graph.npt): each line is either skipped or read as a data
// line, and the file ending before a line that the layout needs is an input
// error naming the file, the missing line, the columns of the value that was
// to be read there and the value's name.
#pragma once

#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/text_io.h"
#include "common/units.h"

namespace tv {

class InputLines {
 public:
  InputLines(UnitFile* file, std::string name) : file_(file), name_(std::move(name)) {
    current_.file = name_;
    current_.line = 0;
    current_.text = text_;
  }
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;

  // Skip n lines that precede the value `name` (columns first..first+width-1).
  void skip(int n, std::string_view name, int first, int width) {
    for (int k = 0; k < n; ++k) next(name, first, width);
  }

  // Read the next line, which holds the value `name`.
  const LineSource& next(std::string_view name, int first, int width) {
    if (!file_->read_line(text_))
      raise_input_error(name_, file_->line_number() + 1, first, first + width - 1, name,
                        "the file ends before this value", "");
    current_.file = name_;
    current_.line = file_->line_number();
    current_.text = text_;
    return current_;
  }

  const LineSource& line() const { return current_; }
  const std::string& file_name() const { return name_; }

 private:
  UnitFile* file_;
  std::string name_;
  std::string text_;
  LineSource current_{};
};

// Closes a unit when it goes out of scope, so that a file whose reading ends
// in an input error is not left open.
class UnitCloser {
 public:
  explicit UnitCloser(int unit) : unit_(unit) {}
  ~UnitCloser() { units::close(unit_); }
  UnitCloser(const UnitCloser&) = delete;
  UnitCloser& operator=(const UnitCloser&) = delete;

 private:
  int unit_;
};

}  // namespace tv
