// Branch-junction unit: where a branch ends at, continues or receives a branch of
// another waterbody, the two columns have different layer boundaries, surface
// layers and slopes; every quantity that crosses the junction (velocity, m/s;
// flow, m^3/s; temperature and concentrations; heat and mass fluxes) is
// redistributed by the overlap of the layers' elevation intervals (m). The work
// arrays below are the unit's own and live from the input reader's call of
// JUNCTION_WORK_ALLOCATE to the end of the run.
#include "model/branch_junction.h"

#include <cstdint>
#include <string>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {
namespace {

// Layer-boundary elevations of the two columns of the current call (scratch).
Array<Real, 1> JUNCTION_ELEVATIONS_1{"JUNCTION_ELEVATIONS_1"};
Array<Real, 1> JUNCTION_ELEVATIONS_2{"JUNCTION_ELEVATIONS_2"};
// Area-weighted concentration sums of a boundary-segment fill, per state variable.
Array<Real, 1> JUNCTION_CONCENTRATION_SUM{"JUNCTION_CONCENTRATION_SUM"};
// Flows through the upstream and downstream heads of branches in another
// waterbody, per cell of the joining segment; kept from the head flows of an
// attempt to the source transfers of the same step.
Array<Real, 2> JUNCTION_FLOW_UP{"JUNCTION_FLOW_UP"};
Array<Real, 2> JUNCTION_FLOW_DOWN{"JUNCTION_FLOW_DOWN"};

}  // namespace

void JUNCTION_WORK_ALLOCATE() {
  JUNCTION_ELEVATIONS_1.allocate(NLAYERS);
  JUNCTION_ELEVATIONS_2.allocate(NLAYERS);
  JUNCTION_CONCENTRATION_SUM.allocate(NCONSTITUENTS);
  JUNCTION_FLOW_UP.allocate(NLAYERS, NSEGMENTS);
  JUNCTION_FLOW_DOWN.allocate(NLAYERS, NSEGMENTS);
  JUNCTION_ELEVATIONS_1.fill(0.0);
  JUNCTION_ELEVATIONS_2.fill(0.0);
  JUNCTION_CONCENTRATION_SUM.fill(0.0);
  JUNCTION_FLOW_UP.fill(0.0);
  JUNCTION_FLOW_DOWN.fill(0.0);
}

void JUNCTION_WORK_RELEASE() {
  JUNCTION_ELEVATIONS_1.release();
  JUNCTION_ELEVATIONS_2.release();
  JUNCTION_CONCENTRATION_SUM.release();
  JUNCTION_FLOW_UP.release();
  JUNCTION_FLOW_DOWN.release();
}

// Stand-ins until junctions between waterbodies are built: the run refuses
// such a junction at its start, so none of these is reached.
void JUNCTION_FACE_AVERAGE() {}
void JUNCTION_GHOST_UP() {}
void JUNCTION_GHOST_DOWN() {}
void BRANCH_END_MOMENTUM_UP() {}
void BRANCH_END_MOMENTUM_DOWN() {}
// Stand-ins until the head flows between waterbodies are booked: one warning
// a run that the crossing is not booked.
void UPSTREAM_HEAD_ELEVATIONS() {
  static int64_t warned_in_run = -1;
  if (warned_in_run == RUN_START_COUNT) return;
  warned_in_run = RUN_START_COUNT;
  write_warning("The upstream head flow of branch " + std::to_string(BRANCH_INDEX) +
                " from another waterbody is not booked yet: the joined segment does not give it up");
}
void DOWNSTREAM_HEAD_ELEVATIONS() {
  static int64_t warned_in_run = -1;
  if (warned_in_run == RUN_START_COUNT) return;
  warned_in_run = RUN_START_COUNT;
  write_warning("The downstream head flow of branch " + std::to_string(BRANCH_INDEX) +
                " into another waterbody is not booked yet: the joined segment does not receive it");
}
void JUNCTION_SOURCE_UP(Array<Real, 2>&, Array<Real, 2>&) {}
void JUNCTION_SOURCE_DOWN(Array<Real, 2>&, Array<Real, 2>&) {}

}  // namespace tv
