// Test fixture writer: a case whose water keeps moving, for runs that are
// stopped and continued from a restart file and must go on exactly as the
// uninterrupted run. A channel of 10 segments of 250 m, 20 m wide, on a slope
// of 1e-4 (Manning n 0.03), in three water layers of 1 m under one layer of
// headroom; the branch inflow changes every day, the downstream head every
// half day and the wind (speed and direction) every six hours. The run
// starts with the surface on the top face of layer 3 and the water falls to
// about the normal depth, so that the surface then moves 0.2-0.5 m below that
// face, inside the surface layer (a layer is neither added nor removed), and
// the step is set by the stable step of a cell, far below DLT_MAXIMUM; the
// default mixing-length closure. Snapshots of three segments every half day,
// time series of two segments every 1.2 h and one scheduled restart file on
// the first step that reaches restart_day. Later cases can switch more on in
// `hydro.control` before writing.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/hydro_cases.h"

namespace tv::testing {

constexpr int MOVING_SEGMENTS = 10;
constexpr double MOVING_SEGMENT_LENGTH = 250.0;
constexpr double MOVING_WIDTH = 20.0;
constexpr double MOVING_SLOPE = 1.0e-4;
constexpr double MOVING_BED = 100.0;           // bed of the last segment, m
constexpr double MOVING_INITIAL_DEPTH = 3.0;   // the top face of layer 3, m
constexpr double MOVING_HEAD_DEPTH = 2.65;     // about the normal depth of the mean inflow, m
constexpr double MOVING_FLOW = 29.0;           // mean inflow, m^3/s
constexpr double MOVING_DLT_MAXIMUM = 3600.0;  // s

struct MovingChannel {
  HydroCase hydro;
  double start, end;

  void write() const;
};

// The case from day `start` to day `end`, with its restart file due on
// restart_day (none when restart_day lies past the end), in `segments`
// segments.
inline MovingChannel moving_channel(double start = 1.0, double end = 11.0, double restart_day = 5.0,
                                    int segments = MOVING_SEGMENTS) {
  HydroCase c = hydro_case(segments, 6, MOVING_BED, MOVING_SLOPE, 0, -1);
  c.layer_heights.assign(6, 1.0);  // 1 above, 2 headroom, 3-5 water, 6 under the floor
  const int n = segments + 2;
  for (int i = 1; i <= n; ++i) {
    const std::size_t j = static_cast<std::size_t>(i - 1);
    // the bed falls by the slope over each segment; the boundary segments
    // are level with their neighbours
    const int from_last = segments + 1 - std::min(std::max(i, 2), segments + 1);
    c.lengths[j] = MOVING_SEGMENT_LENGTH;
    c.surface[j] = MOVING_BED + MOVING_SLOPE * MOVING_SEGMENT_LENGTH * from_last + MOVING_INITIAL_DEPTH;
    if (i == 1 || i == n) continue;
    c.widths[j] = {0.0, MOVING_WIDTH, MOVING_WIDTH, MOVING_WIDTH, MOVING_WIDTH, 0.0};
  }
  c.inflow = MOVING_FLOW;  // the steady value of hydro.write(), replaced by the daily series
  c.downstream_head = MOVING_BED - MOVING_SLOPE * 0.5 * MOVING_SEGMENT_LENGTH + MOVING_HEAD_DEPTH;
  c.days(start, end).steps(MOVING_DLT_MAXIMUM);
  ControlFile& f = c.control;
  // Snapshots of the first, a middle and the last segment every half day.
  f.line(58, 1, data_line("SNP PRIN", {"      ON", "1", "3"}));
  f.lines(59, {data_line("SNP DATE", {fit8(start)})});
  f.lines(60, {data_line("SNP FREQ", {"0.5"})});
  f.lines(61, {data_line("SNP SEG", {"2", "6", "11"})});
  // Time series 1 m below the surface of segment 3 and in layer 4 of segment 9.
  f.line(82, 1, data_line("TSR PLOT", {"      ON", "1", "2"}));
  f.lines(83, {data_line("TSR DATE", {fit8(start)})});
  f.lines(84, {data_line("TSR FREQ", {"0.05"})});
  f.lines(85, {data_line("TSR SEG", {"3", "9"})});
  f.lines(86, {data_line("TSR LAYE", {"1.0", "-4"})});
  // One restart file, on the first step that reaches restart_day.
  f.line(91, 1, data_line("RESTART", {"      ON", "1", "     OFF"}));
  f.lines(92, {data_line("RSO DATE", {fit8(restart_day)})});
  f.lines(93, {data_line("RSO FREQ", {"1000.0"})});
  return MovingChannel{c, start, end};
}

// The control file of `c` continued from the restart file `name`.
inline void restart_from(MovingChannel& c, const std::string& name) {
  c.hydro.control.set(91, 1, 3, "      ON");
  std::string l = "        " + name;
  c.hydro.control.line(158, 1, l);
}

inline void MovingChannel::write() const {
  using namespace hydro_detail;
  hydro.write();
  const int days = static_cast<int>(std::ceil(end - start)) + 1;
  // Inflow and its temperature, a new value every day from the start on.
  const double flows[] = {27.0, 31.0, 28.0, 30.0, 26.0, 29.0, 32.0, 27.0, 29.0, 30.0};
  std::string q = series_header("Branch inflow");
  for (int d = 0; d <= days; ++d) q += fit8(start + d) + fit8(flows[d % 10]) + "\n";
  write_file("qin_br1.npt", q);
  // The downstream head, about the normal depth, a new value every half day.
  const double heads[] = {0.0, 0.08, -0.05, 0.1, 0.03, -0.08, 0.05};
  std::string h = series_header("Downstream head");
  for (int d = 0; d <= 2 * days; ++d) h += fit8(start + 0.5 * d) + fit8(hydro.downstream_head + heads[d % 7]) + "\n";
  write_file("edh_br1.npt", h);
  // Weather: air 10, dew point 5, cloud 5; the wind changes speed and turns
  // from along the channel to across and against it every six hours.
  const double speeds[] = {2.0, 6.0, 9.0, 4.0, 0.5, 7.0, 3.0, 8.0, 5.0};
  const double directions[] = {0.0, 0.4, 1.2, 3.14159, 2.6, 0.0, 5.5, 1.57, 3.5};
  std::string met = series_header("Meteorology");
  for (int r = 0; r <= 4 * days; ++r)
    met += fit8(start + 0.25 * r) + fit8(10.0) + fit8(5.0) + fit8(speeds[r % 9]) + fit8(directions[r % 9]) +
           fit8(5.0) + "\n";
  write_file("met1.npt", met);
}

}  // namespace tv::testing
