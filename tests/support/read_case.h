// Test helper: write a case (control file, bathymetry files, graph.npt) into
// the current directory and run the input reader on it.
#pragma once

#include <string>

#include "common/errors.h"
#include "common/units.h"
#include "input/read_input.h"
#include "output/release_model_arrays.h"
#include "support/control_file.h"
#include "test_support.h"

namespace tv::testing {

inline void write_case(const ControlFile& c) {
  write_file("tv_con.npt", c.text());
  for (int w = 1; w <= c.shape().waterbodies; ++w)
    write_file("bth" + std::to_string(w) + ".npt", bathymetry_text(c.shape(), w));
  write_file("graph.npt", graph_text(c.shape().constituents()));
}

// Read the control file tv_con.npt of the current directory; returns the
// input error's tv.err line, or "" when the input was read. The model state
// stays for the caller to look at; release_case() frees it.
inline std::string read_current_case() {
  units::open(CONTROL_UNIT, "tv_con.npt", FileMode::read);
  std::string message;
  try {
    READ_INPUT();
  } catch (const InputError& e) {
    message = e.message();
  }
  units::close_all();
  return message;
}

// Lower the surface of the written case's bathymetry files from 104.5 m, above
// the top of layer 2, to 103.5 m inside it, so that a run that moves water
// writes no warning of a surface above layer 2.
inline void put_surface_inside_layer_2(const ControlFile& c) {
  for (int w = 1; w <= c.shape().waterbodies; ++w) {
    const std::string name = "bth" + std::to_string(w) + ".npt";
    std::string bth = read_file(name);
    for (std::size_t p = bth.find("   104.5"); p != std::string::npos; p = bth.find("   104.5", p))
      bth.replace(p, 8, "   103.5");
    write_file(name, bth);
  }
}

inline std::string read_case(const ControlFile& c) {
  write_case(c);
  return read_current_case();
}

inline void release_case() {
  units::close_all();
  RELEASE_MODEL_ARRAYS();
}

// Read a case and release it again; returns the error line or "".
inline std::string read_error(const ControlFile& c) {
  std::string m = read_case(c);
  release_case();
  return m;
}

}  // namespace tv::testing
