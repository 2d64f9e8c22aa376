// Kinetics unit: sources and sinks of the water-quality state variables from
// temperature-dependent rates (per second), light, nutrients and oxygen, with the
// epiphyton, sediment and macrophyte compartments. Its private work arrays hold
// the temperature rate multipliers (dimensionless), the organic-matter sums of
// the derived variables (g/m^3), the CBOD release terms, the light in the
// macrophyte columns of one segment and the bottom area per cell volume (1/m).
#include "kinetics/kinetics.h"

#include "common/model_arrays.h"

namespace tv {
namespace {

// Per cell, layer x segment.
Array<Real, 2> OM_DECAY_TEMP_FACTOR{"OM_DECAY_TEMP_FACTOR"};
Array<Real, 2> SEDIMENT_DECAY_TEMP_FACTOR{"SEDIMENT_DECAY_TEMP_FACTOR"};
Array<Real, 2> NITRIFICATION_TEMP_FACTOR{"NITRIFICATION_TEMP_FACTOR"};
Array<Real, 2> DENITRIFICATION_TEMP_FACTOR{"DENITRIFICATION_TEMP_FACTOR"};
Array<Real, 2> DISSOLVED_ORGANIC_MATTER{"DISSOLVED_ORGANIC_MATTER"};
Array<Real, 2> PARTICULATE_ORGANIC_MATTER{"PARTICULATE_ORGANIC_MATTER"};
Array<Real, 2> PO4_CBOD_SOURCE{"PO4_CBOD_SOURCE"};
Array<Real, 2> NH4_CBOD_SOURCE{"NH4_CBOD_SOURCE"};
Array<Real, 2> TIC_CBOD_SOURCE{"TIC_CBOD_SOURCE"};

// Per cell and algal group.
Array<Real, 3> ALGAL_TEMP_FACTOR{"ALGAL_TEMP_FACTOR"};
Array<Real, 3> ALGAL_TEMP_RISE_FACTOR{"ALGAL_TEMP_RISE_FACTOR"};
Array<Real, 3> ALGAL_TEMP_FALL_FACTOR{"ALGAL_TEMP_FALL_FACTOR"};

// Per cell and epiphyton group (the group count itself: none without groups).
Array<Real, 3> EPIPHYTON_TEMP_FACTOR{"EPIPHYTON_TEMP_FACTOR"};
Array<Real, 3> EPIPHYTON_TEMP_RISE_FACTOR{"EPIPHYTON_TEMP_RISE_FACTOR"};
Array<Real, 3> EPIPHYTON_TEMP_FALL_FACTOR{"EPIPHYTON_TEMP_FALL_FACTOR"};

// Light in the macrophyte columns of the segment being processed, column x layer.
Array<Real, 2> MACROPHYTE_COLUMN_LIGHT{"MACROPHYTE_COLUMN_LIGHT"};

// Bottom area under a cell per unit cell volume, layer x segment.
Array<Real, 2> BOTTOM_AREA_PER_VOLUME{"BOTTOM_AREA_PER_VOLUME"};

}  // namespace

void ALLOCATE_KINETICS_ARRAYS() {
  OM_DECAY_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS);
  SEDIMENT_DECAY_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS);
  NITRIFICATION_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS);
  DENITRIFICATION_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS);
  DISSOLVED_ORGANIC_MATTER.allocate(NLAYERS, NSEGMENTS);
  PARTICULATE_ORGANIC_MATTER.allocate(NLAYERS, NSEGMENTS);
  PO4_CBOD_SOURCE.allocate(NLAYERS, NSEGMENTS);
  NH4_CBOD_SOURCE.allocate(NLAYERS, NSEGMENTS);
  TIC_CBOD_SOURCE.allocate(NLAYERS, NSEGMENTS);
  ALGAL_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS, NALGALGROUPS);
  ALGAL_TEMP_RISE_FACTOR.allocate(NLAYERS, NSEGMENTS, NALGALGROUPS);
  ALGAL_TEMP_FALL_FACTOR.allocate(NLAYERS, NSEGMENTS, NALGALGROUPS);
  EPIPHYTON_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS, NEPIPHYTONGROUPS);
  EPIPHYTON_TEMP_RISE_FACTOR.allocate(NLAYERS, NSEGMENTS, NEPIPHYTONGROUPS);
  EPIPHYTON_TEMP_FALL_FACTOR.allocate(NLAYERS, NSEGMENTS, NEPIPHYTONGROUPS);
  MACROPHYTE_COLUMN_LIGHT.allocate(NLAYERS, NLAYERS);
  BOTTOM_AREA_PER_VOLUME.allocate(NLAYERS, NSEGMENTS);
}

void RELEASE_KINETICS_ARRAYS() {
  OM_DECAY_TEMP_FACTOR.release();
  SEDIMENT_DECAY_TEMP_FACTOR.release();
  NITRIFICATION_TEMP_FACTOR.release();
  DENITRIFICATION_TEMP_FACTOR.release();
  DISSOLVED_ORGANIC_MATTER.release();
  PARTICULATE_ORGANIC_MATTER.release();
  PO4_CBOD_SOURCE.release();
  NH4_CBOD_SOURCE.release();
  TIC_CBOD_SOURCE.release();
  ALGAL_TEMP_FACTOR.release();
  ALGAL_TEMP_RISE_FACTOR.release();
  ALGAL_TEMP_FALL_FACTOR.release();
  EPIPHYTON_TEMP_FACTOR.release();
  EPIPHYTON_TEMP_RISE_FACTOR.release();
  EPIPHYTON_TEMP_FALL_FACTOR.release();
  MACROPHYTE_COLUMN_LIGHT.release();
  BOTTOM_AREA_PER_VOLUME.release();
}

}  // namespace tv
