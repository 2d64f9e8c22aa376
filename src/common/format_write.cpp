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

std::string stars(int w) {
  ++TEXT_FIELD_OVERFLOWS;
  return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*');
}

// s right-justified in w columns, or w asterisks when it does not fit; w = 0
// keeps s as it stands (the minimal-width forms).
std::string justify(const std::string& s, int w) {
  if (w <= 0) return s;
  const std::size_t width = static_cast<std::size_t>(w);
  if (s.size() > width) return stars(w);
  return std::string(width - s.size(), ' ') + s;
}

// Inf and NaN as GNU Fortran writes them in a real field of width w.
std::string infinity_or_nan(double v, int w) {
  const bool negative = std::signbit(v);
  std::string s;
  if (std::isnan(v)) {
    if (w != 0 && w < 3) return stars(w);
    s = "NaN";
  } else if (w == 0) {
    s = negative ? "-Inf" : "Inf";
  } else if (negative) {
    if (w < 4) return stars(w);
    s = w >= 9 ? "-Infinity" : "-Inf";
  } else {
    if (w < 3) return stars(w);
    s = w >= 8 ? "Infinity" : "Inf";
  }
  return justify(s, w);
}

// Significant digits of a >= 0 rounded to p >= 1 digits: a = d.ddd x 10^exp10.
struct Significant {
  std::string digits;
  int exp10 = 0;
};

// The conversions of the fields of ordinary width write into work space on
// the stack, so that writing a record allocates nothing for them.
constexpr std::size_t STACK_DIGITS = 400;

// Work space of `size` characters for one conversion: on the stack up to
// STACK_DIGITS, on the heap beyond.
class ConversionSpace {
 public:
  explicit ConversionSpace(std::size_t size) : size_(size) {
    if (size > STACK_DIGITS) heap_.assign(size, '\0');
  }
  char* begin() { return heap_.empty() ? stack_ : heap_.data(); }
  char* end() { return begin() + size_; }

 private:
  char stack_[STACK_DIGITS];
  std::string heap_;
  std::size_t size_;
};

Significant significant(double a, int p) {
  ConversionSpace buf(static_cast<std::size_t>(p) + 32);
  auto r = std::to_chars(buf.begin(), buf.end(), a, std::chars_format::scientific, p - 1);
  Significant s;
  const char* c = buf.begin();
  for (; c < r.ptr && *c != 'e'; ++c)
    if (*c != '.') s.digits.push_back(*c);
  if (c < r.ptr) std::from_chars(*(c + 1) == '+' ? c + 2 : c + 1, r.ptr, s.exp10);
  return s;
}

// a >= 0 rounded at r decimals as a digit string and the number of its digits
// before the decimal point (the string may hold fewer digits than that when
// r < 0: the missing ones are zeros).
struct Fixed {
  std::string digits;
  int point = 0;
};

Fixed fixed_digits(double a, int r) {
  Fixed f;
  if (r >= 0) {
    ConversionSpace buf(static_cast<std::size_t>(r) + 330);
    auto res = std::to_chars(buf.begin(), buf.end(), a, std::chars_format::fixed, r);
    for (const char* c = buf.begin(); c < res.ptr; ++c) {
      if (*c == '.')
        f.point = static_cast<int>(f.digits.size());
      else
        f.digits.push_back(*c);
    }
    if (r == 0) f.point = static_cast<int>(f.digits.size());
    return f;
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
  f.point = static_cast<int>(whole.size());
  if (keep < 0) return f;  // below a tenth of the rounding unit: zero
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
  f.digits = kept;
  return f;
}

// The digit at position i of a fixed digit string (zeros outside it).
char digit_at(const Fixed& f, int i) {
  return i >= 0 && i < static_cast<int>(f.digits.size()) ? f.digits[static_cast<std::size_t>(i)] : '0';
}

// The exponent part of E and ES: with e digits and the letter, or without e
// two digits and the letter, three without the letter, and beyond that none.
bool exponent_text(int x, int e, std::string& out) {
  const int ax = x < 0 ? -x : x;
  const char sign = x < 0 ? '-' : '+';
  std::string digits = std::to_string(ax);
  if (e > 0) {
    if (static_cast<int>(digits.size()) > e) return false;
    out = std::string("E") + sign + std::string(static_cast<std::size_t>(e) - digits.size(), '0') + digits;
    return true;
  }
  if (ax <= 99) {
    out = std::string("E") + sign + (ax < 10 ? "0" : "") + digits;
  } else if (ax <= 999) {
    out = std::string(1, sign) + digits;
  } else {
    return false;
  }
  return true;
}

// Ew.d (and ESw.d with es set) of a finite value, scale factor k.
std::string edit_exponent(double v, int w, int d, int e, int k, bool es) {
  if (!std::isfinite(v)) return infinity_or_nan(v, w);
  if (w <= 0 || d < 0) return stars(w);
  int p;  // significant digits written
  if (es) {
    p = d + 1;
  } else if (k <= 0) {
    if (k <= -d) return stars(w);  // no digit left: not a valid scale for E
    p = d + k;
  } else {
    if (k > d + 1) return stars(w);
    p = d + 1;
  }
  const double a = std::fabs(v);
  const Significant s = significant(a, p);
  const int lead = es ? 1 : (k > 0 ? k : 0);  // digits before the point
  int x = 0;
  if (a != 0.0) x = es ? s.exp10 : s.exp10 + 1 - k;
  std::string exp;
  if (!exponent_text(x, e, exp)) return stars(w);
  std::string mantissa;
  bool optional_zero = false;
  if (lead > 0) {
    mantissa = s.digits.substr(0, static_cast<std::size_t>(lead)) + "." + s.digits.substr(static_cast<std::size_t>(lead));
  } else {
    mantissa = "." + std::string(static_cast<std::size_t>(-k), '0') + s.digits;
    optional_zero = true;
  }
  const std::string sign = std::signbit(v) ? "-" : "";
  std::string text = sign + mantissa + exp;
  if (optional_zero && static_cast<int>(text.size()) < w) text = sign + "0" + mantissa + exp;
  return justify(text, w);
}

}  // namespace

std::string edit_I(int64_t v, int w, int m) {
  if (m > w && w > 0) return stars(w);
  const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::string digits = (m == 0 && v == 0) ? std::string() : std::to_string(mag);
  if (m > 0 && static_cast<int>(digits.size()) < m)
    digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  std::string s = (v < 0 ? "-" : "") + digits;
  if (w == 0 && s.empty()) return " ";
  return justify(s, w);
}

std::string edit_F(double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return infinity_or_nan(v, w);
  if (w < 0 || d < 0) return stars(w);
  // Digits of |v| x 10^scale rounded at d decimals: round |v| at d + scale
  // decimals and move the decimal point, so the scaling itself is exact.
  const Fixed f = fixed_digits(std::fabs(v), d + scale);
  const int point = f.point + scale;
  std::string whole;
  for (int i = 0; i < point; ++i) {
    char c = digit_at(f, i);
    if (!(whole.empty() && c == '0')) whole.push_back(c);
  }
  std::string frac;
  for (int i = point; i < point + d; ++i) frac.push_back(digit_at(f, i));
  const std::string sign = std::signbit(v) ? "-" : "";
  std::string text = sign + whole + "." + frac;
  // A zero whole part: its 0 is written when the field has room, always in
  // the minimal width F0.d, and always when there are no decimals.
  if (whole.empty() && (w == 0 || d == 0 || static_cast<int>(text.size()) < w)) text = sign + "0." + frac;
  return justify(text, w);
}

std::string edit_E(double v, int w, int d, int e, int scale) { return edit_exponent(v, w, d, e, scale, false); }

std::string edit_ES(double v, int w, int d, int e) { return edit_exponent(v, w, d, e, 0, true); }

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

std::string edit_G(double v, int w, int d, int e, int scale) {
  if (!std::isfinite(v)) return infinity_or_nan(v, w);
  if (w <= 0 || d <= 0) return stars(w);
  const int n = e > 0 ? e + 2 : 4;  // trailing blanks of the fixed form
  const double a = std::fabs(v);
  const int fd = a == 0.0 ? d - 1 : g_fixed_decimals(a, d);
  if (fd < 0) return edit_exponent(v, w, d, e, scale, false);
  if (w - n <= 0) return stars(w);
  const std::string f = edit_F(v, w - n, fd, 0);
  if (f[0] == '*') return stars(w);
  return f + std::string(static_cast<std::size_t>(n), ' ');
}

std::string edit_A(std::string_view s, int w) {
  if (w < 0) return std::string(s);
  const std::size_t width = static_cast<std::size_t>(w);
  if (s.size() >= width) return std::string(s.substr(0, width));
  return std::string(width - s.size(), ' ') + std::string(s);
}

std::string edit_L(bool v, int w) {
  const std::size_t pad = w > 1 ? static_cast<std::size_t>(w - 1) : 0;
  return std::string(pad, ' ') + (v ? "T" : "F");
}

// ---------------------------------------------------------------------------
// List-directed output.
// ---------------------------------------------------------------------------

namespace {

// A real(8) item: 17 significant digits in a G-style field of 25 columns:
// fixed form in 20 columns and 5 blanks when the rounded value lies in
// [0.1, 1e17), otherwise one digit before the point and a three-digit exponent.
std::string list_real(double v) {
  if (!std::isfinite(v)) return infinity_or_nan(v, 25);
  const double a = std::fabs(v);
  int fd;
  if (a == 0.0) {
    fd = 16;
  } else {
    const int x = significant(a, 17).exp10 + 1;
    fd = (x >= 0 && x <= 17) ? 17 - x : -1;
  }
  if (fd >= 0) return edit_F(v, 20, fd, 0) + "     ";
  return edit_exponent(v, 25, 16, 3, 0, true);
}

}  // namespace

std::string list_directed(const std::vector<FormatValue>& values) {
  std::string out;
  bool previous_text = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const FormatValue& v = values[i];
    const bool text = std::holds_alternative<std::string>(v);
    // A blank opens the record and separates items, except between two texts.
    if (i == 0 || !(text && previous_text)) out.push_back(' ');
    if (const auto* n = std::get_if<int64_t>(&v)) {
      // A 4-byte integer takes 11 columns; a value beyond its range is written
      // as an 8-byte integer, in 20.
      const bool four_bytes = *n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max();
      out += edit_I(*n, four_bytes ? 11 : 20);
    } else if (const auto* x = std::get_if<double>(&v)) {
      out += list_real(*x);
    } else if (const auto* b = std::get_if<bool>(&v)) {
      out += *b ? "T" : "F";
    } else {
      out += std::get<std::string>(v);
    }
    previous_text = text;
  }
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

// One WRITE statement's walk over the format.
class Writer {
 public:
  Writer(const Tree& tree, const std::vector<FormatValue>& values) : tree_(tree), values_(values) {}

  std::string run() {
    walk(tree_.items, 0);
    while (!done_ && next_ < values_.size()) {
      if (!tree_.reversion_has_data)
        throw std::invalid_argument("format has no data edit descriptor for the remaining values");
      end_record();
      walk(tree_.items, tree_.reversion);
    }
    end_record();
    return out_;
  }

 private:
  const Tree& tree_;
  const std::vector<FormatValue>& values_;
  std::size_t next_ = 0;
  int scale_ = 0;  // kP: in force until the next P of the same statement
  bool done_ = false;
  std::string out_, record_;
  std::size_t pos_ = 0;

  void put(const std::string& s) {
    if (pos_ + s.size() > MAX_RECORD) throw std::length_error("format record too long");
    if (record_.size() < pos_) record_.resize(pos_, ' ');
    record_.replace(pos_, std::min(s.size(), record_.size() - pos_), s);
    pos_ += s.size();
  }
  void end_record() {
    out_ += record_;
    out_ += '\n';
    record_.clear();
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
          if (next_ >= values_.size()) done_ = true;
          break;
        case Kind::scale:
          scale_ = n.n;
          break;
        default:
          for (int r = 0; r < n.repeat; ++r) {
            if (next_ >= values_.size()) {
              done_ = true;
              return;
            }
            put(field(n, values_[next_++]));
          }
      }
    }
  }

  // One data field. A value that does not suit its descriptor prints as
  // asterisks; G takes the form of the value's type.
  std::string field(const Node& n, const FormatValue& v) const {
    const auto* x = std::get_if<double>(&v);
    const auto* i = std::get_if<int64_t>(&v);
    const auto* b = std::get_if<bool>(&v);
    const auto* s = std::get_if<std::string>(&v);
    switch (n.kind) {
      case Kind::I:
        return i ? edit_I(*i, n.w, n.m) : stars(n.w);
      case Kind::F:
        return x ? edit_F(*x, n.w, n.d, scale_) : stars(n.w);
      case Kind::E:
        return x ? edit_E(*x, n.w, n.d, n.e, scale_) : stars(n.w);
      case Kind::ES:
        return x ? edit_ES(*x, n.w, n.d, n.e) : stars(n.w);
      case Kind::G:
        if (x) return edit_G(*x, n.w, n.d, n.e, scale_);
        if (i) return edit_I(*i, n.w);
        if (b) return edit_L(*b, n.w);
        return edit_A(*s, n.w);
      case Kind::A:
        return s ? edit_A(*s, n.w) : stars(n.w);
      case Kind::L:
        return b ? edit_L(*b, n.w) : stars(n.w);
      default:
        return std::string();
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

std::string FortranFormat::write(const std::vector<FormatValue>& values) const {
  static const Tree empty{};
  return Writer(tree_ ? *tree_ : empty, values).run();
}

std::string fortran_write(std::string_view format, const std::vector<FormatValue>& values) {
  return FortranFormat(format).write(values);
}

}  // namespace tv
