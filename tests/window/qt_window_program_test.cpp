// The window program tarnvale-window as a user starts it: its exit status,
// its output files against those of the terminal program (under a German
// locale too) and a start without a display; and the terminal program,
// which links no toolkit.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/example_restart.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;
namespace fs = std::filesystem;

const char* const window_title = "TARNVALE V3.6 Run Status RZK";

// The program started in `dir` with the environment changes given
// ("NAME=value", or "NAME" to remove it); standard error goes to `err`.
pid_t start_program(const std::string& program, const fs::path& dir, const std::vector<std::string>& env,
                    const fs::path& err) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& e : env) {
      const auto eq = e.find('=');
      if (eq == std::string::npos)
        unsetenv(e.c_str());
      else
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

std::string command_output(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

template <class F>
bool wait_until(F done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool window_shown() { return !command_output(std::string("xdotool search --name '") + window_title + "'").empty(); }

struct Ended {
  bool exited = false;
  int status = -1;
  bool signalled = false;
};
Ended wait_for(pid_t pid, double seconds) {
  Ended e;
  int st = 0;
  const bool done = wait_until([&] { return waitpid(pid, &st, WNOHANG) == pid; }, seconds);
  if (!done) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
  }
  e.exited = WIFEXITED(st);
  e.status = e.exited ? WEXITSTATUS(st) : -1;
  e.signalled = WIFSIGNALED(st);
  return e;
}

// The files of a directory without the lines that carry the run stamp, the
// clock or the processor time.
std::map<std::string, std::string> comparable(const fs::path& dir, const std::vector<std::string>& skip) {
  static const std::regex stamp("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]|[0-9][0-9]/[0-9][0-9]/[0-9][0-9]|CPU");
  std::map<std::string, std::string> files;
  for (const auto& f : fs::directory_iterator(dir)) {
    const std::string name = f.path().filename().string();
    if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::string line, kept;
    while (std::getline(in, line))
      if (!std::regex_search(line, stamp)) kept += line + "\n";
    files[name] = kept;
  }
  return files;
}

void copy_example(const fs::path& to) {
  for (const auto& f : fs::directory_iterator(TV_EXAMPLES_DIR "/reservoir")) fs::copy_file(f.path(), to / f.path().filename());
}

bool german_locale_works() {
  return command_output("LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null") == ",\n";
}

// The example's last month: from day 89 it still writes the restart files
// of days 90 and 120.
void copy_example_month(const fs::path& to) {
  copy_example(to);
  const std::string name = (to / "tv_con.npt").string();
  std::string control = read_file(name);
  example_span(control, 89.0, 120.0);
  write_file(name, control);
}

// A run ends, the window stays: a close request then ends the program with
// that run's exit status. The files are those the terminal program writes.
TEST(CaseWindowProgram, ExitStatusIsThatOfTheLastRunAndTheFilesThoseOfTheTerminalProgram) {
  struct Case {
    const char* name;
    bool example;
    std::vector<std::string> env;
    int status;
  } cases[] = {{"example", true, {}, 0},
               {"example, German locale", true, {"LC_ALL=de_DE.UTF-8"}, 0},
               {"empty directory", false, {}, 1}};
  ScratchDir scratch;
  fs::create_directory("terminal");
  copy_example_month("terminal");
  // run_program works in the current directory.
  fs::current_path(scratch.path() / "terminal");
  const int terminal_status = run_program(TV_PROGRAM).exit_status;
  fs::current_path(scratch.path());
  ASSERT_EQ(terminal_status, 0);
  const auto without_restart_files =
      comparable(scratch.path() / "terminal", {"program-output.txt", "rso90.opt", "rso120.opt"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.env.empty() && !german_locale_works()) {
      ADD_FAILURE() << "de_DE.UTF-8 is missing (scripts/run-tests.sh makes it)";
      continue;
    }
    const fs::path dir = scratch.path() / "window";
    fs::remove_all(dir);
    fs::create_directory(dir);
    if (c.example) copy_example_month(dir);
    const pid_t pid = start_program(TV_WINDOW_PROGRAM, dir, c.env, scratch.path() / "stderr.txt");
    ASSERT_TRUE(wait_until(window_shown, 30.0));
    if (c.example) {
      ASSERT_TRUE(wait_until([&] { return read_file((dir / "snp.opt").string()).find("Total CPU runtime") != std::string::npos; },
                             300.0));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGTERM);
    const Ended e = wait_for(pid, 60.0);
    EXPECT_TRUE(e.exited);
    EXPECT_EQ(e.status, c.status);
    if (c.example) {
      // The restart files hold the processor times among their reals: they
      // are held to their size, every other file to its text.
      for (const char* rso : {"rso90.opt", "rso120.opt"})
        EXPECT_EQ(fs::file_size(dir / rso), fs::file_size(scratch.path() / "terminal" / rso));
      EXPECT_EQ(comparable(dir, {"rso90.opt", "rso120.opt"}), without_restart_files);
    } else {
      EXPECT_TRUE(fs::is_empty(dir));
    }
  }
}

TEST(CaseWindowProgram, WithoutADisplayItNamesTheTerminalProgramAndExitsNonZero) {
  ScratchDir scratch;
  copy_example(scratch.path());
  const pid_t pid = start_program(TV_WINDOW_PROGRAM, scratch.path(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                  scratch.path() / "stderr.txt");
  const Ended e = wait_for(pid, 30.0);
  EXPECT_TRUE(e.exited);
  EXPECT_NE(e.status, 0);
  const std::string err = read_file("stderr.txt");
  EXPECT_NE(err.find("cannot open the display"), std::string::npos) << err;
  EXPECT_NE(err.find("tarnvale"), std::string::npos);
  EXPECT_FALSE(fs::exists("snp.opt"));
}

// Whether process pid catches SIGINT (its handler is installed).
bool catches_interrupt(pid_t pid) {
  const std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
  const std::size_t at = status.find("SigCgt:");
  if (at == std::string::npos) return false;
  return (std::stoull(status.substr(at + 7), nullptr, 16) >> (SIGINT - 1)) & 1ULL;
}

// Ctrl-C while the window program is still starting its toolkit: it is
// caught from the first moment, no run is begun, nothing is written into the
// case's directory (no rso.opt either), and the program says why it ends.
TEST(CaseWindowProgram, AnInterruptBeforeTheRunEndsWithoutARunAndSaysSo) {
  ScratchDir scratch;
  const fs::path dir = scratch.path() / "case";
  fs::create_directory(dir);
  copy_example(dir);
  const auto inputs = comparable(dir, {});
  const pid_t pid = start_program(TV_WINDOW_PROGRAM, dir, {}, scratch.path() / "stderr.txt");
  // Polled closely: the toolkit's start takes far longer than one poll.
  for (int n = 0; n < 150000 && !catches_interrupt(pid); ++n) usleep(200);
  ASSERT_TRUE(catches_interrupt(pid));
  kill(pid, SIGINT);
  const Ended e = wait_for(pid, 60.0);
  EXPECT_TRUE(e.exited);
  EXPECT_NE(e.status, 0);  // no run ended
  EXPECT_NE(read_file((scratch.path() / "stderr.txt").string()).find("interrupted before the run started"),
            std::string::npos);
  EXPECT_EQ(comparable(dir, {}), inputs);
}

TEST(CaseWindowProgram, TheTerminalProgramLinksNoToolkit) {
  const std::string libraries = command_output(std::string("ldd ") + TV_PROGRAM);
  ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("Qt"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libxcb"), std::string::npos) << libraries;
}

}  // namespace
}  // namespace tv
