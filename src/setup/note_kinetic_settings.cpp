// Warnings at the start of a run on two settings of the kinetics that change
// what is computed without an error: oxygen not simulated, so that the
// kinetics take every cell as oxic with oxygen ample; and a waterbody that
// needs the carbonate system (inorganic carbon as a state variable, or
// macrophytes limited by carbon dioxide) while its pH output switch, which
// turns that system on, is off.
#include <string>

#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "setup/option_words.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {

bool simulated(int32_t jc) { return word_is(CONSTITUENT_ACTIVE_KEYWORD(jc), ON_WORD); }

// Something the oxygen factors act on: a state variable with kinetics beyond
// the solids, the sediment, the epiphyton or the macrophytes.
bool reads_oxygen_factors() {
  for (int32_t jc = PO4_INDEX; jc <= NCONSTITUENTS; ++jc)
    if (simulated(jc)) return true;
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    if (SEDIMENT_ON(jw)) return true;
    for (int32_t je = 1; je <= NEPIPHYTONGROUPS; ++je)
      if (EPIPHYTON_ON(jw, je)) return true;
    for (int32_t jm = 1; jm <= NMACROPHYTEGROUPS; ++jm)
      if (MACROPHYTE_GROUP_ON(jw, jm)) return true;
  }
  return false;
}

}  // namespace

void NOTE_KINETIC_SETTINGS() {
  if (!CONSTITUENTS_ON) return;

  if (!DO_ON && reads_oxygen_factors())
    write_warning(
        "Dissolved oxygen is not simulated: the kinetics take every cell as oxic, with oxygen ample for decay, "
        "respiration, nitrification and grazing");

  const bool tic = simulated(TIC_INDEX);
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    if (CARBONATE_ON(jw)) continue;
    bool plants = false;
    for (int32_t jm = 1; jm <= NMACROPHYTEGROUPS; ++jm)
      if (MACROPHYTE_GROUP_ON(jw, jm) && MACROPHYTE_C_HALF_SATURATION(jm) != 0.0) plants = true;
    if (!tic && !plants) continue;
    std::string what = tic ? "inorganic carbon is only transported" : "";
    if (plants) what += std::string(tic ? " and " : "") + "the macrophytes find no carbon dioxide and do not grow";
    write_warning("Waterbody " + std::to_string(jw) +
                  ": the carbonate system is off, as its pH output switch (derived variable 20) is off: " + what);
  }
}

}  // namespace tv
