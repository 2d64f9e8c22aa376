// Writing with Fortran edit descriptors, and the list-directed convention.
//
// Every number goes through std::to_chars with an explicit precision: the
// digits are the correctly rounded decimal value of the exact binary value
// (ties to even), as GNU Fortran writes them, and no locale touches them. A
// format text is parsed once into a tree of descriptors; writing walks that
// tree with the Fortran rules: a record ends at '/', at format reversion and at
// the end of the statement; the statement ends at the first data descriptor
// that has no value left; position descriptors move within the record and
// blanks appear only where something is written after them.
#include <charconv>
#include <cmath>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/text_io.h"

namespace tv {

// ---------------------------------------------------------------------------
// Single fields.
// ---------------------------------------------------------------------------

namespace {

// w asterisks (one for the minimal width) appended for a value that does not
// fit its field.
void put_stars(std::string& out, int w) {
  ++TEXT_FIELD_OVERFLOWS;
  out.append(static_cast<std::size_t>(w > 0 ? w : 1), '*');
}

// The text appended from `start` on, right-justified in w columns, or w
// asterisks in its place when it does not fit; w = 0 keeps it as it stands
// (the minimal-width forms).
void justify_from(std::string& out, std::size_t start, int w) {
  if (w <= 0) return;
  const std::size_t width = static_cast<std::size_t>(w), n = out.size() - start;
  if (n > width) {
    out.resize(start);
    put_stars(out, w);
    return;
  }
  out.insert(start, width - n, ' ');
}

// Inf and NaN as GNU Fortran writes them in a real field of width w.
void put_infinity_or_nan(std::string& out, double v, int w) {
  const bool negative = std::signbit(v);
  std::string_view s;
  if (std::isnan(v)) {
    if (w != 0 && w < 3) return put_stars(out, w);
    s = "NaN";
  } else if (w == 0) {
    s = negative ? "-Inf" : "Inf";
  } else if (negative) {
    if (w < 4) return put_stars(out, w);
    s = w >= 9 ? "-Infinity" : "-Inf";
  } else {
    if (w < 3) return put_stars(out, w);
    s = w >= 8 ? "Infinity" : "Inf";
  }
  const std::size_t start = out.size();
  out.append(s);
  justify_from(out, start, w);
}

// The conversions of the fields of ordinary width write into work space on
// the stack, so that writing a record allocates nothing for them.
constexpr std::size_t STACK_DIGITS = 400;

// A digit string in work space on the stack up to STACK_DIGITS characters,
// on the heap beyond: the significant digits of a value (with exp10: a =
// d.ddd x 10^exp10), or its digits rounded at some decimals (with point: the
// number of digits before the decimal point; the string may hold fewer
// digits than that when rounding left of the point: the missing ones are
// zeros).
class Digits {
 public:
  // Room for `size` characters; the digits are gone.
  char* room(std::size_t size) {
    n_ = 0;
    if (size > STACK_DIGITS) {
      heap_.assign(size, '\0');
      return heap_.data();
    }
    heap_.clear();
    return stack_;
  }
  const char* data() const { return heap_.empty() ? stack_ : heap_.data(); }
  int size() const { return n_; }
  void set_size(int n) { n_ = n; }
  // The digit at position i (zeros outside the string).
  char at(int i) const { return i >= 0 && i < n_ ? data()[i] : '0'; }

  int exp10 = 0;
  int point = 0;

 private:
  char stack_[STACK_DIGITS];
  std::string heap_;
  int n_ = 0;
};

// Significant digits of a >= 0 rounded to p >= 1 digits.
void significant(double a, int p, Digits& s) {
  const std::size_t size = static_cast<std::size_t>(p) + 32;
  char* buf = s.room(size);
  auto r = std::to_chars(buf, buf + size, a, std::chars_format::scientific, p - 1);
  // The digits in place: the point after the first one is dropped.
  int n = 0;
  char* c = buf;
  for (; c < r.ptr && *c != 'e'; ++c)
    if (*c != '.') buf[n++] = *c;
  s.set_size(n);
  s.exp10 = 0;
  if (c < r.ptr) std::from_chars(*(c + 1) == '+' ? c + 2 : c + 1, r.ptr, s.exp10);
}

// a >= 0 rounded at r decimals.
void fixed_digits(double a, int r, Digits& f) {
  f.point = 0;
  if (r >= 0) {
    const std::size_t size = static_cast<std::size_t>(r) + 330;
    char* buf = f.room(size);
    auto res = std::to_chars(buf, buf + size, a, std::chars_format::fixed, r);
    int n = 0;
    for (const char* c = buf; c < res.ptr; ++c) {
      if (*c == '.')
        f.point = n;
      else
        buf[n++] = *c;
    }
    f.set_size(n);
    if (r == 0) f.point = n;
    return;
  }
  // Rounding left of the decimal point (a negative scale factor on F): round
  // the exact expansion by hand, ties to even. A double has at most 1074
  // decimals, so this expansion is exact.
  std::string buf(1074 + 330, '\0');
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, 1074);
  std::string whole, rest;
  bool after = false;
  for (const char* c = buf.data(); c < res.ptr; ++c) {
    if (*c == '.')
      after = true;
    else
      (after ? rest : whole).push_back(*c);
  }
  // Digits kept of the whole part; the value is 0.kept x 10^point, and the
  // digits left of the point that are not kept are zeros.
  const int keep = static_cast<int>(whole.size()) + r;
  f.room(0);
  f.point = static_cast<int>(whole.size());
  if (keep < 0) return;  // below a tenth of the rounding unit: zero
  std::string kept = whole.substr(0, static_cast<std::size_t>(keep));
  const std::string dropped = whole.substr(static_cast<std::size_t>(keep)) + rest;
  bool up = false;
  if (dropped[0] > '5') {
    up = true;
  } else if (dropped[0] == '5') {
    up = dropped.find_first_not_of('0', 1) != std::string::npos ||
         (!kept.empty() && (kept.back() - '0') % 2 == 1);
  }
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      ++f.point;
    }
  }
  const int point = f.point;
  char* d = f.room(kept.size());
  std::memcpy(d, kept.data(), kept.size());
  f.set_size(static_cast<int>(kept.size()));
  f.point = point;
}

// The exponent part of E and ES: with e digits and the letter, or without e
// two digits and the letter, three without the letter, and beyond that none.
// Its length, or -1 when the exponent cannot be written.
int exponent_length(int x, int e) {
  const int ax = x < 0 ? -x : x;
  int nd = 1;
  for (int t = ax; t >= 10; t /= 10) ++nd;
  if (e > 0) return nd > e ? -1 : 2 + e;
  if (ax <= 99) return 4;
  if (ax <= 999) return 4;
  return -1;
}
void append_exponent_text(std::string& out, int x, int e) {
  const int ax = x < 0 ? -x : x;
  const char sign = x < 0 ? '-' : '+';
  char digits[12];
  const int nd = static_cast<int>(std::to_chars(digits, digits + sizeof digits, ax).ptr - digits);
  if (e > 0) {
    out += 'E';
    out += sign;
    out.append(static_cast<std::size_t>(e - nd), '0');
  } else if (ax <= 99) {
    out += 'E';
    out += sign;
    if (ax < 10) out += '0';
  } else {
    out += sign;
  }
  out.append(digits, static_cast<std::size_t>(nd));
}

// Ew.d (and ESw.d with es set), scale factor k.
void put_exponent(std::string& out, double v, int w, int d, int e, int k, bool es) {
  if (!std::isfinite(v)) return put_infinity_or_nan(out, v, w);
  if (w <= 0 || d < 0) return put_stars(out, w);
  int p;  // significant digits written
  if (es) {
    p = d + 1;
  } else if (k <= 0) {
    if (k <= -d) return put_stars(out, w);  // no digit left: not a valid scale for E
    p = d + k;
  } else {
    if (k > d + 1) return put_stars(out, w);
    p = d + 1;
  }
  const double a = std::fabs(v);
  Digits s;
  significant(a, p, s);
  const int lead = es ? 1 : (k > 0 ? k : 0);  // digits before the point
  int x = 0;
  if (a != 0.0) x = es ? s.exp10 : s.exp10 + 1 - k;
  const int ne = exponent_length(x, e);
  if (ne < 0) return put_stars(out, w);
  const bool negative = std::signbit(v);
  const std::size_t start = out.size();
  if (negative) out += '-';
  if (lead > 0) {
    out.append(s.data(), static_cast<std::size_t>(lead));
    out += '.';
    out.append(s.data() + lead, static_cast<std::size_t>(s.size() - lead));
  } else {
    // The optional zero before the point is written where the field has room.
    const int length = (negative ? 1 : 0) + 1 + (-k) + s.size() + ne;
    if (length < w) out += '0';
    out += '.';
    out.append(static_cast<std::size_t>(-k), '0');
    out.append(s.data(), static_cast<std::size_t>(s.size()));
  }
  append_exponent_text(out, x, e);
  justify_from(out, start, w);
}

}  // namespace

void append_I(std::string& out, int64_t v, int w, int m) {
  if (m > w && w > 0) return put_stars(out, w);
  const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  char digits[24];
  const int nd =
      (m == 0 && v == 0) ? 0 : static_cast<int>(std::to_chars(digits, digits + sizeof digits, mag).ptr - digits);
  if (w == 0 && nd == 0 && m <= 0) {
    out += ' ';
    return;
  }
  const std::size_t start = out.size();
  if (v < 0) out += '-';
  if (m > nd) out.append(static_cast<std::size_t>(m - nd), '0');
  out.append(digits, static_cast<std::size_t>(nd));
  justify_from(out, start, w);
}

void append_F(std::string& out, double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return put_infinity_or_nan(out, v, w);
  if (w < 0 || d < 0) return put_stars(out, w);
  // Digits of |v| x 10^scale rounded at d decimals: round |v| at d + scale
  // decimals and move the decimal point, so the scaling itself is exact.
  Digits f;
  fixed_digits(std::fabs(v), d + scale, f);
  const int point = f.point + scale;
  int first = 0;  // the first digit of the whole part written: no leading zeros
  while (first < point && f.at(first) == '0') ++first;
  const int whole = point > first ? point - first : 0;
  const bool negative = std::signbit(v);
  // A zero whole part: its 0 is written when the field has room, always in
  // the minimal width F0.d, and always when there are no decimals.
  const int length = (negative ? 1 : 0) + whole + 1 + d;
  const bool zero = whole == 0 && (w == 0 || d == 0 || length < w);
  const std::size_t start = out.size();
  if (negative) out += '-';
  if (zero) out += '0';
  for (int i = first; i < point; ++i) out += f.at(i);
  out += '.';
  for (int i = point; i < point + d; ++i) out += f.at(i);
  justify_from(out, start, w);
}

void append_E(std::string& out, double v, int w, int d, int e, int scale) {
  put_exponent(out, v, w, d, e, scale, false);
}

void append_ES(std::string& out, double v, int w, int d, int e) { put_exponent(out, v, w, d, e, 0, true); }

namespace {

// 10^k as GNU Fortran computes it for the G thresholds: by repeated products
// (beyond the range of a double, infinity, without raising an overflow).
double power_of_ten(int k) {
  if (k > std::numeric_limits<double>::max_exponent10) return std::numeric_limits<double>::infinity();
  double r = 1.0;
  for (int i = 0; i < (k >= 0 ? k : -k); ++i) r *= 10;
  return k >= 0 ? r : 1.0 / r;
}

// The decimals of the fixed form of Gw.d for a > 0, or -1 for the exponent
// form. The standard's ranges are 10^(x-1) - 0.5 x 10^(x-1-d) <= a <
// 10^x - 0.5 x 10^(x-d) for the fixed form with d - x decimals; GNU Fortran
// compares a with these bounds computed in floating point, 10^(x-1) x
// (1 - 0.5/10^d), which decides a value within a rounding error of a bound
// (9.9995 for G12.4) differently from exact arithmetic. The reference is GNU
// Fortran, so this is its search, step for step.
int g_fixed_decimals(double a, int d) {
  const double exp_d = power_of_ten(d);
  const double r_sc = 1 - 0.5 / exp_d;
  if (a < 0.1 * r_sc || 0.5 >= exp_d - a) return -1;
  int mid = 0, low = 0, high = d + 1, lbound = 0, ubound = d + 1;
  while (low <= high) {
    mid = (low + high) / 2;
    const double temp = power_of_ten(mid - 1) * r_sc;
    if (a < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (a > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  return d + 1 - mid;
}

}  // namespace

void append_G(std::string& out, double v, int w, int d, int e, int scale) {
  if (!std::isfinite(v)) return put_infinity_or_nan(out, v, w);
  if (w <= 0 || d <= 0) return put_stars(out, w);
  const int n = e > 0 ? e + 2 : 4;  // trailing blanks of the fixed form
  const double a = std::fabs(v);
  const int fd = a == 0.0 ? d - 1 : g_fixed_decimals(a, d);
  if (fd < 0) return put_exponent(out, v, w, d, e, scale, false);
  if (w - n <= 0) return put_stars(out, w);
  const std::size_t start = out.size();
  append_F(out, v, w - n, fd, 0);
  if (out[start] == '*') {
    out.resize(start);
    return put_stars(out, w);
  }
  out.append(static_cast<std::size_t>(n), ' ');
}

void append_A(std::string& out, std::string_view s, int w) {
  if (w < 0) {
    out.append(s);
    return;
  }
  const std::size_t width = static_cast<std::size_t>(w);
  if (s.size() >= width) {
    out.append(s.substr(0, width));
    return;
  }
  out.append(width - s.size(), ' ');
  out.append(s);
}

void append_L(std::string& out, bool v, int w) {
  out.append(w > 1 ? static_cast<std::size_t>(w - 1) : 0, ' ');
  out += v ? 'T' : 'F';
}

std::string edit_I(int64_t v, int w, int m) {
  std::string s;
  append_I(s, v, w, m);
  return s;
}
std::string edit_F(double v, int w, int d, int scale) {
  std::string s;
  append_F(s, v, w, d, scale);
  return s;
}
std::string edit_E(double v, int w, int d, int e, int scale) {
  std::string s;
  append_E(s, v, w, d, e, scale);
  return s;
}
std::string edit_ES(double v, int w, int d, int e) {
  std::string s;
  append_ES(s, v, w, d, e);
  return s;
}
std::string edit_G(double v, int w, int d, int e, int scale) {
  std::string s;
  append_G(s, v, w, d, e, scale);
  return s;
}
std::string edit_A(std::string_view s, int w) {
  std::string t;
  append_A(t, s, w);
  return t;
}
std::string edit_L(bool v, int w) {
  std::string s;
  append_L(s, v, w);
  return s;
}

// ---------------------------------------------------------------------------
// List-directed output.
// ---------------------------------------------------------------------------

namespace {

// A real(8) item: 17 significant digits in a G-style field of 25 columns:
// fixed form in 20 columns and 5 blanks when the rounded value lies in
// [0.1, 1e17), otherwise one digit before the point and a three-digit exponent.
void append_list_real(std::string& out, double v) {
  if (!std::isfinite(v)) return put_infinity_or_nan(out, v, 25);
  const double a = std::fabs(v);
  int fd;
  if (a == 0.0) {
    fd = 16;
  } else {
    Digits s;
    significant(a, 17, s);
    const int x = s.exp10 + 1;
    fd = (x >= 0 && x <= 17) ? 17 - x : -1;
  }
  if (fd >= 0) {
    append_F(out, v, 20, fd, 0);
    out.append(5, ' ');
    return;
  }
  put_exponent(out, v, 25, 16, 3, 0, true);
}

}  // namespace

void append_list_directed(std::string& out, const FormatValue* values, std::size_t count) {
  bool previous_text = false;
  for (std::size_t i = 0; i < count; ++i) {
    const FormatValue& v = values[i];
    const bool text = std::holds_alternative<std::string>(v);
    // A blank opens the record and separates items, except between two texts.
    if (i == 0 || !(text && previous_text)) out.push_back(' ');
    if (const auto* n = std::get_if<int64_t>(&v)) {
      // A 4-byte integer takes 11 columns; a value beyond its range is written
      // as an 8-byte integer, in 20.
      const bool four_bytes = *n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max();
      append_I(out, *n, four_bytes ? 11 : 20);
    } else if (const auto* x = std::get_if<double>(&v)) {
      append_list_real(out, *x);
    } else if (const auto* b = std::get_if<bool>(&v)) {
      out += *b ? 'T' : 'F';
    } else {
      out += std::get<std::string>(v);
    }
    previous_text = text;
  }
}

std::string list_directed(const std::vector<FormatValue>& values) {
  std::string out;
  append_list_directed(out, values.data(), values.size());
  return out;
}

// ---------------------------------------------------------------------------
// Format texts.
// ---------------------------------------------------------------------------

struct FortranFormat::Tree {
  enum class Kind { I, F, E, ES, G, A, L, X, T, TL, TR, slash, colon, literal, scale, group };
  struct Node {
    Kind kind;
    int repeat = 1;
    int w = -1, d = -1, m = -1, e = 0;  // data descriptors; w = -1: A without width
    int n = 0;                          // X, T, TL, TR positions; kP scale
    std::string text;                   // literal
    std::vector<Node> items;            // group
  };
  std::vector<Node> items;     // the outermost parentheses
  std::size_t reversion = 0;   // where format reversion resumes
  bool reversion_has_data = false;
};

namespace {

using Tree = FortranFormat::Tree;
using Kind = Tree::Kind;
using Node = Tree::Node;

constexpr int MAX_NUMBER = 1000000;          // widths, counts and positions
constexpr int MAX_DEPTH = 64;                // nested parentheses
constexpr double MAX_PASS_STEPS = 1.0e8;     // descriptors processed by one pass
constexpr std::size_t MAX_RECORD = 1u << 26; // characters of one record

class Parser {
 public:
  explicit Parser(std::string_view format_text) : s_(format_text) {}

  Tree parse() {
    Tree t;
    skip();
    if (!take('(')) fail("a format begins with '('");
    t.items = items(0);
    skip();
    if (p_ != s_.size()) fail("text after the closing parenthesis");
    // Reversion resumes at the last group of the outermost level, with its
    // repeat count, or at the beginning when there is none.
    for (std::size_t i = 0; i < t.items.size(); ++i)
      if (t.items[i].kind == Kind::group) t.reversion = i;
    for (std::size_t i = t.reversion; i < t.items.size(); ++i)
      if (has_data(t.items[i])) t.reversion_has_data = true;
    double steps = 0;
    for (const Node& n : t.items) steps += pass_steps(n);
    if (steps > MAX_PASS_STEPS) fail("repeat counts too large");
    return t;
  }

 private:
  std::string_view s_;
  std::size_t p_ = 0;

  [[noreturn]] void fail(const char* why) const {
    throw std::invalid_argument("invalid format \"" + std::string(s_) + "\": " + why + " (at character " +
                                std::to_string(p_ + 1) + ")");
  }
  void skip() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
  }
  char peek() {
    skip();
    if (p_ >= s_.size()) return '\0';
    char c = s_[p_];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  bool take(char c) {
    if (peek() != c) return false;
    ++p_;
    return true;
  }
  bool digit_next() {
    char c = peek();
    return c >= '0' && c <= '9';
  }
  int number() {
    if (!digit_next()) fail("a number is missing");
    long v = 0;
    while (digit_next()) {
      v = v * 10 + (s_[p_++] - '0');
      if (v > MAX_NUMBER) fail("number too large");
    }
    return static_cast<int>(v);
  }

  static bool has_data(const Node& n) {
    switch (n.kind) {
      case Kind::I: case Kind::F: case Kind::E: case Kind::ES: case Kind::G: case Kind::A: case Kind::L:
        return true;
      case Kind::group:
        for (const Node& c : n.items)
          if (has_data(c)) return true;
        return false;
      default:
        return false;
    }
  }
  static double pass_steps(const Node& n) {
    double inner = 1;
    if (n.kind == Kind::group) {
      inner = 0;
      for (const Node& c : n.items) inner += pass_steps(c);
    }
    return n.repeat * inner;
  }

  std::vector<Node> items(int depth) {
    if (depth > MAX_DEPTH) fail("parentheses nested too deeply");
    std::vector<Node> list;
    if (take(')')) return list;
    // Commas separate the items; they may be left out after a scale factor and
    // around '/' and ':'.
    bool after_item = false;  // the last token was an item, not a comma
    bool comma_free = true;   // the next item needs no comma before it
    for (;;) {
      const char c = peek();
      if (c == ')') {
        if (!after_item) fail("an item is missing before ')'");
        ++p_;
        return list;
      }
      if (c == ',') {
        if (!after_item) fail("an item is missing before ','");
        ++p_;
        after_item = false;
        comma_free = true;
        continue;
      }
      if (c == '\0') fail("the closing parenthesis is missing");
      const bool separator = c == '/' || c == ':' || (digit_next() && slash_after_count());
      if (!comma_free && !separator) fail("a comma is missing");
      Node n = item(depth);
      after_item = true;
      comma_free = n.kind == Kind::slash || n.kind == Kind::colon || n.kind == Kind::scale;
      list.push_back(std::move(n));
    }
  }

  // r/ : a repeat count in front of a slash.
  bool slash_after_count() {
    std::size_t q = p_;
    while (q < s_.size() && ((s_[q] >= '0' && s_[q] <= '9') || s_[q] == ' ')) ++q;
    return q < s_.size() && s_[q] == '/';
  }

  Node item(int depth) {
    Node n;
    char c = peek();
    if (c == '\'' || c == '"') {
      n.kind = Kind::literal;
      n.text = quoted(c);
      return n;
    }
    if (c == ':') {
      ++p_;
      n.kind = Kind::colon;
      return n;
    }
    // A signed number can only be a scale factor.
    bool negative = false, signed_number = false;
    if (c == '+' || c == '-') {
      negative = c == '-';
      signed_number = true;
      ++p_;
      if (!digit_next()) fail("a number is missing");
    }
    int count = -1;
    if (digit_next()) count = number();
    c = peek();
    if (c == 'P') {
      if (count < 0) fail("a scale factor needs its number");
      ++p_;
      n.kind = Kind::scale;
      n.n = negative ? -count : count;
      return n;
    }
    if (signed_number) fail("a sign belongs only to a scale factor");
    if (count == 0) fail("a repeat count must be positive");
    if (c == 'H') {
      if (count < 0) fail("a Hollerith text needs its length");
      ++p_;
      if (p_ + static_cast<std::size_t>(count) > s_.size()) fail("the Hollerith text is too short");
      n.kind = Kind::literal;
      n.text = std::string(s_.substr(p_, static_cast<std::size_t>(count)));
      p_ += static_cast<std::size_t>(count);
      return n;
    }
    if (count > 0) n.repeat = count;
    if (c == '(') {
      ++p_;
      n.kind = Kind::group;
      n.items = items(depth + 1);
      if (n.items.empty()) fail("an empty group");
      return n;
    }
    if (c == '/') {
      ++p_;
      n.kind = Kind::slash;
      return n;
    }
    if (c == 'X') {
      ++p_;
      n.kind = Kind::X;
      n.n = count > 0 ? count : 1;
      n.repeat = 1;
      return n;
    }
    if (c == '\0') fail("the closing parenthesis is missing");
    ++p_;
    switch (c) {
      case 'T': {
        if (count > 0) fail("a position takes no repeat count");
        if (take('L')) {
          n.kind = Kind::TL;
        } else if (take('R')) {
          n.kind = Kind::TR;
        } else {
          n.kind = Kind::T;
        }
        n.n = number();
        if (n.n < 1) fail("a position must be positive");
        return n;
      }
      case 'I':
        n.kind = Kind::I;
        n.w = number();
        if (take('.')) n.m = number();
        return n;
      case 'F':
        n.kind = Kind::F;
        n.w = number();
        decimals(n);
        return n;
      case 'E':
        n.kind = take('S') ? Kind::ES : Kind::E;
        positive_width(n);
        decimals(n);
        exponent(n);
        return n;
      case 'G':
        n.kind = Kind::G;
        positive_width(n);
        decimals(n);
        exponent(n);
        return n;
      case 'A':
        n.kind = Kind::A;
        if (digit_next()) {
          n.w = number();
          if (n.w < 1) fail("a width must be positive");
        }
        return n;
      case 'L':
        n.kind = Kind::L;
        n.w = number();
        return n;
      default:
        --p_;
        fail("unknown edit descriptor");
    }
  }

  void positive_width(Node& n) {
    n.w = number();
    if (n.w < 1) fail("a width must be positive");
  }
  void decimals(Node& n) {
    if (!take('.')) fail("the decimals are missing");
    n.d = number();
  }
  void exponent(Node& n) {
    if (take('E')) {
      n.e = number();
      if (n.e < 1) fail("an exponent width must be positive");
    }
  }

  std::string quoted(char q) {
    ++p_;
    std::string t;
    for (;;) {
      if (p_ >= s_.size()) fail("a literal text is not closed");
      char c = s_[p_++];
      if (c == q) {
        if (p_ < s_.size() && s_[p_] == q) {
          t.push_back(q);
          ++p_;
          continue;
        }
        return t;
      }
      t.push_back(c);
    }
  }
};

// One WRITE statement's walk over the format, appending its records to
// `out`; the record being written is the text after record_start_.
class Writer {
 public:
  Writer(const Tree& tree, const FormatValue* values, std::size_t count, std::string& out)
      : tree_(tree), values_(values), count_(count), out_(out), record_start_(out.size()) {}

  void run() {
    walk(tree_.items, 0);
    while (!done_ && next_ < count_) {
      if (!tree_.reversion_has_data)
        throw std::invalid_argument("format has no data edit descriptor for the remaining values");
      end_record();
      walk(tree_.items, tree_.reversion);
    }
    end_record();
  }

 private:
  const Tree& tree_;
  const FormatValue* values_;
  std::size_t count_;
  std::size_t next_ = 0;
  int scale_ = 0;  // kP: in force until the next P of the same statement
  bool done_ = false;
  std::string& out_;
  std::size_t record_start_;
  std::size_t pos_ = 0;

  std::size_t record_size() const { return out_.size() - record_start_; }

  // Text at the position: blanks fill up to it, and what was written there
  // before is overwritten.
  void put(std::string_view s) {
    if (pos_ + s.size() > MAX_RECORD) throw std::length_error("format record too long");
    if (record_size() < pos_) out_.append(pos_ - record_size(), ' ');
    const std::size_t over = std::min(s.size(), record_size() - pos_);
    out_.replace(record_start_ + pos_, over, s.data(), s.size());
    pos_ += s.size();
  }
  void end_record() {
    out_ += '\n';
    record_start_ = out_.size();
    pos_ = 0;
  }

  void walk(const std::vector<Node>& items, std::size_t from) {
    for (std::size_t i = from; i < items.size() && !done_; ++i) {
      const Node& n = items[i];
      switch (n.kind) {
        case Kind::group:
          for (int r = 0; r < n.repeat && !done_; ++r) walk(n.items, 0);
          break;
        case Kind::literal:
          put(n.text);
          break;
        case Kind::X:
        case Kind::TR:
          pos_ += static_cast<std::size_t>(n.n);
          break;
        case Kind::T:
          pos_ = static_cast<std::size_t>(n.n - 1);
          break;
        case Kind::TL:
          pos_ = pos_ > static_cast<std::size_t>(n.n) ? pos_ - static_cast<std::size_t>(n.n) : 0;
          break;
        case Kind::slash:
          for (int r = 0; r < n.repeat; ++r) end_record();
          break;
        case Kind::colon:
          if (next_ >= count_) done_ = true;
          break;
        case Kind::scale:
          scale_ = n.n;
          break;
        default:
          for (int r = 0; r < n.repeat; ++r) {
            if (next_ >= count_) {
              done_ = true;
              return;
            }
            field(n, values_[next_++]);
          }
      }
    }
  }

  // One data field. A value that does not suit its descriptor prints as
  // asterisks; G takes the form of the value's type. A field written at the
  // end of the record is appended in place; one written over earlier text
  // (after T or TL) goes through the field buffer.
  void field(const Node& n, const FormatValue& v) {
    if (pos_ >= record_size()) {
      if (record_size() < pos_) out_.append(pos_ - record_size(), ' ');
      const std::size_t before = out_.size();
      append_field(out_, n, v);
      pos_ += out_.size() - before;
      if (pos_ > MAX_RECORD) throw std::length_error("format record too long");
      return;
    }
    thread_local std::string text;
    text.clear();
    append_field(text, n, v);
    put(text);
  }
  void append_field(std::string& out, const Node& n, const FormatValue& v) const {
    const auto* x = std::get_if<double>(&v);
    const auto* i = std::get_if<int64_t>(&v);
    const auto* b = std::get_if<bool>(&v);
    const auto* s = std::get_if<std::string>(&v);
    switch (n.kind) {
      case Kind::I:
        return i ? append_I(out, *i, n.w, n.m) : put_stars(out, n.w);
      case Kind::F:
        return x ? append_F(out, *x, n.w, n.d, scale_) : put_stars(out, n.w);
      case Kind::E:
        return x ? append_E(out, *x, n.w, n.d, n.e, scale_) : put_stars(out, n.w);
      case Kind::ES:
        return x ? append_ES(out, *x, n.w, n.d, n.e) : put_stars(out, n.w);
      case Kind::G:
        if (x) return append_G(out, *x, n.w, n.d, n.e, scale_);
        if (i) return append_I(out, *i, n.w);
        if (b) return append_L(out, *b, n.w);
        return append_A(out, *s, n.w);
      case Kind::A:
        return s ? append_A(out, *s, n.w) : put_stars(out, n.w);
      case Kind::L:
        return b ? append_L(out, *b, n.w) : put_stars(out, n.w);
      default:
        return;
    }
  }
};

}  // namespace

FortranFormat::FortranFormat(std::string_view format_text) : tree_(std::make_shared<const Tree>(Parser(format_text).parse())) {}

bool FortranFormat::valid(std::string_view format_text) {
  try {
    Parser(format_text).parse();
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

void FortranFormat::append(std::string& out, const FormatValue* values, std::size_t count) const {
  static const Tree empty{};
  Writer(tree_ ? *tree_ : empty, values, count, out).run();
}

std::string FortranFormat::write(const std::vector<FormatValue>& values) const {
  std::string out;
  append(out, values.data(), values.size());
  return out;
}

std::string fortran_write(std::string_view format, const std::vector<FormatValue>& values) {
  return FortranFormat(format).write(values);
}

}  // namespace tv
