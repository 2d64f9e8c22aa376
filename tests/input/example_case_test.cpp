// The example case of examples/reservoir reads completely: its control file,
// bathymetry and graph.npt, with every boundary file that its options call for.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "input/reader_state.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(CaseExample, ReservoirReadsCompletely) {
  ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  ASSERT_EQ(read_current_case(), "");
  EXPECT_EQ(NWATERBODIES, 1);
  EXPECT_EQ(NBRANCHES, 2);
  EXPECT_EQ(NCONSTITUENTS, 31);
  // a decaying generic constituent beside the age and the tracer, one CBOD
  // group, one zooplankton group, one epiphyton and one macrophyte group
  EXPECT_EQ(NGENERIC, 3);
  EXPECT_GT(GENERIC_FIRST_ORDER_DECAY_RATE(3), 0.0);
  EXPECT_EQ(NCBODGROUPS, 1);
  EXPECT_EQ(NZOOPLANKTONGROUPS, 1);
  EXPECT_EQ(NEPIPHYTONGROUPS, 1);
  EXPECT_EQ(NMACROPHYTEGROUPS, 1);
  EXPECT_EQ(START_DAY, 60.0);
  EXPECT_EQ(END_DAY, 120.0);
  EXPECT_EQ(DOWNSTREAM_HEAD_SEGMENT(2), 6);
  EXPECT_EQ(SPILLWAY_CREST(1), 312.8);
  EXPECT_EQ(TIME_SERIES_SEGMENT_COUNT, 2);
  EXPECT_EQ(RESTART_OUTPUT_WORD.str(), "      ON");
  for (int card = 0; card <= 93; ++card) EXPECT_GT(CARD_FIRST_LINE[card], 0) << "card " << card;
  // The boundary files of the families the case switches on.
  for (const char* name : {"shd.npt", "wsc.npt", "met.npt", "qwd.npt", "qtr_tr1.npt", "ttr_tr1.npt",
                           "ctr_tr1.npt", "qin_br1.npt", "tin_br1.npt", "cin_br1.npt", "qot_br1.npt",
                           "qin_br2.npt", "tin_br2.npt", "cin_br2.npt", "bth.npt", "graph.npt", "el_obs.npt"})
    EXPECT_TRUE(exists(name)) << name;
  release_case();
}

}  // namespace
}  // namespace tv
