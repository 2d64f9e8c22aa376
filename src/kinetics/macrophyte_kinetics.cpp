// Rooted plants in columns: column j stands on the bottom strip of layer j
// (width CELL_BOTTOM_WIDTH, m) and reaches up to the water surface; each column
// cell holds a mass (g) of group m. One explicit step DLT (s) of the net rate
// growth - mortality - respiration (1/s) of the last rate computation: dense
// cells stop growing, dense stands under thin ones grow upwards, sub-surface
// cells never go below zero. Then the column-cell concentrations (g/m^3), the
// layer concentration MAC (mass over the column-cell volumes of the layer,
// g/m^3) and the column totals over the groups on.
#include "kinetics/macrophyte_kinetics.h"

#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {

namespace {

int first_column(int i) { return MACROPHYTE_COLUMN_AT_SURFACE(i) ? KTI(i) : KTI(i) + 1; }

// Height of column j's cell in the surface cell: from the floor of layer j
// (of layer kt for the columns rooted at or below it) up to the water surface.
double surface_height(int j, int kt, int i) {
  return j < kt ? ELWS(i) - LAYER_TOP_ELEVATION(j + 1, i) : ELWS(i) - LAYER_TOP_ELEVATION(kt + 1, i);
}

}  // namespace

void MACROPHYTE_KINETICS(int m) {
  const int jw = JW;
  const int kt = KT;
  const double dlt = DLT;
  auto& mass = MACROPHYTE_COLUMN_MASS;
  auto& conc = MACROPHYTE_COLUMN_CONCENTRATION;
  auto& source = MACROPHYTE_COLUMN_SOURCE;
  auto& growth = MACROPHYTE_GROWTH;
  auto& total = MACROPHYTE_COLUMN_TOTAL_CONCENTRATION;
  const double cap = MACROPHYTE_MAX_CONCENTRATION(m);
  const double spread = MACROPHYTE_SPREAD_CONCENTRATION(m);

  // Pass 1: the time step of every column cell.
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i) {
    const int kb = KBOT(i);
    const double len = SEGMENT_LENGTH(i);
    // The surface cell has no floor: its mass is stored as computed.
    for (int j = first_column(i); j <= kb; ++j) {
      const double hs = surface_height(j, kt, i);
      if (conc(j, kt, i, m) > cap) growth(j, kt, i, m) = 0.0;
      const double s = (growth(j, kt, i, m) - MACROPHYTE_MORTALITY(kt, i, m) - MACROPHYTE_RESPIRATION(kt, i, m)) *
                       conc(j, kt, i, m);
      source(j, kt, i, m) = s;
      mass(j, kt, i, m) += s * dlt * hs * CELL_BOTTOM_WIDTH(j, i) * len;
    }
    for (int k = kt + 1; k <= kb; ++k) {
      for (int j = k; j <= kb; ++j) {
        if (conc(j, k, i, m) > cap) growth(j, k, i, m) = 0.0;
        const double s =
            (growth(j, k, i, m) - MACROPHYTE_MORTALITY(k, i, m) - MACROPHYTE_RESPIRATION(k, i, m)) * conc(j, k, i, m);
        source(j, k, i, m) = s;
        // A dense stand under a thin one puts its net growth into the cell
        // above, and itself stays as it was this step. The totals are those
        // of the previous call.
        if (total(j, k, i) > spread && total(j, k - 1, i) < spread && s > 0.0) {
          const double dm = s * dlt * H2(k, i) * CELL_BOTTOM_WIDTH(j, i) * len;
          mass(j, k - 1, i, m) += dm;
          const double hu = k - 1 == kt ? ELWS(i) - LAYER_TOP_ELEVATION(kt + 1, i) : H2(k - 1, i);
          // An upper cell of no volume (a strip of no width) gains no rate.
          const double vu = hu * CELL_BOTTOM_WIDTH(j, i) * len;
          if (vu != 0.0) source(j, k - 1, i, m) += dm / dlt / vu;
          source(j, k, i, m) = 0.0;
          continue;
        }
        const double next = mass(j, k, i, m) + s * dlt * H2(k, i) * CELL_BOTTOM_WIDTH(j, i) * len;
        if (next >= 0.0) {
          mass(j, k, i, m) = next;
        } else {
          // The rate that empties the cell, from the mass before the step.
          source(j, k, i, m) = -mass(j, k, i, m) / dlt / (H2(k, i) * CELL_BOTTOM_WIDTH(j, i) * len);
          mass(j, k, i, m) = 0.0;
        }
      }
    }
  }

  // Pass 2: concentrations of the column cells and of the layers. A layer
  // whose column cells have no volume holds no plants.
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i) {
    const int kb = KBOT(i);
    const double len = SEGMENT_LENGTH(i);
    double msum = 0.0;
    double vsum = 0.0;
    for (int j = first_column(i); j <= kb; ++j) {
      const double v = CELL_BOTTOM_WIDTH(j, i) * surface_height(j, kt, i) * len;
      conc(j, kt, i, m) = CELL_BOTTOM_WIDTH(j, i) > 0.0 ? mass(j, kt, i, m) / v : 0.0;
      msum += mass(j, kt, i, m);
      vsum += v;
    }
    MAC(kt, i, m) = vsum != 0.0 ? msum / vsum : 0.0;
    for (int k = kt + 1; k <= kb; ++k) {
      msum = 0.0;
      vsum = 0.0;
      for (int j = k; j <= kb; ++j) {
        const double v = CELL_BOTTOM_WIDTH(j, i) * H2(k, i) * len;
        conc(j, k, i, m) = CELL_BOTTOM_WIDTH(j, i) > 0.0 ? mass(j, k, i, m) / v : 0.0;
        msum += mass(j, k, i, m);
        vsum += v;
      }
      MAC(k, i, m) = vsum != 0.0 ? msum / vsum : 0.0;
    }
  }

  // Pass 3: column totals over the groups on; groups still to come this step
  // count with their concentrations of the previous step.
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i) {
    const int kb = KBOT(i);
    for (int k = kt; k <= kb; ++k)
      for (int j = k == kt ? KTI(i) : k; j <= kb; ++j) {
        double t = 0.0;
        for (int g = 1; g <= NMACROPHYTEGROUPS; ++g)
          if (MACROPHYTE_GROUP_ON(jw, g)) t += conc(j, k, i, g);
        total(j, k, i) = t;
      }
  }
}

}  // namespace tv
