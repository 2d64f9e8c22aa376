// Fuzz target of the input reader: any text as tv_con.npt must be read to its
// end or refused with an input error, never crash, hang, leak or touch memory
// outside its arrays. The bathymetry file and graph.npt of the smallest case
// stand in the working directory, so that inputs near that case read on into
// those files. Dimensions are held to a small memory budget.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/errors.h"
#include "common/units.h"
#include "input/read_input.h"
#include "output/release_model_arrays.h"

namespace {

std::filesystem::path work_directory;

void write(const char* name, const std::string& text) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f << text;
}

std::string block(const char* header, int n, const char* value) {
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
void write_case_files() {
  std::string bth = "bathymetry of the smallest case\n";
  bth += block("DLX", 5, "1000.0") + block("ELWS", 5, "104.5") + block("PHI0", 5, "0.0") +
         block("FRIC", 5, "0.025") + block("H", 6, "1.0");
  for (int i = 1; i <= 5; ++i) bth += block("B", 6, i == 1 || i == 5 ? "0.0" : "30.0");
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/tarnvale-fuzz-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  work_directory = dir;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(work_directory, ec);
  });
  write_case_files();
  tv::MODEL_MEMORY_LIMIT_BYTES = 256.0 * 1048576.0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  write("tv_con.npt", std::string(reinterpret_cast<const char*>(data), size));
  if (!tv::units::open(tv::CONTROL_UNIT, "tv_con.npt", tv::FileMode::read)) std::abort();
  try {
    tv::READ_INPUT();
  } catch (const tv::InputError&) {
    // a refused input is the reader's answer to a malformed file
  }
  tv::units::close_all();
  tv::RELEASE_MODEL_ARRAYS();
  return 0;
}
