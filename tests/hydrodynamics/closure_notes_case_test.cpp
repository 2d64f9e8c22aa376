// The once-per-run notes of the closures, through the program: a branch that
// slopes upwards under a closure whose friction velocity comes from the
// slope is named; the k-epsilon closures write nothing of the kind; the run
// goes on to its normal end.
#include <gtest/gtest.h>

#include <string>

#include "support/boundary_files.h"
#include "support/read_case.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

std::string upslope_note(const std::string& word) {
  return "Branch 1 slopes upwards: the closure \"" + word +
         "\" of waterbody 1 takes its friction velocity as for a level branch, from the shear of each column\n";
}

TEST(CaseClosureNotes, EachRunWritesItsNoteOnce) {
  const struct {
    const char* word;
    const char* slope;
    std::string note;
  } table[] = {
      {"     TKE", "-0.0001", ""},
      {"    TKE1", "-0.0001", ""},
      {"     RNG", "-0.0001", upslope_note("     RNG")},
      {"   PARAB", "-0.0001", upslope_note("   PARAB")},
      {"   PARAB", "0.0001", ""},
      {"    NICK", "-0.0001", ""},
  };
  for (const auto& c : table) {
    ScratchDir dir;
    ControlFile f;
    f.set(5, 1, 2, "60.2");  // several steps, one note
    f.set(21, 1, 1, c.word);
    f.set(11, 1, 8, c.slope);
    write_case(f);
    put_surface_inside_layer_2(f);
    write_boundary_files(f.shape());
    write_file("el_obs.npt", observed_elevations());
    ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_EQ(r.exit_status, 0) << c.word << c.slope;
    EXPECT_FALSE(exists("tv.err")) << c.word << c.slope;
    if (c.note.empty())
      EXPECT_FALSE(exists("tv.wrn")) << c.word << c.slope;
    else
      EXPECT_EQ(read_file("tv.wrn"), c.note) << c.word << c.slope;
  }
}

}  // namespace
}  // namespace tv
