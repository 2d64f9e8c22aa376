// Rooted plants in their columns on the flat grid (segment 2: surface cell in
// layer 3 holding the surface of layer 2, bottom layer 4): a sub-surface cell
// grows by the discrete law of its net rate, a dense one only loses, dense
// stands grow into thin cells above, sub-surface cells stop at zero, and MAC is
// the mass over the column-cell volumes of the layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kinetics/macrophyte_kinetics.h"
#include "plants_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;
constexpr int SEG = 2;

double column_volume(int j, int k) {
  const double h = k == KT ? (j < KT ? ELWS(SEG) - LAYER_TOP_ELEVATION(j + 1, SEG) : ELWS(SEG) - LAYER_TOP_ELEVATION(KT + 1, SEG))
                           : H2(k, SEG);
  return CELL_BOTTOM_WIDTH(j, SEG) * h * SEGMENT_LENGTH(SEG);
}

// Every column cell of the segment at concentration c, with these rates.
void stand(double c, double growth, double mortality, double respiration) {
  MACROPHYTE_COLUMN_AT_SURFACE(SEG) = true;
  MACROPHYTE_MAX_CONCENTRATION(1) = 1.0e6;
  MACROPHYTE_SPREAD_CONCENTRATION(1) = 1.0e6;
  const int kt = KT, kb = KBOT(SEG);
  for (int k = kt; k <= kb; ++k) {
    MACROPHYTE_MORTALITY(k, SEG, 1) = mortality;
    MACROPHYTE_RESPIRATION(k, SEG, 1) = respiration;
    for (int j = k == kt ? KTI(SEG) : k; j <= kb; ++j) {
      MACROPHYTE_GROWTH(j, k, SEG, 1) = growth;
      MACROPHYTE_COLUMN_CONCENTRATION(j, k, SEG, 1) = c;
      MACROPHYTE_COLUMN_MASS(j, k, SEG, 1) = c * column_volume(j, k);
      MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, k, SEG) = c;
    }
  }
}

TEST(MacrophyteKinetics, SubSurfaceCellGrowsByItsNetRateAndADenseOneOnlyLoses) {
  PlantGrid grid;
  DLT = 600.0;
  const double g = 0.3 / DAY, m = 0.02 / DAY, r = 0.05 / DAY;
  const int kb = KBOT(SEG);
  for (double cap : {1.0e6, 10.0}) {
    stand(50.0, g, m, r);
    MACROPHYTE_MAX_CONCENTRATION(1) = cap;
    const double m0 = MACROPHYTE_COLUMN_MASS(kb, kb, SEG, 1);
    for (int n = 0; n < 144; ++n) MACROPHYTE_KINETICS(1);
    const double rate = cap > 50.0 ? g - m - r : -m - r;
    EXPECT_NEAR(MACROPHYTE_COLUMN_MASS(kb, kb, SEG, 1) / m0, std::pow(1.0 + rate * 600.0, 144), 1e-12) << cap;
    if (cap < 50.0) {
      EXPECT_EQ(MACROPHYTE_GROWTH(kb, kb, SEG, 1), 0.0);
    }
    // MAC: the layer's mass over the volume of its column cells.
    EXPECT_NEAR(MAC(kb, SEG, 1), MACROPHYTE_COLUMN_MASS(kb, kb, SEG, 1) / column_volume(kb, kb), 1e-12 * MAC(kb, SEG, 1));
    EXPECT_EQ(MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(kb, kb, SEG), MACROPHYTE_COLUMN_CONCENTRATION(kb, kb, SEG, 1));
  }
}

// Column 4 (the bottom strip) across the surface cell (layer 3) and layer 4.
TEST(MacrophyteKinetics, SpreadingAndFloorCases) {
  struct Case {
    const char* name;
    double lower_total, upper_total, mortality;
    bool moves, floors;
  };
  const double spread = 100.0;
  const Case cases[] = {
      {"dense under thin", 150.0, 50.0, 0.0, true, false},
      {"upper at the threshold", 150.0, 100.0, 0.0, false, false},
      {"lower at the threshold", 100.0, 50.0, 0.0, false, false},
      {"net loss does not spread", 150.0, 50.0, 1.0 / 60.0, false, true},
      {"sub-surface floor", 50.0, 50.0, 1.0 / 60.0, false, true},
  };
  for (const Case& c : cases) {
    PlantGrid grid;
    DLT = 600.0;
    stand(50.0, 0.3 / DAY, c.mortality, 0.0);
    MACROPHYTE_SPREAD_CONCENTRATION(1) = spread;
    const int kt = KT, kb = KBOT(SEG), j = kb;
    MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, kb, SEG) = c.lower_total;
    MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, kt, SEG) = c.upper_total;
    const double lower0 = MACROPHYTE_COLUMN_MASS(j, kb, SEG, 1);
    const double upper0 = MACROPHYTE_COLUMN_MASS(j, kt, SEG, 1);
    const double s_upper = (0.3 / DAY - c.mortality) * 50.0;
    MACROPHYTE_KINETICS(1);
    const double lower = MACROPHYTE_COLUMN_MASS(j, kb, SEG, 1);
    const double upper = MACROPHYTE_COLUMN_MASS(j, kt, SEG, 1);
    const double own_upper = s_upper * 600.0 * column_volume(j, kt);
    if (c.moves) {
      const double dm = (0.3 / DAY) * 50.0 * 600.0 * column_volume(j, kb);
      EXPECT_EQ(lower, lower0) << c.name;
      EXPECT_EQ(MACROPHYTE_COLUMN_SOURCE(j, kb, SEG, 1), 0.0) << c.name;
      EXPECT_NEAR(upper, upper0 + own_upper + dm, 1e-12 * upper) << c.name;
      EXPECT_NEAR(MACROPHYTE_COLUMN_SOURCE(j, kt, SEG, 1), s_upper + dm / 600.0 / column_volume(j, kt),
                  1e-12 * s_upper)
          << c.name;
    } else if (c.floors) {
      // The sub-surface cell ends at exactly 0 with the rate that empties it;
      // the surface cell under the same rates may end negative.
      EXPECT_EQ(lower, 0.0) << c.name;
      EXPECT_NEAR(MACROPHYTE_COLUMN_SOURCE(j, kb, SEG, 1), -lower0 / 600.0 / column_volume(j, kb), 1e-15) << c.name;
      EXPECT_LT(upper, 0.0) << c.name;
      EXPECT_LT(MAC(kt, SEG, 1), 0.0) << c.name;
    } else {
      EXPECT_NEAR(lower, lower0 * (1.0 + 0.3 / DAY * 600.0), 1e-12 * lower) << c.name;
      EXPECT_NEAR(upper, upper0 + own_upper, 1e-12 * upper) << c.name;
    }
  }
}

// A layer whose column cells have no volume (a strip of no width) holds no
// plants, and the column absent at the surface still counts in the totals.
TEST(MacrophyteKinetics, EmptyStripsAndTheAbsentSurfaceColumn) {
  PlantGrid grid;
  DLT = 600.0;
  stand(50.0, 0.3 / DAY, 0.0, 0.0);
  const int kt = KT, kb = KBOT(SEG), kti = KTI(SEG);
  MACROPHYTE_COLUMN_AT_SURFACE(SEG) = false;
  MACROPHYTE_COLUMN_CONCENTRATION(kti, kt, SEG, 1) = 7.0;
  const double mass = MACROPHYTE_COLUMN_MASS(kti, kt, SEG, 1);
  CELL_BOTTOM_WIDTH(kb, SEG) = 0.0;
  MACROPHYTE_KINETICS(1);
  EXPECT_EQ(MAC(kb, SEG, 1), 0.0);
  EXPECT_EQ(MACROPHYTE_COLUMN_CONCENTRATION(kb, kb, SEG, 1), 0.0);
  EXPECT_EQ(MACROPHYTE_COLUMN_MASS(kti, kt, SEG, 1), mass);
  EXPECT_EQ(MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(kti, kt, SEG), 7.0);
}


// Thirty days of one-minute steps with the level moving in its layer, growth,
// the density cap, upward spreading and floors: the plant mass of the branch
// changes by exactly the sources the operation records, each over its column
// cell's volume (the surface cells with the height to the surface of the step).
TEST(MacrophyteKinetics, PlantMassChangesByTheRecordedSourcesOverThirtyDays) {
  PlantGrid grid;
  DLT = 60.0;
  stand(0.0, 0.0, 0.0, 0.0);
  const int kt = KT, kb = KBOT(SEG);
  MACROPHYTE_SPREAD_CONCENTRATION(1) = 40.0;
  MACROPHYTE_MAX_CONCENTRATION(1) = 120.0;
  // Each column starts in its own bottom cell; the bottom layer grows fast,
  // the layer above dies back.
  for (int j = KTI(SEG); j <= kb; ++j) {
    const int k = std::max(j, kt);
    MACROPHYTE_COLUMN_CONCENTRATION(j, k, SEG, 1) = 50.0;
    MACROPHYTE_COLUMN_MASS(j, k, SEG, 1) = 50.0 * column_volume(j, k);
    MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(j, k, SEG) = 50.0;
  }
  for (int k = kt; k <= kb; ++k) {
    MACROPHYTE_MORTALITY(k, SEG, 1) = (k == kt ? 0.4 : 0.02) / DAY;
    MACROPHYTE_RESPIRATION(k, SEG, 1) = 0.05 / DAY;
  }
  auto total_mass = [&] {
    double m = 0.0;
    for (int j = KTI(SEG); j <= kb; ++j) m += MACROPHYTE_COLUMN_MASS(j, kt, SEG, 1);
    for (int k = kt + 1; k <= kb; ++k)
      for (int j = k; j <= kb; ++j) m += MACROPHYTE_COLUMN_MASS(j, k, SEG, 1);
    return m;
  };
  const double m0 = total_mass();
  double recorded = 0.0;
  double moved = 0.0;
  for (int n = 0; n < 30 * 1440; ++n) {
    // The surface between 103.05 and 103.75 m, a day's period.
    ELWS(SEG) = 103.4 + 0.35 * std::sin(2.0 * 3.14159265359 * n / 1440.0);
    for (int k = kt; k <= kb; ++k)
      for (int j = k == kt ? KTI(SEG) : k; j <= kb; ++j) MACROPHYTE_GROWTH(j, k, SEG, 1) = (k == kb ? 0.5 : 0.2) / DAY;
    MACROPHYTE_KINETICS(1);
    for (int j = KTI(SEG); j <= kb; ++j) recorded += MACROPHYTE_COLUMN_SOURCE(j, kt, SEG, 1) * column_volume(j, kt) * DLT;
    for (int k = kt + 1; k <= kb; ++k)
      for (int j = k; j <= kb; ++j) {
        recorded += MACROPHYTE_COLUMN_SOURCE(j, k, SEG, 1) * column_volume(j, k) * DLT;
        if (MACROPHYTE_COLUMN_SOURCE(j, k, SEG, 1) == 0.0 && MACROPHYTE_COLUMN_MASS(j, k, SEG, 1) > 0.0) moved += 1.0;
      }
  }
  EXPECT_GT(moved, 0.0);  // the dense bottom layer spread upwards
  const double change = total_mass() - m0;
  EXPECT_GT(std::fabs(change), 0.1 * m0);
  EXPECT_NEAR(change, recorded, 1e-9 * std::fabs(m0));
}

}  // namespace
}  // namespace tv
