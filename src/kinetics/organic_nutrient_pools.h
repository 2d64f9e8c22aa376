// The phosphorus and the nitrogen of the four organic-matter pools follow one
// algorithm: what an organism adds carries the group's fixed content, what
// decays, passes to the refractory pool or settles carries the pool's own
// ratio in the cell. The operations of the two nutrients call these with
// their own arrays (g/m^3/s; contents and ratios g per g of organic matter).
#pragma once

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "kinetics/organic_matter_terms.h"
#include "kinetics/settling_bound.h"

namespace tv::organic {

// The arrays of one nutrient: the fixed contents of the organisms and the
// pool ratios of the cells.
struct Nutrient {
  const Array<Real, 1>& algal;
  const Array<Real, 1>& epiphyton;
  const Array<Real, 1>& macrophyte;
  const Array<Real, 1>& zooplankton;
  const Array<Real, 2>& ldom_ratio;
  const Array<Real, 2>& rdom_ratio;
  const Array<Real, 2>& lpom_ratio;
  const Array<Real, 2>& rpom_ratio;
};

// Labile dissolved pool: algal and epiphyton excretion and dissolved
// mortality (slots `algal` and `epiphyton`), dead macrophytes (`macrophyte`),
// less decay and transfer at the pool's ratio.
inline void labile_dom(const Nutrient& n, Array<Real, 2>& algal, Array<Real, 2>& epiphyton,
                       Array<Real, 2>& macrophyte, Array<Real, 2>& ss) {
  clear(algal, epiphyton, macrophyte);
  each_cell([&](int k, int i) {
    for (int a = 1; a <= NALGALGROUPS; ++a)
      if (ALGAL_GROUP_ON(a))
        algal(k, i) +=
            (CELL_ALGAL_EXCRETION_RATE(k, i, a) + (1.0 - ALGAL_POM_FRACTION(a)) * CELL_ALGAL_MORTALITY_RATE(k, i, a)) *
            ALGAE_CONCENTRATION(k, i, a) * n.algal(a);
    for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
      if (EPIPHYTON_ON(JW, e))
        epiphyton(k, i) += (CELL_EPIPHYTON_EXCRETION_RATE(k, i, e) +
                            (1.0 - EPIPHYTON_POM_FRACTION(e)) * CELL_EPIPHYTON_MORTALITY_RATE(k, i, e)) *
                           EPIPHYTON_PER_VOLUME(k, i, e) * n.epiphyton(e);
    macrophyte(k, i) =
        macrophyte_sum(k, i, [&](int m) { return (1.0 - MACROPHYTE_POM_FRACTION(m)) * n.macrophyte(m); });
    ss(k, i) = algal(k, i) + epiphyton(k, i) + macrophyte(k, i) -
               (FLUX_LDOM_DECAY(k, i) + FLUX_LDOM_DECAY_TO_RDOM(k, i)) * n.ldom_ratio(k, i);
  });
}

// Refractory dissolved pool: the transfer from the labile pool at its ratio,
// less decay at the pool's own.
inline void refractory_dom(const Nutrient& n, Array<Real, 2>& ss) {
  each_cell([&](int k, int i) {
    ss(k, i) = FLUX_LDOM_DECAY_TO_RDOM(k, i) * n.ldom_ratio(k, i) - FLUX_RDOM_DECAY(k, i) * n.rdom_ratio(k, i);
  });
}

// Labile particulate pool: algal particulate mortality (slot `algal`), dead
// macrophytes, zooplankton mortality and egestion (`zoo_source`) less their
// grazing at the grazer's own content (`zoo_grazing`), decay, transfer and net
// settling (`settling`) at the pool's ratio. Epiphyton add nothing here: the
// nutrient of their particulate share goes to the sediment.
inline void labile_pom(const Nutrient& n, Array<Real, 2>& algal, Array<Real, 2>& settling,
                       Array<Real, 2>& macrophyte, Array<Real, 2>& zoo_source, Array<Real, 2>& zoo_grazing,
                       Array<Real, 2>& ss) {
  clear(algal, macrophyte, zoo_grazing, zoo_source);
  each_cell([&](int k, int i) {
    for (int a = 1; a <= NALGALGROUPS; ++a)
      if (ALGAL_GROUP_ON(a))
        algal(k, i) +=
            ALGAL_POM_FRACTION(a) * CELL_ALGAL_MORTALITY_RATE(k, i, a) * ALGAE_CONCENTRATION(k, i, a) * n.algal(a);
    macrophyte(k, i) = macrophyte_sum(
        k, i, [&](int m) { return MACROPHYTE_POM_FRACTION(m) * MACROPHYTE_LABILE_POM_FRACTION(m) * n.macrophyte(m); });
    if (ZOOPLANKTON_ON)
      for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z) {
        const double zc = ZOOPLANKTON_CONCENTRATION(k, i, z);
        const double g = ZOOPLANKTON_INGESTION(k, i, z);
        zoo_source(k, i) +=
            zc * (ZOOPLANKTON_MORTALITY(k, i, z) + g - g * ZOOPLANKTON_ASSIMILATION_EFFICIENCY(z)) * n.zooplankton(z);
        if (ZOOPLANKTON_FOOD(k, i, z) > 0.0)
          zoo_grazing(k, i) += zc * g * ZOOPLANKTON_POM_PREFERENCE(z) * LPOM_CONCENTRATION(k, i) /
                               ZOOPLANKTON_FOOD(k, i, z) * n.zooplankton(z);
      }
    settling(k, i) = net_settling(POM_SETTLING_RATE(JW), LPOM_CONCENTRATION(k - 1, i) * n.lpom_ratio(k - 1, i),
                                  LPOM_CONCENTRATION(k, i) * n.lpom_ratio(k, i), k, i);
    ss(k, i) = algal(k, i) + macrophyte(k, i) - FLUX_LPOM_DECAY(k, i) * n.lpom_ratio(k, i) + settling(k, i) -
               FLUX_LPOM_DECAY_TO_RPOM(k, i) * n.lpom_ratio(k, i) + zoo_source(k, i) - zoo_grazing(k, i);
  });
}

// Refractory particulate pool: transfer from the labile pool at its ratio,
// net settling (`settling`), decay at the pool's own ratio, dead macrophytes.
inline void refractory_pom(const Nutrient& n, Array<Real, 2>& settling, Array<Real, 2>& macrophyte,
                           Array<Real, 2>& ss) {
  clear(macrophyte);
  each_cell([&](int k, int i) {
    macrophyte(k, i) = macrophyte_sum(k, i, [&](int m) {
      return MACROPHYTE_POM_FRACTION(m) * (1.0 - MACROPHYTE_LABILE_POM_FRACTION(m)) * n.macrophyte(m);
    });
    settling(k, i) = net_settling(POM_SETTLING_RATE(JW), RPOM_CONCENTRATION(k - 1, i) * n.rpom_ratio(k - 1, i),
                                  RPOM_CONCENTRATION(k, i) * n.rpom_ratio(k, i), k, i);
    ss(k, i) = FLUX_LPOM_DECAY_TO_RPOM(k, i) * n.lpom_ratio(k, i) + settling(k, i) -
               FLUX_RPOM_DECAY(k, i) * n.rpom_ratio(k, i) + macrophyte(k, i);
  });
}

// The arrays of phosphorus and of nitrogen.
inline Nutrient phosphorus() {
  return {ALGAL_P_FRACTION, EPIPHYTON_P_FRACTION, MACROPHYTE_P_FRACTION, ZOOPLANKTON_P_FRACTION,
          LDOM_P_RATIO,     RDOM_P_RATIO,         LPOM_P_RATIO,          RPOM_P_RATIO};
}
inline Nutrient nitrogen() {
  return {ALGAL_N_FRACTION, EPIPHYTON_N_FRACTION, MACROPHYTE_N_FRACTION, ZOOPLANKTON_N_FRACTION,
          LDOM_N_RATIO,     RDOM_N_RATIO,         LPOM_N_RATIO,          RPOM_N_RATIO};
}

}  // namespace tv::organic
