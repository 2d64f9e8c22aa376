// The switches of the constituent groups, decoded only when constituents are
// simulated: the flux and print outputs per waterbody, whether suspended
// solids and the kinetic rates are computed at all, and which algal and CBOD
// groups are on. Without constituents the outputs stay off, suspended solids
// are off and the group counts are already zero.
#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "setup/option_words.h"
#include "setup/setup_phases.h"

namespace tv {

void DECODE_CONSTITUENT_SWITCHES() {
  if (!CONSTITUENTS_ON) {
    SUSPENDED_SOLIDS_ON = false;
    ALGAL_GROUP_ON.fill(false);
    CBOD_GROUP_ON.fill(false);
    return;
  }

  set_match(FLUX_OUTPUT_ON, FLUX_OUTPUT_SWITCH, ON_WORD);
  set_match(CONSTITUENT_PRINT_ON, CONSTITUENT_OUTPUT_SWITCH, ON_WORD);
  set_match(DERIVED_PRINT_ON, DERIVED_OUTPUT_SWITCH, ON_WORD);

  // Suspended solids are computed when any of their groups is on.
  SUSPENDED_SOLIDS_ON = false;
  for (int32_t jc = SUSPENDED_SOLIDS_FIRST_INDEX; jc <= SUSPENDED_SOLIDS_LAST_INDEX; ++jc)
    if (word_is(CONSTITUENT_ACTIVE_KEYWORD(jc), ON_WORD)) SUSPENDED_SOLIDS_ON = true;

  // Kinetic rates for every state variable but dissolved solids and the
  // generic constituents.
  for (int32_t jc = SUSPENDED_SOLIDS_FIRST_INDEX; jc <= NCONSTITUENTS; ++jc)
    if (word_is(CONSTITUENT_ACTIVE_KEYWORD(jc), ON_WORD)) KINETIC_RATES_ON = true;
  // The sediment, epiphyton and macrophytes read them too (temperature
  // factors, oxygen factors, light, decay), beside the tracers alone as well.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    if (SEDIMENT_ON(jw)) KINETIC_RATES_ON = true;
    for (int32_t je = 1; je <= NEPIPHYTONGROUPS; ++je)
      if (EPIPHYTON_ON(jw, je)) KINETIC_RATES_ON = true;
    for (int32_t jm = 1; jm <= NMACROPHYTEGROUPS; ++jm)
      if (MACROPHYTE_GROUP_ON(jw, jm)) KINETIC_RATES_ON = true;
  }

  const bool limits = word_is(LIMITING_FACTOR_OUTPUT_WORD, ON_WORD);
  for (int32_t ja = 1; ja <= NALGALGROUPS; ++ja) {
    const bool on = word_is(CONSTITUENT_ACTIVE_KEYWORD(ALGAE_FIRST_INDEX + ja - 1), ON_WORD);
    ALGAL_LIMITATION_PRINT_ON(ja) = on && limits;
    ALGAL_GROUP_ON(ja) = on;
  }
  for (int32_t jg = 1; jg <= NCBODGROUPS; ++jg)
    CBOD_GROUP_ON(jg) = word_is(CONSTITUENT_ACTIVE_KEYWORD(CBOD_BLOCK_FIRST_INDEX + jg - 1), ON_WORD);
}

}  // namespace tv
