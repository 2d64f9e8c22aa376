// Cells written with the format texts of graph.npt. A format text is data of
// the user's: it is checked to be one numeric edit descriptor before the text
// layer's format engine writes with it, and whatever does not fit the cell
// prints as asterisks, so no format text can make a line longer or shorter
// than its layout.
#include "output/output_text.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "common/text_io.h"

namespace tv {

namespace {

enum class Kind { invalid, integer, real };

// Parse "(" [kP [,]] descriptor ")" with blanks ignored, as Fortran ignores
// them in a format; letters in either case.
Kind descriptor_kind(std::string_view format) {
  std::string s;
  for (char ch : format)
    if (ch != ' ') s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
  size_t p = 0;
  auto digits = [&](int& value) {
    size_t first = p;
    value = 0;
    while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
      if (value > 100000) return false;
      value = value * 10 + (s[p] - '0');
      ++p;
    }
    return p > first;
  };
  auto accept = [&](char ch) {
    if (p < s.size() && s[p] == ch) {
      ++p;
      return true;
    }
    return false;
  };
  if (!accept('(')) return Kind::invalid;
  // Optional scale factor kP, signed, with an optional comma after it.
  {
    size_t save = p;
    bool sign = accept('-') || accept('+');
    int k = 0;
    if (digits(k) && accept('P')) {
      accept(',');
    } else {
      p = save;
      if (sign) return Kind::invalid;
    }
  }
  Kind kind = Kind::real;
  int w = 0, d = 0, e = 0;
  if (accept('I')) {
    kind = Kind::integer;
    if (!digits(w)) return Kind::invalid;
    if (accept('.') && !digits(d)) return Kind::invalid;
  } else if (accept('F')) {
    if (!digits(w) || !accept('.') || !digits(d)) return Kind::invalid;
  } else if (accept('E') || accept('G')) {
    // E, ES (the S follows the E) and G: a width of at least one, decimals,
    // an optional exponent width.
    accept('S');
    if (!digits(w) || w < 1 || !accept('.') || !digits(d)) return Kind::invalid;
    if (accept('E') && !digits(e)) return Kind::invalid;
  } else {
    return Kind::invalid;
  }
  if (!accept(')') || p != s.size()) return Kind::invalid;
  return kind;
}

// A format text as a cell reads it: its kind, and its parsed form where the
// text layer accepts it.
struct CellFormat {
  Kind kind = Kind::invalid;
  bool parsed = false;
  FortranFormat engine;
};

// Parsed formats by text, for the run's model thread: a text is parsed at
// its first use, and found again without a copy of it.
const CellFormat& cell_format(std::string_view format) {
  thread_local std::map<std::string, CellFormat, std::less<>> cache;
  auto it = cache.find(format);
  if (it == cache.end()) {
    CellFormat c;
    c.kind = descriptor_kind(format);
    try {
      c.engine = FortranFormat(format);
      c.parsed = true;
    } catch (const std::invalid_argument&) {
      c.parsed = false;
    }
    it = cache.emplace(std::string(format), std::move(c)).first;
  }
  return it->second;
}

void append_cell(std::string& out, std::string_view format, const FormatValue& value, Kind wanted, int width) {
  const std::size_t cells = static_cast<size_t>(width > 0 ? width : 0);
  std::string_view f = format;
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  const CellFormat& c = cell_format(f);
  if (c.kind != wanted || !c.parsed) {
    out.append(cells, '*');
    return;
  }
  const std::size_t start = out.size();
  c.engine.append(out, &value, 1);
  if (out.size() > start && out.back() == '\n') out.pop_back();
  const std::size_t n = out.size() - start;
  if (out.find('\n', start) != std::string::npos || static_cast<int>(n) > width) {
    ++TEXT_FIELD_OVERFLOWS;
    out.resize(start);
    out.append(cells, '*');
    return;
  }
  out.append(cells - n, ' ');
}

std::string cell(std::string_view format, const FormatValue& value, Kind wanted, int width) {
  std::string text;
  append_cell(text, format, value, wanted, width);
  return text;
}

}  // namespace

bool graph_format_valid(std::string_view format) {
  while (!format.empty() && format.back() == ' ') format.remove_suffix(1);
  return descriptor_kind(format) != Kind::invalid;
}

std::string graph_format_text(std::string_view format, double value, int width) {
  return cell(format, FormatValue(value), Kind::real, width);
}

void append_graph_format_text(std::string& out, std::string_view format, double value, int width) {
  append_cell(out, format, FormatValue(value), Kind::real, width);
}

std::string graph_format_text(std::string_view format, int64_t value, int width) {
  return cell(format, FormatValue(value), Kind::integer, width);
}

std::string text_I0(int64_t v) { return std::to_string(v); }

int64_t whole_part(double x) {
  if (!(std::fabs(x) < 9.0e18)) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(std::trunc(x));
}

double hours_of(double day) { return (day - static_cast<double>(whole_part(day))) * 24.0; }

std::string without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string left_justified(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  return std::string(s.substr(n)) + std::string(n, ' ');
}

void append_right_justified(std::string& out, std::string_view s) {
  std::string_view t = s;
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  out.append(s.size() - t.size(), ' ');
  out.append(t);
}

std::string right_justified(std::string_view s) {
  std::string t = without_trailing_blanks(s);
  return std::string(s.size() - t.size(), ' ') + t;
}

}  // namespace tv
