// Transport of one state variable in one branch, g/m^3: the face fluxes of the
// field at the start of the step, the explicit update with the external
// source (g/s) and the kinetic source (g/m^3/s), then one implicit solve per
// segment column with the vertical diffusion and the implicit share of the
// vertical advection that the temperature step set up for the same step, so
// that every state variable sees the same coefficients as the heat. The
// temperature step has eliminated those rows once; each state variable only
// carries its own right-hand side through the kept elimination.
#include "kinetics/constituent_transport.h"

#include "common/model_arrays.h"
#include "common/parallel_loop.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "kinetics/constituent_step.h"
#include "numerics/tridiagonal_solve.h"
#include "transport/transport.h"

namespace tv {

namespace {

// The implicit vertical step of column i of a state variable, active layers
// only: the explicit result is the right-hand side, solved in place.
struct ColumnSolve {
  Array<Real, 2>* field;
  int kt;
};

void solve_column(void* context, int i) {
  const ColumnSolve& c = *static_cast<const ColumnSolve*>(context);
  double* column = c.field->at(1, i);
  TRIDIAGONAL_SOLVE_ELIMINATED(&VERTICAL_TRIDIAG_PIVOT(1, i), &VERTICAL_TRIDIAG_MULTIPLIER(1, i),
                               &VERTICAL_TRIDIAG_UPPER(1, i), column, c.kt, KBOT(i), column);
}

// Aims the four views of a transport at state variable v.
void aim_constituent(Array<Real, 2>& old_field, Array<Real, 2>& new_field, Array<Real, 2>& boundary,
                     Array<Real, 2>& kinetic, int v) {
  aim_transport_field(old_field, CONSTITUENT_CONCENTRATION_OLD, v);
  aim_transport_field(new_field, CONSTITUENT_CONCENTRATION_NEW, v);
  aim_transport_field(boundary, BOUNDARY_SOURCE_SINK, v);
  aim_transport_field(kinetic, KINETIC_SOURCE_SINK, v);
}

// State variable v in the calling thread's block of the branch's segments:
// the face fluxes of the field at the start of the step, the explicit new
// concentrations with the sources of the step and the implicit step of
// each column.
void transport_block(const TransportBranch& b, const TransportFields& f) {
  int lo, hi;
  SEGMENT_BLOCK_OF_THREAD(b.cus, b.cds, lo, hi);
  ColumnSolve solve{f.new_field, b.kt};
  TRANSPORT_SEGMENT_BLOCK(b, lo, hi, f, &solve_column, &solve);
}

}  // namespace

void CONSTITUENT_TRANSPORT() {
  // The fields of the step: the variable's two levels and its sources.
  aim_constituent(TRANSPORT_OLD_FIELD, TRANSPORT_NEW_FIELD, TRANSPORT_BOUNDARY_SOURCE, TRANSPORT_KINETIC_SOURCE,
                  CONSTITUENT_INDEX);
  const TransportFields fields{&TRANSPORT_OLD_FIELD, &TRANSPORT_NEW_FIELD, &TRANSPORT_BOUNDARY_SOURCE,
                               &TRANSPORT_KINETIC_SOURCE};
  const TransportBranch branch = TRANSPORT_LOOP_BRANCH();
  // One team for the whole branch; its threads never wait for each other.
  RUN_PHASE(TRANSPORT_BRANCH_CELLS(branch), [&]() { transport_block(branch, fields); });
}

void TRANSPORT_ALL_CONSTITUENTS() {
  const int nactive = NACTIVE_CONSTITUENTS;
  long work = 0;
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      work += TRANSPORT_BRANCH_CELLS(TransportBranch{jw, WATERBODY_SURFACE_LAYER(jw), CUS(jb), BRANCH_DOWN_SEGMENT(jb)});
  work *= nactive;

  // One team for every state variable of every branch. Each thread takes its
  // block of each branch's segments and carries every variable through it;
  // a variable's columns read only its start-of-step field, the step's
  // coefficients and the kept elimination, so no thread waits for another.
  // The variables go a few at a time, whose column solves are interleaved.
  RUN_PHASE(work, [&]() {
    constexpr int GROUP = 4;
    Array<Real, 2> old_field[GROUP], new_field[GROUP], boundary[GROUP], kinetic[GROUP];
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
        const TransportBranch branch{jw, WATERBODY_SURFACE_LAYER(jw), CUS(jb), BRANCH_DOWN_SEGMENT(jb)};
        int lo, hi;
        SEGMENT_BLOCK_OF_THREAD(branch.cus, branch.cds, lo, hi);
        if (lo > hi) continue;
        for (int n0 = 1; n0 <= nactive; n0 += GROUP) {
          const int count = nactive - n0 + 1 < GROUP ? nactive - n0 + 1 : GROUP;
          // The fluxes and explicit new concentrations of each variable.
          for (int g = 0; g < count; ++g) {
            aim_constituent(old_field[g], new_field[g], boundary[g], kinetic[g], ACTIVE_CONSTITUENT_LIST(n0 + g));
            const TransportFields fields{&old_field[g], &new_field[g], &boundary[g], &kinetic[g]};
            TRANSPORT_SEGMENT_BLOCK(branch, lo, hi, fields, nullptr, nullptr);
          }
          // The implicit step of each column, the explicit result solved in
          // place.
          for (int i = lo; i <= hi; ++i) {
            double* columns[GROUP];
            for (int g = 0; g < count; ++g) columns[g] = new_field[g].at(1, i);
            TRIDIAGONAL_SOLVE_ELIMINATED_IN_PLACE(&VERTICAL_TRIDIAG_PIVOT(1, i), &VERTICAL_TRIDIAG_MULTIPLIER(1, i),
                                                  &VERTICAL_TRIDIAG_UPPER(1, i), columns, count, branch.kt, KBOT(i));
          }
        }
      }
  });

  // The loop state and the views as the loops over the waterbodies, their
  // branches and the variables leave them.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      BRANCH_INDEX = jb;
      CURRENT_UPSTREAM_SEGMENT = CUS(jb);
      CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(jb);
      if (nactive >= 1) {
        ACTIVE_CONSTITUENT_POSITION = nactive;
        CONSTITUENT_INDEX = ACTIVE_CONSTITUENT_LIST(nactive);
        aim_constituent(TRANSPORT_OLD_FIELD, TRANSPORT_NEW_FIELD, TRANSPORT_BOUNDARY_SOURCE,
                        TRANSPORT_KINETIC_SOURCE, CONSTITUENT_INDEX);
      }
    }
  }
}

}  // namespace tv
