// File units: the numbers the system gives its files, and the open files behind
// them. Fixed numbers are kept for the control file, the restart files, the
// warning and error files, the culvert warnings and the observed elevations;
// the numbers handed out consecutively from 40 on skip those and any number
// already open, so that two open files never share a unit. Unit numbers appear
// in no file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tv {

constexpr int CONTROL_UNIT = 10;
constexpr int RESTART_IN_UNIT = 11;
constexpr int RESTART_OUT_UNIT = 31;
constexpr int WRN_UNIT = 32;
constexpr int ERR_UNIT = 33;
constexpr int CULVERT_WARNING_UNIT = 391;
constexpr int OBSERVED_ELEVATION_UNIT = 918;
constexpr int FIRST_CONSECUTIVE_UNIT = 40;

enum class FileMode {
  read,          // existing text file ("old")
  write,         // text, created or truncated ("unknown"/"replace")
  append,        // text, created when missing, positioned at its end
  read_binary,   // existing binary file
  write_binary,  // binary, created or truncated
  update_binary  // existing binary file opened for reading and writing
};

// One open file: line-oriented text reading with a line counter, and writing.
class UnitFile {
 public:
  UnitFile(int unit, std::string path, std::FILE* f, FileMode mode)
      : unit_(unit), path_(std::move(path)), f_(f), mode_(mode) {}
  ~UnitFile();
  UnitFile(const UnitFile&) = delete;
  UnitFile& operator=(const UnitFile&) = delete;

  int unit() const { return unit_; }
  const std::string& path() const { return path_; }
  FileMode mode() const { return mode_; }
  std::FILE* handle() { return f_; }

  // Next line without its LF (a CR before it is dropped too). False at end of file.
  bool read_line(std::string& line);
  int line_number() const { return line_; }  // of the line last read; 0 before the first

  // Write text as it stands; false when the write failed.
  bool write(std::string_view text);
  bool write_line(std::string_view text);  // text + LF
  bool flush();
  bool failed() const { return failed_; }

  bool close();  // false when the close reported an error

 private:
  int unit_;
  std::string path_;
  std::FILE* f_;
  FileMode mode_;
  int line_ = 0;
  bool failed_ = false;
};

namespace units {

// True when n is one of the fixed numbers of the system.
bool reserved(int n);

// Take the counter's value as a unit and advance it by 1, stepping over the
// fixed numbers and over units that are open, both for the number taken and
// for the one left in the counter.
int take_next(int& counter);

// Open path on unit (closing nothing: a unit already open is an error and
// returns nullptr). Returns nullptr when the open failed; errno tells why.
UnitFile* open(int unit, const std::string& path, FileMode mode);
UnitFile* get(int unit);
bool is_open(int unit);
// Close the unit when open; false when the close reported an error.
bool close(int unit);
// Close the unit when open and delete its file.
bool close_and_delete(int unit);
// Close every open unit (end of a run after an error, tests).
void close_all();
int open_count();

}  // namespace units
}  // namespace tv
