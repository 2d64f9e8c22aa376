// Ice cover of the segments of a branch, thickness ICETH in m.
//
// Detailed method: supercooled surface water (deg C below 0) turns its heat
// deficit into new ice and is warmed back to the melting point. Under ice the
// temperature of the ice surface is found where the net heat flux at the top
// (the short wave absorbed there, the sky's long wave, back radiation,
// evaporation and conduction to the air, W/m^2) balances conduction through
// the ice, ICE_CONDUCTIVITY x (0 - Ts) / ICETH; the conducted flux over the
// latent heat of the ice (J/m^3) grows the ice, an ice surface above 0 deg C
// melts the top instead, and water above 0 deg C melts the bottom at
// ICE_WATER_HEAT_COEFFICIENT (W/m^2/deg C). The short wave that passes the
// ice all stays in the surface cell.
//
// Simple method: the classical growth law with an air-side resistance,
// d(ICETH)/dt = ((0 - ET) / (ICETH / ICE_CONDUCTIVITY + 1 / h) - (T2 - 0))
// / ICE_RHO_LATENT_HEAT, h the air-side coefficient from CSHE (W/m^2/deg C)
// and 1 W/m^2/deg C on the water side.
//
// Heat enters the surface cell as HEAT_SOURCE in deg C m^3/s.
#include "heat/branch_ice_cover.h"

#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "heat/surface_heat_exchange.h"

namespace tv {
namespace {

// Most passes of the ice-surface iteration, counted from 1: at most 499.
constexpr int32_t ICE_SURFACE_PASS_LIMIT = 500;

void book_ice_heat(double q) {
  HEAT_SOURCE(KT, I) += q;
  BRANCH_ENERGY_ICE(BRANCH_INDEX) += q * DLT;
}

// Segment I by the detailed balance of the ice surface.
void detailed_ice() {
  const double width = CELL_WIDTH(KT, I);
  const double dx = SEGMENT_LENGTH(I);

  // New ice from supercooling: the surface cell's deficit below 0 deg C,
  // when it is worth at least the thinnest ice kept, becomes ice and the
  // cell gets the deficit back.
  if (T2(KT, I) < 0.0 && !ICE_COVERED(I)) {
    ICE_WORK_3 = -(T2(KT, I) * RHO(KT, I) * WATER_SPECIFIC_HEAT * H2(KT, I)) / ICE_RHO_LATENT_HEAT;
    if (ICE_WORK_3 < ICE_THICKNESS_LIMIT) {
      ICE_WORK_3 = 0.0;
    } else {
      const double q = T2(KT, I) * RHO(KT, I) * WATER_SPECIFIC_HEAT * H2(KT, I) * width / (WATER_RHO_CP * DLT) * dx;
      HEAT_SOURCE(KT, I) -= q;
      BRANCH_ENERGY_ICE(BRANCH_INDEX) -= q * DLT;
    }
  }

  if (ICE_COVERED(I)) {
    // The ice-surface temperature, from the air temperature, moved by a
    // 1/500 of the imbalance per pass until the balance is within 1 W/m^2.
    ICE_SURFACE_TEMPERATURE = TAIR(JW);
    ICE_SURFACE_IMBALANCE = 2.0;
    int32_t n = 1;
    while (std::fabs(ICE_SURFACE_IMBALANCE) > 1.0 && n < ICE_SURFACE_PASS_LIMIT) {
      SURFACE_FLUX_TERMS(ICE_SURFACE_TEMPERATURE);
      NET_SURFACE_FLUX(I) = SRON(JW) / 0.94 * SHADE(I) * (1.0 - ICE_ALBEDO(JW)) * ICE_SURFACE_SW_FRACTION(JW) +
                            LONGWAVE_ATM(JW) - BACK_RADIATION(I) - EVAP_HEAT_FLUX(I) - COND_HEAT_FLUX(I);
      ICE_SURFACE_IMBALANCE =
          NET_SURFACE_FLUX(I) + ICE_CONDUCTIVITY * (ICE_MELT_TEMPERATURE - ICE_SURFACE_TEMPERATURE) / ICETH(I);
      if (std::fabs(ICE_SURFACE_IMBALANCE) > 1.0) ICE_SURFACE_TEMPERATURE += ICE_SURFACE_IMBALANCE / 500.0;
      n = n + 1;
    }
    ICE_SURFACE_PASSES = n - 1;

    // The short wave that the ice lets through warms the surface cell.
    const double q = dx * SRON(JW) / (0.94 * WATER_RHO_CP) * SHADE(I) * (1.0 - ICE_ALBEDO(JW)) *
                     (1.0 - ICE_SURFACE_SW_FRACTION(JW)) * std::exp(-ICE_SW_EXTINCTION(JW) * ICETH(I)) * width;
    book_ice_heat(q);

    // An ice surface above the melting point melts the top, by the heat of
    // half the ice at half the surface excess, is taken back to 0 deg C and
    // grows nothing.
    if (ICE_SURFACE_TEMPERATURE > 0.0) {
      const double h = ICE_RHO_CP * 0.5 * ICE_SURFACE_TEMPERATURE * 0.5 * ICETH(I) * width / (WATER_RHO_CP * DLT);
      ICE_WORK_1 = -(DLT * h / BATHYMETRY_WIDTH(KTI(I), I) * WATER_RHO_CP / ICE_RHO_LATENT_HEAT);
      ICE_SURFACE_TEMPERATURE = 0.0;
    }

    // Growth by the heat conducted up through the ice.
    if (ICE_SURFACE_TEMPERATURE < 0.0)
      ICE_WORK_2 =
          DLT * (ICE_CONDUCTIVITY * (ICE_MELT_TEMPERATURE - ICE_SURFACE_TEMPERATURE) / ICETH(I)) / ICE_RHO_LATENT_HEAT;

    // Water above the melting point melts the bottom and gives up that heat.
    if (T2(KT, I) > 0.0) {
      ICE_WORK_3 = -(DLT * ICE_WATER_HEAT_COEFFICIENT(JW) * (T2(KT, I) - ICE_MELT_TEMPERATURE) / ICE_RHO_LATENT_HEAT);
      book_ice_heat(2.392e-7 * ICE_WATER_HEAT_COEFFICIENT(JW) * (ICE_MELT_TEMPERATURE - T2(KT, I)) * width * dx);
    }
  }

  ICETH(I) = ((ICETH(I) + ICE_WORK_1) + ICE_WORK_2) + ICE_WORK_3;
  if (ICETH(I) < ICE_THICKNESS_LIMIT) ICETH(I) = 0.0;

  // In winter a segment with water warmer than the ice limit loses its ice,
  // unless its whole branch is covered; the ice goes without a heat term.
  if (WINTER_SEASON && !BRANCH_ICE_COVERED(BRANCH_INDEX) && !SEGMENT_ICE_COLD(I)) ICETH(I) = 0.0;

  ICE_COVERED(I) = ICETH(I) > 0.0;
  ICE_FREE_FACTOR(I) = ICE_COVERED(I) ? 0.0 : 1.0;
  ICE_WORK_1 = 0.0;
  ICE_WORK_2 = 0.0;
  ICE_WORK_3 = 0.0;
}

// Segment I by the growth law, against the ET and CSHE of this step's
// weather, which the surface exchange leaves for every segment of a
// waterbody with simple ice, covered or open, under either heat method. A
// CSHE of 0 is an infinite air-side resistance: the air then conducts
// nothing and only the water side counts.
void simple_ice() {
  const double h = 0.2367 * CSHE(I) / 5.65e-8;
  const double air_side =
      h == 0.0 ? 0.0 : (ICE_MELT_TEMPERATURE - ET(I)) / (ICETH(I) / ICE_CONDUCTIVITY + 1.0 / h);
  ICETH(I) = std::max(0.0, ICETH(I) + DLT * (air_side - (T2(KT, I) - ICE_MELT_TEMPERATURE)) / ICE_RHO_LATENT_HEAT);
  ICE_COVERED(I) = ICETH(I) > 0.0;
  ICE_FREE_FACTOR(I) = 1.0;
  if (ICE_COVERED(I)) {
    book_ice_heat(2.392e-7 * (ICE_MELT_TEMPERATURE - T2(KT, I)) * CELL_WIDTH(KT, I) * SEGMENT_LENGTH(I));
    ICE_FREE_FACTOR(I) = 0.0;
  }
}

}  // namespace

void BRANCH_ICE_COVER() {
  // Flags of the branch, before any thickness changes: the segments with no
  // cell warmer than the ice limit, and whether every segment carries at
  // least the minimum thickness.
  for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) {
    SEGMENT_ICE_COLD(I) = true;
    for (int32_t k = KT; k <= KBOT(I); ++k)
      if (T2(k, I) > ICE_MAXIMUM_WATER_TEMPERATURE(JW)) SEGMENT_ICE_COLD(I) = false;
  }
  BRANCH_ICE_COVERED(BRANCH_INDEX) = true;
  for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I)
    if (ICETH(I) < ICE_MINIMUM_THICKNESS(JW)) BRANCH_ICE_COVERED(BRANCH_INDEX) = false;

  for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) {
    if (DETAILED_ICE(JW))
      detailed_ice();
    else
      simple_ice();
  }
}

}  // namespace tv
