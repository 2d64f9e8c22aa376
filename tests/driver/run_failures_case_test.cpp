// Runs that once ended "normally" with NaN or fields of asterisks, or that
// went wrong without naming their cause: small edits of the example reservoir,
// each run through the program over one day, with the exit status and the
// line that the modeller now finds in tv.err or tv.wrn. No output file of any
// of them holds a value that is not a number.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "support/example_restart.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;
namespace fs = std::filesystem;

struct Edit {
  const char* file;
  const char* from;
  const char* to;
};

struct FailureCase {
  const char* name;
  std::vector<Edit> edits;
  int exit_status;
  const char* message_file;  // tv.err or tv.wrn; nullptr: neither is written
  const char* line;          // a whole line of that file
};

// The run spans one day of the example unless a case says otherwise.
const Edit one_day{"tv_con.npt", "TIME CON    60.0   120.0    2024", "TIME CON    60.0    61.0    2024"};
const Edit two_days{"tv_con.npt", "TIME CON    60.0   120.0    2024", "TIME CON    60.0    62.0    2024"};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool has_line(const std::string& file, const std::string& line) {
  for (const std::string& l : lines_of(read_file(file)))
    if (l == line) return true;
  return false;
}

// The output files of the run (not its inputs, not its messages).
std::vector<fs::path> outputs() {
  std::vector<fs::path> files;
  for (const auto& f : fs::directory_iterator("."))
    if (f.path().extension() == ".opt" && f.path().filename() != "TVErrordump.opt") files.push_back(f.path());
  return files;
}

TEST(CaseRunFailures, EachEndsAsTheModellerIsTold) {
  const std::vector<FailureCase> cases = {
      // Settling of 1e30 m/day empties a cell in one step instead of taking
      // out more than it holds: the coliforms leave the water, nothing blows
      // up (unbounded, NaN reached six output files on the second day).
      {"generic settling of 1e30 m/day",
       {two_days,
        {"tv_con.npt", "GENERIC     1.04     0.0     1.4     1.0", "GENERIC     1.04     0.0     1.4  1.0E30"}},
       0,
       nullptr,
       nullptr},
      // Rising at 1000 m/day gathers the coliforms in the surface cell
      // without the overshoots that printed fields of asterisks.
      {"generic rising of 1000 m/day",
       {one_day,
        {"tv_con.npt", "GENERIC     1.04     0.0     1.4     1.0", "GENERIC     1.04     0.0     1.4 -1000.0"}},
       0,
       nullptr,
       nullptr},
      // Solids settling as fast: the bottom cell gives at most its content.
      {"solids settling of 1e30 m/day",
       {one_day, {"tv_con.npt", "S SOLIDS     1.0     OFF     1.0", "S SOLIDS  1.0E30     OFF     1.0"}},
       0,
       nullptr,
       nullptr},
      // A start before the first record of any time-varying file: the first
      // such file opened is the wind sheltering.
      {"start before the first wind-sheltering record",
       {{"tv_con.npt", "TIME CON    60.0   120.0    2024", "TIME CON    57.0    58.0    2024"}},
       1,
       "tv.err",
       "Input error in wsc.npt, line 4, columns 1-8, WIND_SHELTER_NEXT_DAY: the run starts on day 57.000, before the "
       "first record of the file, of day 59.000 \"    59.0\""},
      {"start before the first meteorology record",
       {{"tv_con.npt", "TIME CON    60.0   120.0    2024", "TIME CON    57.0    58.0    2024"},
        {"wsc.npt", "    59.0     0.0     0.9", "    50.0     0.0     0.9"}},
       1,
       "tv.err",
       "Input error in met.npt, line 4, columns 1-8, METEOROLOGY_PREVIOUS_DAY: the run starts on day 57.000, before "
       "the "
       "first record of the file, of day 59.000 \"    59.0\""},
      {"negative wind-sheltering coefficient",
       {one_day, {"wsc.npt", "    59.0     0.0     0.9", "    59.0     0.0    -0.9"}},
       1,
       "tv.err",
       "Input error in wsc.npt, line 4, columns 17-24, WIND_SHELTER_NEXT: a wind-sheltering coefficient must not be "
       "negative \"    -0.9\""},
      // The coefficient of segment 12 stands on the record's second line.
      {"negative wind-sheltering coefficient on a record's second line",
       {one_day, {"wsc.npt", "             0.0     0.0    0.75", "             0.0     0.0   -0.75"}},
       1,
       "tv.err",
       "Input error in wsc.npt, line 5, columns 25-32, WIND_SHELTER_NEXT: a wind-sheltering coefficient must not be "
       "negative \"   -0.75\""},
      {"negative outflow",
       {one_day, {"qot_br1.npt", "    60.0     9.0", "    60.0   -50.0"}},
       1,
       "tv.err",
       "Input error in qot_br1.npt, line 5, columns 9-16, QSTR_NEXT: a structure outflow must not be negative "
       "\"   -50.0\""},
      // A legal value too large for the fields: the run goes on, and each
      // file that shows asterisks says so once (checked below).
      {"initial coliforms of 1e30",
       {one_day, {"tv_con.npt", "CST ICON    20.0", "CST ICON  1.0E30"}},
       0,
       "tv.wrn",
       "Output file tsr_1_seg9.opt: a value too wide for its field, written as asterisks at column 141 on day 60.042"},
  };
  // A value as the text layer writes NaN or an infinity, not a word like "Inflow".
  const std::regex not_a_number("(^|[^A-Za-z])(NaN|[+-]?Inf(inity)?)([^A-Za-z]|$)");
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    for (const auto& f : fs::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
      fs::copy_file(f.path(), dir.path() / f.path().filename());
    for (const Edit& e : c.edits) {
      std::string text = read_file(e.file);
      replace_card_line(text, e.from, e.to);
      write_file(e.file, text);
    }
    const ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_EQ(r.exit_status, c.exit_status) << r.output;
    if (c.message_file) {
      EXPECT_TRUE(has_line(c.message_file, c.line)) << read_file(c.message_file);
    } else {
      EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
      EXPECT_FALSE(exists("tv.wrn")) << read_file("tv.wrn");
    }
    // Not a number, an infinity, or (but where warned about) a field of asterisks.
    for (const fs::path& f : outputs()) {
      const std::string text = read_file(f.string());
      EXPECT_FALSE(std::regex_search(text, not_a_number)) << f;
      const bool warned = c.message_file && std::string(c.message_file) == "tv.wrn";
      if (!warned) {
        EXPECT_EQ(text.find("**"), std::string::npos) << f;
      }
    }
    // One warning per file that shows asterisks, and none for a file without.
    if (exists("tv.wrn"))
      for (const fs::path& f : outputs()) {
        const std::string head = "Output file " + f.filename().string() + ": ";
        int warnings = 0;
        for (const std::string& l : lines_of(read_file("tv.wrn"))) warnings += l.rfind(head, 0) == 0 ? 1 : 0;
        const bool stars = read_file(f.string()).find('*') != std::string::npos;
        EXPECT_EQ(warnings, stars ? 1 : 0) << f;
      }
  }
}

// A value that is not a number, put into the state of a still lake after the
// temperature step of its first step, ends the run as a model error that
// names the day, the quantity and the cell; the step's outputs are never
// written, and the error dump is.
TEST(CaseRunFailures, NonFiniteStateEndsTheRunBeforeAnyOutput) {
  struct Injected {
    const char* name;
    std::function<void(double)> put;
    double value;
    const char* reason;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Injected> cases = {
      {"temperature", [](double v) { T1(5, 7) = v; }, nan,
       "Non-finite state on day 60.000: the temperature T1 is NaN in layer 5 of segment 7"},
      {"velocity", [](double v) { U(4, 3) = v; }, -inf,
       "Non-finite state on day 60.000: the horizontal velocity U is -Infinity in layer 4 of segment 3"},
      {"water surface", [](double v) { ELWS(12) = v; }, inf,
       "Non-finite state on day 60.000: the water surface ELWS is Infinity in segment 12"},
  };
  // The driver's own checks between the injection and the end of the step
  // compare the value; a test build would trap there.
  const int traps = fegetexcept();
  fedisableexcept(FE_ALL_EXCEPT);
  for (const Injected& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    lake_at_rest().write();
    bool injected = false;
    int outputs_after = 0;
    const std::string status = run_case_in_process([&](RunOperations& ops) {
      call_after(ops.temperature_step, [&] {
        if (injected) return;
        c.put(c.value);
        injected = true;
      });
      auto write = ops.write_outputs;
      ops.write_outputs = [&, write] {
        if (injected) ++outputs_after;
        write();
      };
    });
    EXPECT_EQ(status, "Runtime error - see tv.err");
    EXPECT_EQ(read_file("tv.err"), std::string(c.reason) + "\n");
    EXPECT_EQ(outputs_after, 0);
    EXPECT_TRUE(exists("TVErrordump.opt"));
  }
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(traps);
}

}  // namespace
}  // namespace tv
