// The option words of the control file become the switches the model tests
// during the run: the "      ON" switches of the outputs, interpolations,
// balances and heat terms, the "     OFF" switches of the forcing, the
// keyword choices of transport, friction, heat exchange, geometry and
// structure positions, the switches that also need constituents, and the
// detailed-ice flag. A word that matches no literal selects nothing; the
// method words among them are reported by NOTE_OPTION_WORDS.
#include "common/control_scalars.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "setup/option_words.h"
#include "setup/setup_phases.h"

namespace tv {

void DECODE_OPTION_WORDS() {
  // "      ON" switches.
  set_match(VOLUME_BALANCE_ON, VOLUME_BALANCE_SWITCH, ON_WORD);
  set_match(INFLOW_DENSITY_PLACEMENT, INFLOW_DENSITY_PLACEMENT_SWITCH, ON_WORD);
  set_match(EVAPORATION_ON, EVAPORATION_SWITCH, ON_WORD);
  set_match(ENERGY_BALANCE_ON, ENERGY_BALANCE_SWITCH, ON_WORD);
  set_match(VIRTUAL_TEMP_WIND_FUNCTION_ON, VIRTUAL_TEMP_WIND_FUNCTION_SWITCH, ON_WORD);
  set_match(PRECIPITATION_ON, PRECIPITATION_SWITCH, ON_WORD);
  RESTART_OUTPUT_ON = word_is(RESTART_OUTPUT_WORD, ON_WORD);
  set_match(TRIBUTARY_INTERPOLATE, TRIBUTARY_INTERPOLATION_SWITCH, ON_WORD);
  set_match(DISTRIBUTED_TRIBUTARY_INTERPOLATE, DISTRIBUTED_TRIBUTARY_INTERPOLATION_SWITCH, ON_WORD);
  set_match(HEAD_INTERPOLATE, HEAD_INTERPOLATION_SWITCH, ON_WORD);
  set_match(BRANCH_INFLOW_INTERPOLATE, BRANCH_INFLOW_INTERPOLATION_SWITCH, ON_WORD);
  // Only the listed outlets of a branch have a word; its further slots are
  // for the structures appended at the branch end and start FALSE.
  for (int64_t jb = STRUCTURE_INTERPOLATE.lbound(2); jb <= STRUCTURE_INTERPOLATE.ubound(2); ++jb)
    for (int64_t js = STRUCTURE_INTERPOLATE.lbound(1); js <= STRUCTURE_INTERPOLATE.ubound(1); ++js)
      STRUCTURE_INTERPOLATE(js, jb) =
          js <= BRANCH_STRUCTURE_COUNT(jb) && word_is(STRUCTURE_INTERPOLATION_SWITCH(js, jb), ON_WORD);
  set_match(WITHDRAWAL_INTERPOLATE, WITHDRAWAL_INTERPOLATION_SWITCH, ON_WORD);
  set_match(METEOROLOGY_INTERPOLATE, METEOROLOGY_INTERPOLATION_SWITCH, ON_WORD);
  WITHDRAWAL_OUTPUT_ON = word_is(WITHDRAWAL_OUTPUT_WORD, ON_WORD);
  set_match(CELERITY_LIMIT_ON, CELERITY_LIMIT_SWITCH, ON_WORD);
  set_match(VISCOSITY_LIMIT_ON, VISCOSITY_LIMIT_SWITCH, ON_WORD);
  set_match(HYDRO_PRINT_ON, HYDRO_OUTPUT_SWITCH, ON_WORD);
  // The limiting-time-step lines follow the first hydrodynamic output word.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    LIMITING_TIMESTEP_PRINT_ON(jw) = word_is(HYDRO_OUTPUT_SWITCH(1, jw), ON_WORD);
  set_match(WIND_FETCH_ON, WIND_FETCH_SWITCH, ON_WORD);
  set_match(SCREEN_OUTPUT_ON, SCREEN_OUTPUT_SWITCH, ON_WORD);
  set_match(SNAPSHOT_OUTPUT_ON, SNAPSHOT_OUTPUT_SWITCH, ON_WORD);
  set_match(CONTOUR_OUTPUT_ON, CONTOUR_OUTPUT_SWITCH, ON_WORD);
  set_match(VECTOR_PLOT_OUTPUT_ON, VECTOR_PLOT_OUTPUT_SWITCH, ON_WORD);
  set_match(PROFILE_OUTPUT_ON, PROFILE_OUTPUT_SWITCH, ON_WORD);
  set_match(SPREADSHEET_OUTPUT_ON, SPREADSHEET_OUTPUT_SWITCH, ON_WORD);
  TIME_SERIES_OUTPUT_ON = word_is(TIME_SERIES_OUTPUT_WORD, ON_WORD);
  set_match(SW_FROM_FILE, SW_FROM_FILE_SWITCH, ON_WORD);
  set_match(ICE_COMPUTATION_ON, ICE_COMPUTATION_SWITCH, ON_WORD);
  set_match(DISTRIBUTED_TRIBUTARY_ON, DISTRIBUTED_TRIBUTARY_SWITCH, ON_WORD);
  set_match(EXTINCTION_INTERPOLATE, EXTINCTION_INTERPOLATION_SWITCH, ON_WORD);
  set_match(EXTINCTION_FROM_FILE, EXTINCTION_FROM_FILE_SWITCH, ON_WORD);

  // "     OFF" switches: any other word, "      ON" included, leaves the
  // process on.
  set_match(INFLOW_OFF, INFLOW_SWITCH, OFF_WORD);
  set_match(OUTFLOW_OFF, OUTFLOW_SWITCH, OFF_WORD);
  set_match(HEAT_EXCHANGE_OFF, HEAT_EXCHANGE_SWITCH, OFF_WORD);
  set_match(WIND_OFF, WIND_SWITCH, OFF_WORD);

  // Keyword choices. The placement words are those of the tributaries of the
  // control file; the entries after them belong to the structures, whose
  // placement the sources and sinks set each step.
  for (int64_t jt = 1; jt <= TRIBUTARY_SPECIFY_PLACEMENT.size(); ++jt)
    TRIBUTARY_SPECIFY_PLACEMENT(jt) = jt <= NTRIBUTARIES && word_is(TRIBUTARY_PLACEMENT_OPTION(jt), SPECIFY_WORD);
  set_match(IMPLICIT_VERTICAL_VISCOSITY, VERTICAL_VISCOSITY_SOLUTION, IMPLICIT_WORD);
  set_match(UPWIND, TRANSPORT_SCHEME, UPWIND_WORD);
  set_match(ULTIMATE, TRANSPORT_SCHEME, ULTIMATE_WORD);
  set_match(TERM, HEAT_EXCHANGE_METHOD, TERM_WORD);
  set_match(MANN, FRICTION_TYPE, MANNING_WORD);
  for (int64_t jt = 1; jt <= TRIBUTARY_DENSITY_PLACEMENT.size(); ++jt)
    TRIBUTARY_DENSITY_PLACEMENT(jt) = jt <= NTRIBUTARIES && word_is(TRIBUTARY_PLACEMENT_OPTION(jt), DENSITY_WORD);
  // A structure is lateral unless its position word puts it at the
  // downstream end of its branch.
  set_mismatch(SPILLWAY_LATERAL, SPILLWAY_POSITION, DOWN_WORD);
  set_mismatch(PUMP_LATERAL, PUMP_POSITION, DOWN_WORD);
  set_mismatch(GATE_LATERAL, GATE_POSITION, DOWN_WORD);
  set_mismatch(PIPE_LATERAL, PIPE_POSITION, DOWN_WORD);
  set_match(TRAP, GEOMETRY_OPTION, TRAPEZOIDAL_WORD);

  // Switches that need the constituents: every one is FALSE without them.
  const bool c = CONSTITUENTS_ON;
  set_match(EPIPHYTON_ON, EPIPHYTON_SWITCH, ON_WORD, c);
  set_match(MASS_BALANCE_ON, MASS_BALANCE_SWITCH, ON_WORD, c);
  DO_ON = c && word_is(CONSTITUENT_ACTIVE_KEYWORD(DO_INDEX), ON_WORD);
  set_match(SEDIMENT_ON, SEDIMENT_SWITCH, ON_WORD, c);
  // Each zooplankton group by its own word; zooplankton are on when any group is.
  ZOOPLANKTON_ON = false;
  for (int32_t jz = 1; jz <= NZOOPLANKTONGROUPS; ++jz) {
    ZOOPLANKTON_GROUP_ON(jz) = c && word_is(CONSTITUENT_ACTIVE_KEYWORD(ZOOPLANKTON_FIRST_INDEX + jz - 1), ON_WORD);
    if (ZOOPLANKTON_GROUP_ON(jz)) ZOOPLANKTON_ON = true;
  }
  set_match(SOLIDS_RESUSPENSION_ON, SOLIDS_RESUSPENSION_SWITCH, ON_WORD, c);
  DERIVED_CONSTITUENTS_ON = false;
  if (c)
    for (const Text<8>& word : DERIVED_OUTPUT_SWITCH)
      if (word_is(word, ON_WORD)) DERIVED_CONSTITUENTS_ON = true;
  // Derived variable 20 is the pH: its output switches the carbonate system on.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    CARBONATE_ON(jw) = c && word_is(DERIVED_OUTPUT_SWITCH(20, jw), ON_WORD);
  for (int64_t n = 0; n < EPIPHYTON_PRINT_ON.size(); ++n)
    EPIPHYTON_PRINT_ON.data()[n] = c && word_is(EPIPHYTON_OUTPUT_SWITCH.data()[n], ON_WORD) && EPIPHYTON_ON.data()[n];
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    SEDIMENT_PRINT_ON(jw) = c && word_is(SEDIMENT_PRINT_SWITCH(jw), ON_WORD) && SEDIMENT_ON(jw);
    // Dissolved solids must be simulated for either water type to count.
    const bool solids = c && word_is(CONSTITUENT_ACTIVE_KEYWORD(DISSOLVED_SOLIDS_INDEX), ON_WORD);
    FRESH(jw) = solids && word_is(WATER_TYPE(jw), FRESH_WORD);
    SALT(jw) = solids && word_is(WATER_TYPE(jw), SALT_WORD);
  }

  // Detailed ice where ice is computed at all.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    DETAILED_ICE(jw) = word_is(ICE_METHOD(jw), DETAIL_WORD) && ICE_COMPUTATION_ON(jw);
}

}  // namespace tv
