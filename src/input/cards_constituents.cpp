// The control file's cards 94-103, constituents: the constituent switch and
// kinetics interval, the name and switch of every state variable, the
// per-waterbody output switches of the derived variables and kinetic fluxes,
// the uniform initial concentrations and which state variables each inflow,
// tributary, distributed-tributary and precipitation file carries.
//
// Cards 95-97 carry no 8-column label: the state-variable and entry names
// stand in columns 1-8, and the continuation lines of cards 96 and 97 hold
// their switches from column 1 on.
#include "common/dimensions.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/state_layout.h"
#include "input/card_lists.h"
#include "input/cards.h"

namespace tv {

namespace {

// Kinetic fluxes whose names and switches the control file carries; the
// slots after them have no line on card 97.
constexpr int32_t NFLUX_CARD_ENTRIES = 73;

}  // namespace

void READ_CONSTITUENT_CARDS(CardReader& r) {
  // Card 94: constituent computation.
  r.begin_card(94, "CONSTITUENTS_WORD");
  r.next_line("CONSTITUENTS_WORD");
  CONSTITUENTS_WORD = r.word(1);
  LIMITING_FACTOR_OUTPUT_WORD = r.word(2);
  KINETICS_INTERVAL = r.integer(3, "KINETICS_INTERVAL");

  // Card 95: one line per state variable, its name in the label columns.
  r.begin_card(95, "CONSTITUENT_NAME");
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc) {
    r.next_line("CONSTITUENT_NAME", 1, 8);
    CONSTITUENT_NAME(jc) = r.word(0);
    CONSTITUENT_ACTIVE_KEYWORD(jc) = r.word(1);
  }

  // Card 96: per derived variable its name, then one switch per waterbody.
  r.begin_card(96, "DERIVED_NAME");
  for (int32_t d = 1; d <= NDERIVED_CONSTITUENTS; ++d) {
    r.next_line("DERIVED_NAME", 1, 8);
    DERIVED_NAME(d) = r.word(0);
    continue_list(
        r, NWATERBODIES, "DERIVED_OUTPUT_SWITCH", [&](int jw, int f) { DERIVED_OUTPUT_SWITCH(d, jw) = r.word(f); },
        0);
  }

  // Card 97: the same for the kinetic fluxes that the file carries.
  r.begin_card(97, "KINETIC_FLUX_SHORT_NAMES");
  for (int32_t f = 1; f <= NFLUX_CARD_ENTRIES; ++f) {
    r.next_line("KINETIC_FLUX_SHORT_NAMES", 1, 8);
    KINETIC_FLUX_SHORT_NAMES(f) = r.word(0);
    continue_list(
        r, NWATERBODIES, "KINETIC_FLUX_SWITCH", [&](int jw, int fd) { KINETIC_FLUX_SWITCH(f, jw) = r.word(fd); }, 0);
  }

  // Card 98: initial concentrations, one list over the waterbodies per state variable.
  r.begin_card(98, "INITIAL_CONCENTRATION");
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc)
    r.list(NWATERBODIES, "INITIAL_CONCENTRATION",
           [&](int jw, int f) { INITIAL_CONCENTRATION(jc, jw) = r.real(f, "INITIAL_CONCENTRATION"); });

  // Card 99: output switches per state variable and waterbody.
  r.begin_card(99, "CONSTITUENT_OUTPUT_SWITCH");
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc)
    r.list(NWATERBODIES, "CONSTITUENT_OUTPUT_SWITCH",
           [&](int jw, int f) { CONSTITUENT_OUTPUT_SWITCH(jc, jw) = r.word(f); });

  // Cards 100-103: which state variables each source file carries.
  r.begin_card(100, "INFLOW_CONSTITUENT_SWITCH");
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc)
    r.list(NBRANCHES, "INFLOW_CONSTITUENT_SWITCH",
           [&](int jb, int f) { INFLOW_CONSTITUENT_SWITCH(jc, jb) = r.word(f); });

  r.begin_card(101, "TRIBUTARY_CONSTITUENT_SWITCH");
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc)
    r.list(NTRIBUTARIES, "TRIBUTARY_CONSTITUENT_SWITCH",
           [&](int jt, int f) { TRIBUTARY_CONSTITUENT_SWITCH(jc, jt) = r.word(f); });

  r.begin_card(102, "DISTRIBUTED_TRIBUTARY_CONSTITUENT_SWITCH");
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc)
    r.list(NBRANCHES, "DISTRIBUTED_TRIBUTARY_CONSTITUENT_SWITCH",
           [&](int jb, int f) { DISTRIBUTED_TRIBUTARY_CONSTITUENT_SWITCH(jc, jb) = r.word(f); });

  r.begin_card(103, "PRECIPITATION_CONSTITUENT_SWITCH");
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc)
    r.list(NBRANCHES, "PRECIPITATION_CONSTITUENT_SWITCH",
           [&](int jb, int f) { PRECIPITATION_CONSTITUENT_SWITCH(jc, jb) = r.word(f); });
}

}  // namespace tv
