// The start state of the cells that follows the initial fields: the base
// widths (m), the macrophyte columns (g/m^3 per column and cell, g per column
// mass), the initial heat content (degC m^3) and the constituent and
// macrophyte masses (g) of every branch for the balances, the initial ice
// (m), the seed of the vertical turbulence (m^2/s, m^2/s^2, m^2/s^3) closed at
// the barriers, the horizontal diffusivity of every face (m^2/s) and the
// barometric pressure ratio of every segment.
#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "setup/initial_conditions.h"

namespace tv {

namespace {

int first_segment(int b) { return BRANCH_UP_SEGMENT(b); }
int last_segment(int b) { return BRANCH_DOWN_SEGMENT(b); }

// Step 2: the macrophyte columns of group m in the segments of branch jb.
void macrophyte_columns(int jb, int m, int jw, int kt) {
  auto& e = LAYER_TOP_ELEVATION;
  auto& mcc = MACROPHYTE_COLUMN_CONCENTRATION;
  auto& mcm = MACROPHYTE_COLUMN_MASS;
  const int iu = CUS(jb);
  const int id = last_segment(jb);

  // 1. Where the columns start, and their initial concentration in their
  // bottom cell (the surface cell for a column rooted above it).
  for (int i = iu; i <= id; ++i) {
    const double depth = ELWS(i) - e(KTI(i) + 1, i);
    MACROPHYTE_COLUMN_AT_SURFACE(i) = depth >= DEPTH_THRESHOLD;
    const int first_column = MACROPHYTE_COLUMN_AT_SURFACE(i) ? KTI(i) : KTI(i) + 1;
    for (int j = first_column; j <= KBOT(i); ++j) {
      const int k = std::max(j, kt);
      mcc(j, k, i, m) = MACROPHYTE_INITIAL_CONCENTRATION(jw, m);
      MACROPHYTE_COLUMN_CONCENTRATION_SAVED(j, k, i, m) = mcc(j, k, i, m);
    }
  }

  // 2. Cell concentrations, weighted by the bottom strip of every column.
  for (int i = iu; i <= id; ++i) {
    double s1 = 0.0, s2 = 0.0;
    for (int k = KTI(i); k <= kt; ++k) {
      const double hk = ELWS(i) - e(k + 1, i);
      for (int j = k; j <= KBOT(i); ++j) {
        s1 = s1 + mcc(j, kt, i, m) * CELL_BOTTOM_WIDTH(j, i) * hk;
        s2 = s2 + CELL_BOTTOM_WIDTH(j, i) * hk;
      }
    }
    MAC(kt, i, m) = s2 != 0.0 ? s1 / s2 : 0.0;
    MACROPHYTE_CONCENTRATION_SAVED(kt, i, m) = MAC(kt, i, m);
    for (int k = kt + 1; k <= KBOT(i); ++k) {
      double s = 0.0;
      for (int j = k; j <= KBOT(i); ++j) s = s + mcc(j, k, i, m) * CELL_BOTTOM_WIDTH(j, i);
      MAC(k, i, m) = BATHYMETRY_WIDTH(k, i) != 0.0 ? s / BATHYMETRY_WIDTH(k, i) : 0.0;
      MACROPHYTE_CONCENTRATION_SAVED(k, i, m) = MAC(k, i, m);
    }
  }

  // 3. Column masses.
  for (int i = iu; i <= id; ++i) {
    for (int j = KTI(i); j <= KBOT(i); ++j) {
      const double top = j < kt ? e(j + 1, i) : e(kt + 1, i);
      mcm(j, kt, i, m) = mcc(j, kt, i, m) * (ELWS(i) - top) * CELL_BOTTOM_WIDTH(j, i) * SEGMENT_LENGTH(i);
      MACROPHYTE_COLUMN_MASS_SAVED(j, kt, i, m) = mcm(j, kt, i, m);
    }
    for (int k = kt + 1; k <= KBOT(i); ++k) {
      for (int j = k; j <= KBOT(i); ++j) {
        mcm(j, k, i, m) = mcc(j, k, i, m) * H2(k, i) * CELL_BOTTOM_WIDTH(j, i) * SEGMENT_LENGTH(i);
        MACROPHYTE_COLUMN_MASS_SAVED(j, k, i, m) = mcm(j, k, i, m);
      }
    }
  }
}

// Steps 3 to 6 for branch jb.
void branch_start_state(int jb, int jw, int kt) {
  const int iu = CUS(jb);
  const int id = last_segment(jb);

  // 3. Heat and constituent contents.
  for (int i = iu; i <= id; ++i) {
    for (int k = kt; k <= KBOT(i); ++k) {
      const double v = SEGMENT_LENGTH(i) * CELL_AREA(k, i);
      if (ENERGY_BALANCE_ON(jw)) BRANCH_ENERGY_INITIAL(jb) = BRANCH_ENERGY_INITIAL(jb) + T2(k, i) * v;
      for (int jac = 1; jac <= NACTIVE_CONSTITUENTS; ++jac) {
        const int jc = ACTIVE_CONSTITUENT_LIST(jac);
        CMBRT(jc, jb) = CMBRT(jc, jb) + CONSTITUENT_CONCENTRATION(k, i, jc) * v;
      }
    }
  }

  // 4. Macrophyte mass.
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
    if (!MACROPHYTE_GROUP_ON(jw, m)) continue;
    for (int i = iu; i <= id; ++i) {
      const int first_column = MACROPHYTE_COLUMN_AT_SURFACE(i) ? KTI(i) : KTI(i) + 1;
      for (int j = first_column; j <= KBOT(i); ++j)
        MACMBRT(jb, m) = MACMBRT(jb, m) + MACROPHYTE_COLUMN_MASS(j, kt, i, m);
      for (int k = kt + 1; k <= KBOT(i); ++k)
        for (int j = k; j <= KBOT(i); ++j) MACMBRT(jb, m) = MACMBRT(jb, m) + MACROPHYTE_COLUMN_MASS(j, k, i, m);
    }
  }

  // 5. Ice.
  if (ICE_COMPUTATION_ON(jw)) {
    for (int i = first_segment(jb); i <= last_segment(jb); ++i) {
      ICETH(i) = INITIAL_ICE_THICKNESS(jw);
      ICE_COVERED(i) = ICETH(i) > 0.0;
    }
  }

  // 6. Turbulence seed over the segments whose faces carry flow, one more at
  // each head-boundary end; the third slot keeps a copy of k.
  const int first = UPSTREAM_HEAD_BOUNDARY(jb) ? iu - 1 : iu;
  const int last = DOWNSTREAM_HEAD_BOUNDARY(jb) ? id : id - 1;
  for (int i = first; i <= last; ++i) {
    for (int k = kt; k <= KBOT(i) - 1; ++k) {
      VERTICAL_EDDY_VISCOSITY(k, i) = MINIMUM_EDDY_VISCOSITY;
      TURBULENT_KINETIC_ENERGY(k, i, 1) = MINIMUM_TKE;
      TURBULENT_KINETIC_ENERGY(k, i, 2) = MINIMUM_DISSIPATION;
      TURBULENT_KINETIC_ENERGY(k, i, 3) = TURBULENT_KINETIC_ENERGY(k, i, 1);
    }
  }
  // The barriers close the vertical mixing of their cells.
  if (BARRIERS_PRESENT)
    for (int jr = 1; jr <= NBARRIER_RANGES; ++jr)
      for (int k = std::max(kt, BARRIER_TOP_LAYER(jr) - 1); k <= BARRIER_BOTTOM_LAYER(jr); ++k)
        VERTICAL_EDDY_VISCOSITY(k, BARRIER_SEGMENT(jr)) = 0.0;
}

}  // namespace

void INITIAL_BASE_WIDTHS() { std::copy(BATHYMETRY_WIDTH.begin(), BATHYMETRY_WIDTH.end(), BASE_WIDTH.begin()); }

void INITIAL_WATERBODY_STATE() {
  const int jw = JW;
  const int kt = KT;
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
    for (int m = 1; m <= NMACROPHYTEGROUPS; ++m)
      if (MACROPHYTE_GROUP_ON(jw, m)) macrophyte_columns(jb, m, jw, kt);
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) branch_start_state(jb, jw, kt);
}

void INITIAL_HORIZONTAL_DIFFUSIVITY() {
  const int jw = JW;
  const int kt = KT;
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
    for (int i = CUS(jb); i <= last_segment(jb) - 1; ++i)
      for (int k = kt; k <= FACE_BOTTOM_LAYER(i); ++k)
        HORIZONTAL_DIFFUSIVITY(k, i) = BARRIER_CELL(k, i) ? 0.0 : HORIZONTAL_EDDY_DIFFUSIVITY(jw);
}

void INITIAL_PRESSURE_RATIO() {
  if (!CONSTITUENTS_ON) return;
  for (int i = 1; i <= NSEGMENTS; ++i) PRESSURE_RATIO(i) = std::pow(1.0 - ELWS(i) / 1000.0 / 44.3, 5.25);
}

}  // namespace tv
