// Small edits of the example reservoir's control file, run through the
// program: an output named like an input or like another output, a rate or
// count outside its physical range, a file that a card names but that cannot
// be read, a grid of no extent. Each run stops at the start with its one
// exact line in tv.err and exit status 1, and writes no output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The example's control file, line by line.
class ExampleControl {
 public:
  // Splits the text at each newline. A last line without one is kept, because substr with e at
  // npos takes the rest and p then jumps to the end. A final newline adds no empty line: "a\nb\n"
  // gives two entries.
  ExampleControl() {
    const std::string text = read_file(TV_EXAMPLES_DIR "/reservoir/tv_con.npt");
    std::size_t p = 0;
    while (p < text.size()) {
      const std::size_t e = text.find('\n', p);
      lines_.push_back(text.substr(p, e - p));
      p = e == std::string::npos ? text.size() : e + 1;
    }
  }

  // The number of the one line that reads `line` exactly.
  int at(const std::string& line) const {
    // Counts from 1, as the program's messages do, and 0 means not found. The match is on the
    // whole line, trailing blanks included. Both expectations are non-fatal, so the caller goes on
    // after a failure, and with a repeated line it gets the last match.
    int found = 0;
    for (std::size_t n = 0; n < lines_.size(); ++n)
      if (lines_[n] == line) {
        EXPECT_EQ(found, 0) << "the example has the line twice: " << line;
        found = static_cast<int>(n + 1);
      }
    EXPECT_NE(found, 0) << "the example has no line " << line;
    return found;
  }
  // The expected messages call this on the unedited copy, since a line that a case has replaced
  // can no longer be found by its old text.
  std::string n(const std::string& line) const { return std::to_string(at(line)); }

  // Replace the line that reads `from` by `to`.
  void edit(const std::string& from, const std::string& to) {
    // A line that is not found gives 0, which at() has already reported as a test failure; the
    // guard keeps k - 1 from wrapping to a huge index.
    const int k = at(from);
    if (k > 0) lines_[static_cast<std::size_t>(k - 1)] = to;
  }

  // Joins with newlines between the lines but none after the last, so a control file written from
  // this ends without a final newline whether or not the example had one.
  std::string text() const {
    std::string t;
    for (std::size_t k = 0; k < lines_.size(); ++k) t += lines_[k] + (k + 1 < lines_.size() ? "\n" : "");
    return t;
  }

 private:
  std::vector<std::string> lines_;
};

struct Case {
  const char* what;
  // An edit swaps one line for one line, so the line numbers stay those of the example. The list
  // may be empty when prepare alone makes the faulty input.
  std::vector<std::pair<std::string, std::string>> edits;  // whole lines of the example and their replacements
  // Gets the unedited example and returns the message without its final newline, which run_cases
  // adds.
  std::function<std::string(const ExampleControl&)> line;  // the tv.err line
  // Runs in the scratch directory after tv_con.npt is written, so it can add links, cut a boundary
  // file or write the control file anew. By default it does nothing.
  std::function<void()> prepare = [] {};                   // more files of the case
};

// The example in a scratch directory; the file names are those of the
// example's file-name cards.
void run_cases(const std::vector<Case>& cases) {
  for (const Case& k : cases) {
    // A new directory for each case, so that links and changed files of one case cannot affect the
    // next.
    ScratchDir dir;
    for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
      std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
    ExampleControl c;
    // Copied before the edits: the expected messages look up lines by their old text, and edit()
    // would have removed it from c.
    const ExampleControl original = c;
    for (const auto& [from, to] : k.edits) c.edit(from, to);
    write_file("tv_con.npt", c.text());
    k.prepare();
    // Read after prepare, so the comparison below covers only what the program itself changes; one
    // case writes tv_con.npt again in prepare.
    const std::string met = read_file("met.npt"), control = read_file("tv_con.npt");
    const ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_EQ(r.exit_status, 1) << k.what;
    EXPECT_EQ(r.output, "Input error - see tv.err\n") << k.what;
    // Equality with the whole file, so a second error line would fail the case too. The expected
    // text is built while the scratch directory still exists, as one case puts the current path in
    // it.
    EXPECT_EQ(read_file("tv.err"), k.line(original) + "\n") << k.what;
    // Nothing was written over: the inputs stand, and no output was made.
    EXPECT_EQ(read_file("met.npt"), met) << k.what;
    EXPECT_EQ(read_file("tv_con.npt"), control) << k.what;
    // Names the example's own cards lead to. In the cases that give an input one of these names,
    // the test creates no such file, so its absence still holds.
    for (const char* output : {"snp.opt", "prf.opt", "spr.opt", "kflux_jw1.opt", "qwo_8.opt", "tsr_1_seg9.opt"})
      EXPECT_FALSE(exists(output)) << k.what << ": " << output;
  }
}

// A std::string, not a literal, so that the + chains below build strings.
const std::string E = "Input error in tv_con.npt, line ";

// The clash is tested in both directions. An output card that names an input is reported at the
// output's line; an input card that names a file the program would write is reported at the
// input's line.
TEST(CaseExampleInputErrors, NoOutputOverAnInputAndNoTwoOutputsOnOneFile) {
  run_cases({
      {"a snapshot file named like the control file",
       {{"SNP FILEsnp.opt", "SNP FILEtv_con.npt"}},
       [](const ExampleControl& c) {
         // The card label fills columns 1-8, so the name starts in column 9. The control file has
         // no card of its own, so the message names it directly instead of citing a line.
         return E + c.n("SNP FILEsnp.opt") +
                ", columns 9-80, SNAPSHOT_FILE: this output file would overwrite the control file tv_con.npt "
                "\"tv_con.npt\"";
       }},
      {"a profile file named like the meteorology file, with trailing blanks",
       {{"PRF FILEprf.opt", "PRF FILEmet.npt     "}},
       [](const ExampleControl& c) {
         // The card holds five blanks after met.npt, yet the quoted name has none: trailing blanks
         // neither hide the clash nor reach the message.
         return E + c.n("PRF FILEprf.opt") +
                ", columns 9-80, PROFILE_FILE: this output file would overwrite the input file of line " +
                c.n("MET FILEmet.npt") + " (METEOROLOGY_FILE) \"met.npt\"";
       }},
      {"a spreadsheet file named like the snapshot file",
       {{"SPR FILEspr.opt", "SPR FILEsnp.opt"}},
       [](const ExampleControl& c) {
         // Of two outputs on one file, the spreadsheet line is reported and the snapshot line is
         // cited as the other one.
         return E + c.n("SPR FILEspr.opt") +
                ", columns 9-80, SPREADSHEET_FILE: this output file is also the output file of line " +
                c.n("SNP FILEsnp.opt") + " (SNAPSHOT_FILE) \"snp.opt\"";
       }},
      {"./bth.npt is bth.npt",
       {{"VPL FILEvpl.opt", "VPL FILE./bth.npt"}},
       [](const ExampleControl& c) {
         // A plain comparison of the two names would miss this, since the texts differ. The
         // message quotes the name as the card has it, with the leading "./".
         return E + c.n("VPL FILEvpl.opt") +
                ", columns 9-80, VECTOR_PLOT_FILE: this output file would overwrite the input file of line " +
                c.n("BTH FILEbth.npt") + " (BATHYMETRY_FILE) \"./bth.npt\"";
       }},
      {"a contour file that is a second name (a hard link) of the branch inflow file",
       {{"CPL FILEcpl.opt", "CPL FILEinflow.npt"}},
       [](const ExampleControl& c) {
         // The names inflow.npt and qin_br1.npt have nothing in common; only a comparison of the
         // files themselves finds that they are one. The link must exist before the program
         // starts, hence prepare.
         return E + c.n("CPL FILEcpl.opt") +
                ", columns 9-80, CONTOUR_FILE: this output file would overwrite the input file of line " +
                c.n("QIN FILEqin_br1.npt") + " (INFLOW_FILE) \"inflow.npt\"";
       },
       [] { std::filesystem::create_hard_link("qin_br1.npt", "inflow.npt"); }},
      {"a spreadsheet file that is a symbolic link to the inflow of branch 2",
       {{"SPR FILEspr.opt", "SPR FILElink.npt"}},
       [](const ExampleControl& c) {
         // Both branch inflows are reported as INFLOW_FILE, so the cited line number alone tells
         // that branch 2 is meant.
         return E + c.n("SPR FILEspr.opt") +
                ", columns 9-80, SPREADSHEET_FILE: this output file would overwrite the input file of line " +
                c.n("QIN FILEqin_br2.npt") + " (INFLOW_FILE) \"link.npt\"";
       },
       [] { std::filesystem::create_symlink("qin_br2.npt", "link.npt"); }},
      {"the meteorology file given with its whole path as a snapshot file",
       {},
       [](const ExampleControl& c) {
         return E + c.n("SNP FILEsnp.opt") +
                ", columns 9-80, SNAPSHOT_FILE: this output file would overwrite the input file of line " +
                c.n("MET FILEmet.npt") + " (METEOROLOGY_FILE) \"" +
                (std::filesystem::current_path() / "met.npt").string() + "\"";
       },
       [] {
         // The path is known only once the scratch directory exists, so this edit cannot stand in
         // the edits list. It starts again from the example and replaces the tv_con.npt that
         // run_cases wrote.
         ExampleControl c;
         c.edit("SNP FILEsnp.opt", "SNP FILE" + (std::filesystem::current_path() / "met.npt").string());
         write_file("tv_con.npt", c.text());
       }},
      {"a tributary inflow named like a withdrawal-output file",
       {{"QTR FILEqtr_tr1.npt", "QTR FILEqwo_8.opt"}},
       [](const ExampleControl& c) {
         // No card holds the name qwo_8.opt; the program forms it from segment 8 of the withdrawal
         // segments, so that line is cited. The file does not exist here, yet the clash is
         // reported and not a file that cannot be opened.
         return E + c.n("QTR FILEqtr_tr1.npt") +
                ", columns 9-80, TRIBUTARY_FILE: this input file would be overwritten by the output file qwo_8.opt "
                "of line " +
                c.n("WITH SEG       8       9") + " (WITHDRAWAL_OUTPUT_SEGMENTS) \"qwo_8.opt\"";
       }},
      {"a shade file named like a restart file of the schedule",
       {{"SHD FILEshd.npt", "SHD FILErso90.opt"}},
       [](const ExampleControl& c) {
         // The example's RSI FILE card also holds rso90.opt, but the last word of its RESTART line
         // is OFF, and the shade file is the one reported.
         return E + c.n("SHD FILEshd.npt") +
                ", columns 9-80, SHADE_FILE: this input file would be overwritten by the restart file rso90.opt of "
                "line " +
                c.n("RESTART       ON       1     OFF") + " (RESTART_OUTPUT_WORD) \"rso90.opt\"";
       }},
      {"a meteorology file named like the kinetic-flux file",
       {{"MET FILEmet.npt", "MET FILEkflux_jw1.opt"}},
       [](const ExampleControl& c) {
         return E + c.n("MET FILEmet.npt") +
                ", columns 9-80, METEOROLOGY_FILE: this input file would be overwritten by the output file "
                "kflux_jw1.opt of line " +
                c.n("FLUXES        ON       1") + " (FLUX_OUTPUT_SWITCH) \"kflux_jw1.opt\"";
       }},
      {"a wind-shelter file named like the warning file",
       {{"WSC FILEwsc.npt", "WSC FILEtv.wrn"}},
       [](const ExampleControl& c) {
         // The warning file's name is fixed and comes from no card, so the message cites no second
         // line.
         return E + c.n("WSC FILEwsc.npt") +
                ", columns 9-80, WIND_SHELTER_FILE: this input file would be overwritten by the warning file tv.wrn "
                "\"tv.wrn\"";
       }},
      {"a time-series file named like the flux table",
       {{"FLX FILEflx.opt", "FLX FILEtsr_2_seg13.opt"}},
       [](const ExampleControl& c) {
         // The card holds tsr.opt, from which the program makes one file per segment:
         // tsr_2_seg13.opt for the second, segment 13. The message names the derived file but
         // quotes the card's own text at the end.
         return E + c.n("TSR FILEtsr.opt") +
                ", columns 9-80, TIME_SERIES_FILE: the output file tsr_2_seg13.opt is also the output file of line " +
                c.n("FLX FILEflx.opt") + " (FLUX_TABLE_FILE) \"tsr.opt\"";
       }},
  });
}

// Values stand in fields of eight columns after the eight-column label, so field k starts at
// column 9 + 8(k - 1). The replacement lines must keep this alignment, or another field would be
// read.
TEST(CaseExampleInputErrors, ValuesOutsideTheirRange) {
  run_cases({
      {"a negative refractory DOM decay rate",
       {{"DOM          0.1   0.001    0.01", "DOM          0.1    -1.0    0.01"}},
       [](const ExampleControl& c) {
         return E + c.n("DOM          0.1   0.001    0.01") +
                ", columns 17-24, RDOM_DECAY_RATE: a rate must not be below 0 per day \"    -1.0\"";
       }},
      {"a negative first-order rate of a generic constituent",
       {{"GENERIC     1.04     0.0     1.4     1.0", "GENERIC     1.04     0.0    -1.4     1.0"}},
       [](const ExampleControl& c) {
         return E + c.n("GENERIC     1.04     0.0     1.4     1.0") +
                ", columns 25-32, GENERIC_FIRST_ORDER_DECAY_RATE: a first-order decay rate must not be below 0 per "
                "day (it would grow the constituent without bound) \"    -1.4\"";
       }},
      {"a negative minimum zooplankton concentration",
       {{"ZOOP RAT     1.5     0.1    0.01     0.5     0.5    0.01     0.3",
         "ZOOP RAT     1.5     0.1    0.01     0.5     0.5  -1E+30     0.3"}},
       [](const ExampleControl& c) {
         // The sixth field: 9 + 8 * 5 = 49, so columns 49-56. The number has an exponent and no
         // decimal point, and the message quotes it as written.
         return E + c.n("ZOOP RAT     1.5     0.1    0.01     0.5     0.5    0.01     0.3") +
                ", columns 49-56, ZOOPLANKTON_THRESHOLD: a concentration must not be below 0 g/m^3 \"  -1E+30\"";
       }},
      {"a structure count of -1",
       {{"N STRUC        1", "N STRUC       -1"}},
       [](const ExampleControl& c) {
         return E + c.n("N STRUC        1") +
                ", columns 9-16, BRANCH_STRUCTURE_COUNT: a count must not be negative \"      -1\"";
       }},
      {"a spreadsheet segment count of -9999999",
       {{"SPR PLOT      ON       1       3", "SPR PLOT      ON       1-9999999"}},
       [](const ExampleControl& c) {
         // The eight characters of -9999999 fill the field and touch the 1 before it, so the
         // values are told apart by column and not by blanks.
         return E + c.n("SPR PLOT      ON       1       3") +
                ", columns 25-32, SPREADSHEET_OUTPUT_SEGMENT_COUNT: a count must not be negative \"-9999999\"";
       }},
      {"a structure top layer of 1, the boundary layer above the grid's cells",
       {{"STR TOP        2", "STR TOP        1"}},
       [](const ExampleControl& c) {
         // NLAYERS is 14 in the example, so the cells run from 2 to 13. The example's own values,
         // 2 here and 13 for the withdrawal below, are the two ends of that range.
         return E + c.n("STR TOP        2") +
                ", columns 9-16, STRUCTURE_TOP_LAYER_LIMIT: not a layer of the grid's cells from 2 to NLAYERS - 1 = "
                "13 \"       1\"";
       }},
      {"a structure top layer of 0",
       {{"STR TOP        2", "STR TOP        0"}},
       [](const ExampleControl& c) {
         return E + c.n("STR TOP        2") +
                ", columns 9-16, STRUCTURE_TOP_LAYER_LIMIT: not a layer of the grid's cells from 2 to NLAYERS - 1 = "
                "13 \"       0\"";
       }},
      {"a withdrawal drawing down to layer 14, below the grid floor",
       {{"WD BOT        13", "WD BOT        14"}},
       [](const ExampleControl& c) {
         return E + c.n("WD BOT        13") +
                ", columns 9-16, WD_BOTTOM_LIMIT: not a layer of the grid's cells from 2 to NLAYERS - 1 = 13 "
                "\"      14\"";
       }},
  });
}

TEST(CaseExampleInputErrors, FileErrorsNameTheCardLine) {
  run_cases({
      {"no shade file named",
       {{"SHD FILEshd.npt", "SHD FILE"}},
       [](const ExampleControl& c) {
         // The replaced line ends with its label, so columns 9-80 are empty and the quotes at the
         // end enclose nothing.
         return E + c.n("SHD FILEshd.npt") + ", columns 9-80, SHADE_FILE: no file is named for this input \"\"";
       }},
      {"a meteorology file that is not there",
       {{"MET FILEmet.npt", "MET FILEnosuch.npt"}},
       [](const ExampleControl& c) {
         return E + c.n("MET FILEmet.npt") +
                ", columns 9-80, METEOROLOGY_FILE: the file cannot be opened \"nosuch.npt\"";
       }},
      {"the inflow of branch 2 cut within its header lines",
       {},
       [](const ExampleControl& c) {
         // The file written by prepare has two lines, one short of the three header lines. The
         // card itself is unchanged, so there is no edit.
         return E + c.n("QIN FILEqin_br2.npt") +
                ", columns 9-80, INFLOW_FILE: the file ends within its three header lines \"qin_br2.npt\"";
       },
       [] { write_file("qin_br2.npt", "Inflow of branch 2\n\n"); }},
      {"a restart file that is not there",
       {{"RESTART       ON       1     OFF", "RESTART       ON       1      ON"},
        {"RSI FILErso90.opt", "RSI FILEnosuch.opt"}},
       [](const ExampleControl& c) {
         // Both edits are needed: with the last RESTART word OFF, as in the example, the run would
         // not start from a restart file and the missing name would not matter.
         return E + c.n("RSI FILErso90.opt") +
                ", columns 9-80, RESTART_IN_FILE: the restart file cannot be opened \"nosuch.opt\"";
       }},
  });
}

TEST(CaseExampleInputErrors, GridOfNoExtentRefusedAtTheGridCard) {
  const std::string grid = "GRID           1       2      16      14       1";
  auto zero = [&](const char* what, int field, const std::string& line, const char* name, const char* thing) {
    // The inner lambda copies what it uses, since it is called from run_cases after zero has
    // returned and its parameters are gone.
    return Case{what, {{grid, line}}, [=](const ExampleControl& c) {
                  // Field 1 gives columns 9-16 and field 4 gives 33-40.
                  const int first = 9 + 8 * (field - 1);
                  return E + c.n(grid) + ", columns " + std::to_string(first) + "-" + std::to_string(first + 7) +
                         ", " + name + ": the grid needs at least 1 " + thing + " \"       0\"";
                }};
  };
  // Each case sets one of the first four numbers to 0 and leaves the others as they are, so the
  // message can only come from that one.
  run_cases({
      zero("no waterbody", 1, "GRID           0       2      16      14       1", "NWATERBODIES", "waterbody"),
      zero("no branch", 2, "GRID           1       0      16      14       1", "NBRANCHES", "branch"),
      zero("no segment", 3, "GRID           1       2       0      14       1", "NSEGMENTS", "segment"),
      zero("no layer", 4, "GRID           1       2      16       0       1", "NLAYERS", "layer"),
  });
}

}  // namespace
}  // namespace tv
