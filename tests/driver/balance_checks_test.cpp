// The balance checks: the volume warning and its dump once in a run on a
// drifting branch, silence on a balanced one, and the heat content and
// constituent mass of the active cells.
#include "driver/balance_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "hydrodynamics/step_fixture.h"
#include "output/error_dump.h"

namespace tv {
namespace {

using namespace tv::testing;

class Balances : public ::testing::Test {
 protected:
  Balances() { set_up(); }
  ~Balances() override { NACTIVE_CONSTITUENTS = 0; }
  static void set_up() {
    VOLUME_BALANCE_ON(1) = true;
    DLT = 100.0;
  }
  StillBasin basin_;
};

TEST_F(Balances, VolumeWithinToleranceOrTooSmallToTellIsSilent) {
  struct Case {
    double surface_change, inflow;
    const char* what;
  } cases[] = {
      {2.0e5, 2.0e5, "balanced"},
      {201000.0, 2.0e5, "1000 m^3 apart: at the tolerance"},
      {5.0e4, 1.0e4, "a large relative error in a small exchange"},
  };
  for (const Case& c : cases) {
    StillBasin basin;
    set_up();
    BRANCH_SURFACE_VOLUME_CHANGE(1) = c.surface_change;
    BRANCH_VOLUME_INFLOW(1) = c.inflow;
    CHECK_BALANCES();
    EXPECT_EQ(VOLSBR(1), c.surface_change) << c.what;
    EXPECT_EQ(VOLTBR(1), c.inflow) << c.what;
    EXPECT_EQ(VOLSR(1), c.surface_change) << c.what;
    EXPECT_EQ(VOLTR(1), c.inflow) << c.what;
    EXPECT_DOUBLE_EQ(VOLUME_PERCENT_ERROR(1), (c.inflow - c.surface_change) / c.surface_change * 100.0) << c.what;
    EXPECT_TRUE(VOLUME_CHECK) << c.what;
    EXPECT_FALSE(WARNING_WRITTEN) << c.what;
    EXPECT_EQ(StillBasin::warnings(), "") << c.what;
  }
}

TEST_F(Balances, DriftingVolumeWarnsWithTheDumpOnceInARun) {
  for (int i = 1; i <= NSEGMENTS; ++i) SZ(i) = 0.01 * i;
  BRANCH_SURFACE_VOLUME_CHANGE(1) = 3.0e5;  // per step
  BRANCH_VOLUME_INFLOW(1) = 2.0e5;          // accumulated by the heat step
  BRANCH_VOLUME_OUTFLOW(1) = -0.5e5;
  BRANCH_VOLUME_PRECIPITATION(1) = 0.5e5;
  CHECK_BALANCES();
  const std::string dump = list_directed(STATE_DUMP_VALUES());
  const std::string expected =
      "Computational warning at Julian day = 100.500\n"
      "spatial change  = 0.30000000E+06 m^3\n"
      "temporal change = 0.20000000E+06 m^3\n"
      "volume error    = 0.10000000E+06 m^3\n"
      " LAYER CHANGE: F\n" +
      dump + "\n";
  EXPECT_EQ(StillBasin::warnings(), expected);
  // The listing shows the start-of-step surface and the surface layer's row.
  EXPECT_EQ(dump.rfind(" SZ   1.0000000000000000E-002", 0), 0u);
  EXPECT_NE(dump.find(" H1KT   1.0000000000000000      "), std::string::npos);
  EXPECT_TRUE(WARNING_WRITTEN);
  EXPECT_FALSE(VOLUME_CHECK);
  EXPECT_DOUBLE_EQ(VOLUME_PERCENT_ERROR(1), (2.0e5 - 3.0e5) / 3.0e5 * 100.0);

  // Later steps drift further, but the warning stands once.
  CHECK_BALANCES();
  EXPECT_EQ(VOLSBR(1), 6.0e5);
  EXPECT_EQ(StillBasin::warnings(), expected);
}

TEST_F(Balances, WaterbodyWithoutVolumeBalanceKeepsItsError) {
  VOLUME_BALANCE_ON(1) = false;
  VOLUME_PERCENT_ERROR(1) = 5.0;
  VOLSR(1) = 7.0;
  BRANCH_SURFACE_VOLUME_CHANGE(1) = 3.0e5;
  CHECK_BALANCES();
  EXPECT_EQ(VOLSBR(1), 0.0);
  EXPECT_EQ(VOLSR(1), 0.0);
  EXPECT_EQ(VOLTR(1), 0.0);
  EXPECT_EQ(VOLUME_PERCENT_ERROR(1), 5.0);
  EXPECT_EQ(StillBasin::warnings(), "");
}

TEST_F(Balances, HeatAndMassOfTheActiveCells) {
  ENERGY_BALANCE_ON(1) = true;
  MASS_BALANCE_ON(1) = true;
  NACTIVE_CONSTITUENTS = 1;
  ACTIVE_CONSTITUENT_LIST(1) = 1;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      const bool active = i >= StillBasin::IU && i <= StillBasin::ID && k >= 2 && k <= 3;
      T1(k, i) = active ? 10.0 : 99.0;
      CONSTITUENT_CONCENTRATION_NEW(k, i, 1) = active ? 2.0 : 99.0;
    }
  // Ten active cells of 10^4 m^3 at 10 deg C: 10^6 deg C m^3, all of it the
  // initial content after the surface gain and evaporation loss cancel.
  BRANCH_ENERGY_INITIAL(1) = 1.0e6;
  BRANCH_ENERGY_SURFACE(1) = 50.0;
  BRANCH_ENERGY_EVAPORATION(1) = -50.0;
  // 0.5 g/s placed at one boundary, 1e-6 g/m^3/s made in one cell of 10^4 m^3.
  CMBRT(1, 1) = 2.0e5;
  BOUNDARY_SOURCE_SINK(2, 3, 1) = 0.5;
  KINETIC_SOURCE_SINK(3, 4, 1) = 1.0e-6;

  CHECK_BALANCES();

  EXPECT_EQ(ESBR(1), 1.0e6);
  EXPECT_EQ(ETBR(1), 1.0e6);
  EXPECT_EQ(ESR(1), 1.0e6);
  EXPECT_EQ(ETR(1), 1.0e6);
  EXPECT_EQ(CMBRS(1, 1), 2.0e5);
  EXPECT_DOUBLE_EQ(CMBRT(1, 1), 2.0e5 + 0.5 * 100.0 + 1.0e-6 * 1.0e4 * 100.0);
}

TEST_F(Balances, MacrophyteMassWithoutActiveConstituents) {
  MASS_BALANCE_ON(1) = true;
  MACROPHYTE_GROUP_ON(1, 1) = true;
  MACROPHYTE_COLUMN_AT_SURFACE(3) = true;
  CMBRS(1, 1) = 7.0;
  // Segment 3: columns 2 and 3 reach into the surface cell, 0.6 m of water
  // above the surface layer's bottom at 109 m; column 3 also fills layer 3.
  ELWS(3) = 109.6;
  for (int j = 2; j <= 3; ++j) MACROPHYTE_COLUMN_MASS(j, 2, 3, 1) = 1.0;
  MACROPHYTE_COLUMN_MASS(3, 3, 3, 1) = 1.0;
  MACROPHYTE_COLUMN_SOURCE(2, 2, 3, 1) = 1.0e-3;  // g/m^3/s
  CELL_BOTTOM_WIDTH(2, 3) = 10.0;
  MACROPHYTE_COLUMN_SOURCE(3, 3, 3, 1) = 1.0e-3;
  CELL_BOTTOM_WIDTH(3, 3) = 5.0;  // half the layer's width

  CHECK_BALANCES();

  EXPECT_EQ(CMBRS(1, 1), 7.0);
  EXPECT_EQ(MACMBRS(1, 1), 3.0);
  // 0.6 m x 10 m x 1000 m in the surface cell, half of 10^4 m^3 below, over 100 s.
  // (the height comes from elevations: 109.6 - 109 carries its round-off)
  EXPECT_NEAR(MACMBRT(1, 1), 1.0e-3 * 0.6 * 10.0 * 1000.0 * 100.0 + 1.0e-3 * 0.5 * 10.0 * 1000.0 * 100.0, 1e-9);
}

}  // namespace
}  // namespace tv
