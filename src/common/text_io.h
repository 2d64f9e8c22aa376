// The fixed-width text layer: reading fixed-column fields of the input files
// with the Fortran rules, and writing Fortran-style edit descriptors and the
// list-directed convention. Independent of the C locale: a decimal point is a
// point under every locale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/fixed_text.h"

namespace tv {

// ---------------------------------------------------------------------------
// Reading fields.
//
// A field is named by its first column (1-based) and width. A line shorter than
// the field reads as padded with blanks. Conversion failures raise InputError
// (common/errors.h) naming the file, line, columns, the value's NAME and the
// text found.
// ---------------------------------------------------------------------------

// Where a line came from, for error messages.
struct LineSource {
  std::string_view file;  // file name as the user knows it
  int line;               // 1-based line number in that file
  std::string_view text;  // the line without its line ending
};

// The text of columns first..first+width-1, padded with blanks to width.
std::string field_text(std::string_view line, int first, int width);

// Integer: blanks anywhere in the field are ignored, a blank field is 0, an
// optional sign. Anything else is an input error.
int32_t read_integer_field(const LineSource& src, int first, int width, std::string_view name);

// Real: blanks ignored, blank field 0; a value with a decimal point or an
// exponent is taken as written; without either it is a whole number divided by
// 10^implied_decimals (0, 2 or 3). Exponent forms E, D (either case) and a bare
// signed exponent ("1.5+3") are accepted.
double read_real_field(const LineSource& src, int first, int width, std::string_view name,
                       int implied_decimals = 0);

// Word (8 columns as they stand), short word (last 3 of 8), file name (72).
Text<8> read_word_field(const LineSource& src, int first);
Text<3> read_short_word_field(const LineSource& src, int first);
Text<72> read_name_field(const LineSource& src, int first);

// Free-form reading of a whole number or a real token (no implied decimals),
// used where a file is read list-directed; raises InputError like the above.
double read_real_token(const LineSource& src, int first, int width, std::string_view token,
                       std::string_view name);

// ---------------------------------------------------------------------------
// Writing with edit descriptors.
//
// A format is a Fortran format text such as "(1X,A,F10.3,3(I5,2X),/,ES12.4)",
// parsed once. Supported: Iw, Iw.m, Fw.d (w = 0 for minimal width), Ew.d,
// Ew.dEe, ESw.d, Gw.d, kP scaling, Aw and A, Lw, nX, Tn, TLn, TRn, /, repeat
// counts on descriptors and groups, literal texts in quotes or apostrophes, and
// format reversion when the values outlast the descriptors. A value that does
// not fit its field prints as w asterisks.
// ---------------------------------------------------------------------------

using FormatValue = std::variant<int64_t, double, bool, std::string>;

class FortranFormat {
 public:
  FortranFormat() = default;
  explicit FortranFormat(std::string_view spec);  // throws std::invalid_argument on a bad format
  static bool valid(std::string_view spec);

  // Write the values; records are separated by '\n', and the result ends with
  // '\n' (one WRITE statement).
  std::string write(const std::vector<FormatValue>& values) const;

  struct Tree;  // parsed descriptor tree (defined in the implementation)

 private:
  std::shared_ptr<const Tree> tree_;
};

// Convenience: write one statement with the given format text.
std::string fortran_write(std::string_view format, const std::vector<FormatValue>& values);

// Single-field edit descriptors, the text of one field without a line end.
std::string edit_I(int64_t v, int w, int m = -1);
std::string edit_F(double v, int w, int d, int scale = 0);  // w = 0: minimal width
std::string edit_E(double v, int w, int d, int e = 0, int scale = 0);
std::string edit_ES(double v, int w, int d, int e = 0);
std::string edit_G(double v, int w, int d);
std::string edit_A(std::string_view s, int w = -1);
std::string edit_L(bool v, int w);

// List-directed output of one WRITE: the text that a GNU Fortran list-directed
// write produces, leading blank included, without the line end.
std::string list_directed(const std::vector<FormatValue>& values);

}  // namespace tv
