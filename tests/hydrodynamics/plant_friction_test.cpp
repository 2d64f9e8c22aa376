// The bed friction of the momentum equation with plants: under Manning
// friction the coefficient of a cell with plants is g n_eff^2 / R^0.33333333
// with the plant-raised n_eff, and with plants switched on but none in the cell
// it is the plant-free coefficient to the last bit.
#include <gtest/gtest.h>

#include <cmath>

#include "common/constants.h"
#include "common/option_flags.h"
#include "hydrodynamics/stress_terms.h"
#include "setup/grid_fixture.h"
#include "setup/initial_geometry.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(PlantFriction, MomentumFrictionTakesThePlantRaisedManningCoefficient) {
  DimensionTuple d;
  d.waterbodies = d.branches = 1;
  d.segments = 3;
  d.layers = 6;
  d.datesmax = 1;
  d.macrophyte = 1;
  ModelArrays arrays(d);
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 2);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 3; ++i) segment(i, 100.0, 103.4, {0, 20, 16, 10, 0, 0});
  finish_bathymetry();
  INITIAL_GEOMETRY();
  JW = 1;
  I = 2;
  KT = WATERBODY_SURFACE_LAYER(1);
  const int k = KBOT(2);
  MANN(1) = true;
  BOTTOM_FRICTION(2) = 0.03;
  MACROPHYTE_DENSITY(1) = MACROPHYTE_FRONTAL_DIVISOR(1) = MACROPHYTE_FRONTAL_FACTOR(1) = 1.0;
  MACROPHYTE_DRAG_COEFFICIENT(1) = 1.0;
  const double plain = FRICTION_FACTOR(1.0, k, I);
  EXPECT_EQ(plain, GRAVITY * 0.03 * 0.03 / std::pow(1.0, 0.33333333));
  MACROPHYTES_ON = true;
  EXPECT_EQ(FRICTION_FACTOR(1.0, k, I), plain);
  // Cell area 10 m^2 x 100 m with 17.658 m^2 of frontal area: n_eff = n sqrt(2).
  EXPECT_EQ(CELL_AREA(k, 2), 10.0);
  MACROPHYTE_PLANT_VOLUME(k, 2, 1) = 17.658;
  EXPECT_NEAR(FRICTION_FACTOR(1.0, k, I), 2.0 * plain, 1e-14 * plain);
  MACROPHYTES_ON = false;
  EXPECT_EQ(FRICTION_FACTOR(1.0, k, I), plain);
}

}  // namespace
}  // namespace tv
