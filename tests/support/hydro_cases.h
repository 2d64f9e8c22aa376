// Test fixture writer: the small hydrodynamic cases that a modeller checks a
// hydrodynamic model with, each written as a whole run (control file,
// bathymetry, boundary files, graph.npt, el_obs.npt) into the current
// directory. Every case but the last is one waterbody of one branch; all are
// at a uniform 10 deg C with fresh water, no heat exchange and no
// constituents, so that the density is uniform.
//
//   lake_at_rest:  closed basin 10 km x 1 km x 10 m, flat surface, no wind
//   seiche:        the same basin with its surface tilted by a half cosine
//   wind_setup:    the same basin under a steady 10 m/s wind along its axis
//   uniform_flow:  one-layer channel 20 m wide on a slope of 1e-4, Manning
//                  n 0.03, fed upstream and held at normal depth downstream
//   drawdown:      the basin drained through an external head far below its
//                  surface, so that a long step empties its last segment
//   keps_channel:  a wide channel 5 m deep in ten layers, Chezy C 50 on a
//                  slope of 1e-4, under the k-epsilon closure, fed upstream
//                  and held at normal depth downstream
//   two_waterbodies: a channel of two waterbodies with layers of 1 m and
//                  1.5 m, joined by an internal head or a continued branch,
//                  10 m^3/s in and 10 m^3/s out
//
// The closed basins have 20 segments of 500 m and 10 water layers of 1 m
// (layers 3-12 over a floor at elevation 0) under one empty layer of the same
// width (layer 2), so that a surface that rises above the top of the water
// layers stays in a cell of the same width instead of reaching layer 2's
// limit. Written from the layout of the files alone.
#pragma once

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "support/boundary_files.h"
#include "support/control_file.h"
#include "test_support.h"

namespace tv::testing {

// A real in an 8-column field with as many decimals as fit (at most 6).
inline std::string fit8(double v) {
  char buf[64];
  for (int d = 6; d >= 0; --d) {
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    if (std::string(buf).size() <= 8) return f8(buf);
  }
  std::snprintf(buf, sizeof buf, "%.2e", v);
  return f8(buf);
}

// One hydrodynamic case: the control file and what its other files hold.
struct HydroCase {
  ControlFile control;
  // Per segment of the waterbody's range (boundary segments included), m.
  std::vector<double> lengths, surface, orientation, friction;
  std::vector<double> layer_heights;        // per layer, m
  std::vector<std::vector<double>> widths;  // per segment, per layer, m
  // Weather: wind speed at WINDH (m/s) and its direction (rad).
  double wind_speed = 0.0, wind_direction = 0.0;
  // Branch inflow (m^3/s) and its temperature; external downstream head (m).
  double inflow = 0.0, inflow_temperature = 10.0;
  double downstream_head = 0.0;

  explicit HydroCase(const CaseShape& s) : control(s) {}
  const CaseShape& shape() const { return control.shape(); }
  int segments() const { return shape().segments(); }
  int layers() const { return shape().layers; }

  // Julian days of the run (card 5) and the time-step schedule (cards 6-9).
  HydroCase& days(double start, double end) {
    control.set(5, 1, 1, fit8(start)).set(5, 1, 2, fit8(end));
    return *this;
  }
  HydroCase& steps(double dlt_max, double dlt_min = 1.0, double fraction = 0.9) {
    control.set(6, 1, 2, fit8(dlt_min)).set(8, 1, 1, fit8(dlt_max)).set(9, 1, 1, fit8(fraction));
    return *this;
  }
  // Both limits of the stable step (card 10) on or off.
  HydroCase& limits(bool viscosity, bool celerity) {
    control.set(10, 1, 1, viscosity ? "      ON" : "     OFF").set(10, 1, 2, celerity ? "      ON" : "     OFF");
    return *this;
  }

  void write() const;
};

namespace hydro_detail {

inline std::string block(const std::string& header, const std::vector<double>& v) {
  std::string t = "\n" + header + "\n", line;
  for (std::size_t j = 0; j < v.size(); ++j) {
    line += fit8(v[j]);
    if ((j + 1) % 10 == 0) {
      t += line + "\n";
      line.clear();
    }
  }
  if (!line.empty() || v.empty()) t += line + "\n";
  return t;
}

inline std::string series_header(const std::string& what) { return what + ", written by the tests\n\n\n"; }

// A file of one value per record, steady over any run.
inline std::string steady_value(const std::string& what, double v) {
  return series_header(what) + f8("0.0") + fit8(v) + "\n" + f8("99999.0") + fit8(v) + "\n";
}

// A file of a list per record (9 values a line, columns 1-8 of further lines
// not read), steady over any run.
inline std::string steady_list(const std::string& what, const std::vector<double>& v) {
  std::string t = series_header(what);
  for (const char* day : {"0.0", "99999.0"}) {
    t += f8(day);
    for (std::size_t j = 0; j < v.size(); ++j) {
      if (j > 0 && j % 9 == 0) t += "\n        ";
      t += fit8(v[j]);
    }
    t += "\n";
  }
  return t;
}

}  // namespace hydro_detail

#ifdef TV_TEST_SUPPORT_BODIES
void HydroCase::write() const {
  using namespace hydro_detail;
  const CaseShape& s = shape();
  write_file("tv_con.npt", control.text());
  write_file("graph.npt", graph_text(s.constituents()));
  write_file("el_obs.npt", observed_elevations());

  std::string b = "Bathymetry written by the tests\n";
  b += block("DLX", lengths);
  b += block("ELWS", surface);
  b += block("PHI0", orientation);
  b += block("FRIC", friction);
  b += block("H", layer_heights);
  for (std::size_t i = 0; i < widths.size(); ++i) b += block("SEGMENT " + std::to_string(i + 1), widths[i]);
  write_file("bth1.npt", b);

  // Weather: air 10, dew point 5, the wind, cloud 5; no short wave from file.
  std::string met = series_header("Meteorology");
  for (const char* day : {"0.0", "99999.0"})
    met += f8(day) + fit8(10.0) + fit8(5.0) + fit8(wind_speed) + fit8(wind_direction) + fit8(5.0) + "\n";
  write_file("met1.npt", met);
  write_file("wsc.npt", steady_list("Wind sheltering", std::vector<double>(static_cast<std::size_t>(segments()), 1.0)));
  std::string shade = series_header("Shade");
  for (int i = 1; i <= segments(); ++i) shade += "SEG     " + f8("1.0") + "\n";
  write_file("shd.npt", shade);

  const std::string none = series_header("No flow") + f8("0.0") + "\n" + f8("99999.0") + "\n";
  for (const char* name : {"ext1.npt", "qwd.npt", "qgt.npt", "cin_br1.npt", "qot_br1.npt", "qdt_br1.npt",
                           "tdt_br1.npt", "cdt_br1.npt", "pre_br1.npt", "tpr_br1.npt", "cpr_br1.npt"})
    write_file(name, none);
  write_file("qin_br1.npt", steady_value("Branch inflow", inflow));
  write_file("tin_br1.npt", steady_value("Branch inflow temperature", inflow_temperature));
  // The external downstream head and its temperature profile (layers 2 to
  // the bottom layer of the boundary segment, which is that of the last
  // segment).
  const std::vector<double>& last = widths[widths.size() - 2];
  int kbot = 1;
  while (kbot + 1 <= layers() - 1 && last[static_cast<std::size_t>(kbot)] > 0.0) ++kbot;
  write_file("edh_br1.npt", steady_value("Downstream head", downstream_head));
  write_file("tdh_br1.npt", steady_list("Downstream head temperature",
                                        std::vector<double>(static_cast<std::size_t>(std::max(0, kbot - 1)), 10.0)));
}
#endif

// The common cards of the cases: one branch of the shape, uniform 10 deg C,
// the default mixing-length closure with implicit vertical viscosity,
// Manning friction, no wind-fetch correction, wind measured at 10 m.
inline HydroCase hydro_case(int segments, int layers, double bottom, double slope, int up_head, int down_head,
                            int tributaries = 0, int withdrawals = 0) {
  CaseShape s;
  s.segments_per_branch = segments;
  s.layers = layers;
  s.tributaries = tributaries;
  s.withdrawals = withdrawals;
  HydroCase c(s);
  ControlFile& f = c.control;
  f.line(11, 1,
         data_line("BRANCH G", {"2", std::to_string(1 + segments), std::to_string(up_head), std::to_string(down_head),
                                "0", "0", "1", fit8(slope)}));
  f.set(12, 1, 3, fit8(bottom));
  f.set(15, 1, 4, "     OFF");   // no heat exchange: the water keeps its uniform temperature
  f.set(17, 1, 5, "     OFF");   // no fetch correction
  f.set(17, 1, 9, "10.0");       // wind measured at 10 m
  f.set(21, 1, 1, "  MIXLEN");   // a word of no closure of its own: the default mixing length
  const int n = s.segments();
  c.lengths.assign(static_cast<std::size_t>(n), 1000.0);
  c.surface.assign(static_cast<std::size_t>(n), 0.0);
  c.orientation.assign(static_cast<std::size_t>(n), 0.0);
  c.friction.assign(static_cast<std::size_t>(n), 0.03);
  c.layer_heights.assign(static_cast<std::size_t>(layers), 1.0);
  c.widths.assign(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(layers), 0.0));
  return c;
}

// Geometry of the closed basins.
constexpr int BASIN_SEGMENTS = 20;
constexpr int BASIN_LAYERS = 13;             // 1 above, 2 headroom, 3-12 water, 13 under the floor
constexpr double BASIN_SEGMENT_LENGTH = 500.0;
constexpr double BASIN_WIDTH = 1000.0;
constexpr double BASIN_DEPTH = 10.0;
constexpr double BASIN_LENGTH = BASIN_SEGMENTS * BASIN_SEGMENT_LENGTH;

// Distance of the centre of segment i (2 .. 21) from the basin's upstream end, m.
inline double basin_centre(int i) { return (i - 1.5) * BASIN_SEGMENT_LENGTH; }

inline HydroCase closed_basin() {
  HydroCase c = hydro_case(BASIN_SEGMENTS, BASIN_LAYERS, 0.0, 0.0, 0, 0);
  for (std::size_t i = 0; i < c.lengths.size(); ++i) {
    c.lengths[i] = BASIN_SEGMENT_LENGTH;
    c.surface[i] = BASIN_DEPTH;
    if (i == 0 || i + 1 == c.lengths.size()) continue;  // the boundary segments take their neighbours' widths
    for (int k = 2; k <= BASIN_LAYERS - 1; ++k) c.widths[i][static_cast<std::size_t>(k - 1)] = BASIN_WIDTH;
  }
  c.days(60.0, 61.0).steps(600.0);
  return c;
}

// Still water: no wind, no flow, both limits of the stable step off.
inline HydroCase lake_at_rest() {
  HydroCase c = closed_basin();
  c.limits(false, false);
  return c;
}

// The surface tilted by a cosine of the basin's first mode, amplitude a (m):
// up at the upstream end, down at the downstream end; the mean stays at 10 m.
inline HydroCase seiche(double a = 0.05) {
  HydroCase c = closed_basin();
  for (int i = 2; i <= BASIN_SEGMENTS + 1; ++i)
    c.surface[static_cast<std::size_t>(i - 1)] = BASIN_DEPTH + a * std::cos(std::numbers::pi * basin_centre(i) / BASIN_LENGTH);
  c.surface.front() = c.surface[1];
  c.surface.back() = c.surface[c.surface.size() - 2];
  c.steps(60.0).days(60.0, 60.0 + 6.0 * 2019.0 / 86400.0);
  return c;
}

// A steady wind of 10 m/s along the axis, blowing downstream.
inline HydroCase wind_setup() {
  HydroCase c = closed_basin();
  c.wind_speed = 10.0;
  c.wind_direction = 0.0;
  c.steps(120.0).days(60.0, 62.0);
  return c;
}

// Geometry of the uniform-flow channel: 10 segments of 1 km; layer 2 is 1 m
// of headroom above the one water layer 3 of 2 m; the bed of the last
// segment lies at 100 m.
constexpr int CHANNEL_SEGMENTS = 10;
constexpr double CHANNEL_WIDTH = 20.0;
constexpr double CHANNEL_DEPTH = 2.0;
constexpr double CHANNEL_SLOPE = 1.0e-4;
constexpr double CHANNEL_BED = 100.0;
constexpr double CHANNEL_FLOW = 18.743;  // Manning's discharge at 2 m depth

inline HydroCase uniform_flow() {
  HydroCase c = hydro_case(CHANNEL_SEGMENTS, 4, CHANNEL_BED, CHANNEL_SLOPE, 0, -1);
  c.layer_heights = {1.0, 1.0, CHANNEL_DEPTH, 1.0};
  const int n = CHANNEL_SEGMENTS + 2;
  for (int i = 1; i <= n; ++i) {
    const std::size_t j = static_cast<std::size_t>(i - 1);
    // The bed falls by the slope over each segment; the upstream boundary
    // segment is level with the first segment, the downstream one a segment
    // further down.
    const int from_last = CHANNEL_SEGMENTS + 1 - std::max(i, 2);
    c.surface[j] = CHANNEL_BED + CHANNEL_SLOPE * 1000.0 * from_last + CHANNEL_DEPTH;
    if (i == 1 || i == n) continue;
    c.widths[j] = {0.0, CHANNEL_WIDTH, CHANNEL_WIDTH, 0.0};
  }
  c.inflow = CHANNEL_FLOW;
  // Normal depth at the downstream face of the last segment.
  c.downstream_head = CHANNEL_BED - CHANNEL_SLOPE * 500.0 + CHANNEL_DEPTH;
  c.steps(300.0).days(60.0, 62.0);
  return c;
}

// Geometry of the k-epsilon channel: 1000 m wide and 5 m deep in ten water
// layers of 0.5 m (layers 3-12, under layer 2 of headroom), Chezy C 50 on a
// slope of 1e-4, the bed of the last segment at 100 m. The flow is about the
// depth-mean velocity of a log profile whose bed cell carries Chezy's
// velocity sqrt(h S) C = 1.118 m/s.
constexpr int KEPS_SEGMENTS = 8;
constexpr int KEPS_LAYERS = 13;  // 1 above, 2 headroom, 3-12 water, 13 under the floor
constexpr double KEPS_SEGMENT_LENGTH = 500.0;
constexpr double KEPS_WIDTH = 1000.0;
constexpr double KEPS_DEPTH = 5.0;
constexpr double KEPS_LAYER = 0.5;
constexpr double KEPS_SLOPE = 1.0e-4;
constexpr double KEPS_CHEZY = 50.0;
constexpr double KEPS_BED = 100.0;
constexpr double KEPS_FLOW = 7.4e3;
constexpr double KEPS_HOURS = 3.0;  // long enough for the start-up slosh to die out

inline HydroCase keps_channel() {
  HydroCase c = hydro_case(KEPS_SEGMENTS, KEPS_LAYERS, KEPS_BED, KEPS_SLOPE, 0, -1);
  c.control.set(20, 1, 7, "    CHEZ");  // any word but "    MANN": Chezy coefficients
  c.control.set(21, 1, 1, "     TKE");
  c.layer_heights.assign(static_cast<std::size_t>(KEPS_LAYERS), KEPS_LAYER);
  const int n = KEPS_SEGMENTS + 2;
  for (int i = 1; i <= n; ++i) {
    const std::size_t j = static_cast<std::size_t>(i - 1);
    c.lengths[j] = KEPS_SEGMENT_LENGTH;
    c.friction[j] = KEPS_CHEZY;
    // the bed falls by the slope over each segment, as in uniform_flow
    const int from_last = KEPS_SEGMENTS + 1 - std::max(i, 2);
    c.surface[j] = KEPS_BED + KEPS_SLOPE * KEPS_SEGMENT_LENGTH * from_last + KEPS_DEPTH;
    if (i == 1 || i == n) continue;
    for (int k = 2; k <= KEPS_LAYERS - 1; ++k) c.widths[j][static_cast<std::size_t>(k - 1)] = KEPS_WIDTH;
  }
  c.inflow = KEPS_FLOW;
  // normal depth at the downstream face of the last segment
  c.downstream_head = KEPS_BED - KEPS_SLOPE * KEPS_SEGMENT_LENGTH * 0.5 + KEPS_DEPTH;
  c.steps(2.0, 1.0).days(60.0, 60.0 + KEPS_HOURS / 24.0);
  return c;
}

// The basin with an external head 5 m below its surface at its downstream
// end: a step of dlt_max seconds drains its last segment below its surface
// layer.
inline HydroCase drawdown(double dlt_max, double dlt_min) {
  HydroCase c = hydro_case(BASIN_SEGMENTS, BASIN_LAYERS, 0.0, 0.0, 0, -1);
  HydroCase basin = closed_basin();
  c.lengths = basin.lengths;
  c.surface = basin.surface;
  c.widths = basin.widths;
  c.downstream_head = BASIN_DEPTH - 5.0;
  c.steps(dlt_max, dlt_min).days(60.0, 60.0);
  return c;
}

// A straight rectangular channel 100 m wide of two waterbodies, one branch of
// JUNCTION_SEGMENTS segments of 1 km each, over one floor at elevation 0 with
// the surface at 5.5 m. Waterbody 1 has layers of 1 m, waterbody 2 layers of
// 1.5 m: below the surface their layer faces coincide at 0 and 3 m only.
// Branch 1 takes JUNCTION_FLOW from its inflow file; branch 2 has no upstream
// inflow and releases JUNCTION_FLOW through its outlet, a point sink at
// mid-depth. The branches join by one of three junctions:
//   downstream_head: branch 1 ends at an internal head on branch 2's first segment;
//   upstream_head:   branch 2 starts at an internal head on branch 1's last
//                    segment, whose downstream end is closed;
//   continued:       branch 2 continues branch 1 (each names the other's end).
// No wind, uniform 10 deg C, Manning n 0.03, both limits of the stable step
// off. With the surface at 5.5 m the surface layer is layer 5 (waterbody 1)
// and layer 7 (waterbody 2), 0.5 m and 1 m above their top faces: a rise or
// fall of centimetres neither adds nor removes a surface layer.
enum class Junction { downstream_head, upstream_head, continued };

constexpr int JUNCTION_SEGMENTS = 5;
constexpr int JUNCTION_LAYERS = 10;
constexpr double JUNCTION_WIDTH = 100.0;
constexpr double JUNCTION_SURFACE = 5.5;
constexpr double JUNCTION_FLOW = 10.0;

struct TwoWaterbodyCase {
  ControlFile control;

  TwoWaterbodyCase() : control(shape()) {}
  static CaseShape shape() {
    CaseShape s;
    s.waterbodies = 2;
    s.branches = 2;
    s.segments_per_branch = JUNCTION_SEGMENTS;
    s.layers = JUNCTION_LAYERS;
    s.structmax = 1;
    return s;
  }
  // Julian days of the run and the longest step.
  TwoWaterbodyCase& days(double start, double end) {
    control.set(5, 1, 1, fit8(start)).set(5, 1, 2, fit8(end));
    return *this;
  }
  TwoWaterbodyCase& steps(double dlt_max) {
    control.set(8, 1, 1, fit8(dlt_max));
    return *this;
  }

  void write() const;
};

inline TwoWaterbodyCase two_waterbodies(Junction j = Junction::downstream_head) {
  TwoWaterbodyCase c;
  ControlFile& f = c.control;
  const CaseShape& s = f.shape();
  if (j != Junction::upstream_head) f.set(11, 1, 4, std::to_string(s.up_segment(2)));
  if (j != Junction::downstream_head) f.set(11, 2, 3, std::to_string(s.down_segment(1)));
  for (int w = 1; w <= 2; ++w) {
    f.set(10, w, 1, "     OFF").set(10, w, 2, "     OFF");
    f.set(12, w, 3, "0.0");
    f.set(15, w, 4, "     OFF");  // no heat exchange: the water keeps its uniform temperature
    f.set(17, w, 5, "     OFF").set(17, w, 9, "10.0");
    f.set(21, w, 1, "  MIXLEN");
  }
  // The outlet of branch 2.
  f.set(22, 2, 1, "1");
  f.set(23, 2, 1, "     OFF").set(24, 2, 1, "2").set(25, 2, 1, std::to_string(JUNCTION_LAYERS - 1));
  f.set(26, 2, 1, "   POINT").set(27, 2, 1, fit8(JUNCTION_SURFACE * 0.5)).set(28, 2, 1, "0.0");
  c.days(60.0, 63.0).steps(600.0);
  return c;
}

#ifdef TV_TEST_SUPPORT_BODIES
void TwoWaterbodyCase::write() const {
  using namespace hydro_detail;
  const CaseShape& s = control.shape();
  write_file("tv_con.npt", control.text());
  write_file("graph.npt", graph_text(s.constituents()));
  write_file("el_obs.npt", observed_elevations());
  write_boundary_files(s);

  const int n = JUNCTION_SEGMENTS + 2;  // segments of a waterbody, boundary segments included
  for (int w = 1; w <= 2; ++w) {
    std::string b = "Bathymetry written by the tests\n";
    b += block("DLX", std::vector<double>(static_cast<std::size_t>(n), 1000.0));
    b += block("ELWS", std::vector<double>(static_cast<std::size_t>(n), JUNCTION_SURFACE));
    b += block("PHI0", std::vector<double>(static_cast<std::size_t>(n), 0.0));
    b += block("FRIC", std::vector<double>(static_cast<std::size_t>(n), 0.03));
    b += block("H", std::vector<double>(static_cast<std::size_t>(JUNCTION_LAYERS), w == 1 ? 1.0 : 1.5));
    for (int i = 1; i <= n; ++i) {
      // Layers 2 to the one above the grid floor; the boundary segments take
      // their neighbours' widths.
      std::vector<double> widths(JUNCTION_LAYERS, 0.0);
      if (i > 1 && i < n)
        for (int k = 2; k <= JUNCTION_LAYERS - 1; ++k) widths[static_cast<std::size_t>(k - 1)] = JUNCTION_WIDTH;
      b += block("SEGMENT " + std::to_string(i), widths);
    }
    write_file("bth" + std::to_string(w) + ".npt", b);
    // Still air over both.
    std::string met = series_header("Meteorology");
    for (const char* day : {"0.0", "99999.0"})
      met += f8(day) + fit8(10.0) + fit8(5.0) + fit8(0.0) + fit8(0.0) + fit8(5.0) + "\n";
    write_file("met" + std::to_string(w) + ".npt", met);
  }
  write_file("qin_br1.npt", steady_value("Branch inflow", JUNCTION_FLOW));
  write_file("qot_br2.npt", steady_value("Outlet outflow", JUNCTION_FLOW));
  for (const char* name : {"tin_br1.npt", "tin_br2.npt"}) write_file(name, steady_value("Inflow temperature", 10.0));
}
#endif

}  // namespace tv::testing
