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

// Real: blanks ignored, blank field 0; a value with a decimal point is taken
// as written; without one its digits are a whole number divided by
// 10^implied_decimals (0, 2 or 3), an exponent applying after that, as a
// Fortran Fw.d read does ("1234" reads 1.234 and "15E2" reads 1.5 with 3
// implied decimals). Exponent forms E, D, Q (either case) and a bare signed
// exponent ("1.5+3") are accepted; a sign or a point alone reads as zero.
// Inf, NaN and a value beyond the range of a double are input errors.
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
// parsed once (case and blanks outside literals do not matter). Supported: Iw,
// Iw.m, Fw.d (w = 0 for minimal width), Ew.d, Ew.dEe, ESw.d, ESw.dEe, Gw.d,
// Gw.dEe, kP scaling (in force until the next P of the same statement, across
// reversion), Aw and A, Lw, nX, Tn, TLn, TRn, / and r/, ':', repeat counts on
// descriptors and groups, literal texts in quotes or apostrophes (the quote
// doubled inside) and nH texts. GNU Fortran is the reference for every field,
// with one exception: F0.d writes the 0 before the point of a value below 1
// ("0.25", where GNU Fortran writes ".25").
//
// Writing follows the Fortran rules: the statement ends at the first data
// descriptor that has no value left (texts and positions before it are
// written), or at the end of the format when no value is left; values beyond
// the format start a new record and resume at the last group of the outermost
// level, with its repeat count (at the beginning when there is no group).
// Positions move within the record; blanks appear only where something is
// written after them, so a record never ends in blanks from X or T.
// A value that does not fit its field prints as w asterisks, and so does a
// value of the wrong type for its descriptor (G takes the form of the value's
// type: Iw, Lw, Aw) or a scale factor that E cannot write. Ew.d writes two
// exponent digits, three without the letter beyond 99 ("0.1234+100"), and
// asterisks beyond 999.
// ---------------------------------------------------------------------------

using FormatValue = std::variant<int64_t, double, bool, std::string>;

class FortranFormat {
 public:
  FortranFormat() = default;
  explicit FortranFormat(std::string_view format_text);  // throws std::invalid_argument on a bad format
  static bool valid(std::string_view format_text);

  // Write the values; records are separated by '\n', and the result ends with
  // '\n' (one WRITE statement). Throws std::invalid_argument when values
  // remain and the part of the format that reversion repeats has no data
  // descriptor (a program error; it would never end). A default-constructed
  // format is the empty format "()".
  std::string write(const std::vector<FormatValue>& values) const;
  // The same text appended to `out`, which allocates nothing once `out` has
  // the room (nor does a text value that fits the small-string room).
  void append(std::string& out, const FormatValue* values, std::size_t count) const;

  struct Tree;  // parsed descriptor tree (defined in the implementation)

 private:
  std::shared_ptr<const Tree> tree_;
};

// Convenience: write one statement with the given format text.
std::string fortran_write(std::string_view format, const std::vector<FormatValue>& values);

// The number of fields written as asterisks (a value too wide for its field)
// on this thread since the count was last cleared; the output files' writes
// read and clear it to warn about such a field once per file.
inline thread_local int64_t TEXT_FIELD_OVERFLOWS = 0;

// Single-field edit descriptors, the text of one field without a line end.
// e = 0: the exponent without its own width (two digits, as above); scale is
// the kP factor in force; m = -1: Iw without a minimum of digits; w = 0 for I,
// F and L: the minimal width; w = -1 for A: the text's own length.
// The append_ forms append the same text to `out`: nothing is allocated once
// `out` has the room, so that a record is written field by field into a
// buffer that keeps its room from record to record.
std::string edit_I(int64_t v, int w, int m = -1);
std::string edit_F(double v, int w, int d, int scale = 0);
std::string edit_E(double v, int w, int d, int e = 0, int scale = 0);
std::string edit_ES(double v, int w, int d, int e = 0);
std::string edit_G(double v, int w, int d, int e = 0, int scale = 0);
std::string edit_A(std::string_view s, int w = -1);
std::string edit_L(bool v, int w);
void append_I(std::string& out, int64_t v, int w, int m = -1);
void append_F(std::string& out, double v, int w, int d, int scale = 0);
void append_E(std::string& out, double v, int w, int d, int e = 0, int scale = 0);
void append_ES(std::string& out, double v, int w, int d, int e = 0);
void append_G(std::string& out, double v, int w, int d, int e = 0, int scale = 0);
void append_A(std::string& out, std::string_view s, int w = -1);
void append_L(std::string& out, bool v, int w);

// List-directed output of one WRITE: the text that a GNU Fortran list-directed
// write produces, leading blank included, without the line end. Reals are
// real(8); an integer within the 4-byte range is written as a default integer
// (11 columns), a larger one as an 8-byte integer (20 columns).
std::string list_directed(const std::vector<FormatValue>& values);
void append_list_directed(std::string& out, const FormatValue* values, std::size_t count);

}  // namespace tv
