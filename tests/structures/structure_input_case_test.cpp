// Faults of the structure inputs, run through the program: each ends with its
// one exact line in tv.err and a non-zero exit status.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/boundary_files.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

// The number is looked up in the control file of the case, so an expected message follows its card
// if the layout of the cards changes.
std::string at(const ControlFile& c, int card, int line = 1) { return std::to_string(c.line_number(card, line)); }

// One fault and the message it must give. `change` is applied on top of sound structures, so it
// only sets what makes the input wrong; `line` is called after the run with that same changed
// file.
struct Case {
  const char* what;
  std::function<void(ControlFile&)> change;
  std::function<std::string(const ControlFile&)> line;  // the tv.err line
  // Empty means that the loop writes no qgt.npt of its own for the case.
  std::string gate_file = "";                            // qgt.npt, when the case writes one
};

// One branch of segments 2-4 with one spillway and one gate, both sound: the
// spillway over the end of the branch, the gate lateral into segment 3 with
// an opening series.
CaseShape spillway_and_gate() {
  CaseShape s;
  s.spillways = 1;
  s.gates = 1;
  return s;
}
// The starting point of both tests. It replaces whole cards, so it has to run before a case
// changes single fields of them.
void sound_structures(ControlFile& c) {
  // A DOWN structure must draw from the last segment of its branch, here 4; the first case breaks
  // just this.
  c.line(32, 1, data_line("SPILLWAY", {"4", "0", "104.0", "10.0", "1.5", "10.0", "1.5", "    DOWN"}));
  c.line(36, 1,
         data_line("GATES", {"2", "3", "103.0", "5.0", "1.5", "1.0", "5.0", "1.5", "1.0", "     LAT"}));
  // The series in qgt.npt is read as openings, which is what makes a negative value there a fault.
  c.set(37, 1, 5, "     OPN");
}

TEST(CaseStructureInput, EachFaultEndsWithItsLineInTheErrorFile) {
  const std::string gate_header = "gate openings\n\n\n";
  const std::vector<Case> cases = {
      {"a spillway at the end of its branch drawing from inside it",
       [](ControlFile& c) { c.set(32, 1, 1, "2"); },
       [](const ControlFile& c) {
         // Fields are 8 columns wide after an 8-column label, so field n covers columns 8n + 1 to
         // 8n + 8: field 8 gives 65-72. The message ends with the field as it stands in the file,
         // padding included.
         return "Input error in tv_con.npt, line " + at(c, 32) +
                ", columns 65-72, SPILLWAY_POSITION: a structure at the downstream end of its branch (\"    DOWN\") "
                "must draw from the branch's last segment 4, not from segment 2 \"    DOWN\"";
       }},
      {"a negative head exponent of the free spillway law", [](ControlFile& c) { c.set(32, 1, 5, "-1.5"); },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 32) +
                ", columns 41-48, SPILLWAY_FREE_EXPONENT: a head exponent must not be negative \"    -1.5\"";
       }},
      {"a negative head exponent of the drowned gate weir", [](ControlFile& c) { c.set(37, 1, 4, "-0.5"); },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 37) +
                ", columns 33-40, GATE_WEIR_SUBMERGED_EXPONENT: a head exponent must not be negative \"    -0.5\"";
       }},
      {"reverse layer limits of a spillway that form no zone",
       [](ControlFile& c) { c.set(34, 1, 4, "5").set(34, 1, 5, "4"); },
       [](const ControlFile& c) {
         // Layers are numbered downward from the surface, so a top limit of 5 lies under a bottom
         // limit of 4.
         return "Input error in tv_con.npt, line " + at(c, 34) +
                ", columns 33-40, SPILLWAY_DOWNSTREAM_TOP_LAYER: the top layer limit lies below the bottom layer "
                "limit 4 \"       5\"";
       }},
      {"a spillway drawing from layer 6, below the floor of a grid of 6 layers",
       [](ControlFile& c) { c.set(33, 1, 5, "6"); },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 33) +
                ", columns 41-48, SPILLWAY_UPSTREAM_BOTTOM_LAYER: not a layer of the grid's cells from 2 to "
                "NLAYERS - 1 = 5 \"       6\"";
       }},
      {"a fall of 10 m in the third gas form with oxygen simulated",
       [](ControlFile& c) {
         c.set(94, 1, 1, "      ON");
         c.set(95, 12, 1, "      ON");  // dissolved oxygen
         // With k1 = k2 = 1 and k3 = 10 the product is 10 x (1 - 1.1) = -1, below the 0 that the
         // check allows.
         c.line(40, 1, data_line("GATE GAS", {"      ON", "3", "1.0", "1.0", "10.0"}));
       },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 40) +
                ", columns 41-48, GATE_GAS_COEFF_C: the third gas equation needs k1 x k2 x k3 x (1 - 0.11 x k3) of 0 "
                "or more, or the oxygen moves away from saturation \"    10.0\"";
       }},
      {"a negative opening in the gate file", [](ControlFile&) {},
       [](const ControlFile&) {
         return std::string("Input error in qgt.npt, line 5, columns 9-16, GATE_SETTING_NEXT: the opening of a gate "
                            "must not be negative \"    -0.5\"");
       },
       gate_header + f8("0.0") + f8("1.0") + "\n" + f8("60.2") + f8("-0.5") + "\n"},
  };
  for (const Case& k : cases) {
    ScratchDir dir;
    ControlFile c(spillway_and_gate());
    c.set(5, 1, 2, "60.5");
    sound_structures(c);
    // Comes after the sound cards, which would otherwise overwrite the fault.
    k.change(c);
    write_case(c);
    write_boundary_files(c.shape());
    write_file("el_obs.npt", observed_elevations());
    // Written after the boundary files, so the text of the case is what the program reads.
    if (!k.gate_file.empty()) write_file("qgt.npt", k.gate_file);
    ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_NE(r.exit_status, 0) << k.what;
    // The whole file is compared, so a second message or a missing line end fails too.
    EXPECT_EQ(read_file("tv.err"), k.line(c) + "\n") << k.what;
  }
}

// The same structures with sound inputs run to the end; the gas form of a
// fall under 9.09 m and a flow series below 0 are sound.
TEST(CaseStructureInput, SoundStructuresRunThrough) {
  ScratchDir dir;
  ControlFile c(spillway_and_gate());
  c.set(5, 1, 2, "60.5");
  sound_structures(c);
  // Just inside the limit 1 / 0.11 = 9.09: 9 x (1 - 0.99) = 0.09 is still positive.
  c.line(35, 1, data_line("SPILL GA", {"      ON", "3", "1.0", "1.0", "9.0"}));
  write_case(c);
  write_boundary_files(c.shape());
  write_file("el_obs.npt", observed_elevations());
  write_file("qgt.npt", "gate openings\n\n\n" + f8("0.0") + f8("1.0") + "\n" + f8("99999.0") + f8("0.5") + "\n");
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.exit_status, 0) << read_file("tv.err");
  // The 32 characters are the first line with its line end (10) and the fixed start of the second
  // (22); what follows is not compared.
  EXPECT_EQ(r.output.substr(0, 32), "Executing\nNormal termination at ");
}

}  // namespace
}  // namespace tv
