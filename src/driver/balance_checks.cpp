// Volume, energy and mass balances after an accepted step. The water volume
// that the grid gained since the start (m^3, from the surface changes of each
// step) is held against the volume that the inflows, outflows, precipitation
// and evaporation brought (m^3), with one warning in the run when a branch
// drifts by more than 1000 m^3; the heat content (deg C m^3) and the
// constituent (g) and macrophyte masses are totalled beside their accumulated
// sources for the snapshot output's balance blocks. Water that rooted plants
// take from their cells, or give back, leaves the grid with its heat and mass
// through terms of their own (booked by the plant geometry), and so does the
// water of upstream segments of a sloped branch that leave the active grid or
// return to it (booked by the segment changes).
#include "driver/balance_checks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/dimensions.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/parallel_loop.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "output/error_dump.h"

namespace tv {

namespace {

// The spatial and temporal volume changes of a branch may differ by this
// much, m^3.
constexpr double VOLUME_TOLERANCE = 1000.0;

// The warning of a branch whose spatial and temporal volume changes drift
// apart, with the state of the waterbody's surface layer for the modeller.
void write_volume_warning(int jw, int jb) {
  write_warning("Computational warning at Julian day = " + edit_F(JDAY, 0, 3));
  write_warning("spatial change  =" + edit_E(VOLSBR(jb), 15, 8) + " m^3");
  write_warning("temporal change =" + edit_E(VOLTBR(jb), 15, 8) + " m^3");
  write_warning("volume error    =" + edit_E(VOLSBR(jb) - VOLTBR(jb), 15, 8) + " m^3");
  write_warning(list_directed({std::string("LAYER CHANGE:"), static_cast<bool>(LAYER_CHANGED(jw))}));
  write_warning(list_directed(STATE_DUMP_VALUES()));
}

// 2.1: the volume balance of each branch of the waterbody, and the
// waterbody's percent error from the running sums.
void volume_balance(int jw) {
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    if (VOLUME_BALANCE_ON(jw)) {
      VOLSBR(jb) = VOLSBR(jb) + BRANCH_SURFACE_VOLUME_CHANGE(jb);
      VOLTBR(jb) = VOLEV(jb) + BRANCH_VOLUME_PRECIPITATION(jb) + BRANCH_VOLUME_TRIBUTARY(jb) +
                   BRANCH_VOLUME_DISTRIBUTED_TRIBUTARY(jb) + BRANCH_VOLUME_WITHDRAWAL(jb) +
                   BRANCH_VOLUME_UPSTREAM_HEAD(jb) + BRANCH_VOLUME_DOWNSTREAM_HEAD(jb) + BRANCH_VOLUME_INFLOW(jb) +
                   BRANCH_VOLUME_OUTFLOW(jb) + BRANCH_VOLUME_PLANTS(jb) + BRANCH_VOLUME_SEGMENTS(jb);
      VOLSR(jw) += VOLSBR(jb);
      VOLTR(jw) += VOLTBR(jb);
      // Once per run, and only where the exchanges are large enough to tell.
      if (std::fabs(VOLSBR(jb) - VOLTBR(jb)) > VOLUME_TOLERANCE && VOLTBR(jb) > 100.0 * VOLUME_TOLERANCE &&
          VOLUME_CHECK) {
        write_volume_warning(jw, jb);
        WARNING_WRITTEN = true;
        VOLUME_CHECK = false;
      }
    }
    // A waterbody without volume keeps its last error rather than divide by 0.
    if (VOLSR(jw) != 0.0) VOLUME_PERCENT_ERROR(jw) = (VOLTR(jw) - VOLSR(jw)) / VOLSR(jw) * 100.0;
  }
}

// 2.2: heat content of each branch against its initial content and exchanges.
void energy_balance(int jw, int kt) {
  ESR(jw) = 0.0;
  ETR(jw) = 0.0;
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    ETBR(jb) = BRANCH_ENERGY_INITIAL(jb) + BRANCH_ENERGY_EVAPORATION(jb) + BRANCH_ENERGY_PRECIPITATION(jb) +
               BRANCH_ENERGY_TRIBUTARY(jb) + BRANCH_ENERGY_DISTRIBUTED_TRIBUTARY(jb) +
               BRANCH_ENERGY_WITHDRAWAL(jb) + BRANCH_ENERGY_UPSTREAM_HEAD(jb) + BRANCH_ENERGY_DOWNSTREAM_HEAD(jb) +
               BRANCH_ENERGY_INFLOW(jb) + BRANCH_ENERGY_OUTFLOW(jb) + BRANCH_ENERGY_SURFACE(jb) +
               BRANCH_ENERGY_SEDIMENT(jb) + BRANCH_ENERGY_ICE(jb) + BRANCH_ENERGY_PLANTS(jb);
    double content = 0.0;
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = kt; k <= KBOT(i); ++k) content += T1(k, i) * SEGMENT_LENGTH(i) * CELL_AREA_NEW(k, i);
    ESBR(jb) = content;
    ETR(jw) += ETBR(jb);
    ESR(jw) += ESBR(jb);
  }
}

// 2.3: mass of constituent cn now and accumulated from its sources, in each
// branch of the waterbody.
void constituent_mass_balance(int jw, int kt, int cn) {
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    // The sums are held locally: the neighbouring constituents' totals are
    // written by other threads.
    double now = 0.0, sources = CMBRT(cn, jb);
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = kt; k <= KBOT(i); ++k) {
        const double v = CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i);
        now += CONSTITUENT_CONCENTRATION_NEW(k, i, cn) * v;
        // the boundary term is a mass rate, the kinetic term a concentration rate
        sources += (BOUNDARY_SOURCE_SINK(k, i, cn) + KINETIC_SOURCE_SINK(k, i, cn) * v) * DLT;
      }
    CMBRS(cn, jb) = now;
    CMBRT(cn, jb) = sources;
  }
}

// 2.3: the masses of macrophyte group m in the columns of each cell of each
// branch of the waterbody.
void macrophyte_mass_balance(int jw, int kt, int m) {
  if (!MACROPHYTE_GROUP_ON(jw, m)) return;
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    double now = 0.0, sources = MACMBRT(jb, m);
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i) {
      // The columns' parts in the surface cell, each of the height of water
      // above its own top (or above the surface layer's bottom).
      const int j0 = MACROPHYTE_COLUMN_AT_SURFACE(i) ? KTI(i) : KTI(i) + 1;
      for (int j = j0; j <= KBOT(i); ++j) {
        const double e = j < kt ? LAYER_TOP_ELEVATION(j + 1, i) : LAYER_TOP_ELEVATION(kt + 1, i);
        const double h = ELWS(i) - e;
        now += MACROPHYTE_COLUMN_MASS(j, kt, i, m);
        sources += MACROPHYTE_COLUMN_SOURCE(j, kt, i, m) * h * CELL_BOTTOM_WIDTH(j, i) * SEGMENT_LENGTH(i) * DLT;
      }
      // The layers below.
      for (int k = kt + 1; k <= KBOT(i); ++k)
        for (int j = k; j <= KBOT(i); ++j) {
          now += MACROPHYTE_COLUMN_MASS(j, k, i, m);
          sources += MACROPHYTE_COLUMN_SOURCE(j, k, i, m) * (CELL_BOTTOM_WIDTH(j, i) / BATHYMETRY_WIDTH(k, i)) *
                     CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i) * DLT;
        }
    }
    MACMBRS(jb, m) = now;
    MACMBRT(jb, m) = sources;
  }
}

// The active cells of the waterbody's branches, which each of its sums visits.
long waterbody_cells(int jw, int kt) {
  long cells = 0;
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i) cells += std::max(0, KBOT(i) - kt + 1);
  return cells;
}

}  // namespace

void CHECK_BALANCES() {
  // 1. The waterbody sums are rebuilt from the branches every step.
  VOLSR.fill(0.0);
  VOLTR.fill(0.0);
  // 2. Volume, energy and mass of each waterbody. The heat content, each
  // constituent's masses and each macrophyte group's masses are sums of
  // their own, each over the cells in its one order: they go side by side
  // on a team, one whole sum to a thread. A sum does a product and an
  // addition a cell, far less than a cell of the transport, so a team starts
  // only where one sum alone is as large as the loops that start one.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    volume_balance(jw);
    const int kt = KT;
    const int energy = ENERGY_BALANCE_ON(jw) ? 1 : 0;
    const int constituents = MASS_BALANCE_ON(jw) ? NACTIVE_CONSTITUENTS : 0;
    const int groups = MASS_BALANCE_ON(jw) ? NMACROPHYTEGROUPS : 0;
    const int last = energy + constituents + groups;
    FOR_EACH_SEGMENT(1, last, waterbody_cells(jw, kt), [jw, kt, energy, constituents](int t) {
      if (t <= energy)
        energy_balance(jw, kt);
      else if (t <= energy + constituents)
        constituent_mass_balance(jw, kt, ACTIVE_CONSTITUENT_LIST(t - energy));
      else
        macrophyte_mass_balance(jw, kt, t - energy - constituents);
    });
  }
}

}  // namespace tv
