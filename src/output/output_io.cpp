// The output files' own input and output: every output file of a run goes
// through these calls, so that no open, write or cut-back fails silently.
#include "output/output_io.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "common/errors.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "output/output_state.h"

namespace tv {

namespace {

// The units whose files have had their warning about a field of asterisks in
// this run; a file opened anew may warn again.
std::set<int> overflow_warned;

// A value too wide for its field was written into text as asterisks: the
// first time in a file, one warning names the file, the column of the field
// within its line and the day.
void warn_field_overflow(int unit, const UnitFile& f, std::string_view text) {
  const std::size_t at = text.find('*');
  if (at == std::string_view::npos || overflow_warned.count(unit) != 0) return;
  overflow_warned.insert(unit);
  const std::size_t line_start = at == 0 ? 0 : text.rfind('\n', at - 1);
  const std::size_t column = line_start == std::string_view::npos || at == 0 ? at + 1 : at - line_start;
  write_warning("Output file " + f.path() + ": a value too wide for its field, written as asterisks at column " +
                std::to_string(column) + " on day " + edit_F(JDAY, 0, 3));
}

}  // namespace

UnitFile* open_output_file(int unit, const std::string& name, bool append) {
  overflow_warned.erase(unit);
  errno = 0;
  UnitFile* f = units::open(unit, name, append ? FileMode::append : FileMode::write);
  if (!f) {
    const int err = errno;
    std::string why = err != 0 ? std::strerror(err) : "unit " + std::to_string(unit) + " is in use";
    if (std::filesystem::is_directory(name)) why = "a directory of that name exists";
    model_error("Could not open the output file " + name + ": " + why);
  }
  return f;
}

bool write_output(int unit, std::string_view text) {
  UnitFile* f = units::get(unit);
  if (!f) return false;
  if (f->failed()) return false;  // reported at its first failure
  if (TEXT_FIELD_OVERFLOWS != 0) {
    TEXT_FIELD_OVERFLOWS = 0;
    warn_field_overflow(unit, *f, text);
  }
  if (f->write(text) && f->flush()) return true;
  const int err = errno;
  model_error("Could not write the output file " + f->path() + (err != 0 ? ": " + std::string(std::strerror(err)) : ""));
  return false;
}

int64_t scan_lines(const std::string& path, const std::function<bool(std::string_view, int64_t)>& visit) {
  std::ifstream in(path, std::ios::binary);
  int64_t offset = 0;
  std::string line;
  while (std::getline(in, line)) {
    const int64_t start = offset;
    offset += static_cast<int64_t>(line.size()) + (in.eof() ? 0 : 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TEXT_LINE_BUFFER = line;
    if (visit(line, start)) return start;
  }
  return offset;
}

int64_t cut_offset(const std::string& path, int header_lines, const std::function<bool(std::string_view)>& drop) {
  int n = 0;
  return scan_lines(path, [&](std::string_view line, int64_t) { return ++n > header_lines && drop(line); });
}

bool cut_back(int unit, int64_t offset) {
  UnitFile* f = units::get(unit);
  if (!f) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(f->path(), ec);
  if (ec) {
    model_error("Could not reposition the output file " + f->path() + ": " + ec.message());
    return false;
  }
  if (static_cast<int64_t>(size) <= offset) return true;
  if (!f->flush()) {
    model_error("Could not reposition the output file " + f->path());
    return false;
  }
  std::filesystem::resize_file(f->path(), static_cast<std::uintmax_t>(offset), ec);
  if (ec) {
    model_error("Could not reposition the output file " + f->path() + ": " + ec.message());
    return false;
  }
  return true;
}

bool read_day_field(std::string_view line, int first, int width, double& value) {
  std::string digits;
  for (int c = first; c < first + width && c <= static_cast<int>(line.size()); ++c)
    if (line[c - 1] != ' ') digits.push_back(line[c - 1]);
  if (digits.empty()) return false;
  const char* b = digits.data();
  const char* e = b + digits.size();
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, value);
  return ec == std::errc() && p == e;
}

double printed_day(double day, int width, int decimals) {
  double v = 0.0;
  return read_day_field(edit_F(day, width, decimals), 1, width, v) ? v : day;
}

bool cut_back_by_day(int unit, int header_lines, int first, int width, int decimals, double& scratch) {
  UnitFile* f = units::get(unit);
  if (!f) return false;
  const double restart_day = printed_day(JDAY, width, decimals);
  const int64_t offset = cut_offset(f->path(), header_lines, [&](std::string_view line) {
    // A line whose day field is not a number is not a record: it stays.
    if (!read_day_field(line, first, width, scratch)) return false;
    return scratch > restart_day;
  });
  return cut_back(unit, offset);
}

}  // namespace tv
