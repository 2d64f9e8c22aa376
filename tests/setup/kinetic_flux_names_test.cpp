// The titles of the kinetic-flux slots, 45 characters each, exactly as the
// flux table prints them: inner double blanks and the spellings the outputs
// keep included. The expected texts are a copy of the titles as written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "setup/setup_fixture.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

class KineticFluxNames : public testing::SetupTest {
 protected:
  void SetUp() override {
    testing::DimensionTuple d;
    d.waterbodies = 1;
    d.branches = 1;
    d.segments = 4;
    d.layers = 3;
    build(d);
    // Whatever the slots held before, and with constituents off.
    KINETIC_FLUX_NAMES.fill(Text<45>("stale"));
    CONSTITUENTS_ON = false;
    SET_KINETIC_FLUX_NAMES();
  }
};

TEST_F(KineticFluxNames, the_114_titles_match_the_expected_texts) {
  std::ifstream f(TV_FIXTURES_DIR "/kinetic_flux_titles.txt");
  ASSERT_TRUE(f) << "fixture missing";
  std::string line;
  int32_t k = 0;
  while (std::getline(f, line)) {
    ++k;
    ASSERT_LE(line.size(), 45u);
    EXPECT_EQ(KINETIC_FLUX_NAMES(k).str(), line + std::string(45 - line.size(), ' ')) << "slot " << k;
  }
  EXPECT_EQ(k, 114);
  for (int32_t slot = 115; slot <= 120; ++slot) EXPECT_TRUE(KINETIC_FLUX_NAMES(slot).blank()) << "slot " << slot;
}

TEST_F(KineticFluxNames, texts_that_are_easy_to_get_wrong) {
  EXPECT_EQ(KINETIC_FLUX_NAMES(1).str(), "TISS settling in - source, kg/day            ");
  EXPECT_EQ(KINETIC_FLUX_NAMES(87).str(), "Sediment net P settling - source/sink, kg/day");
  EXPECT_EQ(KINETIC_FLUX_NAMES(14).trimmed(), "PO4 net settling  - source/sink, kg/day");
  EXPECT_EQ(KINETIC_FLUX_NAMES(107).trimmed(), "DO  macrophyte production  - source, kg/day");
  EXPECT_EQ(KINETIC_FLUX_NAMES(64).trimmed(), "DO rearation - source, kg/day");
  EXPECT_EQ(KINETIC_FLUX_NAMES(71).trimmed(), "Sediment LPOM settling - source,kg/day");
  // The phosphorus and nitrogen forms of the same five fluxes differ in one letter.
  for (int32_t k = 74; k <= 78; ++k) {
    std::string p = KINETIC_FLUX_NAMES(k).str(), n = KINETIC_FLUX_NAMES(k + 5).str();
    ASSERT_NE(p.find(" P "), std::string::npos) << "slot " << k;
    p.replace(p.find(" P "), 3, " N ");
    EXPECT_EQ(p, n) << "slots " << k << " and " << k + 5;
  }
}

}  // namespace
}  // namespace tv
