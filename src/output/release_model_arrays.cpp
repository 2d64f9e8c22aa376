// The last step of the end of a run: nothing the run allocated survives it, so
// that a run started again in the same process allocates everything afresh.
// After an input error the reader may have stopped anywhere in its allocation
// sequence; every release here leaves an array that does not exist alone.
#include "output/release_model_arrays.h"

#include "boundary/input_files.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/state_layout.h"
#include "input/reader_state.h"
#include "kinetics/kinetics.h"
#include "numerics/branch_junction.h"
#include "structures/pipe_flow.h"
#include "structures/transfer_structure_flow.h"
#include "transport/transport.h"

namespace tv {

void RELEASE_MODEL_ARRAYS() {
  // No view may outlive its parent.
  RELEASE_NAMED_VIEWS();

  // Every table array that exists; the arrays that their units free are left
  // to them, and the structure input lists are already gone after
  // initialisation.
  release_model_arrays();

  // The CBOD lists, when there were CBOD groups (a run without constituents
  // has set the count to 0 since, so the count cannot tell).
  CBOD_INDEX.release();
  CBOD_P_INDEX.release();
  CBOD_N_INDEX.release();

  // The computational units release their own work arrays: time-varying
  // inputs, transport (with the eight vertical work arrays), kinetics, branch
  // junctions, pipes, culverts.
  RELEASE_INPUT_ARRAYS();
  RELEASE_TRANSPORT_ARRAYS();
  RELEASE_KINETICS_ARRAYS();
  JUNCTION_WORK_RELEASE();
  RELEASE_PIPE_ARRAYS();
  RELEASE_CULVERT_ARRAYS();
  RELEASE_STRUCTURE_TRANSFER();

  // Where the cards of this run's control file stood.
  CLEAR_CARD_PLACES();
}

}  // namespace tv
