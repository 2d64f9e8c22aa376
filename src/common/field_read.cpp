// Reading fixed-column fields with the Fortran rules: blanks inside a numeric
// field are ignored, a blank field reads as zero, a short line reads as padded
// with blanks. Conversion goes through std::from_chars, which no locale touches.
#include <charconv>
#include <string>

#include "common/errors.h"
#include "common/text_io.h"

namespace tv {

std::string field_text(std::string_view line, int first, int width) {
  std::string s(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  if (first < 1) first = 1;
  for (int c = 0; c < width; ++c) {
    std::size_t pos = static_cast<std::size_t>(first - 1 + c);
    if (pos < line.size()) s[static_cast<std::size_t>(c)] = line[pos];
  }
  // A tab is not a blank to Fortran; leave it so that it is refused.
  return s;
}

namespace {

std::string without_blanks(const std::string& s) {
  std::string t;
  t.reserve(s.size());
  for (char ch : s)
    if (ch != ' ') t.push_back(ch);
  return t;
}

[[noreturn]] void refuse(const LineSource& src, int first, int width, std::string_view name, const char* what,
                         const std::string& found) {
  raise_input_error(src.file, src.line, first, first + width - 1, name, what, found);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

enum class Parsed { ok, malformed, out_of_range };

// Parse a Fortran real token (blanks already removed): an optional sign,
// digits with at most one decimal point, and an optional exponent (a letter E,
// D or Q in either case with an optional sign, or a sign alone). Without a
// decimal point the last `implied` digits are decimals; an exponent applies
// after that. A sign or a point with no digits and no exponent reads as zero,
// as a Fortran read gives; an exponent needs a digit before it.
Parsed parse_real(const std::string& t, double& value, int implied = 0) {
  std::size_t p = 0;
  const std::size_t n = t.size();
  bool negative = false;
  if (p < n && (t[p] == '+' || t[p] == '-')) negative = t[p++] == '-';
  std::string mantissa;
  bool digits = false, point = false;
  while (p < n && (is_digit(t[p]) || t[p] == '.')) {
    if (t[p] == '.') {
      if (point) return Parsed::malformed;
      point = true;
    } else {
      digits = true;
    }
    mantissa.push_back(t[p++]);
  }
  if (!digits) {
    if (p != n) return Parsed::malformed;
    // "-" reads +0 and "-." reads -0, as GNU Fortran reads them
    value = (negative && point) ? -0.0 : 0.0;
    return Parsed::ok;
  }
  long exponent = 0;
  bool has_exponent = false;
  if (p < n) {
    const char e = t[p];
    if (e == 'E' || e == 'e' || e == 'D' || e == 'd' || e == 'Q' || e == 'q') {
      ++p;
    } else if (e != '+' && e != '-') {
      return Parsed::malformed;
    }
    bool eneg = false;
    if (p < n && (t[p] == '+' || t[p] == '-')) eneg = t[p++] == '-';
    if (p >= n) return Parsed::malformed;
    long ev = 0;
    while (p < n) {
      if (!is_digit(t[p])) return Parsed::malformed;
      if (ev < 100000) ev = ev * 10 + (t[p] - '0');
      ++p;
    }
    exponent = eneg ? -ev : ev;
    has_exponent = true;
  }
  std::string text = mantissa;
  if (!point && implied > 0) {
    // the rightmost digits are the decimals: place the point in the text so
    // that the conversion is the correctly rounded value of what was meant
    while (text.size() <= static_cast<std::size_t>(implied)) text.insert(text.begin(), '0');
    text.insert(text.end() - implied, '.');
  }
  if (text.front() == '.') text.insert(text.begin(), '0');
  if (text.back() == '.') text.push_back('0');
  if (has_exponent) {
    text.push_back('e');
    text.append(std::to_string(exponent));
  }
  double v = 0.0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is refused.
    if (exponent >= 0) return Parsed::out_of_range;
    v = 0.0;
  } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    return Parsed::malformed;
  }
  value = negative ? -v : v;
  return Parsed::ok;
}

void convert_real(const LineSource& src, int first, int width, std::string_view name, const std::string& found,
                  const std::string& t, double& v, int implied) {
  switch (parse_real(t, v, implied)) {
    case Parsed::ok:
      return;
    case Parsed::malformed:
      refuse(src, first, width, name, "not a number", found);
    case Parsed::out_of_range:
      refuse(src, first, width, name, "number out of range", found);
  }
}

}  // namespace

int32_t read_integer_field(const LineSource& src, int first, int width, std::string_view name) {
  const std::string raw = field_text(src.text, first, width);
  const std::string t = without_blanks(raw);
  if (t.empty()) return 0;
  std::size_t p = 0;
  bool negative = false;
  if (t[p] == '+' || t[p] == '-') negative = t[p++] == '-';
  if (p >= t.size()) refuse(src, first, width, name, "not an integer", raw);
  int64_t v = 0;
  for (; p < t.size(); ++p) {
    if (!is_digit(t[p])) refuse(src, first, width, name, "not an integer", raw);
    v = v * 10 + (t[p] - '0');
    if (v > 2147483648LL) refuse(src, first, width, name, "integer out of range", raw);
  }
  if (negative) v = -v;
  if (v > 2147483647LL) refuse(src, first, width, name, "integer out of range", raw);
  return static_cast<int32_t>(v);
}

double read_real_field(const LineSource& src, int first, int width, std::string_view name,
                       int implied_decimals) {
  const std::string raw = field_text(src.text, first, width);
  const std::string t = without_blanks(raw);
  double v = 0.0;
  if (!t.empty()) convert_real(src, first, width, name, raw, t, v, implied_decimals);
  return v;
}

double read_real_token(const LineSource& src, int first, int width, std::string_view token,
                       std::string_view name) {
  const std::string t = without_blanks(std::string(token));
  double v = 0.0;
  if (!t.empty()) convert_real(src, first, width, name, std::string(token), t, v, 0);
  return v;
}

Text<8> read_word_field(const LineSource& src, int first) { return Text<8>(field_text(src.text, first, 8)); }

Text<3> read_short_word_field(const LineSource& src, int first) {
  return Text<3>(field_text(src.text, first, 8).substr(5, 3));
}

Text<72> read_name_field(const LineSource& src, int first) { return Text<72>(field_text(src.text, first, 72)); }

}  // namespace tv
