// GNU Fortran as the oracle of the edit descriptors and of list-directed
// output: a small Fortran program, compiled into the build directory at test
// time, writes a few thousand values with each format, and the text layer must
// write the same lines byte for byte. F0.d differs by rule: the layer keeps the
// 0 before the point of a value below 1, so the oracle's ".25" reads "0.25".
// Without gfortran on the machine the test is skipped.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "common/text_io.h"

namespace tv {
namespace {

// Reads the formats and values written by the test and writes one line per value and format. Reals
// arrive as the 64-bit integers of their bit patterns, and transfer turns them back, so no decimal
// conversion can change a value on the way. A real gets its formats, then two list-directed lines;
// an integer gets its formats, then one. The comparison loops in the test follow the same order.
// An integer that fits in 32 bits is converted to the default kind first, because the
// list-directed width depends on the kind. A format may have at most 40 characters.
const char* const ORACLE_SOURCE = R"(program oracle
  implicit none
  integer :: nf, ni, nv, nk, i, j
  character(len=40), allocatable :: rf(:), inf(:)
  integer(8), allocatable :: bits(:), ints(:)
  real(8) :: x
  open(10, file='formats.txt', status='old')
  read(10, *) nf
  allocate(rf(nf))
  do i = 1, nf
    read(10, '(A)') rf(i)
  end do
  read(10, *) ni
  allocate(inf(ni))
  do i = 1, ni
    read(10, '(A)') inf(i)
  end do
  close(10)
  open(11, file='values.txt', status='old')
  read(11, *) nv
  allocate(bits(nv))
  do i = 1, nv
    read(11, *) bits(i)
  end do
  read(11, *) nk
  allocate(ints(nk))
  do i = 1, nk
    read(11, *) ints(i)
  end do
  close(11)
  open(20, file='gfortran.txt', status='replace')
  do i = 1, nv
    x = transfer(bits(i), x)
    do j = 1, nf
      write(20, trim(rf(j))) x
    end do
    write(20, *) x
    write(20, *) 'text', x, 7
  end do
  do i = 1, nk
    do j = 1, ni
      write(20, trim(inf(j))) ints(i)
    end do
    if (ints(i) >= -2147483647_8 - 1 .and. ints(i) <= 2147483647_8) then
      write(20, *) int(ints(i), 4)
    else
      write(20, *) ints(i)
    end if
  end do
  close(20)
end program
)";

const std::vector<std::string> REAL_FORMATS = {
    "(F10.3)",   "(F0.3)",     "(F8.0)",      "(F6.2)",    "(F25.10)", "(1PF12.3)", "(-2PF10.2)",
    "(E12.4)",   "(E9.3)",     "(E10.3E3)",   "(1PE12.4)", "(2PE13.4)", "(-1PE12.4)", "(ES12.4)",
    "(ES9.2)",   "(ES24.16E3)", "(G12.4)",    "(G10.3E3)", "(1PG12.4)", "(G25.17)",  "(G8.2)",
    "(F0.0)",    "(F3.1)",     "(E8.1)",      "(ES8.0)",   "(E12.4E1)", "(G9.1)",    "(G13.5E2)",
    "(-1PG12.4)", "(2PG13.4)", "(G6.1)"};
// I4.3 writes at least three digits, so 9 becomes " 009"; I1 has no room for 10 or for a minus
// sign and gives an asterisk.
const std::vector<std::string> INTEGER_FORMATS = {"(I6)", "(I0)", "(I4.3)", "(I12)", "(I1)", "(I20)"};

// Values that sit on the edges: ties, powers of ten and their neighbours,
// exponent widths, subnormals, Inf and NaN; then pseudo-random ones.
std::vector<double> oracle_values() {
  std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.5, 0.25, 0.125, 0.375, 2.5, 3.5, 0.05, 0.1, 0.09999,
                           9.9995, 99.995, 999.5, 0.0995, 0.09995, 1.005, 2.675, 1e-320, 5e-324,
                           std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  // For each power of ten, the double just below it and the negated one just above it test the
  // choice of exponent. The factor 9.9995 tests the carry: ES9.2 rounds 9.9995 up to 10.00 and has
  // to write 1.00E+01.
  for (int k = -30; k <= 30; ++k) {
    const double p = std::pow(10.0, k);
    v.push_back(p);
    v.push_back(std::nextafter(p, 0.0));
    v.push_back(-std::nextafter(p, 2 * p));
    v.push_back(0.5 * p);
    v.push_back(9.9995 * p);
  }
  // Around these magnitudes the exponent grows from two digits to three, where a plain E format
  // drops the letter: E12.4 writes 1e100 as 0.1000+101.
  for (double e : {1e99, 1e100, 1e-99, 1e-100, 1e-101, 1e307, 1e-307})
    for (double m : {1.0, 9.99995, 9.99949, -1.5}) v.push_back(m * e);
  // Values just below a power of ten decide between the fixed and the exponent form of G. In
  // G12.4, 0.99995 * 10^4 is about 9999.5, which rounds to 10000 and no longer fits in four
  // digits.
  for (double m : {0.995, 0.9995, 0.99995, 0.999995, 0.95, 0.994999, 0.99949999})
    for (int k = -3; k <= 7; ++k) v.push_back(m * std::pow(10.0, k));
  // Multiples of 1/16 are exact in binary, so these are true ties: n = 1 gives 0.1875, halfway
  // between 0.187 and 0.188 in F10.3.
  for (int n = -40; n <= 40; ++n) v.push_back(n / 8.0 + 0.0625 * (n % 3));
  // A fixed seed gives the same values in each run, so a mismatch can be reproduced. It must not
  // be zero, because shifts and exclusive-ors would then yield zero for ever.
  uint64_t s = 0x2545F4914F6CDD1DULL;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  };
  for (int i = 0; i < 600; ++i) {  // any bit pattern of a finite double
    double x = std::bit_cast<double>(next());
    if (std::isfinite(x)) v.push_back(x);
  }
  for (int i = 0; i < 1500; ++i) {  // magnitudes where the fixed forms apply
    // The shift keeps 53 bits, and dividing by 2^53 gives an exact fraction from 0 up to but not
    // including 1. The power k on the next line runs from -8 to 15.
    const double m = static_cast<double>(next() >> 11) / 9007199254740992.0;
    const int k = static_cast<int>(next() % 24) - 8;
    v.push_back((next() & 1 ? -1 : 1) * m * std::pow(10.0, k));
  }
  for (int i = 0; i < 800; ++i) {  // short decimals: ties on the written digits
    // n lies between -1000000 and 1000000 and is divided by 10^0 to 10^6. For instance 2675 / 10^3
    // is 2.675, whose double lies slightly below the decimal tie, so rounding has to look at the
    // exact binary value.
    const double n = static_cast<double>(next() % 2000001) - 1000000.0;
    v.push_back(n / std::pow(10.0, static_cast<int>(next() % 7)));
  }
  return v;
}

std::vector<int64_t> oracle_integers() {
  std::vector<int64_t> v = {0, 1, -1, 9, -9, 10, -10, 99, -99, 999, -999, 1000, -1000, 12345, -12345,
                            99999, 999999, -99999, 2147483647, -2147483647 - 1, 2147483648LL, 9000000000LL,
                            -9000000000LL, std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min()};
  uint64_t s = 88172645463325252ULL;
  for (int i = 0; i < 300; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // Takes the low 32 bits as a signed number and shifts them right by 0 to 27 places, which
    // keeps the sign and gives numbers of very different lengths; a shift of 27 leaves -16 to 15.
    v.push_back(static_cast<int32_t>(s) >> static_cast<int>(s % 28));
  }
  return v;
}

// The oracle's F0.d with the leading zero that the layer keeps.
std::string with_leading_zero(std::string line) {
  // F0.d writes no leading blanks, so the point can stand only first or right after a minus sign:
  // ".25" becomes "0.25" and "-.25" becomes "-0.25".
  if (line.rfind(".", 0) == 0) return "0" + line;
  if (line.rfind("-.", 0) == 0) return "-0" + line.substr(1);
  return line;
}

TEST(GfortranOracle, EditDescriptorsAndListDirectedMatch) {
  if (std::system("command -v gfortran > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not installed: apt-get install gfortran";
  // The path is made absolute because the shell command changes into this directory while the test
  // itself stays where it is.
  const std::filesystem::path dir = std::filesystem::absolute("text_io_oracle");
  std::filesystem::create_directories(dir);
  const std::vector<double> values = oracle_values();
  const std::vector<int64_t> integers = oracle_integers();
  {
    // The streams live in a block of their own, so they are flushed and closed before the Fortran
    // program opens the files.
    std::ofstream src(dir / "oracle.f90");
    src << ORACLE_SOURCE;
    std::ofstream fmt(dir / "formats.txt");
    fmt << REAL_FORMATS.size() << "\n";
    for (const auto& f : REAL_FORMATS) fmt << f << "\n";
    fmt << INTEGER_FORMATS.size() << "\n";
    for (const auto& f : INTEGER_FORMATS) fmt << f << "\n";
    std::ofstream val(dir / "values.txt");
    val << values.size() << "\n";
    // Written as the integer of the bit pattern, which also carries -0.0, subnormals, Inf and NaN
    // exactly.
    for (double x : values) val << std::bit_cast<int64_t>(x) << "\n";
    val << integers.size() << "\n";
    for (int64_t n : integers) val << n << "\n";
  }
  const std::string run = "cd '" + dir.string() + "' && gfortran -O0 -o oracle oracle.f90 && ./oracle";
  // Stops the test here, since without a fresh run the output file could be absent or left from an
  // earlier one.
  ASSERT_EQ(std::system(run.c_str()), 0) << "the oracle did not build or run: " << run;

  std::ifstream in(dir / "gfortran.txt");
  std::string line;
  int mismatches = 0, compared = 0;
  // Takes the next oracle line and compares it with ours. It returns false only when the lines run
  // out; after a mismatch the two sides are still in step, so the loops go on. All mismatches are
  // counted, but only the first 25 are printed.
  auto compare = [&](const std::string& ours, const std::string& what, bool f0) {
    if (!std::getline(in, line)) {
      ADD_FAILURE() << "the oracle wrote fewer lines than expected, at " << what;
      return false;
    }
    ++compared;
    const std::string theirs = f0 ? with_leading_zero(line) : line;
    if (ours != theirs && ++mismatches <= 25)
      ADD_FAILURE() << what << "\n  gfortran: \"" << theirs << "\"\n  ours:     \"" << ours << "\"";
    return true;
  };
  for (double x : values) {
    const std::string bits = std::to_string(std::bit_cast<int64_t>(x));
    for (const auto& f : REAL_FORMATS) {
      std::string ours = fortran_write(f, {x});
      // Drops the line end that fortran_write adds, since getline has taken it off the oracle's
      // line.
      ours.pop_back();
      if (!compare(ours, f + " of bits " + bits, f.rfind("(F0.", 0) == 0)) return;
    }
    if (!compare(list_directed({x}), "list-directed of bits " + bits, false)) return;
    if (!compare(list_directed({std::string("text"), x, int64_t{7}}), "list-directed text of bits " + bits, false))
      return;
  }
  for (int64_t n : integers) {
    for (const auto& f : INTEGER_FORMATS) {
      std::string ours = fortran_write(f, {n});
      ours.pop_back();
      if (!compare(ours, f + " of " + std::to_string(n), false)) return;
    }
    // The layer is given a 64-bit integer in each case, so to match the oracle it has to choose
    // the field width by whether the value fits in 32 bits.
    if (!compare(list_directed({n}), "list-directed of " + std::to_string(n), false)) return;
  }
  // Leftover lines would mean that the two sides no longer loop over the same values and formats.
  EXPECT_FALSE(std::getline(in, line)) << "the oracle wrote more lines than expected";
  EXPECT_EQ(mismatches, 0) << "of " << compared << " lines";
}

}  // namespace
}  // namespace tv
