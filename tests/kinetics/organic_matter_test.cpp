// Organic matter and its phosphorus and nitrogen: what the organisms add and
// where it goes, the macrophyte columns that reach a cell, zooplankton with
// and without food.
#include <gtest/gtest.h>

#include "kinetics/ammonium_kinetics.h"
#include "kinetics/dissolved_oxygen_kinetics.h"
#include "kinetics/labile_dom_kinetics.h"
#include "kinetics/labile_dom_p_kinetics.h"
#include "kinetics/labile_pom_kinetics.h"
#include "kinetics/labile_pom_n_kinetics.h"
#include "kinetics/labile_pom_p_kinetics.h"
#include "kinetics/phosphate_kinetics.h"
#include "kinetics/refractory_pom_kinetics.h"
#include "water_quality_box.h"

namespace tv {
namespace {

using namespace tv::testing;

// Plants of one group rooted in every layer of a three-layer column whose
// water surface stands in layer 1, above the surface layer KT = 2: the cell
// of layer K holds 1 g of every column j rooted at or below it (j >= K, and
// column 1 in the surface cell too).
TEST(MacrophyteSums, ColumnsReachingTheCellOverItsFullVolume) {
  WaterQualityBox box({.layers = 3, .macrophytes = 1});
  ICE_COVERED.fill(true);
  MACROPHYTE_GROUP_ON(1, 1) = true;
  KTI(2) = 1;
  MACROPHYTE_O2_GROWTH(1) = 1.4;
  MACROPHYTE_O2_RESPIRATION(1) = 1.1;
  MACROPHYTE_P_FRACTION(1) = 0.005;
  MACROPHYTE_SEDIMENT_P_FRACTION(1) = 0.4;
  MACROPHYTE_N_FRACTION(1) = 0.08;
  MACROPHYTE_SEDIMENT_N_FRACTION(1) = 1.0;  // all its nitrogen from the sediment
  MACROPHYTE_POM_FRACTION(1) = 0.6;
  MACROPHYTE_LABILE_POM_FRACTION(1) = 0.25;
  for (int k = 2; k <= 4; ++k) {
    FULL_CELL_AREA(k, 2) = 2.0 * CELL_AREA(k, 2);  // the full layer, not the wetted part
    MACROPHYTE_RESPIRATION(k, 2, 1) = 1e-6;
    MACROPHYTE_MORTALITY(k, 2, 1) = 2e-6;
    for (int j = 1; j <= 4; ++j) {
      MACROPHYTE_GROWTH(j, k, 2, 1) = 1e-5 * j;
      MACROPHYTE_COLUMN_MASS(j, k, 2, 1) = 1.0;
    }
  }
  DISSOLVED_OXYGEN_KINETICS();
  PHOSPHATE_KINETICS();
  AMMONIUM_KINETICS();
  LABILE_DOM_KINETICS();
  LABILE_POM_KINETICS();
  REFRACTORY_POM_KINETICS();
  for (int k = 2; k <= 4; ++k) {
    const int j0 = k == 2 ? 1 : k;
    double growth = 0.0, columns = 0.0;
    for (int j = j0; j <= 4; ++j) {
      growth += 1e-5 * j;
      columns += 1.0;
    }
    const double v = SEGMENT_LENGTH(2) * FULL_CELL_AREA(k, 2);
    EXPECT_NEAR(FLUX_DO_MACROPHYTE_PRODUCTION(k, 2), growth * 1.4 / v, 1e-15 * growth / v) << k;
    EXPECT_NEAR(FLUX_DO_MACROPHYTE_RESPIRATION(k, 2), columns * 1e-6 * 1.1 / v, 1e-15 / v) << k;
    EXPECT_NEAR(FLUX_PO4_MACROPHYTE_GROWTH(k, 2), growth * 0.005 * 0.6 / v, 1e-15 * growth / v) << k;
    EXPECT_NEAR(FLUX_PO4_MACROPHYTE_RESPIRATION(k, 2), columns * 1e-6 * 0.005 / v, 1e-15 / v) << k;
    EXPECT_EQ(FLUX_NH4_MACROPHYTE_GROWTH(k, 2), 0.0) << k;
    EXPECT_GT(FLUX_NH4_MACROPHYTE_RESPIRATION(k, 2), 0.0) << k;
    // Dead plants: 40 % dissolved, 15 % labile and 45 % refractory particles.
    const double dead = columns * 2e-6 / v;
    EXPECT_NEAR(FLUX_LDOM_MACROPHYTE_MORTALITY(k, 2), 0.4 * dead, 1e-15 * dead) << k;
    EXPECT_NEAR(FLUX_LPOM_MACROPHYTE_MORTALITY(k, 2), 0.15 * dead, 1e-15 * dead) << k;
    EXPECT_NEAR(FLUX_RPOM_MACROPHYTE_MORTALITY(k, 2), 0.45 * dead, 1e-15 * dead) << k;
  }
}

// Epiphyton feed LDOM and its phosphorus and the LPOM itself, but not the
// phosphorus of LPOM; zooplankton feed LPOM by mortality and egestion and
// graze it only where they find food, its phosphorus at their own content.
TEST(OrganicMatter, EpiphytonAndZooplanktonTerms) {
  WaterQualityBox box({.epiphyton = 1, .zooplankton = 2});
  EPIPHYTON_ON(1, 1) = true;
  ZOOPLANKTON_ON = true;
  EPIPHYTON_POM_FRACTION(1) = 0.7;
  EPIPHYTON_P_FRACTION(1) = 0.006;
  EPIPHYTON_PER_VOLUME(2, 2, 1) = 4.0;
  CELL_EPIPHYTON_MORTALITY_RATE(2, 2, 1) = 1e-6;
  CELL_EPIPHYTON_EXCRETION_RATE(2, 2, 1) = 5e-7;
  LPOM_CONCENTRATION(2, 2) = 2.0;
  LPOM_P_RATIO(2, 2) = 0.004;
  for (int z = 1; z <= 2; ++z) {
    ZOOPLANKTON_CONCENTRATION(2, 2, z) = 0.5;
    ZOOPLANKTON_INGESTION(2, 2, z) = 1e-5;
    ZOOPLANKTON_MORTALITY(2, 2, z) = 1e-6;
    ZOOPLANKTON_ASSIMILATION_EFFICIENCY(z) = 0.6;
    ZOOPLANKTON_POM_PREFERENCE(z) = 0.5;
    ZOOPLANKTON_P_FRACTION(z) = 0.015;  // richer than the particles it eats
  }
  ZOOPLANKTON_FOOD(2, 2, 1) = 4.0;
  ZOOPLANKTON_FOOD(2, 2, 2) = 0.0;  // the second group finds nothing
  LABILE_DOM_KINETICS();
  LABILE_DOM_P_KINETICS();
  LABILE_POM_KINETICS();
  LABILE_POM_P_KINETICS();
  EXPECT_EQ(FLUX_LDOM_EPIPHYTON_MORTALITY(2, 2), (5e-7 + (1.0 - 0.7) * 1e-6) * 4.0);
  EXPECT_EQ(FLUX_LDOM_P_EPIPHYTON_MORTALITY(2, 2), (5e-7 + (1.0 - 0.7) * 1e-6) * 4.0 * 0.006);
  EXPECT_EQ(FLUX_LPOM_EPIPHYTON_PRODUCTION(2, 2), 0.7 * 1e-6 * 4.0);
  const double egested = 0.5 * (1e-6 + 1e-5 - 1e-5 * 0.6);
  EXPECT_NEAR(LPOM_ZOOPLANKTON_SOURCE(2, 2), 2.0 * egested, 1e-20);
  EXPECT_NEAR(LPOM_ZOOPLANKTON_SINK(2, 2), 0.5 * 0.5 * 1e-5 * 2.0 / 4.0, 1e-20);
  EXPECT_NEAR(LPOM_P_ZOOPLANKTON_GRAZING(2, 2), 0.5 * 1e-5 * 0.5 * 2.0 / 4.0 * 0.015, 1e-22);
  EXPECT_NEAR(LPOM_P_ZOOPLANKTON_SOURCE(2, 2), 2.0 * egested * 0.015, 1e-22);
  // LPOM-P: no epiphyton term, only the zooplankton and the (zero) decay.
  EXPECT_NEAR(LPOM_P_SOURCE_SINK(2, 2), LPOM_P_ZOOPLANKTON_SOURCE(2, 2) - LPOM_P_ZOOPLANKTON_GRAZING(2, 2), 1e-22);
  ZOOPLANKTON_ON = false;
}

}  // namespace
}  // namespace tv
