// The program started on the example case and on two sloped variants of it
// (the side arm joined by its downstream end, and the main arm's head joined
// to a segment inside the side arm) initialises and takes its time steps to
// a normal end. The variants are written from the example's control file
// with the branch card changed and a sloped grid; the run is cut to half a day.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

const std::filesystem::path kExample = std::filesystem::path(TV_EXAMPLES_DIR) / "reservoir";

bool example_complete() { return std::filesystem::exists(kExample / "bth.npt"); }

void copy_example() {
  for (const auto& entry : std::filesystem::directory_iterator(kExample))
    std::filesystem::copy_file(entry.path(), entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

// The control file with the data lines after the header labelled `label`
// replaced, one by one, by `lines`.
std::string replace_card(const std::string& text, const std::string& label, const std::vector<std::string>& lines) {
  std::istringstream in(text);
  std::string out, line;
  bool header_seen = false;
  std::size_t next = 0;
  while (std::getline(in, line)) {
    if (!header_seen && line.rfind(label, 0) == 0) {
      header_seen = true;
      out += line + "\n";
      continue;
    }
    if (header_seen && next < lines.size() && line.rfind(label.substr(0, 8), 0) == 0) {
      out += lines[next++];
      continue;
    }
    out += line + "\n";
  }
  return out;
}

// Half a day from the start.
std::string short_run(const std::string& text) {
  return replace_card(text, "TIME CON  ", {card_line("TIME CON", {"60.0", "60.5", "2024"})});
}

void expect_normal_end() {
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.exit_status, 0) << r.output << read_file("tv.err");
  EXPECT_NE(r.output.find("Normal termination"), std::string::npos) << r.output;
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
}

TEST(CaseInitialState, ExampleCaseReachesItsTimeSteps) {
  if (!example_complete()) GTEST_SKIP() << "the example case is not complete yet";
  ScratchDir dir;
  copy_example();
  write_file("tv_con.npt", short_run(read_file("tv_con.npt")));
  expect_normal_end();
}

TEST(CaseInitialState, SlopedVariantsReachTheirTimeSteps) {
  if (!example_complete()) GTEST_SKIP() << "the example case is not complete yet";
  // The main arm's head takes its flow from segment 13, a cell 116 m wide
  // and 600 m long, and books it there a step late: that coupling follows
  // the surfaces only for steps of the order of sqrt(Xc A_h / (g A_face)),
  // about 100 s (at 300 s it swings and empties segment 13), so that variant
  // keeps its steps below 120 s.
  struct Variant {
    const char* what;
    std::vector<std::string> branches;
    const char* dlt_max;
  } variants[] = {
      {"side arm joined by its downstream end",
       {card_line("BRANCH G", {"2", "9", "0", "0", "0", "0", "2", "0.0004"}),
        card_line("BRANCH G", {"12", "15", "0", "6", "0", "0", "2", "0.0010"})},
       nullptr},
      {"main arm's head joined inside the side arm",
       {card_line("BRANCH G", {"2", "9", "13", "0", "0", "0", "2", "0.0004"}),
        card_line("BRANCH G", {"12", "15", "0", "0", "0", "0", "2", "0.0010"})},
       "120.0"},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    ScratchDir dir;
    copy_example();
    std::string text = replace_card(short_run(read_file("tv_con.npt")), "BRANCH G      US", v.branches);
    if (v.dlt_max) text = replace_card(text, "DLT MAX   ", {card_line("DLT MAX", {v.dlt_max, v.dlt_max})});
    write_file("tv_con.npt", text);
    expect_normal_end();
  }
}

// A branch segment without width in layer 2 ends the run with one line in
// tv.err that names the bathymetry field.
TEST(CaseInitialState, BathymetryTheGridCannotHoldEndsWithItsErrorLine) {
  if (!example_complete()) GTEST_SKIP() << "the example case is not complete yet";
  ScratchDir dir;
  copy_example();
  std::string bth = read_file("bth.npt");
  const std::size_t at = bth.find("     0.0   208.0");
  ASSERT_NE(at, std::string::npos);
  bth.replace(at, 16, "     0.0     0.0");
  write_file("bth.npt", bth);
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_NE(r.exit_status, 0);
  EXPECT_EQ(r.output, "Input error - see tv.err\n");
  EXPECT_EQ(read_file("tv.err"),
            "Input error in bth.npt, line 28, columns 9-16, BATHYMETRY_WIDTH: segment 2 of branch 1 has no positive "
            "width in layer 2 \"     0.0\"\n");
}

}  // namespace
}  // namespace tv
