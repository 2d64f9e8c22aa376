// The zone layout of the contour file: a point-zone text for plotting
// software. Each contour date adds one ordered zone of points covering the
// waterbody's longitudinal section (every current segment of every branch and
// one extra column after each branch, from the water surface down to the
// grid's deepest layer), each point holding its distance along the channel
// (m), its elevation (m), U (m/s), the vertical velocity with its sign
// reversed (m/s, positive downwards as plotted), temperature (deg C), density
// (kg/m^3) and the active constituents as held (g/m^3); points outside the
// water carry -99. Two text labels give the date and the day.
#include "output/contour_zone.h"

#include "common/calendar.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "output/contour_file.h"
#include "output/output_files.h"
#include "output/output_io.h"
#include "output/output_text.h"
#include "output/pending_state.h"

namespace tv {

namespace {

// Values of a point line: at most this many, then the point continues on the
// next line.
constexpr int VALUES_PER_LINE = 100;

std::string& record_text() {
  static std::string s;
  s.clear();
  return s;
}

bool zone_layout(int jw) { return CONTOUR_OUTPUT_ON(jw) && CONTOUR_ZONE_FORMAT_SWITCH(jw) == "      ON"; }

// One point: the distance, the elevation, then the cell's variables, or the
// fill value for each when `cell` is false.
void append_point(std::string& s, double x, double elevation, int k, int i, bool cell) {
  const int n = 6 + NACTIVE_CONSTITUENTS;
  append_value_lines(s, n, VALUES_PER_LINE, 1, [&](int v) {
    double value = CONTOUR_FILL_VALUE;
    if (v == 1)
      value = x;
    else if (v == 2)
      value = elevation;
    else if (cell) {
      switch (v) {
        case 3: value = U(k, i); break;
        case 4: value = -W(k, i); break;
        case 5: value = T1(k, i); break;
        case 6: value = RHO(k, i); break;
        default: value = CONSTITUENT_CONCENTRATION(k, i, ACTIVE_CONSTITUENT_LIST(v - 6)); break;
      }
    }
    return edit_E(value, 13, 6);
  });
}

void append_label_head(std::string& s, std::string_view y, int zone) {
  s += "TEXT X=0.75, y=";
  s += y;
  s += ", H=2.8,ZN=";
  append_I(s, zone, 4);
  s += ",";
  s += " C=BLACK,";
  s += "T= \"";
}

}  // namespace

void contour_zone_distances(int jw) {
  // The first zone-layout waterbody starts the axis at 0.
  bool first = true;
  for (int w = 1; w < jw; ++w)
    if (zone_layout(w)) first = false;
  if (first) CONTOUR_RUNNING_DISTANCE = 0.0;
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    const int us = BRANCH_UP_SEGMENT(jb);
    const int ds = BRANCH_DOWN_SEGMENT(jb);
    CONTOUR_RUNNING_DISTANCE = CONTOUR_RUNNING_DISTANCE + SEGMENT_LENGTH(us) / 2.0;
    SEGMENT_CENTRE_DISTANCE(us) = CONTOUR_RUNNING_DISTANCE;
    for (int i = us + 1; i <= ds; ++i) {
      CONTOUR_RUNNING_DISTANCE = CONTOUR_RUNNING_DISTANCE + (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i - 1)) / 2.0;
      SEGMENT_CENTRE_DISTANCE(i) = CONTOUR_RUNNING_DISTANCE;
    }
    // The extra column lies one last-segment length beyond the last centre.
    CONTOUR_RUNNING_DISTANCE = CONTOUR_RUNNING_DISTANCE + SEGMENT_LENGTH(ds);
    SEGMENT_CENTRE_DISTANCE(ds + 1) = CONTOUR_RUNNING_DISTANCE;
  }
}

void contour_zone_header(int jw) {
  std::string& s = record_text();
  s += " TITLE=\"TARNVALE\"\n";
  s += "VARIABLES=\"Distance, m\",\"Elevation, m\",\"U\",\"W\",\"T\",\"RHO\"";
  const int count = ACTIVE_CONSTITUENT_COUNT();
  for (int a = 1; a <= count; ++a) s += ",\"" + CONSTITUENT_NAME(ACTIVE_CONSTITUENT_LIST(a)).str() + "\"";
  s += '\n';
  write_output(CONTOUR_UNIT(jw), s);
}

void contour_zone_section(int jw) {
  CONTOUR_ZONE_COUNT(jw) += 1;
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  int columns = 0;
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) columns += BRANCH_DOWN_SEGMENT(jb) - CUS(jb) + 2;
  std::string& s = record_text();
  s += "ZONE T=\"";
  append_F(s, JDAY, 9, 3);
  s += "\"";
  s += " I=";
  append_I(s, NLAYERS - kt + 2, 3);
  s += " J=";
  append_I(s, columns, 3);
  s += " F=POINT\n";
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    const int ds = BRANCH_DOWN_SEGMENT(jb);
    for (int i = CUS(jb); i <= ds + 1; ++i) {
      const double x = SEGMENT_CENTRE_DISTANCE(i);
      if (i <= ds) {
        append_point(s, x, ELWS(i), kt, i, true);
        for (int k = kt; k <= NLAYERS - 1; ++k) {
          if (k <= KBOT(i)) {
            append_point(s, x, ELWS(i) - LAYER_CENTRE_DEPTH(k, i), k, i, true);
            if (k == KBOT(i)) append_point(s, x, ELWS(i) - LAYER_BOTTOM_DEPTH(k, i), k, i, true);
          } else {
            // Below the bottom: the elevation of the segment upstream.
            append_point(s, x, ELWS(i - 1) - LAYER_CENTRE_DEPTH(k, i - 1), k, i, false);
          }
        }
      } else {
        // The extra column after the branch, at the levels of its last segment.
        append_point(s, x, ELWS(ds + 1), kt, i, false);
        for (int k = kt; k <= NLAYERS - 1; ++k) {
          append_point(s, x, ELWS(ds) - LAYER_CENTRE_DEPTH(k, ds), k, i, false);
          if (k == KBOT(ds + 1)) append_point(s, x, ELWS(ds) - LAYER_BOTTOM_DEPTH(k, ds), k, i, false);
        }
      }
    }
  }
  // The month of the current date, as the end of every accepted step keeps it.
  append_label_head(s, "0.85", CONTOUR_ZONE_COUNT(jw));
  append_I(s, MONTH_NUMBER, 2);
  s += "/";
  append_I(s, GDAY, 2);
  s += "/";
  append_I(s, YEAR, 4);
  s += "\"\n";
  append_label_head(s, "0.90", CONTOUR_ZONE_COUNT(jw));
  s += "Julian Day ";
  append_F(s, JDAY, 9, 3);
  s += "\"\n";
  write_output(CONTOUR_UNIT(jw), s);
}

}  // namespace tv
