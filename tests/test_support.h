// Helpers shared by the tests: a scratch directory that is the current
// directory for the test's lifetime, and small file writers.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tv::testing {

class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/tarnvale-test-XXXXXX";
    path_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, old_;
};

inline void write_file(const std::string& name, const std::string& text) {
  std::ofstream f(name, std::ios::binary);
  f << text;
}

inline std::string read_file(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool exists(const std::string& name) { return std::filesystem::exists(name); }

// "" when two texts agree line for line, else the first line at which they
// differ, as each has it, named by the runs that wrote them.
inline std::string first_difference(const std::string& expected, const std::string& actual,
                                    const std::string& expected_run = "uninterrupted run",
                                    const std::string& actual_run = "restarted run") {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int n = 1;; ++n) {
    const bool more_e = static_cast<bool>(std::getline(e, le)), more_a = static_cast<bool>(std::getline(a, la));
    if (!more_e && !more_a) return "";
    if (le != la || more_e != more_a)
      return "line " + std::to_string(n) + ":\n  " + (more_e ? le : "(none)") + "\nin the " + expected_run +
             ", and\n  " + (more_a ? la : "(none)") + "\nin the " + actual_run;
  }
}

// A data line of a card: an 8-column label, then 8-column fields.
inline std::string card_line(const std::string& label, const std::vector<std::string>& fields) {
  std::string s = label;
  s.resize(8, ' ');
  for (const auto& f : fields) {
    std::string v = f;
    if (v.size() < 8) v = std::string(8 - v.size(), ' ') + v;  // right-justified
    s += v;
  }
  return s + "\n";
}

// Cards 0-4 of a control file: title, grid and threads, structure counts,
// group counts, date-list length.
struct DimensionCards {
  std::vector<std::string> card1{"1", "1", "3", "6", "1"};
  std::vector<std::string> card2{"0", "1", "0", "0", "0", "0", "0", "0"};
  std::vector<std::string> card3{"0", "0", "0", "0", "0", "0", "0"};
  std::vector<std::string> card4{"10"};
};

inline std::string control_file_head(const DimensionCards& d = {}) {
  std::string s = "TARNVALE control file written by the tests\n\n\n";
  for (int n = 1; n <= 10; ++n) s += "TITLE C  test case title line " + std::to_string(n) + "\n";
  s += "\nGRID      NWB     NBR     IMX     KMX  NTHREAD\n" + card_line("GRID", d.card1);
  s += "\nIN/OUTFL  NTR     NST     NIW     NWD     NGT     NSP     NPI     NPU\n" + card_line("IN/OUTFL", d.card2);
  s += "\nCONSTITU  NGC     NSS     NAL     NEP     NBOD    NMC     NZP\n" + card_line("CONSTITU", d.card3);
  s += "\nMISCELL NDAY\n" + card_line("MISCELL", d.card4);
  return s;
}

// el_obs.npt: three header lines and one record (day, a value, the observed
// elevation, a value, 12 columns each) beyond any run's end.
inline std::string observed_elevations() {
  return "observed elevations\nJDAY        ELEV1       ELEV2       ELEV3\n\n"
         "     99999.0       100.0       100.0       100.0\n";
}

}  // namespace tv::testing

#include <sys/wait.h>

namespace tv::testing {

struct ProgramResult {
  int exit_status = -1;
  std::string output;  // standard output
};

// Run the tarnvale program in the current directory (no shell), capturing its output.
inline ProgramResult run_program(const std::string& program) {
  ProgramResult r;
  const std::string out = "program-output.txt";
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::freopen(out.c_str(), "w", stdout);
    (void)f;
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.output = read_file(out);
  std::filesystem::remove(out);
  return r;
}

}  // namespace tv::testing
