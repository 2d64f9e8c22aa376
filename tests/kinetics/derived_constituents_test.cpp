// The derived constituents: the totals of carbon, nitrogen and phosphorus
// count every pool, organism and CBOD group of the cell once; water at
// saturation is at 100 per cent; the net algal production is per unit area
// of the layer and per day; without algae the suspended solids are the
// inorganic solids and the particulate organic matter; and the cells outside
// the active range hold 0 in the sums and keep the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kinetics/derived_constituents.h"
#include "numerics/do_saturation.h"
#include "kinetics_fixture.h"
#include "support/boundary_files.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

// Stoichiometry of the waterbody, two algal groups (the second off), two
// zooplankton groups and one CBOD group with P and N.
void stoichiometry() {
  ORGANIC_C_FRACTION(1) = 0.45;
  ORGANIC_MATTER_OXYGEN_RATIO(1) = 1.4;
  ALGAL_GROUP_ON(1) = true;
  ALGAL_C_FRACTION(1) = 0.4;
  ALGAL_P_FRACTION(1) = 0.005;
  ALGAL_N_FRACTION(1) = 0.08;
  ALGAL_CHLA_RATIO(1) = 65.0;
  ALGAL_C_FRACTION(2) = ALGAL_P_FRACTION(2) = ALGAL_N_FRACTION(2) = ALGAL_CHLA_RATIO(2) = 9.0;  // never read
  ZOOPLANKTON_ON = true;
  ZOOPLANKTON_C_FRACTION(1) = 0.45;
  ZOOPLANKTON_P_FRACTION(1) = 0.015;
  ZOOPLANKTON_N_FRACTION(1) = 0.08;
  ZOOPLANKTON_C_FRACTION(2) = 0.5;
  ZOOPLANKTON_P_FRACTION(2) = 0.02;
  ZOOPLANKTON_N_FRACTION(2) = 0.1;
  CBOD_GROUP_ON(1) = true;
  CBOD_CARBON_RATIO(1) = 0.375;
}

// Every state variable of cell (k, i), with the organic pools' P and N
// ratios as the cell pass forms them from simulated P and N pools.
void cell_state(int k, int i, double s) {
  LDOM_CONCENTRATION(k, i) = 1.0 * s;
  RDOM_CONCENTRATION(k, i) = 2.0 * s;
  LPOM_CONCENTRATION(k, i) = 0.5 * s;
  RPOM_CONCENTRATION(k, i) = 0.8 * s;
  PO4_CONCENTRATION(k, i) = 0.03 * s;
  NH4_CONCENTRATION(k, i) = 0.2 * s;
  NO3_CONCENTRATION(k, i) = 0.4 * s;
  DO_CONCENTRATION(k, i) = 7.5;
  ALGAE_CONCENTRATION(k, i, 1) = 1.2 * s;
  ALGAE_CONCENTRATION(k, i, 2) = 3.0 * s;  // off
  ZOOPLANKTON_CONCENTRATION(k, i, 1) = 0.3 * s;
  ZOOPLANKTON_CONCENTRATION(k, i, 2) = 0.1 * s;
  CBOD_CONCENTRATION(k, i, 1) = 2.5 * s;
  CBOD_P_CONCENTRATION(k, i, 1) = 0.01 * s;
  CBOD_N_CONCENTRATION(k, i, 1) = 0.05 * s;
  TISS(k, i) = 4.0 * s;
  LDOM_P_RATIO(k, i) = 0.004;
  RDOM_P_RATIO(k, i) = 0.002;
  LPOM_P_RATIO(k, i) = 0.006;
  RPOM_P_RATIO(k, i) = 0.003;
  LDOM_N_RATIO(k, i) = 0.07;
  RDOM_N_RATIO(k, i) = 0.04;
  LPOM_N_RATIO(k, i) = 0.09;
  RPOM_N_RATIO(k, i) = 0.05;
  T1(k, i) = 18.0;
}

TEST(DerivedConstituents, TotalsCountEveryPoolOrganismAndCbodGroupOnce) {
  KineticsBranch b(2, 1.0, {10.0, 8.0, 6.0}, 1000.0, {.algal = 2, .cbod = 1, .zooplankton = 2});
  PRESSURE_RATIO.fill(1.0);  // the site at sea level
  stoichiometry();
  KineticsBranch::each_cell([](int k, int i) { cell_state(k, i, 1.0 + 0.1 * k + 0.03 * i); });
  DERIVED_CONSTITUENTS();
  KineticsBranch::each_cell([](int k, int i) {
    SCOPED_TRACE("cell " + std::to_string(k) + ", " + std::to_string(i));
    const double ldom = LDOM_CONCENTRATION(k, i), rdom = RDOM_CONCENTRATION(k, i);
    const double lpom = LPOM_CONCENTRATION(k, i), rpom = RPOM_CONCENTRATION(k, i);
    const double a = ALGAE_CONCENTRATION(k, i, 1);
    const double z1 = ZOOPLANKTON_CONCENTRATION(k, i, 1), z2 = ZOOPLANKTON_CONCENTRATION(k, i, 2);
    const double b1 = CBOD_CONCENTRATION(k, i, 1);
    auto near = [](double value, double expected) { EXPECT_NEAR(value, expected, 1e-14 * std::abs(expected)); };
    // Carbon.
    const double doc = 0.45 * (ldom + rdom) + 0.375 * b1;
    const double poc = 0.45 * (lpom + rpom) + 0.4 * a + 0.45 * z1 + 0.5 * z2;
    near(DISSOLVED_ORGANIC_CARBON(k, i), doc);
    near(PARTICULATE_ORGANIC_CARBON(k, i), poc);
    near(TOTAL_ORGANIC_CARBON(k, i), doc + poc);
    // Phosphorus: every group's own content, the pools at their ratios.
    const double dop = 0.004 * ldom + 0.002 * rdom + CBOD_P_CONCENTRATION(k, i, 1);
    const double pop = 0.006 * lpom + 0.003 * rpom + 0.005 * a + 0.015 * z1 + 0.02 * z2;
    near(DISSOLVED_ORGANIC_PHOSPHORUS(k, i), dop);
    near(PARTICULATE_ORGANIC_PHOSPHORUS(k, i), pop);
    near(TOTAL_ORGANIC_PHOSPHORUS(k, i), dop + pop);
    near(TOTAL_PHOSPHORUS(k, i), dop + pop + PO4_CONCENTRATION(k, i));
    // The phosphate counts once: it holds the sorbed share already.
    EXPECT_EQ(TOTAL_PHOSPHORUS(k, i), TOTAL_ORGANIC_PHOSPHORUS(k, i) + PO4_CONCENTRATION(k, i));
    // Nitrogen.
    const double don = 0.07 * ldom + 0.04 * rdom + CBOD_N_CONCENTRATION(k, i, 1);
    const double pon = 0.09 * lpom + 0.05 * rpom + 0.08 * a + 0.08 * z1 + 0.1 * z2;
    near(DISSOLVED_ORGANIC_NITROGEN(k, i), don);
    near(PARTICULATE_ORGANIC_NITROGEN(k, i), pon);
    near(TOTAL_ORGANIC_NITROGEN(k, i), don + pon);
    near(TOTAL_KJELDAHL_NITROGEN(k, i), don + pon + NH4_CONCENTRATION(k, i));
    near(TOTAL_NITROGEN(k, i), don + pon + NH4_CONCENTRATION(k, i) + NO3_CONCENTRATION(k, i));
    // Algae, chlorophyll, solids and the oxygen equivalent.
    EXPECT_EQ(TOTAL_ALGAE(k, i), a);
    near(CHLOROPHYLL_A(k, i), a / 65.0);
    near(TOTAL_SUSPENDED_SOLIDS(k, i), a + TISS(k, i) + lpom + rpom);
    near(ORGANIC_OXYGEN_DEMAND(k, i), 1.4 * (ldom + rdom + lpom + rpom + a + z1 + z2) + b1);
    // The organic-matter sums of the unit.
    EXPECT_EQ(DISSOLVED_ORGANIC_MATTER(k, i), ldom + rdom);
    EXPECT_EQ(PARTICULATE_ORGANIC_MATTER(k, i), lpom + rpom);
  });

  // Without zooplankton no group enters the carbon, nutrients and oxygen
  // equivalent: the same as a cell without grazers.
  const double poc = PARTICULATE_ORGANIC_CARBON(2, 2), pon = PARTICULATE_ORGANIC_NITROGEN(2, 2);
  const double pop = PARTICULATE_ORGANIC_PHOSPHORUS(2, 2), od = ORGANIC_OXYGEN_DEMAND(2, 2);
  ZOOPLANKTON_ON = false;
  DERIVED_CONSTITUENTS();
  const double z1 = ZOOPLANKTON_CONCENTRATION(2, 2, 1), z2 = ZOOPLANKTON_CONCENTRATION(2, 2, 2);
  EXPECT_NEAR(PARTICULATE_ORGANIC_CARBON(2, 2), poc - 0.45 * z1 - 0.5 * z2, 1e-14);
  EXPECT_NEAR(PARTICULATE_ORGANIC_NITROGEN(2, 2), pon - 0.08 * z1 - 0.1 * z2, 1e-14);
  EXPECT_NEAR(PARTICULATE_ORGANIC_PHOSPHORUS(2, 2), pop - 0.015 * z1 - 0.02 * z2, 1e-15);
  EXPECT_NEAR(ORGANIC_OXYGEN_DEMAND(2, 2), od - 1.4 * (z1 + z2), 1e-13);
}

TEST(DerivedConstituents, WaterAtSaturationIsAtOneHundredPerCent) {
  KineticsBranch b(1, 1.0, {10.0, 10.0});
  PRESSURE_RATIO.fill(1.0);  // the site at sea level
  struct Case {
    const char* what;
    bool salt;
    double solids, temperature, pressure;
  };
  for (const Case& c : {Case{"fresh", false, 0.0, 20.0, 1.0}, Case{"fresh, high", false, 150.0, 8.0, 0.87},
                        Case{"salt", true, 35.0, 14.0, 1.0}}) {
    SCOPED_TRACE(c.what);
    SALT(1) = c.salt;
    PRESSURE_RATIO(2) = c.pressure;
    KineticsBranch::each_cell([&](int k, int i) {
      T1(k, i) = c.temperature;
      DISSOLVED_SOLIDS_CONCENTRATION(k, i) = c.solids;
      DO_CONCENTRATION(k, i) = DO_SATURATION(c.temperature, c.solids, c.pressure, c.salt);
    });
    DO_CONCENTRATION(3, 2) *= 0.5;
    DERIVED_CONSTITUENTS();
    EXPECT_EQ(DO_PERCENT_SATURATION(2, 2), 100.0);
    EXPECT_NEAR(DO_PERCENT_SATURATION(3, 2), 50.0, 1e-12);
    // Fresh water: the saturation does not depend on the dissolved solids.
    DISSOLVED_SOLIDS_CONCENTRATION(2, 2) += 500.0;
    DERIVED_CONSTITUENTS();
    if (c.salt) {
      EXPECT_GT(DO_PERCENT_SATURATION(2, 2), 100.0);
    } else {
      EXPECT_EQ(DO_PERCENT_SATURATION(2, 2), 100.0);
    }
  }
}

TEST(DerivedConstituents, NetProductionIsPerUnitAreaOfTheLayerAndPerDay) {
  // Layers 2 m thick; the algae of the upper layer grow 1/86400 per second
  // faster than they respire, those of the lower one respire faster.
  KineticsBranch b(1, 2.0, {10.0, 10.0}, 1000.0, {.algal = 2});
  PRESSURE_RATIO.fill(1.0);  // the site at sea level
  ALGAL_GROUP_ON(1) = ALGAL_GROUP_ON(2) = true;
  ALGAL_CHLA_RATIO(1) = ALGAL_CHLA_RATIO(2) = 50.0;
  KineticsBranch::each_cell([](int k, int i) {
    ALGAE_CONCENTRATION(k, i, 1) = 1.0;
    CELL_ALGAL_GROWTH_RATE(k, i, 1) = k == 2 ? 1.5 / DAY : 0.1 / DAY;
    CELL_ALGAL_RESPIRATION_RATE(k, i, 1) = k == 2 ? 0.5 / DAY : 0.3 / DAY;
    T1(k, i) = 20.0;
  });
  DERIVED_CONSTITUENTS();
  EXPECT_NEAR(ALGAL_NET_PRODUCTION(2, 2), 2.0, 1e-13);
  EXPECT_NEAR(ALGAL_NET_PRODUCTION(3, 2), -0.4, 1e-13);
  // A second group adds its own production, and its biomass to the totals.
  KineticsBranch::each_cell([](int k, int i) {
    ALGAE_CONCENTRATION(k, i, 2) = 0.5;
    CELL_ALGAL_GROWTH_RATE(k, i, 2) = 1.0 / DAY;
  });
  DERIVED_CONSTITUENTS();
  EXPECT_NEAR(ALGAL_NET_PRODUCTION(2, 2), 3.0, 1e-13);
  EXPECT_EQ(TOTAL_ALGAE(2, 2), 1.5);
  EXPECT_NEAR(CHLOROPHYLL_A(2, 2), 0.03, 1e-16);
}

TEST(DerivedConstituents, WithoutAlgaeTheSolidsAreTheInorganicAndTheParticulateOrganic) {
  KineticsBranch b(2, 1.0, {10.0, 10.0}, 1000.0, {.algal = 1});
  PRESSURE_RATIO.fill(1.0);  // the site at sea level
  ALGAL_CHLA_RATIO(1) = 0.0;  // a group that is off is never divided by
  KineticsBranch::each_cell([](int k, int i) {
    ALGAE_CONCENTRATION(k, i, 1) = 2.0;
    CELL_ALGAL_GROWTH_RATE(k, i, 1) = 1e-5;
    TISS(k, i) = 3.25 + k;
    LPOM_CONCENTRATION(k, i) = 0.4 * i;
    RPOM_CONCENTRATION(k, i) = 0.7;
    T1(k, i) = 10.0;
  });
  DERIVED_CONSTITUENTS();
  KineticsBranch::each_cell([](int k, int i) {
    EXPECT_EQ(ALGAL_NET_PRODUCTION(k, i), 0.0);
    EXPECT_EQ(CHLOROPHYLL_A(k, i), 0.0);
    EXPECT_EQ(TOTAL_ALGAE(k, i), 0.0);
    EXPECT_EQ(TOTAL_SUSPENDED_SOLIDS(k, i), TISS(k, i) + LPOM_CONCENTRATION(k, i) + RPOM_CONCENTRATION(k, i));
  });
}

// Cells above the surface, below the bottom and upstream of the current
// upstream segment hold 0 in the sums and keep the other slots.
TEST(DerivedConstituents, CellsOutsideTheActiveRangeKeepTheirTotals) {
  KineticsBranch b(3, 1.0, {10.0, 10.0}, 1000.0, {.algal = 2, .cbod = 1, .zooplankton = 2});
  PRESSURE_RATIO.fill(1.0);  // the site at sea level
  stoichiometry();
  KineticsBranch::each_cell([](int k, int i) { cell_state(k, i, 1.0); });
  CUS(1) = 3;
  KBOT(4) = 2;  // a segment one layer deep
  DERIVED_CONSTITUENT_VALUES.fill(5.0);
  DERIVED_CONSTITUENTS();
  const int sums[] = {13, 14, 15, 17, 19};
  struct Cell {
    int k, i;
  };
  for (const Cell& c : {Cell{1, 3}, Cell{2, 2}, Cell{3, 2}, Cell{3, 4}, Cell{4, 3}}) {
    SCOPED_TRACE("cell " + std::to_string(c.k) + ", " + std::to_string(c.i));
    for (int slot = 1; slot <= 23; ++slot) {
      const bool sum = std::find(std::begin(sums), std::end(sums), slot) != std::end(sums);
      EXPECT_EQ(DERIVED_CONSTITUENT_VALUES(c.k, c.i, slot), sum ? 0.0 : 5.0) << "slot " << slot;
    }
  }
  // An active cell is computed, and slots 18 and 20-23 are left to their owners.
  EXPECT_NE(TOTAL_PHOSPHORUS(3, 3), 5.0);
  EXPECT_NE(TOTAL_SUSPENDED_SOLIDS(2, 4), 0.0);
  for (int slot : {18, 20, 21, 22, 23}) EXPECT_EQ(DERIVED_CONSTITUENT_VALUES(2, 3, slot), 5.0);
}

// Chlorophyll a divides each algal group's biomass by its ratio: a ratio of
// 0 of a group that is on, with a derived output on, ends the run at input
// with its line in tv.err and a non-zero exit status.
TEST(CaseDerivedConstituentsInput, AZeroChlorophyllRatioEndsTheRunWithItsLine) {
  ScratchDir dir;
  CaseShape shape;
  shape.algae = 1;
  ControlFile c(shape);
  c.set(5, 1, 2, "60.0");
  c.set(94, 1, 1, "      ON");
  c.set(95, 12, 1, "      ON");  // the algal group: state variable 12 of this layout
  c.set(96, 14, 1, "      ON");  // chlorophyll a of waterbody 1
  c.set(112, 1, 5, "0.0");
  write_case(c);
  write_boundary_files(c.shape());
  write_file("el_obs.npt", observed_elevations());
  const ProgramResult r = run_program(TV_PROGRAM);
  std::string field = c.card(112).lines.at(0);
  field.resize(48, ' ');
  EXPECT_NE(r.exit_status, 0);
  EXPECT_EQ(r.output, "Input error - see tv.err\n");
  EXPECT_EQ(read_file("tv.err"), "Input error in tv_con.npt, line " + std::to_string(c.line_number(112, 1)) +
                                     ", columns 41-48, ALGAL_CHLA_RATIO: the chlorophyll a ratio of an algal group "
                                     "that is on must not be 0 when derived constituents are computed \"" +
                                     field.substr(40, 8) + "\"\n");
}

}  // namespace
}  // namespace tv
