// Test fixture writer: whole runs with structures, each written into the
// current directory (control file, bathymetry, boundary files, graph.npt,
// el_obs.npt). Basins have vertical walls, layers of 2 m over a floor at 0 m
// (layer 1 above the grid, layers 2-7 of water and headroom, layer 8 under the
// floor), still air, uniform temperature per waterbody and fresh water.
//
//   drain_case:  one basin of 1.0e6 m^2 (four segments of 500 m, 500 m wide),
//                closed upstream, draining over a free spillway at its
//                downstream end that leaves the model
//   two_basins:  two basins of 1.0e6 m^2 (two segments of 500 m, 1000 m
//                wide), each its own waterbody and branch, joined only by a
//                lateral gate or spillway from segment 3 into segment 7
#pragma once

#include <string>
#include <vector>

#include "support/boundary_files.h"
#include "support/control_file.h"
#include "support/hydro_cases.h"
#include "test_support.h"

namespace tv::testing {

constexpr int STRUCTURE_CASE_LAYERS = 8;
constexpr double STRUCTURE_CASE_LAYER = 2.0;

// A waterbody's bathymetry: segments of `length` at surface `surface`, each of
// its width in `widths` (0 for a boundary segment) over layers 2-7.
inline std::string segments_bathymetry(const std::vector<double>& widths, double length, double surface) {
  using hydro_detail::block;
  const std::size_t all = widths.size();
  std::string b = "Bathymetry written by the tests\n";
  b += block("DLX", std::vector<double>(all, length));
  b += block("ELWS", std::vector<double>(all, surface));
  b += block("PHI0", std::vector<double>(all, 0.0));
  b += block("FRIC", std::vector<double>(all, 0.03));
  b += block("H", std::vector<double>(STRUCTURE_CASE_LAYERS, STRUCTURE_CASE_LAYER));
  for (std::size_t i = 0; i < all; ++i) {
    std::vector<double> w(STRUCTURE_CASE_LAYERS, 0.0);
    for (int k = 2; k <= STRUCTURE_CASE_LAYERS - 1; ++k) w[static_cast<std::size_t>(k - 1)] = widths[i];
    b += block("SEGMENT " + std::to_string(i + 1), w);
  }
  return b;
}

// A basin's bathymetry: `n` segments of `length` and `width` between two
// boundary segments, all at surface `surface`.
inline std::string basin_bathymetry(int n, double length, double width, double surface) {
  std::vector<double> widths(static_cast<std::size_t>(n + 2), width);
  widths.front() = widths.back() = 0.0;
  return segments_bathymetry(widths, length, surface);
}

// The common cards: the default mixing-length closure, Manning friction, no
// fetch correction, wind measured at 10 m, both limits of the stable step off,
// and steps of at most `dlt` seconds from day 60 to `end`.
inline void structure_case_cards(ControlFile& f, double end, double dlt) {
  const CaseShape& s = f.shape();
  for (int w = 1; w <= s.waterbodies; ++w) {
    f.set(10, w, 1, "     OFF").set(10, w, 2, "     OFF");
    f.set(12, w, 3, "0.0");
    f.set(17, w, 5, "     OFF").set(17, w, 9, "10.0");
    f.set(21, w, 1, "  MIXLEN");
  }
  f.set(5, 1, 1, "60.0").set(5, 1, 2, fit8(end)).set(8, 1, 1, fit8(dlt));
}

// Still air over every waterbody, and the observed elevations.
inline void write_structure_case_files(const ControlFile& f) {
  const CaseShape& s = f.shape();
  write_file("tv_con.npt", f.text());
  write_file("graph.npt", graph_text(s.constituents()));
  write_file("el_obs.npt", observed_elevations());
  write_boundary_files(s);
  for (int w = 1; w <= s.waterbodies; ++w) {
    std::string met = "Meteorology\n\n\n";
    for (const char* day : {"0.0", "99999.0"})
      met += f8(day) + fit8(10.0) + fit8(5.0) + fit8(0.0) + fit8(0.0) + fit8(5.0) + "\n";
    write_file("met" + std::to_string(w) + ".npt", met);
  }
}

constexpr double DRAIN_AREA = 1.0e6;
constexpr double DRAIN_CREST = 9.5;
constexpr double DRAIN_START = 10.5;
constexpr double DRAIN_COEFF = 30.0;

inline ControlFile drain_case() {
  CaseShape s;
  s.segments_per_branch = 4;
  s.layers = STRUCTURE_CASE_LAYERS;
  s.spillways = 1;
  ControlFile f(s);
  structure_case_cards(f, 61.0, 600.0);
  // Over the crest at the end of the branch, out of the model; drawn from
  // every water layer.
  f.line(32, 1,
         data_line("SPILLWAY", {"5", "0", fit8(DRAIN_CREST), fit8(DRAIN_COEFF), "1.5", "0.0", "0.0", "    DOWN"}));
  f.set(33, 1, 5, "7");
  return f;
}

inline void write_drain_case(const ControlFile& f) {
  write_structure_case_files(f);
  write_file("bth1.npt", basin_bathymetry(4, 500.0, DRAIN_AREA / 2000.0, DRAIN_START));
}

// Two basins, each a waterbody of one branch of two segments: branch 1
// segments 2-3 at `surface1` and `t1` deg C, branch 2 segments 6-7 at
// `surface2` and `t2` deg C, one tracer (the generic constituent, state variable 2) at c1 and c2
// g/m^3. The gate (or spillway) runs laterally from segment 3 into segment 7
// with its crest at 8 m, drowned by the downstream level; reverse flow is
// placed between 11 and 7 m in segment 3.
enum class Link { gate, spillway };

struct TwoBasins {
  ControlFile control;
  double surface1, surface2;
  TwoBasins(Link link, double s1, double s2, double t1, double t2, double c1, double c2)
      : control(shape(link)), surface1(s1), surface2(s2) {
    ControlFile& f = control;
    structure_case_cards(f, 60.5, 300.0);
    f.set(13, 1, 1, fit8(t1)).set(13, 2, 1, fit8(t2));
    // The tracer: constituents on, the generic constituent active.
    f.set(94, 1, 1, "      ON");
    f.set(95, 2, 1, "      ON");
    f.set(98, 2, 1, fit8(c1)).set(98, 2, 2, fit8(c2));
    const std::vector<std::string> ends = {" DENSITY", "0.0", "0.0", "2", "7"};
    const std::vector<std::string> reverse = {" SPECIFY", "11.0", "7.0", "2", "7"};
    if (link == Link::gate) {
      f.line(36, 1,
             data_line("GATES", {"3", "7", "8.0", "50.0", "0.5", "1.0", "50.0", "0.5", "1.0", "     LAT"}));
      f.line(37, 1, data_line("GATE WEI", {"0.0", "0.0", "0.0", "0.0", "     OPN"}));
      f.line(38, 1, data_line("GATE UP", reverse));
      f.line(39, 1, data_line("GATE DN", ends));
    } else {
      f.line(32, 1, data_line("SPILLWAY", {"3", "7", "8.0", "50.0", "1.5", "50.0", "0.5", "     LAT"}));
      f.line(33, 1, data_line("SPILL UP", reverse));
      f.line(34, 1, data_line("SPILL DN", ends));
    }
  }
  static CaseShape shape(Link link) {
    CaseShape s;
    s.waterbodies = 2;
    s.branches = 2;
    s.segments_per_branch = 2;
    s.layers = STRUCTURE_CASE_LAYERS;
    s.generic = 1;
    (link == Link::gate ? s.gates : s.spillways) = 1;
    return s;
  }
  void write() const {
    write_structure_case_files(control);
    write_file("bth1.npt", basin_bathymetry(2, 500.0, 1000.0, surface1));
    write_file("bth2.npt", basin_bathymetry(2, 500.0, 1000.0, surface2));
    // The gate stands open at 1 m.
    write_file("qgt.npt", "gate openings\n\n\n" + f8("0.0") + f8("1.0") + "\n" + f8("99999.0") + f8("1.0") + "\n");
  }
};

// One waterbody of two closed branches of two segments of 500 m, 1000 m wide,
// at 10.5 m: branch 1 segments 2-3, branch 2 segments 6-7. At the end of
// branch 1 a gate following a flow series of 2 m^3/s feeds the first segment
// of branch 2, and a free spillway (crest 9.5 m, a1 = 30) its last segment.
inline ControlFile branch_end_case() {
  CaseShape s;
  s.branches = 2;
  s.segments_per_branch = 2;
  s.layers = STRUCTURE_CASE_LAYERS;
  s.gates = 1;
  s.spillways = 1;
  ControlFile f(s);
  structure_case_cards(f, 60.25, 300.0);
  f.line(32, 1, data_line("SPILLWAY", {"3", "7", "9.5", "30.0", "1.5", "0.0", "0.0", "    DOWN"}));
  f.set(33, 1, 5, "7");
  f.line(36, 1, data_line("GATES", {"3", "6", "8.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "    DOWN"}));
  f.set(37, 1, 5, "    FLOW");
  f.set(38, 1, 5, "7");
  return f;
}

inline void write_branch_end_case(const ControlFile& f) {
  write_structure_case_files(f);
  // Segments 1-8, the boundary segments 1, 4, 5 and 8 without width.
  write_file("bth1.npt", segments_bathymetry({0.0, 1000.0, 1000.0, 0.0, 0.0, 1000.0, 1000.0, 0.0}, 500.0, 10.5));
  write_file("qgt.npt", "gate flows\n\n\n" + f8("0.0") + f8("2.0") + "\n" + f8("99999.0") + f8("2.0") + "\n");
}

}  // namespace tv::testing
