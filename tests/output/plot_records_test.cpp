// What the profile, spreadsheet, vector-plot and contour records hold on the
// cases that matter: the profile dates of a run, the free-form vector-plot
// records read back value by value, the edge cases of the classic contour
// blocks, the zone layout's points and distances, and the cut-back of each
// kind on a restarted run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "common/clock.h"
#include "common/errors.h"
#include "common/text_io.h"
#include "common/units.h"
#include "output/contour_file.h"
#include "output/finish_run.h"
#include "output/output_files.h"
#include "output/output_pass.h"
#include "output/profile_file.h"
#include "output/spreadsheet_file.h"
#include "output/vector_plot_file.h"
#include "plot_fixture.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

int64_t file_size(const std::string& name) { return static_cast<int64_t>(std::filesystem::file_size(name)); }

void open_files() {
  ASSERT_TRUE(open_error_file());
  ASSERT_TRUE(open_warning_file());
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);
}

void end_run() {
  FINISH_RUN();
  units::close_all();
}

// Only the profile file of the fixture, on a run from day 100 to day 110.
void profile_run(double every) {
  build_plot_fixture();
  SPREADSHEET_OUTPUT_ON(1) = false;
  CONTOUR_OUTPUT_ON(1) = false;
  START_DAY = 100.0;
  END_DAY = 110.0;
  set_schedule(PROFILE_OUTPUT_DATES, PROFILE_OUTPUT_FREQUENCY, PROFILE_NEXT_OUTPUT_DAY, PROFILE_OUTPUT_DATE_INDEX,
               100.0, every);
}

int date_lines(const std::string& text) {
  int n = 0;
  for (const std::string& l : lines_of(text))
    if (l.size() == 41 && l.find(", ") != std::string::npos) ++n;
  return n;
}

TEST(ProfileFile, CountsAndWritesEveryDateOfTheRun) {
  for (auto [every, dates] : {std::pair{1.0, 11}, std::pair{0.5, 21}}) {
    ScratchDir dir;
    profile_run(every);
    open_files();
    // One-hour steps from day 100 to day 110.
    for (int n = 1; n <= 240; ++n) {
      JDAY = (100.0 * 24.0 + n) / 24.0;
      WRITE_OUTPUTS();
    }
    end_run();
    const std::string text = read_file("prf.opt");
    EXPECT_EQ(lines_of(text)[11].substr(16, 8), edit_I(dates, 8)) << every;
    EXPECT_EQ(date_lines(text), dates) << every;
  }
}

TEST(ProfileFile, TinyIntervalCountIsCappedAndHugeDaysPrintAsterisks) {
  ScratchDir dir;
  profile_run(1.0e-15);
  open_files();
  EXPECT_EQ(lines_of(read_file("prf.opt"))[11].substr(16, 8), "99999999");
  JDAY = 100.25;
  WRITE_PROFILE(1);
  JDAY = 10000.5;
  WRITE_PROFILE(1);
  const int64_t before_late = file_size("prf.opt");
  JDAY = 100.75;
  WRITE_PROFILE(1);
  end_run();
  const std::vector<std::string> lines = lines_of(read_file("prf.opt"));
  int stars = 0;
  for (const std::string& l : lines)
    if (l.rfind("******** May 20, 2010", 0) == 0) ++stars;
  EXPECT_EQ(stars, 1);

  // A restart at day 100.5: the asterisk line is no date line and stays; the
  // profile of day 100.75 goes.
  profile_run(1.0);
  RESTART_IN = true;
  JDAY = 100.5;
  open_files();
  end_run();
  EXPECT_EQ(file_size("prf.opt"), before_late);
}

// Records of the vector-plot file read back as free-form values.
struct FreeForm {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  std::string next() { return tokens.at(at++); }
  double real() { return std::strtod(next().c_str(), nullptr); }
  int integer() { return std::atoi(next().c_str()); }
};

TEST(VectorPlotFile, RecordsReadBackValueByValue) {
  ScratchDir dir;
  build_plot_fixture();
  SPREADSHEET_OUTPUT_ON(1) = PROFILE_OUTPUT_ON(1) = CONTOUR_OUTPUT_ON(1) = false;
  VECTOR_PLOT_OUTPUT_ON(1) = true;
  VECTOR_PLOT_FILE(1) = "vpl.opt";
  SLOPE_COSINE(1) = 0.98;
  SLOPE_COSINE(2) = 0.5;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      LAYER_TOP_ELEVATION(k, i) = 104.0 - 1.1 * k + 0.013 * i;
      U(k, i) = 0.1 / 3.0 * k - 0.007 * i;
      W(k, i) = -1.0e-6 * k * i;
    }
  open_files();
  WRITE_VECTOR_PLOT(1);
  WATERBODY_SURFACE_LAYER(1) = 1;  // the surface rises by one layer
  JDAY = 140.5;
  WRITE_VECTOR_PLOT(1);

  // Each write is handed to the system at once: the file reads back whole.
  const std::vector<std::string> lines = lines_of(read_file("vpl.opt"));
  ASSERT_GT(lines.size(), 11u);
  std::string title(" Output fixture, title line 1");
  title.resize(73, ' ');
  EXPECT_EQ(lines[0], title);
  FreeForm f;
  for (std::size_t l = 11; l < lines.size(); ++l) {
    std::istringstream in(lines[l]);
    std::string t;
    while (in >> t) f.tokens.push_back(t);
  }
  // Grid: layer heights, bottom layers, branch ends, segment lengths.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(f.real(), LAYER_HEIGHT(k, 1));
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(f.integer(), KBOT(i));
  for (int v : {2, 7, 4, 8}) EXPECT_EQ(f.integer(), v);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(f.real(), SEGMENT_LENGTH(i));
  for (int kt : {2, 1}) {
    EXPECT_EQ(f.next(), "New");
    EXPECT_EQ(f.next(), "date");
    EXPECT_EQ(f.real(), kt == 2 ? 140.25 : 140.5);
    EXPECT_EQ(f.next(), "May");
    EXPECT_EQ(f.next(), "20,");
    EXPECT_EQ(f.integer(), 2010);
    EXPECT_EQ(f.integer(), kt);
    EXPECT_EQ(f.integer(), 2);
    EXPECT_EQ(f.integer(), 7);
    // Segments 2..8, the boundary segments 5 and 6 between the branches included.
    for (int i = 2; i <= 8; ++i) EXPECT_EQ(f.real(), Z(i) * 0.98) << i;
    for (const auto& a : {&LAYER_TOP_ELEVATION, &U, &W})
      for (int i = 2; i <= 8; ++i)
        for (int k = kt; k <= 5; ++k) EXPECT_EQ(f.real(), (*a)(k, i)) << k << " " << i;
  }
  EXPECT_EQ(f.at, f.tokens.size());
  end_run();
}

// The dated section of a classic contour file written for a tweaked fixture.
std::string contour_section(int tributaries, const std::function<void()>& tweak) {
  ScratchDir dir;
  build_plot_fixture(false, tributaries);
  SPREADSHEET_OUTPUT_ON(1) = PROFILE_OUTPUT_ON(1) = false;
  tweak();
  open_files();
  const int64_t header = file_size("cpl.opt");
  WRITE_CONTOUR(1);
  end_run();
  return read_file("cpl.opt").substr(static_cast<std::size_t>(header));
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(ContourFile, ClassicSectionEdgeCases) {
  const std::string label_u = std::string(37, ' ') + "U\n";
  struct Case {
    const char* what;
    int tributaries;
    std::function<void()> tweak;
    std::function<void(const std::string&)> check;
  };
  const std::vector<Case> cases = {
      {"no tributaries", 1, [] { NTRIBUTARIES = 0; },
       [](const std::string& s) {
         // KT, two empty lines, then the first branch's CUS.
         EXPECT_EQ(lines_of(s)[1], edit_I(2, 8));
         EXPECT_EQ(lines_of(s)[2], "");
         EXPECT_EQ(lines_of(s)[3], "");
         EXPECT_EQ(lines_of(s)[4], edit_I(3, 8));
       }},
      {"eleven tributaries", 11,
       [] {
         for (int t = 1; t <= 11; ++t) {
           QTR(t) = t;
           TTR(t) = 10.0 + t;
           TRIBUTARY_CONSTITUENT_COUNT(t) = 0;
         }
       },
       [](const std::string& s) {
         const std::vector<std::string> l = lines_of(s);
         EXPECT_EQ(l[2].size(), 9u * 13 + 8 * 2);
         EXPECT_EQ(l[3], edit_E(10.0, 13, 6) + "  " + edit_E(11.0, 13, 6));
         EXPECT_EQ(l[5], edit_E(20.0, 13, 6) + "  " + edit_E(21.0, 13, 6));
         EXPECT_EQ(l[6], edit_I(3, 8));
       }},
      {"KBOT = KT", 1, [] {},
       [&](const std::string& s) {
         // Segment 7 of branch 2: an empty BHR block, one U value.
         std::string cus_line = edit_I(7, 8);
         cus_line.insert(0, 1, '\n');
         cus_line += '\n';
         const std::size_t b2 = s.find(cus_line);
         ASSERT_NE(b2, std::string::npos);
         const std::string branch = s.substr(b2);
         EXPECT_NE(branch.find(std::string(35, ' ') + "BHR\n\n"), std::string::npos);
         EXPECT_NE(branch.find(label_u + edit_E(0.02 * 7 - 0.0125 * 2 + 0.001, 13, 6) + "\n"), std::string::npos);
       }},
      {"long name cut to 38", 1, [] { CONSTITUENT_PRINT_ON(2, 1) = true; },
       [](const std::string& s) {
         EXPECT_EQ(count_of(s, "\nLabile dissolved organic matter, ash, \n"), 4);
         EXPECT_EQ(count_of(s, "ash, g/m^3"), 0);
       }},
      {"two branches", 1, [] {},
       [](const std::string& s) {
         EXPECT_EQ(count_of(s, std::string(35, ' ') + "KTI\n"), 2);
         EXPECT_EQ(count_of(s, "Derived 3, g/m^3"), 2);
       }},
      {"derived listed with constituents off", 1, [] { CONSTITUENTS_ON = false; },
       [](const std::string& s) { EXPECT_EQ(count_of(s, "Derived "), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(contour_section(c.tributaries, c.tweak));
  }
}

// The schedule of waterbody jw: from day 100 on, every `every` days.
void waterbody_schedule(Array<Real, 2>& dates, Array<Real, 2>& frequency, Array<Real, 1>& next,
                        Array<Integer, 1>& index, int jw, double every) {
  for (int j = 1; j <= NDATESMAX; ++j) {
    dates(j, jw) = END_DAY + 1.0;
    frequency(j, jw) = 0.0;
  }
  dates(1, jw) = 100.0;
  frequency(1, jw) = every;
  next(jw) = 100.0;
  index(jw) = 1;
}

// One branch of segments 2..11, each 1000 m long, in twenty layers with the
// surface in layer 2 and a flat surface at 100 m over a flat bed at 91 m.
void flat_zone_case(int waterbodies) {
  reset_run_scalars();
  DimensionTuple d;
  d.waterbodies = waterbodies;
  d.branches = waterbodies;
  d.segments = 12 * waterbodies;
  d.layers = 20;
  d.tributaries = 1;
  d.withdrawals = 1;
  d.datesmax = 2;
  allocate_output_run(d, 0);
  START_DAY = 100.0;
  END_DAY = 101.0;
  JDAY = 100.5;
  MONTH_NAME = "    April";
  MONTH_NUMBER = 4;
  GDAY = 10;
  YEAR = 2011;
  for (int jw = 1; jw <= waterbodies; ++jw) {
    FIRST_BRANCH(jw) = LAST_BRANCH(jw) = jw;
    BRANCH_UP_SEGMENT(jw) = 12 * (jw - 1) + 2;
    BRANCH_DOWN_SEGMENT(jw) = 12 * (jw - 1) + 11;
    CUS(jw) = BRANCH_UP_SEGMENT(jw);
    WATERBODY_SURFACE_LAYER(jw) = 2;
    CONTOUR_OUTPUT_ON(jw) = true;
    CONTOUR_FILE(jw) = "cpl" + std::to_string(jw) + ".opt";
    CONTOUR_ZONE_FORMAT_SWITCH(jw) = "      ON";
    waterbody_schedule(CONTOUR_OUTPUT_DATES, CONTOUR_OUTPUT_FREQUENCY, CONTOUR_NEXT_OUTPUT_DAY,
                       CONTOUR_OUTPUT_DATE_INDEX, jw, 1.0);
    for (int k = 1; k <= 20; ++k) LAYER_HEIGHT(k, jw) = 1.0;
  }
  for (int i = 1; i <= NSEGMENTS; ++i) {
    SEGMENT_LENGTH(i) = 1000.0;
    KBOT(i) = 10;
    ELWS(i) = 100.0;
    for (int k = 2; k <= 20; ++k) {
      LAYER_TOP_ELEVATION(k, i) = 100.0 - (k - 2);
      LAYER_CENTRE_DEPTH(k, i) = (k - 2) + 0.5;
      LAYER_BOTTOM_DEPTH(k, i) = (k - 2) + 1.0;
      T1(k, i) = 12.0;
      RHO(k, i) = 999.5;
      U(k, i) = 0.1;
      W(k, i) = 1.0e-5;
    }
  }
}

// The values of the points of every zone of a zone-layout file, zone by zone.
std::vector<std::vector<std::vector<double>>> zones_of(const std::string& name, int values_per_point) {
  std::vector<std::vector<std::vector<double>>> zones;
  const std::vector<std::string> lines = lines_of(read_file(name));
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (lines[l].rfind("ZONE", 0) != 0) continue;
    zones.emplace_back();
    int points_i = 0, points_j = 0;
    EXPECT_EQ(std::sscanf(lines[l].c_str(), "ZONE T=\"%*[^\"]\" I=%d J=%d", &points_i, &points_j), 2);
    for (int p = 0; p < points_i * points_j; ++p) {
      std::istringstream in(lines.at(++l));
      std::vector<double> point;
      double v;
      while (in >> v) point.push_back(v);
      EXPECT_EQ(static_cast<int>(point.size()), values_per_point);
      zones.back().push_back(point);
    }
    EXPECT_EQ(lines.at(++l).rfind("TEXT X=0.75, y=0.85", 0), 0u);
    EXPECT_EQ(lines.at(++l).rfind("TEXT X=0.75, y=0.90", 0), 0u);
  }
  return zones;
}

TEST(ContourZoneLayout, ZonePointsDistancesAndLabels) {
  ScratchDir dir;
  flat_zone_case(1);
  open_files();
  WRITE_OUTPUTS();
  // The first step of May.
  JDAY = 101.0;
  MONTH_NAME = "      May";
  MONTH_NUMBER = 5;
  GDAY = 1;
  WRITE_OUTPUTS();
  end_run();
  const std::vector<std::string> lines = lines_of(read_file("cpl1.opt"));
  EXPECT_EQ(lines[0], " TITLE=\"TARNVALE\"");
  EXPECT_EQ(lines[1], "VARIABLES=\"Distance, m\",\"Elevation, m\",\"U\",\"W\",\"T\",\"RHO\"");
  EXPECT_EQ(lines[2], "ZONE T=\"  100.500\" I= 20 J= 11 F=POINT");
  EXPECT_EQ(lines[2 + 220 + 1], "TEXT X=0.75, y=0.85, H=2.8,ZN=   1, C=BLACK,T= \" 4/10/2011\"");
  EXPECT_EQ(lines[2 + 220 + 2], "TEXT X=0.75, y=0.90, H=2.8,ZN=   1, C=BLACK,T= \"Julian Day   100.500\"");
  EXPECT_EQ(lines.back(), "TEXT X=0.75, y=0.90, H=2.8,ZN=   2, C=BLACK,T= \"Julian Day   101.000\"");
  EXPECT_EQ(lines[lines.size() - 2], "TEXT X=0.75, y=0.85, H=2.8,ZN=   2, C=BLACK,T= \" 5/ 1/2011\"");

  const auto zones = zones_of("cpl1.opt", 6);
  ASSERT_EQ(zones.size(), 2u);
  const auto& z = zones[0];
  ASSERT_EQ(z.size(), 220u);
  for (int c = 0; c < 11; ++c) {
    const auto* column = &z[static_cast<std::size_t>(20 * c)];
    const double x = c < 10 ? 500.0 + 1000.0 * c : 10500.0;
    for (int p = 0; p < 20; ++p) EXPECT_EQ(column[p][0], x) << c;
    if (c == 10) {
      for (int p = 0; p < 20; ++p)
        for (int v = 2; v < 6; ++v) EXPECT_EQ(column[p][v], -99.0);
      continue;
    }
    // Surface at ELWS; layers 2..10 at their centres; the bed after layer 10.
    EXPECT_NEAR(column[0][1], 100.0, 1e-9);
    EXPECT_NEAR(column[10][1], 91.0, 1e-9);  // the top of layer 11
    EXPECT_EQ(column[10][2], 0.1);
    EXPECT_EQ(column[10][3], -1.0e-5);
    EXPECT_EQ(column[11][2], -99.0);
  }
}

TEST(PlotFiles, TwoWaterbodiesKeepTheirOwnCountsDistancesAndSwitches) {
  ScratchDir dir;
  flat_zone_case(2);
  for (int jw = 1; jw <= 2; ++jw) {
    PROFILE_OUTPUT_ON(jw) = true;
    PROFILE_FILE(jw) = "prf" + std::to_string(jw) + ".opt";
    LAYER_HEIGHT(1, jw) = jw == 1 ? 1.5 : 2.5;
  }
  for (int jw = 1; jw <= 2; ++jw)
    waterbody_schedule(PROFILE_OUTPUT_DATES, PROFILE_OUTPUT_FREQUENCY, PROFILE_NEXT_OUTPUT_DAY,
                       PROFILE_OUTPUT_DATE_INDEX, jw, jw == 1 ? 1.0 : 0.25);
  // The spreadsheet of waterbody 2 is off: no file, and its schedule stays.
  SPREADSHEET_OUTPUT_ON(2) = false;
  SPREADSHEET_FILE(2) = "spr2.opt";
  SPREADSHEET_NEXT_OUTPUT_DAY(2) = 100.0;
  SPREADSHEET_OUTPUT_DATE_INDEX(2) = 1;
  open_files();
  // The zone-layout distances of waterbody 2 continue from waterbody 1's extra column.
  EXPECT_EQ(SEGMENT_CENTRE_DISTANCE(2), 500.0);
  EXPECT_EQ(SEGMENT_CENTRE_DISTANCE(11), 9500.0);
  EXPECT_EQ(SEGMENT_CENTRE_DISTANCE(12), 10500.0);
  EXPECT_EQ(SEGMENT_CENTRE_DISTANCE(14), 11000.0);
  EXPECT_EQ(SEGMENT_CENTRE_DISTANCE(24), 21000.0);
  WRITE_OUTPUTS();
  EXPECT_EQ(SPREADSHEET_NEXT_OUTPUT_DAY(2), 100.0);
  EXPECT_EQ(SPREADSHEET_OUTPUT_DATE_INDEX(2), 1);
  end_run();
  EXPECT_FALSE(exists("spr2.opt"));
  const std::vector<std::string> p1 = lines_of(read_file("prf1.opt")), p2 = lines_of(read_file("prf2.opt"));
  EXPECT_EQ(p1[11].substr(16, 8), edit_I(2, 8));
  EXPECT_EQ(p2[11].substr(16, 8), edit_I(5, 8));
  // Both headers hold the 40 layer heights of both waterbodies, 10 a line.
  for (const auto* p : {&p1, &p2}) {
    const auto at = std::find(p->begin(), p->end(), "    1.50    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00");
    ASSERT_NE(at, p->end());
    EXPECT_EQ(*(at + 2), "    2.50    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00");
  }
}

// Each kind's stored file cut back for a restored day: the sizes the file had
// after each of its records, against the size the cut leaves.
TEST(PlotFiles, RestartCutsEachKindBackAfterTheRestoredDay) {
  struct Kind {
    const char* file;
    bool zone;
  };
  const std::vector<Kind> kinds = {{"prf.opt", false}, {"spr.opt", false}, {"vpl.opt", false}, {"cpl.opt", false},
                                   {"cpl_zone.opt", true}};
  auto build = [](bool zone) {
    build_plot_fixture(zone);
    VECTOR_PLOT_OUTPUT_ON(1) = true;
    VECTOR_PLOT_FILE(1) = "vpl.opt";
    for (auto* f : {&PROFILE_OUTPUT_FREQUENCY, &SPREADSHEET_OUTPUT_FREQUENCY, &VECTOR_PLOT_OUTPUT_FREQUENCY,
                    &CONTOUR_OUTPUT_FREQUENCY})
      (*f)(1, 1) = 0.25;
    set_schedule(VECTOR_PLOT_OUTPUT_DATES, VECTOR_PLOT_OUTPUT_FREQUENCY, VECTOR_PLOT_NEXT_OUTPUT_DAY,
                 VECTOR_PLOT_OUTPUT_DATE_INDEX, 140.0, 0.25);
  };
  // Restored days against the record (0 = none, 1-3) that the file ends after;
  // -1 per kind: the profile and spreadsheet days read back with 3
  // decimals, the contour day with 4 and the vector-plot day exactly.
  struct Row {
    double day;
    int keep[4];  // profile, spreadsheet, vector plot, classic contour
  };
  const std::vector<Row> rows = {
      {140.25, {1, 1, 1, 1}},    // equal to a stored day: that record stays
      {140.3, {1, 1, 1, 1}},     // between two records: the later one goes
      {140.2496, {1, 1, 0, 0}},  // prints as 140.250 but not as 140.2500
      {140.75, {3, 3, 3, 3}},    // the last record
      {141.0, {3, 3, 3, 3}},     // after the last record: the run appends
      {140.0, {0, 0, 0, 0}},     // before the first record: all go
  };
  for (const Row& r : rows) {
    for (bool zone : {false, true}) {
      SCOPED_TRACE(std::to_string(r.day) + (zone ? " zone" : ""));
      ScratchDir dir;
      std::map<std::string, std::vector<int64_t>> sizes;
      build(zone);
      open_files();
      auto keep_sizes = [&] {
        for (const Kind& k : kinds)
          if (k.zone == zone || (std::string(k.file) != "cpl.opt" && std::string(k.file) != "cpl_zone.opt"))
            sizes[k.file].push_back(file_size(k.file));
      };
      keep_sizes();
      for (double day : {140.25, 140.5, 140.75}) {
        JDAY = day;
        WRITE_OUTPUTS();
        keep_sizes();
      }
      end_run();
      build(zone);
      RESTART_IN = true;
      JDAY = r.day;
      open_files();
      end_run();
      for (int k = 0; k < 4; ++k) {
        const std::string name = k == 3 && zone ? "cpl_zone.opt" : kinds[static_cast<std::size_t>(k)].file;
        // A zone-layout file keeps every zone.
        const int keep = k == 3 && zone ? 3 : r.keep[k];
        EXPECT_EQ(file_size(name), sizes[name][static_cast<std::size_t>(keep)]) << name;
      }
    }
  }
}

TEST(SpreadsheetFile, RowsOfMoreThanAThousandSegmentsAreCutBackWhole) {
  ScratchDir dir;
  auto build = [] {
    build_output_fixture(1, 5, 1001);
    SNAPSHOT_OUTPUT_ON(1) = false;
    TIME_SERIES_OUTPUT_ON = false;
    WATERBODY_MAX_BOTTOM_LAYER(1) = 4;
    SPREADSHEET_OUTPUT_ON(1) = true;
    SPREADSHEET_FILE(1) = "spr.opt";
    SPREADSHEET_OUTPUT_SEGMENT_COUNT(1) = 1001;
    for (int j = 1; j <= 1001; ++j) SPREADSHEET_OUTPUT_SEGMENTS(j, 1) = 2 + j % 3;
    set_schedule(SPREADSHEET_OUTPUT_DATES, SPREADSHEET_OUTPUT_FREQUENCY, SPREADSHEET_NEXT_OUTPUT_DAY,
                 SPREADSHEET_OUTPUT_DATE_INDEX, 140.0, 0.25);
  };
  build();
  open_files();
  WRITE_OUTPUTS();
  const int64_t first_date = file_size("spr.opt");
  JDAY = 140.5;
  WRITE_OUTPUTS();
  end_run();
  // The header and every row take two lines, the second holding the last pair.
  const std::vector<std::string> lines = lines_of(read_file("spr.opt"));
  ASSERT_EQ(lines.size(), 2u + 2u * 2u * 3u * 2u);
  EXPECT_EQ(lines[0].size(), 58u + 20u * 1000u);
  EXPECT_EQ(lines[1], " Elevation  Seg_4   ");
  EXPECT_EQ(lines[3].size(), 20u);

  build();
  RESTART_IN = true;
  JDAY = 140.25;
  open_files();
  end_run();
  EXPECT_EQ(file_size("spr.opt"), first_date);
}

TEST(PlotFiles, StoredFileEndingInsideItsHeaderIsContinuedWithoutHeader) {
  ScratchDir dir;
  // Fourteen lines of a profile header (of five records, 61 lines) and an
  // empty spreadsheet file.
  build_plot_fixture();
  open_files();
  end_run();
  std::string part;
  const std::vector<std::string> lines = lines_of(read_file("prf.opt"));
  for (int l = 0; l < 14; ++l) part += lines[static_cast<std::size_t>(l)] + "\n";
  write_file("prf.opt", part);
  write_file("spr.opt", "");
  build_plot_fixture();
  RESTART_IN = true;
  JDAY = 140.25;
  open_files();
  EXPECT_EQ(file_size("prf.opt"), static_cast<int64_t>(part.size()));
  EXPECT_EQ(file_size("spr.opt"), 0);
  JDAY = 140.5;
  WRITE_OUTPUTS();
  end_run();
  const std::string after = read_file("prf.opt");
  EXPECT_EQ(after.substr(0, part.size()), part);
  EXPECT_EQ(after.substr(part.size(), 8), " 140.500");
  EXPECT_EQ(read_file("spr.opt").substr(0, 11), "Temperature");
}

}  // namespace
}  // namespace tv
