// The initial fields from uniform values and from both kinds of profile file,
// and a restarted run that opens no profile file. One level waterbody of two
// branches (segments 2-3 and 6-7) with fourteen layers on a floor at 100 m,
// layer 2 of 2 m and the others of 1 m, the surface at the top of layer 2:
// segment 2 has 12 cells (layers 2-13), segment 3 has 4, segment 6 has 3 and
// segment 7 has 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "common/errors.h"
#include "grid_fixture.h"
#include "setup/initial_conditions.h"
#include "setup/initial_geometry.h"

namespace tv {
namespace {

using namespace tv::testing;

const int kSegments[] = {2, 3, 6, 7};

int bottom_of(int i) { return i == 2 ? 13 : i == 3 ? 5 : i == 6 ? 4 : 3; }

// A profile block: two free lines, then the values nine to a line from column 9.
std::string block(const std::vector<double>& v) {
  std::string s = "\n  a heading that is not read\n";
  if (v.empty()) return s + "\n";
  for (std::size_t n = 0; n < v.size(); ++n) {
    char b[16];
    if (n % 9 == 0) s += "PROFILE ";
    std::snprintf(b, sizeof b, "%8.3f", v[n]);
    s += b;
    if (n % 9 == 8 || n + 1 == v.size()) s += "\n";
  }
  return s;
}

// One block per segment of the waterbody, value(i, k) for layers 2..KBOT(i).
std::string blocks(const std::vector<int>& segments, const std::function<double(int, int)>& value) {
  std::string s;
  for (int i : segments) {
    std::vector<double> v;
    for (int k = 2; k <= bottom_of(i); ++k) v.push_back(value(i, k));
    s += block(v);
  }
  return s;
}

double temperature(int i, int k) { return 10.0 + i + 0.01 * k; }
double nh4(int i, int k) { return 0.5 + 0.01 * i + 0.001 * k; }
double epiphyton(int je, int i, int k) { return 100.0 * je + i + 0.01 * k; }
double dissolved_solids(int k) { return 200.0 + k; }

class InitialProfiles : public ::testing::Test {
 protected:
  InitialProfiles() : arrays_(tuple()) {
    waterbody(1, 1, 2, 100.0, 1);
    branch(1, 2, 3);
    branch(2, 6, 7);
    std::vector<double> h(14, 1.0);
    h[1] = 2.0;
    layer_heights(1, h);
    for (int i = 1; i <= 8; ++i) {
      const int kb = i <= 2 ? 13 : i <= 4 ? 5 : i <= 6 ? 4 : 3;
      std::vector<double> w(14, 0.0);
      for (int k = 2; k <= kb; ++k) w[static_cast<std::size_t>(k - 1)] = 10.0;
      segment(i, 500.0, 113.0, w);
    }
    finish_bathymetry();
    INITIAL_GEOMETRY();

    CONSTITUENTS_ON = true;
    NACTIVE_CONSTITUENTS = 3;
    ACTIVE_CONSTITUENT_LIST(1) = DISSOLVED_SOLIDS_INDEX;
    ACTIVE_CONSTITUENT_LIST(2) = PO4_INDEX;
    ACTIVE_CONSTITUENT_LIST(3) = NH4_INDEX;
    // Temperature and NH4 from the longitudinal file, dissolved solids from
    // the vertical file, PO4 uniform.
    TEMPERATURE_INITIAL_LONGITUDINAL_PROFILE(1) = true;
    CONSTITUENT_INITIAL_VERTICAL_PROFILE(DISSOLVED_SOLIDS_INDEX, 1) = true;
    CONSTITUENT_INITIAL_UNIFORM(PO4_INDEX, 1) = true;
    INITIAL_CONCENTRATION(PO4_INDEX, 1) = 0.3;
    CONSTITUENT_INITIAL_LONGITUDINAL_PROFILE(NH4_INDEX, 1) = true;
    // Two epiphyton groups from the longitudinal file.
    for (int je = 1; je <= 2; ++je) {
      EPIPHYTON_ON(1, je) = true;
      EPIPHYTON_INITIAL_LONGITUDINAL_PROFILE(1, je) = true;
    }
    // 10 g/m^2 of organic sediment everywhere.
    SEDIMENT_ON(1) = true;
    SEDIMENT_INITIAL_UNIFORM(1) = true;
    INITIAL_SEDIMENT(1) = 10.0;
    ORGANIC_P_FRACTION(1) = 0.01;
    INITIAL_SEDIMENT_FACTOR(1) = 1.0;
    SEDIMENT_BASE_DECAY_RATE(1) = 0.1;
    HORIZONTAL_EDDY_DIFFUSIVITY(1) = 1.0;
    VERTICAL_PROFILE_FILE_ON(1) = true;
    LONGITUDINAL_PROFILE_FILE_ON(1) = true;
    VERTICAL_PROFILE_FILE(1) = "vpr.npt";
    LONGITUDINAL_PROFILE_FILE(1) = "lpr.npt";
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = 1;
    d.branches = 2;
    d.segments = 8;
    d.layers = 14;
    d.epiphyton = 2;
    d.datesmax = 1;
    return d;
  }
  void write_profiles(int drop_last_lines = 0) {
    std::vector<double> ds;
    for (int k = 2; k <= 13; ++k) ds.push_back(dissolved_solids(k));
    write_file("vpr.npt", "vertical profiles\n" + block(ds));
    std::string l = "longitudinal profiles\n";
    l += blocks({2, 3, 6, 7}, temperature);
    l += blocks({2, 3, 6, 7}, nh4);
    for (const std::vector<int>& segments : {std::vector<int>{2, 3}, std::vector<int>{6, 7}})
      for (int je = 1; je <= 2; ++je)
        l += blocks(segments, [je](int i, int k) { return epiphyton(je, i, k); });
    for (int n = 0; n < drop_last_lines; ++n) l.erase(l.rfind('\n', l.size() - 2) + 1);
    write_file("lpr.npt", l);
  }
  ScratchDir dir_;
  ModelArrays arrays_;
};

TEST_F(InitialProfiles, FromBothFileKindsAndUniformValues) {
  write_profiles();
  INITIAL_CONDITIONS();
  for (int i : kSegments) {
    for (int k = 2; k <= bottom_of(i); ++k) {
      EXPECT_DOUBLE_EQ(T1(k, i), temperature(i, k)) << i << " " << k;
      EXPECT_EQ(T2(k, i), T1(k, i));
      EXPECT_DOUBLE_EQ(CONSTITUENT_CONCENTRATION(k, i, NH4_INDEX), nh4(i, k));
      EXPECT_EQ(CONSTITUENT_CONCENTRATION(k, i, PO4_INDEX), 0.3);
      EXPECT_EQ(CONSTITUENT_CONCENTRATION_OLD(k, i, PO4_INDEX), 0.3);
      // The vertical profile by layer number, also where the segment is shallower.
      EXPECT_DOUBLE_EQ(CONSTITUENT_CONCENTRATION(k, i, DISSOLVED_SOLIDS_INDEX), dissolved_solids(k));
      EXPECT_DOUBLE_EQ(CONSTITUENT_CONCENTRATION_NEW(k, i, DISSOLVED_SOLIDS_INDEX), dissolved_solids(k));
      for (int je = 1; je <= 2; ++je) EXPECT_DOUBLE_EQ(EPI(k, i, je), epiphyton(je, i, k));
    }
    // 10 g/m^2 in the 2 m surface cell and in the 1 m cells below.
    EXPECT_EQ(SED(2, i), 5.0);
    EXPECT_EQ(SEDP(2, i), 0.05);
    EXPECT_EQ(SED(3, i), 10.0);
  }
  // Boundary segments keep the reset values but take the sediment decay rate
  // of the branch's segments only.
  for (int i : {1, 4, 5, 8}) {
    EXPECT_EQ(T1(2, i), 0.0);
    EXPECT_EQ(SED(2, i), 0.0);
  }
  EXPECT_EQ(CELL_SEDIMENT_DECAY_RATE(7, 2), 0.1);
  EXPECT_EQ(CELL_SEDIMENT_DECAY_RATE(2, 1), 0.0);
  for (int k = 2; k <= 13; ++k) EXPECT_EQ(VERTICAL_PROFILE_CONCENTRATION(k, DISSOLVED_SOLIDS_INDEX, 1), dissolved_solids(k));
  EXPECT_FALSE(units::is_open(VERTICAL_PROFILE_UNIT(1)));
  EXPECT_FALSE(units::is_open(LONGITUDINAL_PROFILE_UNIT(1)));
}

TEST_F(InitialProfiles, RestartedRunOpensNoProfileFile) {
  RESTART_IN = true;  // and no profile file in the directory
  T1(2, 2) = 7.5;
  CONSTITUENT_CONCENTRATION(2, 2, PO4_INDEX) = 0.9;
  BRANCH_ENERGY_INITIAL(1) = 123.0;
  INITIAL_CONDITIONS();
  EXPECT_EQ(T1(2, 2), 7.5);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION(2, 2, PO4_INDEX), 0.9);
  EXPECT_EQ(BRANCH_ENERGY_INITIAL(1), 123.0);
  EXPECT_EQ(SED(2, 2), 0.0);
  // Every start: the base widths and the diffusivity. The pressure ratio of a
  // restarted run comes from the initial surface, which the restart input
  // takes before it restores ELWS; it is not set again from the restored one.
  EXPECT_EQ(BASE_WIDTH(3, 2), 10.0);
  EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(2, 2), 1.0);
  EXPECT_EQ(PRESSURE_RATIO(2), 0.0);
}

TEST_F(InitialProfiles, MissingShortOrMalformedFileIsAnInputError) {
  auto message = [] {
    try {
      INITIAL_CONDITIONS();
    } catch (const InputError& e) {
      return e.message();
    }
    return std::string("no input error");
  };
  control_file_lines(166, 300, {"VPR FILE" + std::string("vpr.npt")});
  EXPECT_EQ(message(),
            "Input error in tv_con.npt, line 300, columns 9-80, VERTICAL_PROFILE_FILE: the file cannot be opened "
            "\"vpr.npt\"");
  // The last two-line block of group 2 in segment 7 lost its data line.
  write_profiles(1);
  const std::string text = read_file("lpr.npt");
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(message(), "Input error in lpr.npt, line " + std::to_string(lines + 1) +
                           ", columns 9-16, EPI: the file ends before this value \"\"");
  EXPECT_FALSE(units::is_open(LONGITUDINAL_PROFILE_UNIT(1)));
  write_profiles();
  write_file("vpr.npt", "vertical profiles\n\nheading\nPROFILE    1.0x\n");
  const std::string m = message();
  EXPECT_EQ(m.rfind("Input error in vpr.npt, line 4, columns 9-16, VERTICAL_PROFILE_CONCENTRATION: ", 0), 0u) << m;
}

}  // namespace
}  // namespace tv
