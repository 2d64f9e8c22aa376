// The fixed-width text layer: every field kind read from a card line, every
// edit descriptor written, list-directed lines, and the same tables again
// under a locale whose decimal separator is a comma.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/text_io.h"

namespace tv {
namespace {

// Table-driven tests for the fixed-width reader and the formatted writer. A read row names a field
// kind, and read_one turns that kind into a reader call on a one-line source and hands back either
// the value or the error text. A write row pairs a format and its values with the exact output.
// The loops over both tables are plain functions rather than test bodies, so the same checks run
// once under the default locale and again under a German one. That last test changes process-wide
// state and puts it back before it ends.
enum class Field { integer, real, real3, real2, word, short_word, name };

// One row of the read table. Which of number and text counts depends on kind and error: numeric
// rows compare number, word rows compare text, and error rows compare text with the message and
// ignore number.
struct ReadCase {
  const char* what;
  Field kind;
  const char* line;   // the whole card line
  // Columns count from 1. The card label fills columns 1-8, so the 8-column fields start at 9, 17,
  // 25 and so on up to 73.
  int first;          // first column of the field
  // Compared by bit pattern, so a row that expects -0.0 fails if the reader returns +0.0.
  double number;      // integer or real read (bit-exact, sign of zero included)
  const char* text;   // word or name read; for an error, the exact tv.err line
  // Defaults to false, so only the malformed rows at the end of the table have to spell it out.
  bool error = false;
};

// Blanks are dropped before a number is read: "1 2.5E 1" becomes 12.5E1, which is 125. A line that
// ends early counts as blank up to the field's end, which is why the error for a tab quotes the
// tab, the 5 and six blanks. A lone point or sign reads as zero in a real field, but a lone sign
// in an integer field is an error. A short word is the last three columns of its 8-column field,
// so "ON" at the left edge reads as three blanks.
const std::vector<ReadCase>& read_cases() {
  // Built on the first call and shared by later ones, so both locale runs check identical rows and
  // the returned reference stays valid.
  static const std::vector<ReadCase> cases = {
      // integers anywhere in their 8 columns, blanks inside ignored
      {"integer right", Field::integer, "GRID         12", 9, 12, ""},
      {"integer left", Field::integer, "GRID    12      ", 9, 12, ""},
      {"integer with blanks inside", Field::integer, "GRID     1 2   ", 9, 12, ""},
      {"integer sign apart", Field::integer, "GRID    -  5", 9, -5, ""},
      {"integer plus", Field::integer, "GRID          +7", 9, 7, ""},
      {"integer second field", Field::integer, "GRID           1      40", 17, 40, ""},
      {"integer blank field", Field::integer, "GRID            ", 9, 0, ""},
      {"integer beyond a short line", Field::integer, "GRID           1", 17, 0, ""},
      {"integer of 8 digits", Field::integer, "GRID    99999999", 9, 99999999, ""},
      // reals: point or exponent as written, none as a whole number
      {"real with point", Field::real, "TIME      12.375", 9, 12.375, ""},
      {"real whole", Field::real, "TIME          15", 9, 15.0, ""},
      {"real point last", Field::real, "TIME          5.", 9, 5.0, ""},
      {"real point first", Field::real, "TIME         -.5", 9, -0.5, ""},
      {"real E", Field::real, "TIME       1.5E3", 9, 1500.0, ""},
      {"real lower e", Field::real, "TIME     2.5e-02", 9, 0.025, ""},
      {"real D", Field::real, "TIME       1.5D3", 9, 1500.0, ""},
      {"real sign as exponent", Field::real, "TIME       1.5+3", 9, 1500.0, ""},
      {"real minus as exponent", Field::real, "TIME       1.5-3", 9, 0.0015, ""},
      {"real blanks inside", Field::real, "TIME    1 2.5E 1", 9, 125.0, ""},
      {"real blank field", Field::real, "TIME    ", 9, 0.0, ""},
      {"real beyond a short line", Field::real, "TI", 9, 0.0, ""},
      {"real point alone", Field::real, "TIME           .", 9, 0.0, ""},
      {"real sign alone", Field::real, "TIME           -", 9, 0.0, ""},
      {"real negative zero", Field::real, "TIME          -.", 9, -0.0, ""},
      {"real underflow", Field::real, "TIME     1E-400", 9, 0.0, ""},
      {"real subnormal", Field::real, "TIME     1E-310", 9, 1e-310, ""},
      {"real field 2 of a full line", Field::real,
       "DLT          1.0     2.5     3.0     4.0     5.0     6.0     7.0     8.0     9.0", 17, 2.5, ""},
      {"real field 9 of a full line", Field::real,
       "DLT          1.0     2.5     3.0     4.0     5.0     6.0     7.0     8.0     9.0", 73, 9.0, ""},
      // implied decimals: only a value without a point
      {"3 implied decimals", Field::real3, "SLOPE       1234", 9, 1.234, ""},
      {"3 implied decimals, short", Field::real3, "SLOPE         15", 9, 0.015, ""},
      {"3 implied decimals, point", Field::real3, "SLOPE        1.5", 9, 1.5, ""},
      {"3 implied decimals, exponent", Field::real3, "SLOPE       15E2", 9, 1.5, ""},
      {"3 implied decimals, blank", Field::real3, "SLOPE", 9, 0.0, ""},
      {"2 implied decimals", Field::real2, "REAER       -125", 9, -1.25, ""},
      {"2 implied decimals, point", Field::real2, "REAER       125.", 9, 125.0, ""},
      // words as they stand
      {"word right-justified", Field::word, "OPTIONS       ON     OFF", 9, 0, "      ON"},
      {"word left-justified", Field::word, "OPTIONS ON      OFF", 9, 0, "ON      "},
      {"word second field", Field::word, "OPTIONS       ON     OFF", 17, 0, "     OFF"},
      {"word beyond a short line", Field::word, "OPTIONS       ON", 17, 0, "        "},
      {"word cut by the line end", Field::word, "OPTIONS    TK", 9, 0, "   TK   "},
      {"short word", Field::short_word, "OPTIONS       ON", 9, 0, " ON"},
      {"short word left", Field::short_word, "OPTIONS ON      ", 9, 0, "   "},
      {"short word of a long word", Field::short_word, "OPTIONS  DOWNOFF", 9, 0, "OFF"},
      // malformed fields: the exact tv.err line
      {"letters in an integer", Field::integer, "GRID         abc", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not an integer \"     abc\"", true},
      {"point in an integer", Field::integer, "GRID        12.5", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not an integer \"    12.5\"", true},
      {"sign alone in an integer", Field::integer, "GRID           -", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not an integer \"       -\"", true},
      {"tab in an integer", Field::integer, "GRID    \t5", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not an integer \"\t5      \"", true},
      {"letters in a real", Field::real, "TIME    ON", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"ON      \"", true},
      {"comma in a real", Field::real, "TIME         1,5", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"     1,5\"", true},
      {"two points", Field::real, "TIME       1.2.3", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"   1.2.3\"", true},
      {"exponent without digits", Field::real, "TIME        1.5E", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"    1.5E\"", true},
      {"exponent without mantissa", Field::real, "TIME          E3", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"      E3\"", true},
      {"two signs", Field::real, "TIME         ++1", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"     ++1\"", true},
      {"sign after the number", Field::real, "TIME          5-", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"      5-\"", true},
      {"infinity", Field::real, "TIME         Inf", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"     Inf\"", true},
      {"not a number", Field::real, "TIME         NaN", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"     NaN\"", true},
      {"overflow", Field::real, "TIME       1E400", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: number out of range \"   1E400\"", true},
      {"tab in a real", Field::real3, "SLOPE   1\t2", 9, 0,
       "Input error in tv_con.npt, line 7, columns 9-16, NAME: not a number \"1\t2     \"", true},
      {"error in field 3", Field::real, "TIME         1.0     2.0     x.0", 25, 0,
       "Input error in tv_con.npt, line 7, columns 25-32, NAME: not a number \"     x.0\"", true},
  };
  return cases;
}

// Read one case; returns the error line, or "" when it read.
std::string read_one(const ReadCase& c, const std::string& line, double& number, std::string& text) {
  // The expected messages contain this file name and line number 7, so changing either one here
  // breaks the error rows of the table.
  LineSource src{"tv_con.npt", 7, line};
  try {
    switch (c.kind) {
      case Field::integer:
        // The integer is stored in a double so that one output serves all numeric kinds. Eight
        // columns hold at most 99999999, which a double represents exactly, so nothing is lost
        // before the bit comparison.
        number = read_integer_field(src, c.first, 8, "NAME");
        break;
      case Field::real:
        number = read_real_field(src, c.first, 8, "NAME");
        break;
      case Field::real3:
        // The last argument is the number of implied decimals. It scales only a value written
        // without a point: 1234 reads as 1.234 and 15E2 as 0.015 times 100, or 1.5, while a
        // written 1.5 stays 1.5.
        number = read_real_field(src, c.first, 8, "NAME", 3);
        break;
      case Field::real2:
        number = read_real_field(src, c.first, 8, "NAME", 2);
        break;
      case Field::word:
        // Words come back with their blanks, so the position of the word inside its field is
        // checked too.
        text = read_word_field(src, c.first).str();
        break;
      case Field::short_word:
        text = read_short_word_field(src, c.first).str();
        break;
      case Field::name:
        text = read_name_field(src, c.first).str();
        break;
    }
  } catch (const InputError& e) {
    // Only InputError becomes a result to compare. Another exception type leaves this function and
    // fails the running test.
    return e.message();
  }
  // The empty string stands for success, which works because the expected messages are not empty.
  return "";
}

void check_read_table() {
  for (const ReadCase& c : read_cases()) {
    // Adds the row's description to a failure message, since the assertions below share the same
    // source lines for the whole table.
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that a value from the previous row cannot make this one pass.
    double number = 0;
    std::string text;
    const std::string error = read_one(c, c.line, number, text);
    if (c.error) {
      // This also catches a malformed field that was accepted: read_one then returns "", which
      // differs from the expected message.
      EXPECT_EQ(error, c.text);
      continue;
    }
    // A fatal assertion leaves only this function. The remaining rows and the file name checks are
    // skipped, but the calling test continues, so the locale test still reaches the lines that
    // restore the locale.
    ASSERT_EQ(error, "");
    if (c.kind == Field::word || c.kind == Field::short_word) {
      EXPECT_EQ(text, c.text);
    } else if (c.kind != Field::name) {
      // An equality test on doubles would treat 0.0 and -0.0 as the same. Comparing the 64 bits
      // tells them apart and also allows no rounding error in the last digit.
      EXPECT_EQ(std::bit_cast<uint64_t>(number), std::bit_cast<uint64_t>(c.number))
          << "read " << number << ", expected " << c.number;
    }
  }
  // A file name: columns 9-80 as they stand, padded when the line is short and
  // cut at column 80 when it is long.
  const std::string name = "dir with blanks/  bth_1.npt";
  // The label is exactly 8 characters long, which puts the name at column 9.
  const std::string line = "BTH FILE" + name;
  LineSource src{"tv_con.npt", 3, line};
  // Columns 9-80 are 72 characters. The name has 27, so 45 blanks must follow it, and the two
  // blanks inside it must survive.
  EXPECT_EQ(read_name_field(src, 9).str(), name + std::string(72 - name.size(), ' '));
  // 8 + 71 + 2 characters make 81 columns: the y lands in column 80 and is kept, the z in column
  // 81 is cut.
  const std::string long_line = "BTH FILE" + std::string(71, 'x') + "yz";
  src.text = long_line;
  EXPECT_EQ(read_name_field(src, 9).str(), std::string(71, 'x') + "y");
  // The line ends before the field begins, so the whole name must come back blank instead of
  // failing.
  src.text = "BTH";
  EXPECT_TRUE(read_name_field(src, 9).blank());
}

// One row of the write table: a single output statement, which may produce several records.
struct WriteCase {
  const char* format;
  // The C++ type of a value matters, because a descriptor of another type prints asterisks.
  // Integers are therefore written as int64_t and texts as std::string, which keeps the choice of
  // alternative explicit.
  std::vector<FormatValue> values;
  const char* expect;  // the whole output, records ended by LF
};

const std::vector<WriteCase>& write_cases() {
  // When values remain at the closing parenthesis, a new record starts and the format resumes at
  // its last outermost group, repeat count included. With (I3,2(I3,'x')) and seven values, the
  // first record takes 1, 2 and 3, then 2(I3,'x') takes 4 and 5, then 6 and 7. Without such a
  // group the whole format is repeated. The scale factor is not reset by this, as the 1P row with
  // two E10.2 records shows.
  static const std::vector<WriteCase> cases = {
      // Iw, Iw.m, I0
      {"(I5)", {int64_t{42}}, "   42\n"},
      {"(I5)", {int64_t{-42}}, "  -42\n"},
      {"(I2)", {int64_t{123}}, "**\n"},
      {"(I3)", {int64_t{-10}}, "-10\n"},
      {"(I5.3)", {int64_t{-5}}, " -005\n"},
      {"(I3.3)", {int64_t{-5}}, "***\n"},
      {"(I5.0)", {int64_t{0}}, "     \n"},
      {"(I0)", {int64_t{-2147483648LL}}, "-2147483648\n"},
      {"(I0.3)", {int64_t{7}}, "007\n"},
      {"(I20)", {int64_t{std::numeric_limits<int64_t>::min()}}, "-9223372036854775808\n"},
      // Fw.d: the zero before the point when there is room, ties to even on
      // the exact binary value, negative zero as GNU Fortran writes it
      {"(F8.3)", {3.14159}, "   3.142\n"},
      {"(F5.2)", {0.25}, " 0.25\n"},
      {"(F3.2)", {0.25}, ".25\n"},
      {"(F4.2)", {-0.25}, "-.25\n"},
      {"(F3.2)", {-0.25}, "***\n"},
      {"(F5.2)", {123.456}, "*****\n"},
      {"(F5.2)", {-0.001}, "-0.00\n"},
      {"(F5.2)", {-0.0}, "-0.00\n"},
      {"(F4.1)", {0.25}, " 0.2\n"},
      {"(F4.1)", {0.35}, " 0.3\n"},
      {"(F4.1)", {0.45}, " 0.5\n"},
      {"(F6.2)", {2.675}, "  2.67\n"},
      {"(F5.0)", {2.5}, "   2.\n"},
      {"(F5.0)", {3.5}, "   4.\n"},
      {"(F2.0)", {0.4}, "0.\n"},
      {"(F1.0)", {0.4}, "*\n"},
      {"(F10.1)", {1e300}, "**********\n"},
      // F0.d: minimal width, the leading zero kept below 1
      {"(F0.2)", {0.25}, "0.25\n"},
      {"(F0.2)", {-0.25}, "-0.25\n"},
      {"(F0.3)", {0.0}, "0.000\n"},
      {"(F0.2)", {-0.001}, "-0.00\n"},
      {"(F0.0)", {0.4}, "0.\n"},
      {"(F0.1)", {1234.56}, "1234.6\n"},
      {"(F0.3)", {1e20}, "100000000000000000000.000\n"},
      // Ew.d, Ew.dEe: two exponent digits, three without the letter beyond 99
      {"(E10.3)", {1.5}, " 0.150E+01\n"},
      {"(E9.3)", {1.5}, "0.150E+01\n"},
      {"(E8.3)", {1.5}, ".150E+01\n"},
      {"(E7.3)", {1.5}, "*******\n"},
      {"(E9.3)", {-1.5}, "-.150E+01\n"},
      {"(E12.4)", {1.234e100}, "  0.1234+101\n"},
      {"(E12.4)", {1.234e-100}, "  0.1234E-99\n"},
      {"(E12.4)", {1.234e-101}, "  0.1234-100\n"},
      {"(E12.4)", {1e-320}, "  0.1000-319\n"},
      {"(E12.4)", {0.0}, "  0.0000E+00\n"},
      {"(E12.4)", {-0.0}, " -0.0000E+00\n"},
      {"(E10.3)", {9.9996}, " 0.100E+02\n"},
      {"(E12.4E3)", {1.5}, " 0.1500E+001\n"},
      {"(E12.4E1)", {1.5e10}, "************\n"},
      {"(E11.2E4)", {-2.5e-7}, "-0.25E-0006\n"},
      // ESw.d
      {"(ES12.4)", {1.5}, "  1.5000E+00\n"},
      {"(ES12.4)", {0.0}, "  0.0000E+00\n"},
      {"(ES10.3)", {9.9996}, " 1.000E+01\n"},
      {"(ES9.0)", {2.5}, "   2.E+00\n"},
      {"(ES8.1)", {1.234e-100}, " 1.2-100\n"},
      {"(ES12.4E3)", {1.5e-200}, " 1.5000E-200\n"},
      {"(ES9.2)", {-123456.0}, "-1.23E+05\n"},
      // kP: scaled F, shifted E; ES ignores it; it persists in the statement
      {"(1PE12.4)", {1.5}, "  1.5000E+00\n"},
      {"(2PE12.4)", {1.5}, "  15.000E-01\n"},
      {"(-1PE12.4)", {1.5}, "  0.0150E+02\n"},
      {"(5PE12.4)", {1.5}, "  15000.E-04\n"},
      {"(-3PE12.4)", {1.5}, "  0.0002E+04\n"},
      {"(6PE12.4)", {1.5}, "************\n"},
      {"(1PF10.3)", {1.5}, "    15.000\n"},
      {"(-2PF10.1)", {1234.56}, "      12.3\n"},
      {"(-2PF10.1)", {5.0}, "       0.0\n"},
      {"(-2PF10.1)", {5.01}, "       0.1\n"},
      {"(1PES12.4)", {1.5}, "  1.5000E+00\n"},
      {"(1X,2PF6.1,F6.1)", {1.0, 2.0}, "  100.0 200.0\n"},
      {"(1P,E10.2,F6.2,0P,F6.2)", {2.5, 1.25, 1.25}, "  2.50E+00 12.50  1.25\n"},
      // Gw.d: fixed form with 4 blanks (e + 2 with Ee) inside its range
      {"(G12.4)", {1.5}, "   1.500    \n"},
      {"(G12.4)", {0.0}, "   0.000    \n"},
      {"(G12.4)", {1.5e5}, "  0.1500E+06\n"},
      {"(G12.4)", {0.09999}, "  0.9999E-01\n"},
      {"(G12.4)", {0.099999}, "  0.1000    \n"},
      {"(G12.4)", {9999.6}, "  0.1000E+05\n"},
      {"(G10.3)", {999.5}, " 0.100E+04\n"},
      {"(G10.3)", {999.4}, "  999.    \n"},
      {"(G10.3)", {-0.0}, " -0.00    \n"},
      {"(G12.4E3)", {5.0}, "  5.000     \n"},
      {"(1PG12.4)", {0.05}, "  5.0000E-02\n"},
      {"(1PG12.4)", {5.0}, "   5.000    \n"},
      {"(G5.3)", {1.5}, "*****\n"},
      {"(G4.1)", {0.5}, "****\n"},
      {"(G12.4)", {int64_t{5}}, "           5\n"},
      {"(G3.1)", {true}, "  T\n"},
      {"(G4.1)", {std::string("ab")}, "  ab\n"},
      // Inf and NaN as GNU Fortran writes them
      {"(F10.3)", {std::numeric_limits<double>::infinity()}, "  Infinity\n"},
      {"(F8.3)", {-std::numeric_limits<double>::infinity()}, "    -Inf\n"},
      {"(F2.1)", {std::numeric_limits<double>::infinity()}, "**\n"},
      {"(E12.3)", {std::numeric_limits<double>::quiet_NaN()}, "         NaN\n"},
      // Aw, A, Lw
      {"(A)", {std::string("abc  ")}, "abc  \n"},
      {"(A3)", {std::string("abcdef")}, "abc\n"},
      {"(A8,'|')", {std::string("abc")}, "     abc|\n"},
      {"(L3,L1)", {true, false}, "  TF\n"},
      // a value of the wrong type for its descriptor
      {"(F6.2,I3,A2,L2)", {int64_t{1}, 1.0, true, std::string("T")}, "*************\n"},
      // nX, Tn, TLn, TRn: blanks only where something follows
      {"(1X,A,3X,A)", {std::string("a"), std::string("b")}, " a   b\n"},
      {"(A,5X)", {std::string("ab")}, "ab\n"},
      {"(A,T10)", {std::string("ab")}, "ab\n"},
      {"(A,T3,A)", {std::string("abcdef"), std::string("XY")}, "abXYef\n"},
      {"(A,TL2,A)", {std::string("abcdef"), std::string("XY")}, "abcdXY\n"},
      {"(A,TR2,A)", {std::string("abcdef"), std::string("XY")}, "abcdef  XY\n"},
      {"(T10,'x',T2,'y')", {}, " y       x\n"},
      {"('abc',TL10,'x')", {}, "xbc\n"},
      {"(5X,TL3,'x')", {}, "  x\n"},
      // '/', r/, empty records, literal texts with doubled quotes, nH
      {"(A,/,A)", {std::string("p"), std::string("q")}, "p\nq\n"},
      {"(A,2/,A)", {std::string("p"), std::string("q")}, "p\n\nq\n"},
      {"(/)", {}, "\n\n"},
      {"()", {}, "\n"},
      {"(I2,/)", {int64_t{1}, int64_t{2}}, " 1\n\n 2\n\n"},
      {"('it''s',\" \"\"q\"\"\")", {}, "it's \"q\"\n"},
      {"(3Habc,1X,A)", {std::string("d")}, "abc d\n"},
      {"( 1x , a , i 3 )", {std::string("a"), int64_t{7}}, " a  7\n"},
      // the statement ends at the first data descriptor without a value
      {"(I3,'after')", {int64_t{5}}, "  5after\n"},
      {"(I5,' a',I5,' b')", {int64_t{3}}, "    3 a\n"},
      {"(' x',I5)", {}, " x\n"},
      {"(I3,:,'after')", {int64_t{5}}, "  5\n"},
      {"(1000(F0.2,2X))", {1.5, 2.25}, "1.50  2.25\n"},
      // repeat counts and format reversion to the last outermost group
      {"(3I4)", {int64_t{1}, int64_t{2}, int64_t{3}}, "   1   2   3\n"},
      {"(2(I3),F6.2)", {int64_t{1}, int64_t{2}, 3.0, int64_t{4}, int64_t{5}, 6.0}, "  1  2  3.00\n  4  5  6.00\n"},
      {"(I3,2(I3,'x'))",
       {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}, int64_t{5}, int64_t{6}, int64_t{7}},
       "  1  2x  3x\n  4x  5x\n  6x  7x\n"},
      {"(I2,3(I2,2(I1)))",
       {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}, int64_t{5}, int64_t{6}, int64_t{7}, int64_t{8},
        int64_t{9}, int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}},
       " 1 234 567 891\n 234\n"},
      {"(2(I2),I3)", {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}, int64_t{5}, int64_t{6}}, " 1 2  3\n 4 5  6\n"},
      {"(I2,2(I2)/)", {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}, int64_t{5}, int64_t{6}},
       " 1 2 3\n\n 4 5\n\n 6\n"},
      {"(I2,1PE10.2)", {int64_t{1}, 2.5, int64_t{3}, 4.5}, " 1  2.50E+00\n 3  4.50E+00\n"},
      {"(1P,(E10.2))", {2.5, 4.5}, "  2.50E+00\n  4.50E+00\n"},
      {"(I3)", {int64_t{1}, int64_t{2}}, "  1\n  2\n"},
      // formats of the output files
      {"(/,1X,3(A,1X,I0),A,F0.2,A,/)",
       {std::string("     July"), int64_t{4}, std::string(","), int64_t{2024}, std::string("   Julian day"),
        int64_t{186}, std::string(" days "), 0.5, std::string(" title")},
       "\n      July 4, 2024   Julian day 186 days 0.50 title\n\n"},
      {"('(',I0,',',I0,')')", {int64_t{12}, int64_t{345}}, "(12,345)\n"},
  };
  return cases;
}

void check_write_table() {
  for (const WriteCase& c : write_cases()) {
    SCOPED_TRACE(c.format);
    // The counterpart of the refusal test below: each format used for output must also pass the
    // check that does not throw.
    EXPECT_TRUE(FortranFormat::valid(c.format));
    // The comparison covers the whole output, so missing padding, surplus trailing blanks and a
    // wrong number of records all show up.
    EXPECT_EQ(fortran_write(c.format, c.values), c.expect);
  }
  // One parsed format writes many statements; the scale factor starts at 0 in each.
  const FortranFormat f("(1P,E10.2)");
  EXPECT_EQ(f.write({2.5}), "  2.50E+00\n");
  EXPECT_EQ(f.write({2.5}), "  2.50E+00\n");
  // Here the scale factor comes after the F field, so a factor left over from the first write
  // would show in the second: 2.5 would print as 25.00 instead of 2.50.
  const FortranFormat g("(F6.2,1PE10.2)");
  EXPECT_EQ(g.write({2.5, 2.5}), "  2.50  2.50E+00\n");
  // With one value the statement stops at E10.2, which has nothing to print, and the record still
  // ends with a line feed.
  EXPECT_EQ(g.write({2.5}), "  2.50\n");
  // Single-field helpers: the same fields without a format.
  EXPECT_EQ(edit_F(0.25, 0, 2), "0.25");
  // The last argument is the scale factor: 1.5 times 10 is 15.000, padded on the left to 10
  // columns.
  EXPECT_EQ(edit_F(1.5, 10, 3, 1), "    15.000");
  // The fourth argument is the exponent width, with 0 for the default form, and the fifth is the
  // scale factor. A factor of 2 puts two digits before the point and leaves 4 - 2 + 1 = 3 after
  // it, so the exponent drops to -01.
  EXPECT_EQ(edit_E(1.5, 12, 4, 0, 2), "  15.000E-01");
  // The three-digit exponent takes the place of the letter E, which makes the result exactly 11
  // characters: 7 for -1.5000 and 4 for -100.
  EXPECT_EQ(edit_ES(-1.5e-100, 11, 4), "-1.5000-100");
  // 1.5e7 is too large for the fixed form with 4 digits, so the exponent form applies the factor
  // -1: one zero follows the point, three significant digits remain, and 0.0150E+09 is the same
  // value.
  EXPECT_EQ(edit_G(1.5e7, 12, 4, 0, -1), "  0.0150E+09");
  // Zero with a minimum of zero digits has no digits to print, and width 0 still yields one blank
  // rather than an empty string.
  EXPECT_EQ(edit_I(0, 0, 0), " ");
  EXPECT_EQ(edit_A("abc"), "abc");
  EXPECT_EQ(edit_L(false, 0), "F");
  // decimals beyond a double's exponent range: no overflow on the way
  EXPECT_EQ(edit_G(1.5, 400, 350), std::string(45, ' ') + "1.5" + std::string(348, '0') + "    ");
}

TEST(TextIo, ReadsEveryFieldKind) { check_read_table(); }

TEST(TextIo, WritesEveryEditDescriptor) { check_write_table(); }

// Covers both ways a format can fail: when it is parsed, and when its values could never be used
// up.
TEST(TextIo, RefusesInvalidFormats) {
  // The list takes in unbalanced parentheses, stray or missing commas, missing or zero widths,
  // unknown letters, and repeat counts where none is allowed. It ends with huge repeat counts and
  // very deep nesting, which are refused although their syntax is otherwise regular; the write
  // table shows that a count of 1000 is still accepted.
  for (const char* bad : {"", "I5", "(I5", "(I5))", "(I5,)", "(,I5)", "(I5 I3)", "(F8)", "(F8.)", "(E0.3)",
                          "(E10.3E0)", "(Q5)", "(0I5)", "(2'ab')", "(-2I5)", "(T0)", "(2T5)", "(A0)", "('ab)",
                          "(2())", "(1000000(1000000('x')))", "(9999999I5)", "(((((((((((((((((((((((((((((((((((((((("
                          "(((((((((((((((((((((((((((((I5)))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))"
                          "))))))"}) {
    SCOPED_TRACE(bad);
    // The check and the constructor must agree on each string: the first reports false without
    // throwing, the second throws.
    EXPECT_FALSE(FortranFormat::valid(bad));
    EXPECT_THROW(FortranFormat{bad}, std::invalid_argument);
  }
  // Values beyond a format without data descriptors would never end.
  EXPECT_THROW(fortran_write("('x')", {1.0}), std::invalid_argument);
  // I3 uses the first value, then the format resumes at ('x'), which consumes nothing, so the
  // second value would be waited on forever. A data descriptor earlier in the format does not
  // help.
  EXPECT_THROW(fortran_write("(I3,('x'))", {int64_t{1}, int64_t{2}}), std::invalid_argument);
  // A default-constructed format behaves like "()" and writes one empty record.
  EXPECT_EQ(FortranFormat().write({}), "\n");
}

// Unlike fortran_write, list_directed returns the record without a line feed. A real takes 26
// columns counting its leading blank, and a fixed-form number leaves the last five of them empty.
TEST(TextIo, ListDirectedMatchesGnuFortran) {
  EXPECT_EQ(list_directed({1.5}), "   1.5000000000000000     ");
  // One blank and an 11-column field, the width for integers that fit in 32 bits.
  EXPECT_EQ(list_directed({int64_t{5}}), "           5");
  EXPECT_EQ(list_directed({true}), " T");
  EXPECT_EQ(list_directed({std::string("UNKNOWN TKEBC OPTION"), 123.456}),
            " UNKNOWN TKEBC OPTION   123.45600000000000     ");
  // The exponent form has three exponent digits and fills the five columns that the fixed form
  // leaves blank.
  EXPECT_EQ(list_directed({1.0e-300}), "   1.0000000000000000E-300");
  // Seventeen significant digits expose the stored value, so 0.1 ends in 01. The fixed form
  // reaches up to 1e16, and 1e17 already switches to an exponent.
  EXPECT_EQ(list_directed({0.1, -0.0, 1.0e16, 1.0e17}),
            "  0.10000000000000001       -0.0000000000000000        10000000000000000.        "
            "1.0000000000000000E+017");
  // The lower limit of the fixed form: 0.1 above is still fixed, 0.09 is not. The second value is
  // the smallest subnormal double, whose 17 digits differ from the literal 5e-324.
  EXPECT_EQ(list_directed({0.09, 5e-324}), "   8.9999999999999997E-002   4.9406564584124654E-324");
  // Neighbouring texts are joined without a blank, while a text next to a number or a logical is
  // set apart.
  EXPECT_EQ(list_directed({std::string("a"), std::string("b"), int64_t{-5}, std::string("c"), false}),
            " ab          -5 c F");
  // The width follows each value rather than the list: 9000000000 does not fit in 32 bits and gets
  // 20 columns, and the 2 after it keeps the usual 11.
  EXPECT_EQ(list_directed({int64_t{9000000000LL}, 1.5, int64_t{2}}),
            "           9000000000   1.5000000000000000                2");
  // Infinities and NaN are right-justified over the full 26 columns, without the trailing blanks
  // of a fixed-form number.
  EXPECT_EQ(list_directed({std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::infinity()}),
            "                  Infinity                       NaN                 -Infinity");
  // An empty text still produces the record's leading blank, while an empty list produces nothing
  // at all.
  EXPECT_EQ(list_directed({std::string("")}), " ");
  EXPECT_EQ(list_directed({}), "");
}

// The same tables under a locale whose decimal separator is a comma. A
// machine without that locale skips the test and says how to get it;
// scripts/run-tests.sh generates it where it can.
TEST(TextIo, SameUnderGermanLocale) {
  // A null result means the C locale was not changed, so skipping here leaves nothing to restore.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed: as root, enable \"de_DE.UTF-8 UTF-8\" in "
                    "/etc/locale.gen and run locale-gen (Debian package locales)";
  // The outcome is kept in a flag and checked after the try block, so a failure is reported
  // without leaving before the restoring lines.
  bool global_set = true;
  try {
    // C functions and C++ streams take their decimal separator from different settings. Setting
    // both means a dependence on either one would show up in the tables.
    std::locale::global(std::locale("de_DE.UTF-8"));
  } catch (const std::runtime_error&) {
    global_set = false;
  }
  EXPECT_TRUE(global_set) << "std::locale de_DE.UTF-8 is not available";
  // Confirms that the comma is really in force; otherwise the tables could pass without testing
  // anything. The check is non-fatal, so the locale is still restored.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  check_read_table();
  check_write_table();
  // List-directed output has no table of its own, so one line with a decimal point is repeated
  // here.
  EXPECT_EQ(list_directed({std::string("UNKNOWN TKEBC OPTION"), 123.456}),
            " UNKNOWN TKEBC OPTION   123.45600000000000     ");
  // The locale belongs to the whole process and would otherwise carry over into tests that run
  // later.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace tv
