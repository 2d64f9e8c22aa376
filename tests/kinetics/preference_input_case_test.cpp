// The two-term ammonium preference needs a positive half-saturation wherever
// a group that takes up nitrogen is computed: a control file that gives it
// none ends with its one line in tv.err; one that cannot use it runs on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

// Constituents on with one algal and one epiphyton group; the algal group's
// state variable (position 12 without generic, solids and CBOD groups) is on.
ControlFile preference_case() {
  ControlFile c(CaseShape{.algae = 1, .epiphyton = 1});
  c.set(94, 1, 1, "ON");
  c.set(95, 12, 1, "ON");
  c.set(112, 1, 7, "2");
  c.set(117, 1, 3, "2");
  return c;
}

std::string refusal(const ControlFile& c, int card, const char* columns, const char* name, const char* found) {
  return "Input error in tv_con.npt, line " + std::to_string(c.line_number(card)) + ", columns " + columns + ", " +
         name + ": the two-term ammonium preference (option 2) needs a half-saturation above 0 g/m^3 \"" + found +
         "\"";
}

TEST(CaseAmmoniumPreferenceInput, ZeroHalfSaturationEndsWithItsLine) {
  ScratchDir dir;
  ControlFile c = preference_case();
  c.set(5, 1, 2, "60.0");
  c.set(112, 1, 8, "0.0");
  write_case(c);
  write_file("el_obs.npt", observed_elevations());
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_NE(r.exit_status, 0);
  EXPECT_EQ(r.output, "Input error - see tv.err\n");
  EXPECT_EQ(read_file("tv.err"),
            refusal(c, 112, "65-72", "ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION", "     0.0") + "\n");
}

TEST(CaseAmmoniumPreferenceInput, EachGroupKindAndWhatMayStand) {
  ScratchDir dir;
  struct Row {
    const char* what;
    std::function<void(ControlFile&)> change;
    std::function<std::string(const ControlFile&)> line;
  };
  const Row rows[] = {
      {"sound preferences", [](ControlFile&) {}, [](const ControlFile&) { return std::string(); }},
      {"an epiphyton group on with a negative half-saturation",
       [](ControlFile& c) {
         c.set(113, 1, 1, "ON");
         c.set(117, 1, 4, "-0.1");
       },
       [](const ControlFile& c) {
         return refusal(c, 117, "33-40", "EPIPHYTON_AMMONIUM_PREFERENCE_HALF_SATURATION", "    -0.1");
       }},
      {"an epiphyton group that is off", [](ControlFile& c) { c.set(117, 1, 4, "0.0"); },
       [](const ControlFile&) { return std::string(); }},
      {"an algal group that takes no nitrogen",
       [](ControlFile& c) {
         c.set(110, 1, 7, "0.0");
         c.set(112, 1, 8, "0.0");
       },
       [](const ControlFile&) { return std::string(); }},
      {"an algal group on without a saturating light", [](ControlFile& c) { c.set(110, 1, 9, "0.0"); },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + std::to_string(c.line_number(110)) +
                ", columns 73-80, ALGAL_LIGHT_SATURATION: the saturating light of an algal group that is on must be "
                "above 0 W/m^2 \"     0.0\"";
       }},
      {"the simple form needs no half-saturation",
       [](ControlFile& c) {
         c.set(112, 1, 7, "1");
         c.set(112, 1, 8, "0.0");
       },
       [](const ControlFile&) { return std::string(); }},
  };
  for (const Row& r : rows) {
    ControlFile c = preference_case();
    r.change(c);
    EXPECT_EQ(read_error(c), r.line(c)) << r.what;
  }
}

}  // namespace
}  // namespace tv
