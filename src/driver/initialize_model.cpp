// The initialisation of a run: from what the input reader has read (and, for
// a restarted run, what the restart file restored) to the state from which
// the first time step starts, in twenty phases whose order carries their
// dependencies. A restarted run keeps every restored value that a phase would
// otherwise compute again.
#include "driver/initialize_model.h"

#include <algorithm>
#include <string>

#include "boundary/input_files.h"
#include "common/clock.h"
#include "common/constants.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "driver/end_of_step_update.h"
#include "driver/restart_input.h"
#include "hydrodynamics/eddy_viscosity.h"
#include "kinetics/kinetics.h"
#include "setup/initial_conditions.h"
#include "setup/initial_geometry.h"
#include "setup/setup_phases.h"
#include "transport/transport.h"

namespace tv {

namespace {

// Phase 12: the unit text after temperatures, the machine's date and clock,
// and title line 11 with the time the run was started.
void set_run_texts() {
  DEGREE_CELSIUS_TEXT[0] = static_cast<char>(248);
  DEGREE_CELSIUS_TEXT[1] = 'C';
  read_clock_texts();
  const std::string stamp = RESTART_IN ? "Model restarted at " : "Model run at ";
  TITLE(11) = stamp + clock_hms_text() + " on " + date_mdy_text();
}

// Phase 14: the heat-capacity products and the pressure-gradient factor of
// every segment of the branches (and of the boundary segment before a branch
// whose upstream end is a head boundary, from the first segment's spacing).
void set_derived_constants() {
  WATER_RHO_CP = REFERENCE_DENSITY * WATER_SPECIFIC_HEAT;
  ICE_RHO_CP = ICE_DENSITY * WATER_SPECIFIC_HEAT;
  ICE_RHO_LATENT_HEAT = ICE_DENSITY * LATENT_HEAT_OF_FUSION;
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      const int iu = BRANCH_UP_SEGMENT(jb);
      for (int i = iu; i <= BRANCH_DOWN_SEGMENT(jb); ++i)
        PRESSURE_GRADIENT_FACTOR(i) = 0.5 / (SEGMENT_CENTRE_SPACING(i) * 1000.0);
      if (UPSTREAM_HEAD_BOUNDARY(jb)) PRESSURE_GRADIENT_FACTOR(iu - 1) = 0.5 / (SEGMENT_CENTRE_SPACING(iu) * 1000.0);
    }
  }
}

template <class A, class B>
void copy_whole(const A& from, B& to) {
  std::copy(from.begin(), from.end(), to.begin());
}

// Phase 17: the copies that a redone time step restores.
void take_saved_copies() {
  copy_whole(Z, SZ);
  copy_whole(ELWS, SAVED_ELWS);
  copy_whole(U, SU);
  copy_whole(W, SAVED_W);
  copy_whole(VERTICAL_EDDY_VISCOSITY, SAVED_VERTICAL_EDDY_VISCOSITY);
  copy_whole(KTI, SAVED_SEGMENT_SURFACE_LAYER);
  copy_whole(SURFACE_LAYER_MEAN_WIDTH, SAVED_SURFACE_LAYER_MEAN_WIDTH);
  copy_whole(LAYER_CENTRE_DISTANCE, SAVED_LAYER_CENTRE_DISTANCE);
  copy_whole(FACE_LAYER_THICKNESS, SAVED_FACE_LAYER_THICKNESS);
}

// Phase 20: temperature rate multipliers and kinetic rates, branch by branch.
void kinetic_rates() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      BRANCH_INDEX = jb;
      CURRENT_UPSTREAM_SEGMENT = BRANCH_UP_SEGMENT(jb);
      CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(jb);
      KINETICS();
      KINETIC_RATES();
    }
  }
}

}  // namespace

void INITIALIZE_MODEL() {
  // 1-11. State reset, start-up defaults, option words, branch boundaries,
  // kinetic-flux names, rates and slopes, start time and schedules,
  // structures and constituent lists.
  RESET_STATE();
  SET_START_VALUES();
  DECODE_OPTION_WORDS();
  SET_RUN_FLAGS();
  DECODE_CONSTITUENT_SWITCHES();
  NOTE_KINETIC_SETTINGS();
  CLASSIFY_BRANCH_BOUNDARIES();
  SET_KINETIC_FLUX_NAMES();
  CONVERT_RATES();
  SET_START_TIME();
  CONNECT_STRUCTURES();
  if (CONSTITUENTS_ON) BUILD_CONSTITUENT_LISTS();

  // 12. Run texts, and the notes on the option words and closures of the run.
  set_run_texts();
  NOTE_OPTION_WORDS();
  NOTE_CLOSURES();

  // 13. Initial geometry.
  INITIAL_GEOMETRY();

  // 14. Derived constants.
  set_derived_constants();

  // 15. Transport weights of every waterbody, and the vertical limiter
  // weights of the ULTIMATE waterbodies for every row that a face below the
  // surface reads, from the centre distances of the initial geometry (on a
  // restart those of the last accepted step): the end of a step refills only
  // the surface rows, or all rows after a layer change.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    TRANSPORT();
    if (ULTIMATE(jw)) ultimate_vertical_weight_rows(jw, WATERBODY_SURFACE_LAYER(jw), NLAYERS - 1);
  }

  // A restarted run goes on with the vertical weights that the end of its
  // last step left, from the centre distances restored with the geometry.
  if (RESTART_IN)
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      if (ULTIMATE(jw)) ultimate_vertical_weights(jw);

  // 16. Initial conditions.
  INITIAL_CONDITIONS();

  // 17. Saved copies (a restarted run keeps those it read back). The restart
  // file holds no saved surface elevations: the end of the step that wrote it
  // had saved the surface it holds, and a first attempt rejected after the
  // restart must put that surface back, not zeros.
  if (!RESTART_IN)
    take_saved_copies();
  else
    copy_whole(ELWS, SAVED_ELWS);

  // 18. Calendar.
  GREGORIAN_DATE();

  // 19. Time-varying inputs, opened and read up to the start.
  OPEN_INPUT_FILES();
  READ_INPUT_FILES(NEXT_UPDATE_DAY);

  // 20. Kinetic rates.
  if (CONSTITUENTS_ON) kinetic_rates();

  // A restart is no event of the simulation: the state that the run which
  // wrote the file carried into its next step (the cadence of the kinetics,
  // the last pass's rates and extinction, the ice and the run's extremes)
  // replaces what the phases above computed afresh.
  if (RESTART_IN) RESTORE_CARRIED_STATE();
}

}  // namespace tv
