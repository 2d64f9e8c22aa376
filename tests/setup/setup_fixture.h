// A small model for the tests of the initialisation phases: the dimensions of
// cards 1-4, the state-variable layout, every model array and the named
// views, as the reader leaves them before it reads card 5; and helpers that
// lay out branches and waterbodies as cards 11 and 12 would.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "dimension_tuple.h"
#include "input/reader_state.h"
#include "output/release_model_arrays.h"

namespace tv::testing {

class SetupTest : public ::testing::Test {
 protected:
  void build(const DimensionTuple& d) {
    set_dimensions(d);
    COMPUTE_STATE_LAYOUT();
    allocate_model_arrays();
    ASSOCIATE_NAMED_VIEWS();
    TITLE.allocate(11);
    // Where a reader would have found the cards that hold the values the
    // initialisation may refuse: card c starts on line 1000 + 10 c.
    for (int32_t card : {11, 12, 29, 32, 36, 41}) CARD_FIRST_LINE[card] = 1000 + 10 * card;
    for (int32_t card : {47, 53}) CARD_LIST_LINES[card] = {1000 + 10 * card};
    RESTART_IN = false;
    CONSTITUENTS_ON = false;
  }
  void TearDown() override {
    RELEASE_MODEL_ARRAYS();
    RESTART_IN = false;
    CONSTITUENTS_ON = false;
  }

  // Branch b runs from segment first to segment last.
  static void branches(const std::vector<std::pair<int32_t, int32_t>>& ranges) {
    for (std::size_t b = 0; b < ranges.size(); ++b) {
      BRANCH_UP_SEGMENT(static_cast<int32_t>(b + 1)) = ranges[b].first;
      BRANCH_DOWN_SEGMENT(static_cast<int32_t>(b + 1)) = ranges[b].second;
    }
  }
  // Waterbody w holds branches first to last.
  static void waterbodies(const std::vector<std::pair<int32_t, int32_t>>& ranges) {
    for (std::size_t w = 0; w < ranges.size(); ++w) {
      FIRST_BRANCH(static_cast<int32_t>(w + 1)) = ranges[w].first;
      LAST_BRANCH(static_cast<int32_t>(w + 1)) = ranges[w].second;
    }
  }
};

}  // namespace tv::testing
