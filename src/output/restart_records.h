// The records of the restart file, in file order, as one list that the writer
// and the reader both walk, so that the two can never disagree: sixteen, and a
// seventeenth with the plants of a run that computes macrophytes (their
// columns, the layer concentrations, the surface flags, the plant-free cell
// volumes and the plant balance), so that a restarted run keeps its plants;
// then record 18, what the file was written with (the layout of the records
// after the sixteen, the dimensions, the state variables' option words and the
// plant switch), and record 19, the state that the steps after a restart read
// and that the records before do not hold: the kinetics cadence, what the
// last kinetics pass left (light extinction, growth limitations, rates,
// kinetic fluxes, temperature multipliers, the epiphyton per volume), the ice
// terms and the run's extremes, so that a restart is no event of the
// simulation. Record 20, written after these, holds a CRC-32 of every other
// record. Each record is the concatenation of whole scalars and whole arrays
// (first index fastest; views in their own element order), 4-byte integers
// and logicals, 8-byte reals, little-endian.
#pragma once

#include "boundary/input_files.h"
#include "common/calendar.h"
#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/initial_state.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/macrophyte_geometry.h"
#include "output/pending_state.h"
#include "structures/pipe_flow.h"

namespace tv {

// Records 1-16 always, 17 with macrophytes; then, from files of this
// version on, 18 (what the file was written with: the dimensions, the
// state-variable switches and the plant switch), 19 (the state that the
// steps after a restart read and that no earlier record holds) and 20 (the
// checksum of every record, written and read apart from this list).
constexpr int RESTART_PLANT_RECORD = 17;
constexpr int RESTART_IDENTITY_RECORD = 18;
constexpr int RESTART_CARRIED_RECORD = 19;
constexpr int RESTART_CHECKSUM_RECORD = 20;
constexpr int RESTART_RECORD_COUNT = 20;

// The first item of record 18: the layout of the records that follow the
// sixteen (and the seventeenth), so that a later layout can be told apart.
// Layout 3 adds the pipes' solver state and the running count of active
// cells to record 19: a file of layout 2 is refused by its layout, not taken
// for a file of other dimensions. Layout 4 adds the water that upstream
// segments took out of the branches or brought back, so that a restarted
// run's volume balance keeps it; a file of layout 3 is refused the same way.
inline int32_t RESTART_FILE_LAYOUT = 4;
// The first item of record 20, which marks a file of this version.
constexpr int32_t RESTART_CHECKSUM_MARK = 0x43525654;  // "TVRC"

// v.record(r) opens record r; v(name, item) visits one scalar or array.
template <class V>
void visit_restart_records(V& v) {
#define TV_ITEM(x) v(#x, x)
  v.record(1);
  TV_ITEM(NIT); TV_ITEM(NV); TV_ITEM(KMIN); TV_ITEM(IMIN); TV_ITEM(PROFILE_OUTPUT_COUNT); TV_ITEM(CMBRT);
  TV_ITEM(ZMIN); TV_ITEM(IZMIN); TV_ITEM(CPU_START_SECONDS); TV_ITEM(CPU_SECONDS);
  v.record(2);
  TV_ITEM(DLT_INTERVAL); TV_ITEM(SNAPSHOT_OUTPUT_DATE_INDEX); TV_ITEM(TIME_SERIES_OUTPUT_DATE_INDEX);
  TV_ITEM(VECTOR_PLOT_OUTPUT_DATE_INDEX); TV_ITEM(PROFILE_OUTPUT_DATE_INDEX); TV_ITEM(CONTOUR_OUTPUT_DATE_INDEX);
  TV_ITEM(SPREADSHEET_OUTPUT_DATE_INDEX); TV_ITEM(RESTART_OUTPUT_DATE_INDEX); TV_ITEM(SCREEN_OUTPUT_DATE_INDEX);
  TV_ITEM(FLUX_OUTPUT_DATE_INDEX); TV_ITEM(WITHDRAWAL_OUTPUT_DATE_INDEX);
  v.record(3);
  TV_ITEM(JDAY); TV_ITEM(YEAR); TV_ITEM(ELAPSED_SECONDS); TV_ITEM(KINETIC_FLUX_INTERVAL); TV_ITEM(DLT);
  TV_ITEM(DLTAV); TV_ITEM(DLT_PREVIOUS); TV_ITEM(MINDLT); TV_ITEM(JDMIN); TV_ITEM(DLT_STABLE);
  v.record(4);
  TV_ITEM(SNAPSHOT_NEXT_OUTPUT_DAY); TV_ITEM(TIME_SERIES_NEXT_OUTPUT_DAY); TV_ITEM(PROFILE_NEXT_OUTPUT_DAY);
  TV_ITEM(CONTOUR_NEXT_OUTPUT_DAY); TV_ITEM(VECTOR_PLOT_NEXT_OUTPUT_DAY); TV_ITEM(RESTART_NEXT_OUTPUT_DAY);
  TV_ITEM(SCREEN_NEXT_OUTPUT_DAY); TV_ITEM(SPREADSHEET_NEXT_OUTPUT_DAY); TV_ITEM(FLUX_NEXT_OUTPUT_DAY);
  TV_ITEM(WITHDRAWAL_NEXT_OUTPUT_DAY);
  v.record(5);
  TV_ITEM(BRANCH_VOLUME_INFLOW); TV_ITEM(BRANCH_VOLUME_OUTFLOW); TV_ITEM(BRANCH_VOLUME_UPSTREAM_HEAD);
  TV_ITEM(BRANCH_VOLUME_DOWNSTREAM_HEAD); TV_ITEM(BRANCH_VOLUME_PRECIPITATION); TV_ITEM(BRANCH_VOLUME_TRIBUTARY);
  TV_ITEM(BRANCH_VOLUME_DISTRIBUTED_TRIBUTARY); TV_ITEM(BRANCH_VOLUME_WITHDRAWAL); TV_ITEM(VOLEV); TV_ITEM(VOLSBR);
  TV_ITEM(VOLTR); TV_ITEM(VOLSR);
  v.record(6);
  TV_ITEM(BRANCH_ENERGY_EVAPORATION); TV_ITEM(BRANCH_ENERGY_PRECIPITATION); TV_ITEM(BRANCH_ENERGY_TRIBUTARY);
  TV_ITEM(BRANCH_ENERGY_DISTRIBUTED_TRIBUTARY); TV_ITEM(BRANCH_ENERGY_WITHDRAWAL); TV_ITEM(BRANCH_ENERGY_INFLOW);
  TV_ITEM(BRANCH_ENERGY_OUTFLOW); TV_ITEM(BRANCH_ENERGY_SURFACE); TV_ITEM(BRANCH_ENERGY_SEDIMENT);
  TV_ITEM(BRANCH_ENERGY_ICE);
  v.record(7);
  TV_ITEM(BRANCH_ENERGY_UPSTREAM_HEAD); TV_ITEM(BRANCH_ENERGY_DOWNSTREAM_HEAD); TV_ITEM(UPSTREAM_HEAD_STEP_HEAT);
  TV_ITEM(DOWNSTREAM_HEAD_STEP_HEAT); TV_ITEM(UPSTREAM_HEAD_STEP_MASS); TV_ITEM(DOWNSTREAM_HEAD_STEP_MASS);
  TV_ITEM(UPSTREAM_HEAD_STEP_VOLUME); TV_ITEM(DOWNSTREAM_HEAD_STEP_VOLUME); TV_ITEM(UPSTREAM_HEAD_FLOW);
  v.record(8);
  TV_ITEM(ESBR); TV_ITEM(ETBR); TV_ITEM(BRANCH_ENERGY_INITIAL);
  v.record(9);
  TV_ITEM(Z); TV_ITEM(SZ); TV_ITEM(ELWS); TV_ITEM(SAVED_LAYER_CENTRE_DISTANCE); TV_ITEM(SAVED_FACE_LAYER_THICKNESS);
  TV_ITEM(H2);
  v.record(10);
  TV_ITEM(WATERBODY_SURFACE_LAYER); TV_ITEM(KTI); TV_ITEM(SAVED_SEGMENT_SURFACE_LAYER);
  TV_ITEM(SAVED_SURFACE_LAYER_MEAN_WIDTH);
  v.record(11);
  TV_ITEM(ICE_COVERED); TV_ITEM(ICETH); TV_ITEM(KINETICS_INTERVAL); TV_ITEM(BRANCH_TOTAL_OUTFLOW);
  v.record(12);
  TV_ITEM(U); TV_ITEM(W); TV_ITEM(SU); TV_ITEM(SAVED_W); TV_ITEM(VERTICAL_EDDY_VISCOSITY);
  TV_ITEM(SAVED_VERTICAL_EDDY_VISCOSITY); TV_ITEM(TIME_STEP_LIMIT_COUNT);
  v.record(13);
  TV_ITEM(T1); TV_ITEM(T2); TV_ITEM(CONSTITUENT_CONCENTRATION_NEW); TV_ITEM(CONSTITUENT_CONCENTRATION);
  TV_ITEM(CONSTITUENT_CONCENTRATION_OLD); TV_ITEM(EPI); TV_ITEM(SED); TV_ITEM(KINETIC_FLUX_SUM);
  TV_ITEM(KINETIC_SOURCE_SINK);
  v.record(14);
  TV_ITEM(SEDC); TV_ITEM(SEDN); TV_ITEM(SEDP); TV_ITEM(ZOOPLANKTON_CONCENTRATION); TV_ITEM(DERIVED_CONSTITUENT_VALUES);
  v.record(15);
  TV_ITEM(CELL_SEDIMENT_DECAY_RATE);
  v.record(16);
  TV_ITEM(TURBULENT_KINETIC_ENERGY);
  if (MACROPHYTES_ON) {
    v.record(17);
    TV_ITEM(MACROPHYTE_COLUMN_MASS); TV_ITEM(MACROPHYTE_COLUMN_CONCENTRATION);
    TV_ITEM(MACROPHYTE_COLUMN_TOTAL_CONCENTRATION); TV_ITEM(MAC); TV_ITEM(MACROPHYTE_COLUMN_AT_SURFACE);
    TV_ITEM(MACROPHYTE_CELL_VOLUME); TV_ITEM(MACMBRT);
  }
  v.record(RESTART_IDENTITY_RECORD);
  TV_ITEM(RESTART_FILE_LAYOUT); TV_ITEM(NWATERBODIES); TV_ITEM(NBRANCHES); TV_ITEM(NSEGMENTS); TV_ITEM(NLAYERS);
  TV_ITEM(NCONSTITUENTS); TV_ITEM(NGENERIC); TV_ITEM(NSUSPENDED_SOLIDS); TV_ITEM(NALGALGROUPS);
  TV_ITEM(NEPIPHYTONGROUPS); TV_ITEM(NCBODGROUPS); TV_ITEM(NMACROPHYTEGROUPS); TV_ITEM(NZOOPLANKTONGROUPS);
  TV_ITEM(NPIPES); TV_ITEM(CONSTITUENT_ACTIVE_KEYWORD); TV_ITEM(MACROPHYTES_ON);
  v.record(RESTART_CARRIED_RECORD);
  TV_ITEM(KINETICS_DUE); TV_ITEM(WINTER_SEASON); TV_ITEM(MAX_ACTIVE_CELLS); TV_ITEM(MIN_ACTIVE_CELLS);
  TV_ITEM(EXT); TV_ITEM(COLUMN_LIGHT_EXTINCTION);
  TV_ITEM(ALGAL_LIGHT_LIMITATION); TV_ITEM(ALGAL_PHOSPHORUS_LIMITATION); TV_ITEM(ALGAL_NITROGEN_LIMITATION);
  TV_ITEM(ALGAL_SILICA_LIMITATION); TV_ITEM(ALGAL_RATE); TV_ITEM(ALGAE_GRAZING_LOSS);
  TV_ITEM(EPIPHYTON_LIGHT_LIMITATION); TV_ITEM(EPIPHYTON_PHOSPHORUS_LIMITATION); TV_ITEM(EPIPHYTON_NITROGEN_LIMITATION);
  TV_ITEM(EPIPHYTON_SILICA_LIMITATION); TV_ITEM(EPIPHYTON_RATE); TV_ITEM(EPIPHYTON_MASS); TV_ITEM(EPIPHYTON_PER_VOLUME);
  TV_ITEM(MACROPHYTE_NITROGEN_LIMIT); TV_ITEM(MACROPHYTE_PHOSPHORUS_LIMIT); TV_ITEM(MACROPHYTE_CARBON_LIMIT);
  TV_ITEM(MACROPHYTE_LIGHT_LIMIT); TV_ITEM(MACROPHYTE_GROWTH);
  TV_ITEM(OXIC_FACTOR); TV_ITEM(ANOXIC_FACTOR); TV_ITEM(PO4_ZOOPLANKTON_SOURCE); TV_ITEM(NH4_ZOOPLANKTON_SOURCE);
  TV_ITEM(LPOM_ZOOPLANKTON_SOURCE); TV_ITEM(LPOM_ZOOPLANKTON_SINK); TV_ITEM(DO_ZOOPLANKTON_SINK);
  TV_ITEM(TIC_ZOOPLANKTON_SOURCE); TV_ITEM(LPOM_P_ZOOPLANKTON_SOURCE); TV_ITEM(LPOM_N_ZOOPLANKTON_SOURCE);
  TV_ITEM(ZOOPLANKTON_INGESTION); TV_ITEM(ZOOPLANKTON_FOOD); TV_ITEM(ZOOPLANKTON_ALGAE_GRAZING);
  TV_ITEM(ZOOPLANKTON_RESPIRATION); TV_ITEM(ZOOPLANKTON_TEMP_FACTOR); TV_ITEM(ZOOPLANKTON_TEMP_RISE_FACTOR);
  TV_ITEM(ZOOPLANKTON_TEMP_FALL_FACTOR); TV_ITEM(CBOD_DECAY_RATE);
  TV_ITEM(KINETIC_FLUX); TV_ITEM(SEGMENT_REAERATION_COEFFICIENT);
  TV_ITEM(OM_DECAY_TEMP_FACTOR); TV_ITEM(SEDIMENT_DECAY_TEMP_FACTOR); TV_ITEM(NITRIFICATION_TEMP_FACTOR);
  TV_ITEM(DENITRIFICATION_TEMP_FACTOR); TV_ITEM(DISSOLVED_ORGANIC_MATTER); TV_ITEM(PARTICULATE_ORGANIC_MATTER);
  TV_ITEM(PO4_CBOD_SOURCE); TV_ITEM(NH4_CBOD_SOURCE); TV_ITEM(TIC_CBOD_SOURCE); TV_ITEM(BOTTOM_AREA_PER_VOLUME);
  TV_ITEM(ALGAL_TEMP_FACTOR); TV_ITEM(ALGAL_TEMP_RISE_FACTOR); TV_ITEM(ALGAL_TEMP_FALL_FACTOR);
  TV_ITEM(EPIPHYTON_TEMP_FACTOR); TV_ITEM(EPIPHYTON_TEMP_RISE_FACTOR); TV_ITEM(EPIPHYTON_TEMP_FALL_FACTOR);
  TV_ITEM(ICE_FREE_FACTOR); TV_ITEM(ET); TV_ITEM(CSHE); TV_ITEM(Q); TV_ITEM(QC);
  // The outlets as the last step's structure transfers left them.
  TV_ITEM(STRUCTURE_ELEVATION); TV_ITEM(STRUCTURE_WIDTH); TV_ITEM(STRUCTURE_TOP_LAYER_LIMIT);
  TV_ITEM(STRUCTURE_BOTTOM_LAYER_LIMIT); TV_ITEM(POINT); TV_ITEM(QSTR);
  // The layer geometry as the last step's end left it, boundary segments
  // included, and the vertical transport weights built from it.
  TV_ITEM(FACE_LAYER_THICKNESS); TV_ITEM(LAYER_BOTTOM_DEPTH); TV_ITEM(LAYER_CENTRE_DEPTH); TV_ITEM(BHR);
  TV_ITEM(FACE_AREA); TV_ITEM(CELL_VOLUME); TV_ITEM(VERTICAL_SPACING_RATIO); TV_ITEM(VERTICAL_CURVATURE_WEIGHT_ABOVE);
  TV_ITEM(VERTICAL_CURVATURE_WEIGHT_BELOW); TV_ITEM(VERTICAL_CURVATURE_WEIGHT_CENTRE);
  if (MACROPHYTES_ON) {
    // The geometry as the plants narrowed it in the last kinetics pass, with
    // the plant volumes and areas: a restarted run takes it instead of
    // building it again at its start.
    TV_ITEM(MACROPHYTE_GEOMETRY_STARTED); TV_ITEM(BATHYMETRY_WIDTH); TV_ITEM(CELL_WIDTH); TV_ITEM(ADJUSTED_CELL_WIDTH);
    TV_ITEM(LAYER_BOTTOM_WIDTH); TV_ITEM(FACE_WIDTH); TV_ITEM(FULL_CELL_AREA); TV_ITEM(FULL_FACE_AREA);
    TV_ITEM(CELL_AREA); TV_ITEM(CELL_AREA_NEW);
    TV_ITEM(SURFACE_LAYER_MEAN_WIDTH); TV_ITEM(SURFACE_CELL_VOLUME); TV_ITEM(WATER_VOLUME_FRACTION);
    TV_ITEM(MACROPHYTE_PLANT_VOLUME); TV_ITEM(MACROPHYTE_SURFACE_PLANT_VOLUME); TV_ITEM(MACROPHYTE_FRONTAL_AREA);
    TV_ITEM(MACROPHYTE_COLUMN_SOURCE);
    // The water and heat that the plants displaced so far, booked in the
    // balances.
    TV_ITEM(BRANCH_VOLUME_PLANTS); TV_ITEM(BRANCH_ENERGY_PLANTS);
  }
  // The pipes as the last step's solution left them: the flows and internal
  // steps, the nodes' depths and velocities at both levels, and the solver's
  // flags and largest nodal speeds, which set the next step's first guess
  // and internal step.
  TV_ITEM(PIPE_PREVIOUS_FLOW); TV_ITEM(PIPE_TIME_STEP); TV_ITEM(PIPE_NODE_DEPTH); TV_ITEM(PIPE_NODE_VELOCITY);
  TV_ITEM(PIPE_NODE_DEPTH_OLD); TV_ITEM(PIPE_NODE_VELOCITY_OLD); TV_ITEM(PIPE_FIRST_SOLUTION);
  TV_ITEM(PIPE_PROFILE_RESET); TV_ITEM(PIPE_MAX_VELOCITY);
  // The running count of active cells, which each added or removed layer
  // changes by one cell per segment of the branch and from which the run's
  // extremes follow; a restarted run continues it instead of counting the
  // cells of its grid afresh.
  TV_ITEM(NACTIVE_CELLS);
  // The water that upstream segments of sloped branches carried out of the
  // active grid and brought back, a term of the volume balance.
  TV_ITEM(BRANCH_VOLUME_SEGMENTS);
  v.record(0);  // end of the records in this list
#undef TV_ITEM
}

}  // namespace tv
