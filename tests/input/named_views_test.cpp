/*
 * Checks that the named views share memory with the slots of the larger model arrays they stand
 * for, and that the unit numbers handed out follow in order. The fixture's build sets the
 * dimensions, computes the state layout, allocates the arrays and then associates the views; the
 * order matters because each step works from the sizes or slot numbers of the steps before it. The
 * aliasing tests then write through one name and read through the other. Dimensions, arrays and
 * views are global, so TearDown releases the arrays after each test.
 */
#include "common/named_views.h"

#include <gtest/gtest.h>

#include "common/model_arrays.h"
#include "common/state_layout.h"
#include "common/unit_numbers.h"
#include "common/units.h"
#include "dimension_tuple.h"
#include "output/release_model_arrays.h"

namespace tv {
namespace {

using testing::DimensionTuple;

class NamedViews : public ::testing::Test {
 protected:
  void build(const DimensionTuple& d) {
    testing::set_dimensions(d);
    COMPUTE_STATE_LAYOUT();
    allocate_model_arrays();
    ASSOCIATE_NAMED_VIEWS();
  }
  void TearDown() override { RELEASE_MODEL_ARRAYS(); }

  // Two generic, two solids, two CBOD, three algal groups: algae at 22-24.
  static DimensionTuple grouped() {
    DimensionTuple d;
    d.waterbodies = 2;
    d.branches = 2;
    d.segments = 4;
    d.layers = 3;
    d.generic = 2;
    d.suspended_solids = 2;
    d.cbod = 2;
    d.algal = 3;
    d.epiphyton = 2;
    d.zooplankton = 1;
    return d;
  }
};

// The count covers the whole set, while is_view() is sampled on six views, each a slice of a
// different parent array: concentrations, source-sink terms, kinetic fluxes, epiphyton rates,
// hydrodynamic fields and output units.
TEST_F(NamedViews, ThereAre231AndEachIsAssociated) {
  build(grouped());
  EXPECT_EQ(named_view_count(), 231);
  EXPECT_TRUE(PO4_CONCENTRATION.is_view());
  EXPECT_TRUE(RPOM_N_SOURCE_SINK.is_view());
  EXPECT_TRUE(FLUX_CBOD_N_SETTLING.is_view());
  EXPECT_TRUE(EPIPHYTON_RATE_5.is_view());
  EXPECT_TRUE(GRAVITY_SLOPE_TERM.is_view());
  EXPECT_TRUE(KINETIC_FLUX_UNIT.is_view());
}

TEST_F(NamedViews, CellViewsAliasTheirSlotBothWays) {
  build(grouped());
  PO4_CONCENTRATION(2, 3) = 0.25;
  EXPECT_EQ(CONSTITUENT_CONCENTRATION(2, 3, PO4_INDEX), 0.25);
  CONSTITUENT_CONCENTRATION(3, 4, PO4_INDEX) = 0.5;
  EXPECT_EQ(PO4_CONCENTRATION(3, 4), 0.5);
  EXPECT_EQ(PO4_CONCENTRATION.extent(1), 3);
  EXPECT_EQ(PO4_CONCENTRATION.extent(2), 4);

  DO_SOURCE_SINK(1, 2) = -1.5;
  EXPECT_EQ(KINETIC_SOURCE_SINK(1, 2, DO_INDEX), -1.5);
  // With grouped() the layout has 22 + 2 + 2 + 3 * 2 + 3 + 1 = 36 slots, and RPOM_N holds the last
  // one; the dissolved solids hold the first, so both ends of the array are covered.
  RPOM_N_CONCENTRATION(1, 1) = 7.0;
  EXPECT_EQ(CONSTITUENT_CONCENTRATION(1, 1, NCONSTITUENTS), 7.0);
  DISSOLVED_SOLIDS_CONCENTRATION(1, 1) = 3.0;
  EXPECT_EQ(CONSTITUENT_CONCENTRATION(1, 1, 1), 3.0);

  U(2, 2) = 0.1;
  EXPECT_EQ(HYDRODYNAMIC_FIELD(2, 2, 2), 0.1);
  TIME_STEP_LIMIT_COUNT(1, 4) = 2.0;
  EXPECT_EQ(HYDRODYNAMIC_FIELD(1, 4, 1), 2.0);
  GRAVITY_SLOPE_TERM(3, 1) = 9.0;
  EXPECT_EQ(HYDRODYNAMIC_FIELD(3, 1, 15), 9.0);
  PH(1, 3) = 7.5;
  EXPECT_EQ(DERIVED_CONSTITUENT_VALUES(1, 3, 20), 7.5);
  KINETIC_FLUX(2, 1, 120) = 4.0;
  EXPECT_EQ(FLUX_CBOD_N_SETTLING(2, 1), 4.0);
  KINETIC_FLUX(2, 1, 64) = 5.0;
  EXPECT_EQ(FLUX_DO_REAERATION(2, 1), 5.0);
}

TEST_F(NamedViews, GroupViewsRenumberTheirGroupFromOne) {
  build(grouped());
  // An ASSERT, since the literal slots 23 and 24 below mean nothing unless the algae start at 22.
  // Slot 23 is then group 23 - 22 + 1 = 2 of the view.
  ASSERT_EQ(ALGAE_FIRST_INDEX, 22);
  EXPECT_EQ(ALGAE_CONCENTRATION.extent(3), 3);
  EXPECT_EQ(ALGAE_CONCENTRATION.lbound(3), 1);
  CONSTITUENT_CONCENTRATION(2, 3, 23) = 1.25;
  EXPECT_EQ(ALGAE_CONCENTRATION(2, 3, 2), 1.25);
  ALGAE_SOURCE_SINK(1, 4, 3) = -0.5;
  EXPECT_EQ(KINETIC_SOURCE_SINK(1, 4, 24), -0.5);
  // CBOD slots are ordered by kind, 16-17, 18-19 and 20-21, so group 2 here is slot 19.
  CBOD_P_CONCENTRATION(3, 2, 2) = 8.0;
  EXPECT_EQ(CONSTITUENT_CONCENTRATION(3, 2, CBOD_P_INDEX(2)), 8.0);
  EXPECT_EQ(CBOD_N_SOURCE_SINK.extent(3), 2);
  EXPECT_EQ(ZOOPLANKTON_CONCENTRATION.extent(3), 1);
  EXPECT_EQ(GENERIC_CONSTITUENTS_CONCENTRATION.extent(3), 2);
}

TEST_F(NamedViews, EmptyGroupsGiveEmptyGroupViews) {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 3;
  d.layers = 2;
  build(d);
  for (auto* v : {&GENERIC_CONSTITUENTS_CONCENTRATION, &SUSPENDED_SOLIDS_CONCENTRATION, &ALGAE_CONCENTRATION,
                  &CBOD_CONCENTRATION, &CBOD_P_CONCENTRATION, &CBOD_N_CONCENTRATION,
                  &ZOOPLANKTON_CONCENTRATION, &GENERIC_CONSTITUENTS_SOURCE_SINK, &CBOD_SOURCE_SINK,
                  &CBOD_P_SOURCE_SINK, &CBOD_N_SOURCE_SINK, &CELL_ALGAL_GROWTH_RATE,
                  &CELL_EPIPHYTON_MORTALITY_RATE}) {
    EXPECT_EQ(v->extent(3), 0) << v->name();
    EXPECT_EQ(v->size(), 0) << v->name();
    // An empty group loses its third extent alone; the layer extent stays at 2, so size() is 2 * 3
    // * 0 = 0.
    EXPECT_EQ(v->extent(1), 2) << v->name();
  }
}

TEST_F(NamedViews, RateViewsTakeOneKindOfEveryGroup) {
  build(grouped());
  EXPECT_EQ(CELL_ALGAL_MORTALITY_RATE.extent(3), 3);
  EXPECT_EQ(CELL_EPIPHYTON_GROWTH_RATE.extent(3), 2);
  // The fourth index of the rate array picks the kind, 1 for growth and 4 for mortality; each view
  // fixes that index and keeps layer, segment and group.
  ALGAL_RATE(2, 3, 3, 4) = 0.75;
  EXPECT_EQ(CELL_ALGAL_MORTALITY_RATE(2, 3, 3), 0.75);
  EPIPHYTON_RATE_5(1, 2, 2) = 0.125;
  EXPECT_EQ(EPIPHYTON_RATE(1, 2, 2, 5), 0.125);
  CELL_ALGAL_GROWTH_RATE(3, 4, 1) = 2.0;
  EXPECT_EQ(ALGAL_RATE(3, 4, 1, 1), 2.0);
  EXPECT_EQ(ALGAL_RATE(3, 4, 1, 2), 0.0);
}

TEST_F(NamedViews, UnitViewsAreColumnsOfTheOutputUnitTable) {
  build(grouped());
  WATERBODY_OUTPUT_UNIT(2, 1) = 51;
  WATERBODY_OUTPUT_UNIT(2, 7) = 63;
  EXPECT_EQ(SNAPSHOT_UNIT(2), 51);
  EXPECT_EQ(KINETIC_FLUX_UNIT(2), 63);
  CONTOUR_UNIT(1) = 55;
  EXPECT_EQ(WATERBODY_OUTPUT_UNIT(1, 4), 55);
  EXPECT_EQ(FLUX_TABLE_UNIT.extent(1), 2);
}

TEST_F(NamedViews, InputFilesOfTheWaterbodiesAreNumberedFromForty) {
  build(grouped());
  EXPECT_EQ(BATHYMETRY_UNIT(1), 40);
  EXPECT_EQ(BATHYMETRY_UNIT(2), 43);
  EXPECT_EQ(VERTICAL_PROFILE_UNIT(1), 41);
  EXPECT_EQ(VERTICAL_PROFILE_UNIT(2), 44);
  EXPECT_EQ(LONGITUDINAL_PROFILE_UNIT(1), 42);
  EXPECT_EQ(LONGITUDINAL_PROFILE_UNIT(2), 45);
  EXPECT_EQ(GRAPH_FILE_UNIT, 46);
  EXPECT_EQ(INPUT_UNIT_START, 47);
}

TEST_F(NamedViews, UnitNumbersStepOverTheFixedUnits) {
  // With 118 waterbodies the numbering reaches unit 391, which the culvert
  // warnings keep.
  DimensionTuple d;
  d.waterbodies = 118;
  build(d);
  // Waterbody n takes three units from 40 + 3 * (n - 1): the 117th has 388 to 390. The next would
  // start at 391, so the 118th moves up to 392 and what follows shifts with it.
  EXPECT_EQ(LONGITUDINAL_PROFILE_UNIT(117), 390);
  EXPECT_EQ(BATHYMETRY_UNIT(118), 392);
  EXPECT_EQ(VERTICAL_PROFILE_UNIT(118), 393);
  EXPECT_EQ(LONGITUDINAL_PROFILE_UNIT(118), 394);
  EXPECT_EQ(GRAPH_FILE_UNIT, 395);
  EXPECT_EQ(INPUT_UNIT_START, 396);
}

TEST_F(NamedViews, TributaryEntriesAndDateListsStartAtZero) {
  DimensionTuple d = grouped();
  d.tributaries = 2;
  d.datesmax = 3;
  build(d);
  // the reader of a previous run may have left values in them
  ITR.allocate(NTRIBUTARY_ENTRIES);
  QTR.allocate(NTRIBUTARY_ENTRIES);
  SNAPSHOT_OUTPUT_DATES.allocate(NDATESMAX, NWATERBODIES);
  RESTART_OUTPUT_DATES.allocate(NDATESMAX);
  ITR.fill(3);
  QTR.fill(1.5);
  SNAPSHOT_OUTPUT_DATES.fill(200.0);
  RESTART_OUTPUT_DATES.fill(10.0);
  // A second association, now over filled arrays: the nonzero values make the reset visible, which
  // arrays already at zero would not.
  ASSOCIATE_NAMED_VIEWS();
  for (Integer v : ITR) EXPECT_EQ(v, 0);
  for (Real v : QTR) EXPECT_EQ(v, 0.0);
  for (Real v : SNAPSHOT_OUTPUT_DATES) EXPECT_EQ(v, 0.0);
  for (Real v : RESTART_OUTPUT_DATES) EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace tv
