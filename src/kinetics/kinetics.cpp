// Kinetics unit: sources and sinks of the water-quality state variables from
// temperature-dependent rates (per second), light, nutrients and oxygen, with the
// epiphyton, sediment and macrophyte compartments. This file holds the life of
// the unit's work arrays and the temperature rate multipliers: per cell, the
// dimensionless factor of a two-limb temperature curve at the new-level water
// temperature T1 (deg C) for each process and organism group.
#include "kinetics/kinetics.h"

#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/limb_multipliers.h"

namespace tv {

namespace {

bool fraction(double k) { return k > 0.0 && k < 1.0; }

// The limbs are defined only for two different temperatures and fractions
// strictly between 0 and 1; elsewhere they give 0/0 or an infinite logarithm.
bool rising_defined(double t1, double t2, double k1, double k2) { return t1 != t2 && fraction(k1) && fraction(k2); }

double rising_factor(double t, double t1, double t2, double k1, double k2) {
  const double l = RISING_LIMB_MULTIPLIER(t, t1, t2, k1, k2);
  return l / (l + 1.0 - k1);
}

double falling_factor(double t, double t3, double t4, double k3, double k4) {
  const double l = FALLING_LIMB_MULTIPLIER(t, t3, t4, k3, k4);
  return l / (l + 1.0 - k4);
}

// The parameters of one organism group's curve.
struct Curve {
  double t1, t2, t3, t4, k1, k2, k3, k4;
  bool defined() const { return rising_defined(t1, t2, k1, k2) && rising_defined(t4, t3, k4, k3); }
};

// The rising and falling factors of cell (k, i) and their product, read back
// from the two arrays.
void organism_factors(const Curve& c, double t, int k, int i, int g, Array<Real, 3>& rise, Array<Real, 3>& fall,
                      Array<Real, 3>& both) {
  rise(k, i, g) = rising_factor(t, c.t1, c.t2, c.k1, c.k2);
  fall(k, i, g) = falling_factor(t, c.t3, c.t4, c.k3, c.k4);
  both(k, i, g) = rise(k, i, g) * fall(k, i, g);
}

}  // namespace

void ALLOCATE_KINETICS_ARRAYS() {
  OM_DECAY_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS);
  SEDIMENT_DECAY_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS);
  NITRIFICATION_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS);
  DENITRIFICATION_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS);
  DISSOLVED_ORGANIC_MATTER.allocate(NLAYERS, NSEGMENTS);
  PARTICULATE_ORGANIC_MATTER.allocate(NLAYERS, NSEGMENTS);
  PO4_CBOD_SOURCE.allocate(NLAYERS, NSEGMENTS);
  NH4_CBOD_SOURCE.allocate(NLAYERS, NSEGMENTS);
  TIC_CBOD_SOURCE.allocate(NLAYERS, NSEGMENTS);
  ALGAL_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS, NALGALGROUPS);
  ALGAL_TEMP_RISE_FACTOR.allocate(NLAYERS, NSEGMENTS, NALGALGROUPS);
  ALGAL_TEMP_FALL_FACTOR.allocate(NLAYERS, NSEGMENTS, NALGALGROUPS);
  EPIPHYTON_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS, NEPIPHYTONGROUPS);
  EPIPHYTON_TEMP_RISE_FACTOR.allocate(NLAYERS, NSEGMENTS, NEPIPHYTONGROUPS);
  EPIPHYTON_TEMP_FALL_FACTOR.allocate(NLAYERS, NSEGMENTS, NEPIPHYTONGROUPS);
  MACROPHYTE_COLUMN_LIGHT.allocate(NLAYERS, NSEGMENTS);
  BOTTOM_AREA_PER_VOLUME.allocate(NLAYERS, NSEGMENTS);
  SEDIMENT_BEFORE_SETTLING.allocate(NLAYERS, NSEGMENTS);
}

void RELEASE_KINETICS_ARRAYS() {
  OM_DECAY_TEMP_FACTOR.release();
  SEDIMENT_DECAY_TEMP_FACTOR.release();
  NITRIFICATION_TEMP_FACTOR.release();
  DENITRIFICATION_TEMP_FACTOR.release();
  DISSOLVED_ORGANIC_MATTER.release();
  PARTICULATE_ORGANIC_MATTER.release();
  PO4_CBOD_SOURCE.release();
  NH4_CBOD_SOURCE.release();
  TIC_CBOD_SOURCE.release();
  ALGAL_TEMP_FACTOR.release();
  ALGAL_TEMP_RISE_FACTOR.release();
  ALGAL_TEMP_FALL_FACTOR.release();
  EPIPHYTON_TEMP_FACTOR.release();
  EPIPHYTON_TEMP_RISE_FACTOR.release();
  EPIPHYTON_TEMP_FALL_FACTOR.release();
  MACROPHYTE_COLUMN_LIGHT.release();
  BOTTOM_AREA_PER_VOLUME.release();
  SEDIMENT_BEFORE_SETTLING.release();
}

}  // namespace tv

namespace tv {

void KINETICS() {
  const int jw = JW;
  const int kt = KT;
  const int first = CURRENT_UPSTREAM_SEGMENT;
  const int last = CURRENT_DOWNSTREAM_SEGMENT;

  // Which curves may be evaluated in this call.
  const bool nitrification =
      rising_defined(NITRIFICATION_T1(jw), NITRIFICATION_T2(jw), NITRIFICATION_K1(jw), NITRIFICATION_K2(jw));
  const bool denitrification =
      rising_defined(DENITRIFICATION_T1(jw), DENITRIFICATION_T2(jw), DENITRIFICATION_K1(jw), DENITRIFICATION_K2(jw));
  const bool om_decay = rising_defined(OM_DECAY_T1(jw), OM_DECAY_T2(jw), OM_DECAY_K1(jw), OM_DECAY_K2(jw));
  const bool sediment_decay =
      rising_defined(SEDIMENT_DECAY_T1(jw), SEDIMENT_DECAY_T2(jw), SEDIMENT_DECAY_K1(jw), SEDIMENT_DECAY_K2(jw));
  auto algal = [](int g) {
    return Curve{ALGAL_T1(g), ALGAL_T2(g), ALGAL_T3(g), ALGAL_T4(g),
                 ALGAL_K1(g), ALGAL_K2(g), ALGAL_K3(g), ALGAL_K4(g)};
  };
  auto epiphyton = [](int g) {
    return Curve{EPIPHYTON_T1(g), EPIPHYTON_T2(g), EPIPHYTON_T3(g), EPIPHYTON_T4(g),
                 EPIPHYTON_K1(g), EPIPHYTON_K2(g), EPIPHYTON_K3(g), EPIPHYTON_K4(g)};
  };
  auto macrophyte = [](int g) {
    return Curve{MACROPHYTE_TEMP_T1(g), MACROPHYTE_TEMP_T2(g), MACROPHYTE_TEMP_T3(g), MACROPHYTE_TEMP_T4(g),
                 MACROPHYTE_TEMP_K1(g), MACROPHYTE_TEMP_K2(g), MACROPHYTE_TEMP_K3(g), MACROPHYTE_TEMP_K4(g)};
  };
  auto zooplankton = [](int g) {
    return Curve{ZOOPLANKTON_TEMP_T1(g), ZOOPLANKTON_TEMP_T2(g), ZOOPLANKTON_TEMP_T3(g), ZOOPLANKTON_TEMP_T4(g),
                 ZOOPLANKTON_TEMP_K1(g), ZOOPLANKTON_TEMP_K2(g), ZOOPLANKTON_TEMP_K3(g), ZOOPLANKTON_TEMP_K4(g)};
  };

  for (int i = first; i <= last; ++i) {
    const int kb = KBOT(i);
    for (int k = kt; k <= kb; ++k) {
      const double t = T1(k, i);
      // The four processes that keep the rising limb alone.
      if (nitrification)
        NITRIFICATION_TEMP_FACTOR(k, i) =
            rising_factor(t, NITRIFICATION_T1(jw), NITRIFICATION_T2(jw), NITRIFICATION_K1(jw), NITRIFICATION_K2(jw));
      if (denitrification)
        DENITRIFICATION_TEMP_FACTOR(k, i) = rising_factor(t, DENITRIFICATION_T1(jw), DENITRIFICATION_T2(jw),
                                                          DENITRIFICATION_K1(jw), DENITRIFICATION_K2(jw));
      if (om_decay)
        OM_DECAY_TEMP_FACTOR(k, i) =
            rising_factor(t, OM_DECAY_T1(jw), OM_DECAY_T2(jw), OM_DECAY_K1(jw), OM_DECAY_K2(jw));
      if (sediment_decay)
        SEDIMENT_DECAY_TEMP_FACTOR(k, i) = rising_factor(t, SEDIMENT_DECAY_T1(jw), SEDIMENT_DECAY_T2(jw),
                                                         SEDIMENT_DECAY_K1(jw), SEDIMENT_DECAY_K2(jw));
      // The organisms keep both limbs and their product.
      for (int g = 1; g <= NALGALGROUPS; ++g) {
        const Curve c = algal(g);
        if (ALGAL_GROUP_ON(g) && c.defined())
          organism_factors(c, t, k, i, g, ALGAL_TEMP_RISE_FACTOR, ALGAL_TEMP_FALL_FACTOR, ALGAL_TEMP_FACTOR);
      }
      for (int g = 1; g <= NEPIPHYTONGROUPS; ++g) {
        const Curve c = epiphyton(g);
        if (EPIPHYTON_ON(jw, g) && c.defined())
          organism_factors(c, t, k, i, g, EPIPHYTON_TEMP_RISE_FACTOR, EPIPHYTON_TEMP_FALL_FACTOR,
                           EPIPHYTON_TEMP_FACTOR);
      }
      for (int g = 1; g <= NMACROPHYTEGROUPS; ++g) {
        const Curve c = macrophyte(g);
        if (MACROPHYTE_GROUP_ON(jw, g) && c.defined())
          organism_factors(c, t, k, i, g, MACROPHYTE_TEMP_RISE_FACTOR, MACROPHYTE_TEMP_FALL_FACTOR,
                           MACROPHYTE_TEMP_FACTOR);
      }
      if (ZOOPLANKTON_ON)
        for (int g = 1; g <= NZOOPLANKTONGROUPS; ++g) {
          const Curve c = zooplankton(g);
          if (c.defined())
            organism_factors(c, t, k, i, g, ZOOPLANKTON_TEMP_RISE_FACTOR, ZOOPLANKTON_TEMP_FALL_FACTOR,
                             ZOOPLANKTON_TEMP_FACTOR);
        }
    }
  }
}

}  // namespace tv
