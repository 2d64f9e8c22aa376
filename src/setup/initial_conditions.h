// The initial fields of the cells (phase 16 of the initialisation).
#pragma once

namespace tv {

// Initial temperature, constituents, epiphyton and sediments of every active
// cell from uniform values or the vertical and longitudinal profile files,
// then the macrophyte, balance, ice and mixing start state, the horizontal
// diffusivity and the pressure ratio. A restarted run sets only the base
// widths, the horizontal diffusivity and the pressure ratio and opens no
// profile file. A profile file that is missing, ends early or holds a value
// that is not a number is an input error naming the file.
void INITIAL_CONDITIONS();

// The steps of the cell start state, each over the shared JW and KT of the
// waterbody being initialised:
// the cell widths as read, kept as the base widths (every start);
void INITIAL_BASE_WIDTHS();
// the macrophyte columns, the initial heat, constituent and macrophyte
// contents of every branch, the ice and the turbulence seed (new run);
void INITIAL_WATERBODY_STATE();
// the horizontal diffusivity of every face (every start);
void INITIAL_HORIZONTAL_DIFFUSIVITY();
// the barometric pressure ratio of every segment (every start, when
// constituents are simulated).
void INITIAL_PRESSURE_RATIO();

}  // namespace tv
