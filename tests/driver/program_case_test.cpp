// The program run in a directory, as a modeller starts it: the status texts it
// prints, the files it leaves and its exit status.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "support/boundary_files.h"
#include "support/read_case.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(CaseProgram, EmptyDirectoryCannotOpenControlFile) {
  ScratchDir dir;
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.output, "Could not open tv_con.npt\n");
  EXPECT_NE(r.exit_status, 0);
  EXPECT_FALSE(exists("tv.err"));
  EXPECT_FALSE(exists("tv.wrn"));
}

TEST(CaseProgram, MalformedCardEndsWithItsErrorLine) {
  ScratchDir dir;
  DimensionCards d;
  d.card1 = {"1", "x1", "3", "6", "1"};
  write_file("tv_con.npt", control_file_head(d));
  write_file("el_obs.npt", observed_elevations());
  write_file("tv.wrn", "left from an earlier run\n");
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_NE(r.exit_status, 0);
  EXPECT_EQ(r.output, "Input error - see tv.err\n");  // before "Executing": the input never read
  EXPECT_EQ(read_file("tv.err"),
            "Input error in tv_con.npt, line 16, columns 17-24, NBRANCHES: not an integer \"      x1\"\n");
  EXPECT_FALSE(exists("tv.wrn"));  // no warning in this run
}

TEST(CaseProgram, MinimalCaseRunsToNormalTermination) {
  ScratchDir dir;
  ControlFile c;
  c.set(5, 1, 2, "60.0");  // the run ends on its start day, after one step
  write_case(c);
  put_surface_inside_layer_2(c);  // a surface above layer 2 is warned about
  write_boundary_files(c.shape());
  write_file("el_obs.npt", observed_elevations());
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.output.substr(0, 10), "Executing\n");
  EXPECT_EQ(r.output.substr(10, 22), "Normal termination at ");
  EXPECT_FALSE(exists("tv.err"));
  EXPECT_FALSE(exists("tv.wrn"));
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Ctrl-C is the Stop button: the run ends after the step under way with the
// stop text and rso.opt, and the program exits with status 0.
TEST(CaseProgram, InterruptStopsTheRunAfterItsStep) {
  using namespace tv::testing;
  ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  // One-second steps make the run long enough to be interrupted.
  std::string control = read_file("tv_con.npt");
  const std::string steps = "DLT MAX   3600.0  1800.0";
  ASSERT_NE(control.find(steps), std::string::npos);
  control.replace(control.find(steps), steps.size(), "DLT MAX      1.0     1.0");
  write_file("tv_con.npt", control);

  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::freopen("program-output.txt", "w", stdout);
    (void)f;
    execl(TV_PROGRAM, TV_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Interrupt once the run is executing; kill it if it ignores the interrupt.
  for (int n = 0; n < 200 && read_file("program-output.txt").find("Executing") == std::string::npos; ++n)
    usleep(50000);
  kill(pid, SIGINT);
  int status = 0;
  for (int n = 0; n < 400 && waitpid(pid, &status, WNOHANG) == 0; ++n) usleep(50000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the run did not stop after the interrupt";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string out = read_file("program-output.txt");
  EXPECT_NE(out.find("Executing\nExecution stopped at "), std::string::npos) << out;
  EXPECT_TRUE(exists("rso.opt"));
  EXPECT_FALSE(exists("tv.err"));
}

// Whether process pid catches SIGINT (its handler is installed).
bool catches_interrupt(pid_t pid) {
  const std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
  const std::size_t at = status.find("SigCgt:");
  if (at == std::string::npos) return false;
  const unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
  return (mask >> (SIGINT - 1)) & 1ULL;
}

// Ctrl-C at the first moment the program can take it, long before its first
// step: it is never lost (the program clears its stop flag before it
// installs the handler), the run stops at its first step head with the
// initial state in rso.opt, and the program exits with status 0.
TEST(CaseProgram, InterruptAtTheStartStopsTheRunCleanly) {
  using namespace tv::testing;
  ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::freopen("program-output.txt", "w", stdout);
    (void)f;
    execl(TV_PROGRAM, TV_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int n = 0; n < 20000 && !catches_interrupt(pid); ++n) usleep(100);
  ASSERT_TRUE(catches_interrupt(pid));
  kill(pid, SIGINT);
  int status = 0;
  for (int n = 0; n < 600 && waitpid(pid, &status, WNOHANG) == 0; ++n) usleep(50000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the run did not stop after the interrupt";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string out = read_file("program-output.txt");
  EXPECT_EQ(out.rfind("Executing\nExecution stopped at ", 0), 0u) << out;
  EXPECT_TRUE(exists("rso.opt"));
  EXPECT_FALSE(exists("tv.err"));
  // No step was taken: the snapshot holds no step after the start.
  EXPECT_EQ(read_file("tsr_1_seg9.opt").find("    60.042"), std::string::npos);
}

}  // namespace
}  // namespace tv
