// The titles of the kinetic-flux slots: what each process rate is, for which
// constituent or compartment, and whether a source or a sink, in kg/day. The
// flux table prints them for every flux of a waterbody's list. Slots 115 to
// 120 have no process of their own and print blank.
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {
constexpr const char* TITLES[] = {
#include "setup/kinetic_flux_titles.inc"
};
constexpr int32_t NTITLES = static_cast<int32_t>(sizeof(TITLES) / sizeof(TITLES[0]));
static_assert(NTITLES == 114);
}  // namespace

void SET_KINETIC_FLUX_NAMES() {
  for (int32_t k = 1; k <= NKINETIC_FLUXES; ++k)
    KINETIC_FLUX_NAMES(k) = k <= NTITLES ? Text<45>(TITLES[k - 1]) : Text<45>();
}

}  // namespace tv
