// The search for the first value of the state that is not a finite number,
// over the same cells as the end-of-step update, waterbody by waterbody and
// branch by branch: the water surface (m) of each segment, then the
// velocities (m/s) and temperature (deg C) of each of its cells, then the
// constituents (g/m^3) and the epiphyton, sediment and macrophyte pools.
#include "driver/non_finite_state.h"

#include <cmath>
#include <string>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"

namespace tv {

namespace {

std::string value_text(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0.0 ? "Infinity" : "-Infinity";
}

// The reason when quantity `what` of cell (k, i) holds v; k = 0 names the segment alone.
bool found(double v, const std::string& what, int k, int i) {
  if (std::isfinite(v)) return false;
  std::string place = k > 0 ? "layer " + edit_I(k, 0) + " of segment " + edit_I(i, 0) : "segment " + edit_I(i, 0);
  model_error("Non-finite state on day " + edit_F(JDAY, 0, 3) + ": " + what + " is " + value_text(v) + " in " +
              place);
  return true;
}

bool search_hydrodynamics(int jb, int kt) {
  for (int i = CUS(jb) - 1; i <= BRANCH_DOWN_SEGMENT(jb) + 1; ++i) {
    if (found(ELWS(i), "the water surface ELWS", 0, i) || found(Z(i), "the surface deviation Z", 0, i)) return true;
    for (int k = kt; k <= KBOT(i); ++k)
      if (found(U(k, i), "the horizontal velocity U", k, i) || found(W(k, i), "the vertical velocity W", k, i) ||
          found(T1(k, i), "the temperature T1", k, i))
        return true;
  }
  return false;
}

bool search_constituents(int jw, int jb, int kt) {
  for (int i = BRANCH_UP_SEGMENT(jb) - 1; i <= BRANCH_DOWN_SEGMENT(jb) + 1; ++i)
    for (int k = kt; k <= KBOT(i); ++k) {
      for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int cn = ACTIVE_CONSTITUENT_LIST(n);
        if (found(CONSTITUENT_CONCENTRATION_NEW(k, i, cn), "constituent " + CONSTITUENT_NAME(cn).trimmed(), k, i))
          return true;
      }
      for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
        if (EPIPHYTON_ON(jw, e) && found(EPI(k, i, e), "epiphyton group " + edit_I(e, 0), k, i)) return true;
      if (SEDIMENT_ON(jw) &&
          (found(SED(k, i), "the sediment SED", k, i) || found(SEDP(k, i), "the sediment phosphorus SEDP", k, i) ||
           found(SEDN(k, i), "the sediment nitrogen SEDN", k, i) ||
           found(SEDC(k, i), "the sediment carbon SEDC", k, i)))
        return true;
    }
  return false;
}

bool search_macrophytes(int jw, int jb, int kt) {
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
    if (!MACROPHYTE_GROUP_ON(jw, m)) continue;
    for (int i = BRANCH_UP_SEGMENT(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = kt; k <= KBOT(i); ++k)
        if (found(MAC(k, i, m), "macrophyte group " + edit_I(m, 0), k, i)) return true;
  }
  return false;
}

}  // namespace

void REPORT_NON_FINITE_STATE() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      if (search_hydrodynamics(jb, kt)) return;
  }
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      if (CONSTITUENTS_ON && search_constituents(jw, jb, kt)) return;
  }
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      if (search_macrophytes(jw, jb, kt)) return;
  }
  model_error("Non-finite state on day " + edit_F(JDAY, 0, 3));
}

}  // namespace tv
