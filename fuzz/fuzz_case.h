// The working directory of a fuzz target of the input: a scratch directory
// with the bathymetry file and graph.npt of the smallest case, so that inputs
// near that case read on into those files. Dimensions are held to a small
// memory budget.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "input/read_input.h"

namespace tv_fuzz {

inline std::filesystem::path work_directory;

inline void write(const char* name, const std::string& text) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f << text;
}

inline std::string block(const char* header, int n, const char* value) {
  std::string t = std::string("\n") + header + "\n", line;
  for (int j = 1; j <= n; ++j) {
    std::string v = value;
    line += std::string(8 - v.size(), ' ') + v;
    if (j % 10 == 0 || j == n) {
      t += line + "\n";
      line.clear();
    }
  }
  return n > 0 ? t : t + "\n";
}

// One waterbody of one branch of segments 2-4, six layers: the smallest case.
inline void write_case_files() {
  std::string bth = "bathymetry of the smallest case\n";
  bth += block("DLX", 5, "1000.0") + block("ELWS", 5, "104.5") + block("PHI0", 5, "0.0") +
         block("FRIC", 5, "0.025") + block("H", 6, "1.0");
  // Widths of segments 2-4 in layers 2-5; the boundary segments and the
  // boundary layers above and below the grid have none.
  for (int i = 1; i <= 5; ++i) {
    const bool inner = i > 1 && i < 5;
    bth += std::string("\nB\n") + "     0.0" + (inner ? "    30.0    30.0    30.0    30.0" : "     0.0     0.0     0.0     0.0") +
           "     0.0\n";
  }
  write("bth1.npt", bth);
  std::string graph = "output variables\n\nhydrodynamics\n";
  auto line = [](const std::string& name) {
    std::string l = name;
    l.resize(44, ' ');
    return l + "(F10.3)       1.0     0.0     0.0     OFF\n";
  };
  for (int j = 1; j <= 15; ++j) graph += line("Field " + std::to_string(j) + ", m");
  graph += "\nstate variables\n";
  for (int j = 1; j <= 22; ++j) graph += line("Variable " + std::to_string(j) + ", g/m^3");
  graph += "\nderived\n";
  for (int j = 1; j <= 23; ++j) graph += line("Derived " + std::to_string(j) + ", mg/l");
  write("graph.npt", graph);
}

// Enter a fresh scratch directory, removed at exit, and write the case files.
inline void enter_work_directory() {
  char dir[] = "/tmp/tarnvale-fuzz-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  work_directory = dir;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(work_directory, ec);
  });
  write_case_files();
  tv::MODEL_MEMORY_LIMIT_BYTES = 256.0 * 1048576.0;
}

}  // namespace tv_fuzz
