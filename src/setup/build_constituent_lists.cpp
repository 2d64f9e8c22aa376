// The index lists that the run loops over when constituents are simulated:
// the active state variables; for every branch inflow, distributed tributary,
// precipitation and tributary the constituents its concentration file holds,
// in increasing number (a source may carry a constituent that is not active);
// and per waterbody the derived constituents and kinetic fluxes it outputs.
// The counts start at zero with the state reset.
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "setup/option_words.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {
// Append number n to the list of entity e when its switch word is on.
void append_if_on(const Text<8>& word, int32_t n, int32_t e, Array<Integer, 1>& count, Array<Integer, 2>& list) {
  if (!word_is(word, ON_WORD)) return;
  count(e) = count(e) + 1;
  list(count(e), e) = n;
}
}  // namespace

void BUILD_CONSTITUENT_LISTS() {
  if (!CONSTITUENTS_ON) return;

  // State variable by state variable, so that every list is in increasing order.
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc) {
    if (word_is(CONSTITUENT_ACTIVE_KEYWORD(jc), ON_WORD)) {
      NACTIVE_CONSTITUENTS = NACTIVE_CONSTITUENTS + 1;
      ACTIVE_CONSTITUENT_LIST(NACTIVE_CONSTITUENTS) = jc;
    }
    for (int32_t jb = 1; jb <= NBRANCHES; ++jb) {
      append_if_on(INFLOW_CONSTITUENT_SWITCH(jc, jb), jc, jb, INFLOW_CONSTITUENT_COUNT, INFLOW_CONSTITUENT_LIST);
      append_if_on(DISTRIBUTED_TRIBUTARY_CONSTITUENT_SWITCH(jc, jb), jc, jb, DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT,
                   DISTRIBUTED_TRIBUTARY_CONSTITUENT_LIST);
      append_if_on(PRECIPITATION_CONSTITUENT_SWITCH(jc, jb), jc, jb, PRECIPITATION_CONSTITUENT_COUNT,
                   PRECIPITATION_CONSTITUENT_LIST);
    }
    for (int32_t jt = 1; jt <= NTRIBUTARIES; ++jt)
      append_if_on(TRIBUTARY_CONSTITUENT_SWITCH(jc, jt), jc, jt, TRIBUTARY_CONSTITUENT_COUNT,
                   TRIBUTARY_CONSTITUENT_LIST);
  }

  // The outputs of each waterbody.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    for (int32_t jd = 1; jd <= NDERIVED_CONSTITUENTS; ++jd)
      append_if_on(DERIVED_OUTPUT_SWITCH(jd, jw), jd, jw, DERIVED_OUTPUT_COUNT, DERIVED_OUTPUT_LIST);
    for (int32_t jf = 1; jf <= NKINETIC_FLUXES; ++jf)
      append_if_on(KINETIC_FLUX_SWITCH(jf, jw), jf, jw, KINETIC_FLUX_COUNT, KINETIC_FLUX_LIST);
  }
}

}  // namespace tv
