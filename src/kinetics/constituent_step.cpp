// The constituent part of an accepted step. In every step each branch
// integrates its sediment, macrophyte and epiphyton compartments; in the steps
// in which the kinetics are due it also recomputes the temperature
// multipliers and kinetic rates and asks the kinetic operation of every active
// state variable for its source and sink (g/m^3/s, kept until the next such
// step); then the branch's external sources (g/s) are placed. Once every
// branch of every waterbody has its sources and kinetic terms, the kinetic
// fluxes are summed for the flux outputs and every active state variable is
// transported and solved in each column; the derived constituents follow,
// and in the kinetics passes the widths that the rooted plants narrow.
#include "kinetics/constituent_step.h"

#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/accumulate_kinetic_fluxes.h"
#include "kinetics/algae_kinetics.h"
#include "kinetics/ammonium_kinetics.h"
#include "kinetics/biogenic_silica_kinetics.h"
#include "kinetics/cbod_kinetics.h"
#include "kinetics/cbod_n_kinetics.h"
#include "kinetics/cbod_p_kinetics.h"
#include "kinetics/constituent_sources.h"
#include "kinetics/constituent_transport.h"
#include "kinetics/derived_constituents.h"
#include "kinetics/dissolved_oxygen_kinetics.h"
#include "kinetics/dissolved_silica_kinetics.h"
#include "kinetics/epiphyton_kinetics.h"
#include "kinetics/generic_constituent_kinetics.h"
#include "kinetics/inorganic_carbon_kinetics.h"
#include "kinetics/iron_kinetics.h"
#include "kinetics/kinetics.h"
#include "kinetics/labile_dom_kinetics.h"
#include "kinetics/labile_dom_n_kinetics.h"
#include "kinetics/labile_dom_p_kinetics.h"
#include "kinetics/labile_pom_kinetics.h"
#include "kinetics/labile_pom_n_kinetics.h"
#include "kinetics/labile_pom_p_kinetics.h"
#include "kinetics/macrophyte_geometry.h"
#include "kinetics/macrophyte_kinetics.h"
#include "kinetics/nitrate_kinetics.h"
#include "kinetics/ph_carbonate_equilibrium.h"
#include "kinetics/phosphate_kinetics.h"
#include "kinetics/refractory_dom_kinetics.h"
#include "kinetics/refractory_dom_n_kinetics.h"
#include "kinetics/refractory_dom_p_kinetics.h"
#include "kinetics/refractory_pom_kinetics.h"
#include "kinetics/refractory_pom_n_kinetics.h"
#include "kinetics/refractory_pom_p_kinetics.h"
#include "kinetics/sediment_c_kinetics.h"
#include "kinetics/sediment_kinetics.h"
#include "kinetics/sediment_n_kinetics.h"
#include "kinetics/sediment_p_kinetics.h"
#include "kinetics/suspended_solids_kinetics.h"
#include "kinetics/variable_sediment_decay_rate.h"
#include "kinetics/zooplankton_kinetics.h"

namespace tv {

namespace {

// The kinetic operation of state variable v; at most one row matches, and the
// CBOD row calls the one member operation of the group that v belongs to.
void dispatch(int v) {
  if (v == PO4_INDEX) PHOSPHATE_KINETICS();
  if (v == NH4_INDEX) AMMONIUM_KINETICS();
  if (v == NO3_INDEX) NITRATE_KINETICS();
  if (v == DSI_INDEX) DISSOLVED_SILICA_KINETICS();
  if (v == PBSI_INDEX) BIOGENIC_SILICA_KINETICS();
  if (v == FE_INDEX) IRON_KINETICS();
  if (v == LDOM_INDEX) LABILE_DOM_KINETICS();
  if (v == RDOM_INDEX) REFRACTORY_DOM_KINETICS();
  if (v == LPOM_INDEX) LABILE_POM_KINETICS();
  if (v == RPOM_INDEX) REFRACTORY_POM_KINETICS();
  if (v == DO_INDEX) DISSOLVED_OXYGEN_KINETICS();
  if (GENERIC_FIRST_INDEX <= v && v <= GENERIC_LAST_INDEX) GENERIC_CONSTITUENT_KINETICS(v - GENERIC_FIRST_INDEX + 1);
  if (SUSPENDED_SOLIDS_FIRST_INDEX <= v && v <= SUSPENDED_SOLIDS_LAST_INDEX)
    SUSPENDED_SOLIDS_KINETICS(v - SUSPENDED_SOLIDS_FIRST_INDEX + 1);
  if (ALGAE_FIRST_INDEX <= v && v <= ALGAE_LAST_INDEX) {
    const int g = v - ALGAE_FIRST_INDEX + 1;
    if (ALGAL_GROUP_ON(g)) ALGAE_KINETICS(g);
  }
  if (CBOD_BLOCK_FIRST_INDEX <= v && v <= CBOD_BLOCK_LAST_INDEX)
    for (int g = 1; g <= NCBODGROUPS; ++g) {
      if (!CBOD_GROUP_ON(g)) continue;
      if (v == CBOD_INDEX(g)) CBOD_KINETICS(g);
      if (v == CBOD_P_INDEX(g)) CBOD_P_KINETICS(g);
      if (v == CBOD_N_INDEX(g)) CBOD_N_KINETICS(g);
    }
  // every call treats all zooplankton groups
  if (ZOOPLANKTON_FIRST_INDEX <= v && v <= ZOOPLANKTON_LAST_INDEX && ZOOPLANKTON_ON) ZOOPLANKTON_KINETICS();
  if (v == LDOM_P_INDEX) LABILE_DOM_P_KINETICS();
  if (v == RDOM_P_INDEX) REFRACTORY_DOM_P_KINETICS();
  if (v == LPOM_P_INDEX) LABILE_POM_P_KINETICS();
  if (v == RPOM_P_INDEX) REFRACTORY_POM_P_KINETICS();
  if (v == LDOM_N_INDEX) LABILE_DOM_N_KINETICS();
  if (v == RDOM_N_INDEX) REFRACTORY_DOM_N_KINETICS();
  if (v == LPOM_N_INDEX) LABILE_POM_N_KINETICS();
  if (v == RPOM_N_INDEX) REFRACTORY_POM_N_KINETICS();
}

// The kinetics of one branch and its external sources.
void branch_kinetics() {
  const int jw = JW;
  // Sediments and macrophytes, in every step, with the rates of the last
  // kinetics pass.
  if (SEDIMENT_ON(jw)) {
    SEDIMENT_KINETICS();
    SEDIMENT_P_KINETICS();
    SEDIMENT_N_KINETICS();
    SEDIMENT_C_KINETICS();
    if (SEDIMENT_OXYGEN_DEMAND_DECAY_SWITCH(jw) == "      ON") VARIABLE_SEDIMENT_DECAY_RATE();
  }
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m)
    if (MACROPHYTE_GROUP_ON(jw, m)) MACROPHYTE_KINETICS(m);

  // The rates of the branch, then the kinetic term of every active state
  // variable, and the carbonate system.
  if (KINETICS_DUE) {
    if (KINETIC_RATES_ON) {
      KINETICS();
      KINETIC_RATES();
    }
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      ACTIVE_CONSTITUENT_POSITION = n;
      CONSTITUENT_INDEX = ACTIVE_CONSTITUENT_LIST(n);
      dispatch(CONSTITUENT_INDEX);
    }
    if (CARBONATE_ON(jw)) INORGANIC_CARBON_KINETICS();
    if (CARBONATE_ON(jw)) PH_CARBONATE_EQUILIBRIUM();
  }

  // Epiphyton, in every step, after the constituents that read its state of
  // the previous step.
  for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
    if (EPIPHYTON_ON(jw, e)) EPIPHYTON_KINETICS(e);

  CONSTITUENT_SOURCES();
}

// Context of branch jb of the waterbody JW.
void enter_branch(int jb) {
  BRANCH_INDEX = jb;
  CURRENT_UPSTREAM_SEGMENT = CUS(jb);
  CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(jb);
}

}  // namespace

void CONSTITUENT_STEP() {
  // 2. Kinetics pass, with the sources of every branch.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      enter_branch(jb);
      branch_kinetics();
    }
  }

  // 3. Flux pass.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    if (FLUX_OUTPUT_ON(jw)) ACCUMULATE_KINETIC_FLUXES();
  }

  // 4. Transport pass: every source and kinetic term of the step is in
  // place; every variable of every branch.
  TRANSPORT_ALL_CONSTITUENTS();

  // 5. Derived constituents.
  if (DERIVED_CONSTITUENTS_ON) DERIVED_CONSTITUENTS();

  // 6. Widths narrowed by the plants, in kinetics passes. The step's
  // transports have moved the water that the step's flows moved through the
  // cells those flows were solved for; the narrowing from the plants that
  // this pass left takes effect from here on, at the level the step ended
  // with, for the next step's hydrodynamics and transports alike. Narrowed
  // before the transport, the cells would change under flows that did not
  // see them, and a uniform field would not stay uniform.
  if (MACROPHYTES_ON && KINETICS_DUE) MACROPHYTE_GEOMETRY();
}

}  // namespace tv
