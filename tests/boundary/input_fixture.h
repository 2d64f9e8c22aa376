// Test helper for the time-varying inputs: a small model (dimensions, branch
// and segment ranges, wind heights, file names) with the model arrays sized,
// and writers for the input files, so that a test builds the files it needs in
// a scratch directory and runs the real operations over them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "boundary/input_files.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/file_names.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/unit_numbers.h"
#include "common/units.h"
#include "support/dimension_setup.h"
#include "test_support.h"

namespace tv::test {

// An 8-column field holding v as written (right-justified).
inline std::string field(const std::string& v) {
  return v.size() >= 8 ? v.substr(0, 8) : std::string(8 - v.size(), ' ') + v;
}
inline std::string field(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%8.3f", v);
  return buf;
}

inline const char* HEADER = "header line 1\nheader line 2\nheader line 3\n";

// A file of records, each one line: the day, then the values in 8-column fields.
inline std::string one_line_records(const std::vector<std::vector<double>>& records) {
  std::string s = HEADER;
  for (const auto& r : records) {
    for (double v : r) s += field(v);
    s += "\n";
  }
  return s;
}

// A file of records laid out as a list over lines: day and up to 9 values on
// the first line, 9 more on each further line behind 8 unread columns.
inline std::string list_over_lines_records(const std::vector<std::vector<double>>& records) {
  std::string s = HEADER;
  for (const auto& r : records) {
    s += field(r[0]);
    for (std::size_t j = 1; j < r.size(); ++j) {
      if (j > 1 && (j - 1) % 9 == 0) {
        s += '\n';
        s.append(8, ' ');
      }
      s += field(r[j]);
    }
    s += "\n";
  }
  return s;
}

// A shade file: one line per segment with a shade factor of 1 and zeros elsewhere.
inline std::string shade_file(int nsegments) {
  std::string s = HEADER;
  for (int i = 1; i <= nsegments; ++i) s += field(std::to_string(i)) + field(1.0) + "\n";
  return s;
}

// The smallest model the inputs need: one waterbody of one branch over the
// segments 2..nsegments-1, every layer of every segment active down to kbot.
struct InputModel {
  testing::DimensionTuple d;
  int kbot = 3;
  int input_unit_start = 57;

  InputModel() {
    d.waterbodies = 1;
    d.branches = 1;
    d.segments = 5;
    d.layers = 5;
  }

  // Size everything and give the branch, the wind heights and the file names.
  void build() {
    testing::set_dimensions_and_layout(d);
    allocate_model_arrays();
    QSTR.allocate(NSTRUCTMAX, NBRANCHES);
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      FIRST_BRANCH(jw) = jw;
      LAST_BRANCH(jw) = jw == NWATERBODIES ? NBRANCHES : jw;
      WIND_HEIGHT(jw) = 2.0;
      WIND_ROUGHNESS_HEIGHT(jw) = 0.003;
      METEOROLOGY_FILE(jw) = "met" + std::to_string(jw) + ".npt";
      EXTINCTION_FILE(jw) = "ext" + std::to_string(jw) + ".npt";
    }
    for (int jb = 1; jb <= NBRANCHES; ++jb) {
      BRANCH_UP_SEGMENT(jb) = 2;
      BRANCH_DOWN_SEGMENT(jb) = NSEGMENTS - 1;
      CUS(jb) = 2;
      const std::string b = std::to_string(jb);
      INFLOW_FILE(jb) = "qin" + b + ".npt";
      INFLOW_TEMPERATURE_FILE(jb) = "tin" + b + ".npt";
      INFLOW_CONCENTRATION_FILE(jb) = "cin" + b + ".npt";
      OUTFLOW_FILE(jb) = "qot" + b + ".npt";
      PRECIPITATION_FILE(jb) = "pre" + b + ".npt";
      PRECIPITATION_TEMPERATURE_FILE(jb) = "tpr" + b + ".npt";
      PRECIPITATION_CONCENTRATION_FILE(jb) = "cpr" + b + ".npt";
      DISTRIBUTED_TRIBUTARY_FILE(jb) = "qdt" + b + ".npt";
      DISTRIBUTED_TRIBUTARY_TEMPERATURE_FILE(jb) = "tdt" + b + ".npt";
      DISTRIBUTED_TRIBUTARY_CONCENTRATION_FILE(jb) = "cdt" + b + ".npt";
      UPSTREAM_HEAD_FILE(jb) = "euh" + b + ".npt";
      UPSTREAM_HEAD_TEMPERATURE_FILE(jb) = "tuh" + b + ".npt";
      UPSTREAM_HEAD_CONCENTRATION_FILE(jb) = "cuh" + b + ".npt";
      DOWNSTREAM_HEAD_FILE(jb) = "edh" + b + ".npt";
      DOWNSTREAM_HEAD_TEMPERATURE_FILE(jb) = "tdh" + b + ".npt";
      DOWNSTREAM_HEAD_CONCENTRATION_FILE(jb) = "cdh" + b + ".npt";
    }
    for (int jt = 1; jt <= NTRIBUTARIES; ++jt) {
      const std::string t = std::to_string(jt);
      TRIBUTARY_FILE(jt) = "qtr" + t + ".npt";
      TRIBUTARY_TEMPERATURE_FILE(jt) = "ttr" + t + ".npt";
      TRIBUTARY_CONCENTRATION_FILE(jt) = "ctr" + t + ".npt";
    }
    for (int i = 1; i <= NSEGMENTS; ++i) KBOT(i) = kbot;
    // the surface layer of the state reset: the interpolation carries a
    // file's light extinction into the cells from it down
    WATERBODY_SURFACE_LAYER.fill(2);
    SHADE_FILE = "shade.npt";
    WIND_SHELTER_FILE = "wsc.npt";
    WITHDRAWAL_FILE = "qwd.npt";
    GATE_FILE = "gate.npt";
    TRIBUTARIES_PRESENT = NTRIBUTARIES > 0;
    GATES_PRESENT = NGATES > 0;
    INPUT_UNIT_START = input_unit_start;
  }

  // The files every run opens: shade, wind sheltering (coefficient 1 from day
  // 0 on) and a meteorology file per waterbody with the given records.
  void write_surface_files(const std::vector<std::vector<double>>& meteorology) const {
    using tv::testing::write_file;
    write_file("shade.npt", shade_file(d.segments));
    std::vector<double> shelter(static_cast<std::size_t>(d.segments) + 1, 1.0);
    shelter[0] = 0.0;
    std::vector<double> later = shelter;
    later[0] = 1000.0;
    write_file("wsc.npt", list_over_lines_records({shelter, later}));
    for (int jw = 1; jw <= d.waterbodies; ++jw)
      write_file("met" + std::to_string(jw) + ".npt", one_line_records(meteorology));
  }
};

// Everything the inputs and the model arrays hold, released and reset, so that
// the next test starts clean.
inline void release_inputs() {
  units::close_all();
  RELEASE_INPUT_ARRAYS();
  release_model_arrays();
  QSTR.release();
  CONSTITUENTS_ON = false;
  TRIBUTARIES_PRESENT = false;
  GATES_PRESENT = false;
  NACTIVE_CONSTITUENTS = 0;
  WARNING_WRITTEN = false;
  JDAY = 0.0;
}

}  // namespace tv::test
