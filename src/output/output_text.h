// What the output files need of the text layer beyond its edit descriptors:
// the cells written with a graph.npt format text, the shortest integer form,
// the whole part of a day value and right-justified texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/fixed_text.h"
#include "common/text_io.h"

namespace tv {

// A value written with the format text of an output variable (graph.npt) into
// a cell of `width` characters: the text the format gives, at the left of the
// cell, blank-padded. The format text must be one I, F, E, ES or G descriptor
// in parentheses with an optional scale factor; an integer value needs an I
// descriptor and a real value one of the others. A format text that is not of
// this form or does not suit the value, and a result wider than the cell,
// give a cell of asterisks. A value too wide for its own field gives that
// field's asterisks, as every edit descriptor does.
std::string graph_format_text(std::string_view format, double value, int width = 10);
std::string graph_format_text(std::string_view format, int64_t value, int width = 10);

// True when the format text is a single descriptor as above.
bool graph_format_valid(std::string_view format);

// Integer in as few columns as it needs (I0).
std::string text_I0(int64_t v);

// x truncated toward zero (INT), for values that the integer fields print; a
// value beyond the 64-bit range (never a model value) gives the largest one,
// whose field then prints asterisks.
int64_t whole_part(double x);

// The hours of a day value: (x - INT(x)) x 24.
double hours_of(double day);

// The text with its trailing blanks moved to its front (ADJUSTR).
std::string right_justified(std::string_view s);

// The text without its trailing blanks.
std::string without_trailing_blanks(std::string_view s);

// The text with its leading blanks moved to its end (ADJUSTL).
std::string left_justified(std::string_view s);

// A value with its edit descriptor, appended to a record by `put` without a
// text of its own: as_I(v, w) writes Iw, as_F(v, w, d) Fw.d, as_E(v, w, d)
// Ew.d, as_A(s, w) Aw, as_L(v, w) Lw and as_I0(v) the shortest integer form.
struct FieldI {
  int64_t v;
  int w, m;
};
struct FieldF {
  double v;
  int w, d;
};
struct FieldE {
  double v;
  int w, d, e, scale;
};
struct FieldA {
  std::string_view s;
  int w;
};
struct FieldL {
  bool v;
  int w;
};
inline FieldI as_I(int64_t v, int w, int m = -1) { return {v, w, m}; }
inline FieldI as_I0(int64_t v) { return {v, 0, -1}; }
inline FieldF as_F(double v, int w, int d) { return {v, w, d}; }
inline FieldE as_E(double v, int w, int d, int e = 0, int scale = 0) { return {v, w, d, e, scale}; }
inline FieldA as_A(std::string_view s, int w) { return {s, w}; }
inline FieldL as_L(bool v, int w) { return {v, w}; }

inline void put_part(std::string& out, std::string_view s) { out.append(s); }
inline void put_part(std::string& out, char c) { out.push_back(c); }
inline void put_part(std::string& out, const FieldI& f) { append_I(out, f.v, f.w, f.m); }
inline void put_part(std::string& out, const FieldF& f) { append_F(out, f.v, f.w, f.d); }
inline void put_part(std::string& out, const FieldE& f) { append_E(out, f.v, f.w, f.d, f.e, f.scale); }
inline void put_part(std::string& out, const FieldA& f) { append_A(out, f.s, f.w); }
inline void put_part(std::string& out, const FieldL& f) { append_L(out, f.v, f.w); }

// Append texts and fields to a record in their order.
template <class... Parts>
void put(std::string& out, const Parts&... parts) {
  (put_part(out, parts), ...);
}

// A work text set to one field, through a buffer that keeps its room.
template <std::size_t N, class Field>
void set_field_text(Text<N>& t, const Field& f) {
  thread_local std::string s;
  s.clear();
  put_part(s, f);
  t = std::string_view(s);
}

// The text with its trailing blanks moved to its front (ADJUSTR), appended.
void append_right_justified(std::string& out, std::string_view s);

// A graph.npt cell (graph_format_text) appended.
void append_graph_format_text(std::string& out, std::string_view format, double value, int width = 10);

// Append n fields, field(1) .. field(n), k to a line, each followed by `gap`
// blanks except the last of its line, so that no line ends in blanks; a list
// of no field gives one empty line.
template <class Field>
void append_value_lines(std::string& out, int n, int k, int gap, Field field) {
  for (int j = 1; j <= n; ++j) {
    out += field(j);
    if (j % k == 0 || j == n)
      out += '\n';
    else
      out.append(static_cast<std::size_t>(gap), ' ');
  }
  if (n <= 0) out += '\n';
}

}  // namespace tv
