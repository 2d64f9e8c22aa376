// The control file's cards 46-56: the withdrawals (segment, centre-line
// elevation in m, layer limits, time interpolation of their flows), the
// tributaries (receiving segment, placement by density or between two
// elevations in m, time interpolation) and the distributed tributary of each
// branch. The cards fill the first NWITHDRAWALS withdrawal entries and the
// first NTRIBUTARIES tributary entries; the entries after them are taken by the
// structures during the run.
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "input/cards.h"

namespace tv {

void READ_WITHDRAWAL_TRIBUTARY_CARDS(CardReader& r) {
  // Cards 46-50: one list per withdrawal value, in withdrawal order.
  r.begin_card(46, "WITHDRAWAL_INTERPOLATION_SWITCH");
  r.list(NWITHDRAWALS, "WITHDRAWAL_INTERPOLATION_SWITCH",
         [&](int n, int f) { WITHDRAWAL_INTERPOLATION_SWITCH(n) = r.word(f); });
  r.begin_card(47, "IWD");
  r.list(NWITHDRAWALS, "IWD", [&](int n, int f) { IWD(n) = r.integer(f, "IWD"); });
  r.begin_card(48, "WD_ELEVATION");
  r.list(NWITHDRAWALS, "WD_ELEVATION", [&](int n, int f) { WD_ELEVATION(n) = r.real(f, "WD_ELEVATION"); });
  r.begin_card(49, "WD_TOP_LIMIT");
  r.list(NWITHDRAWALS, "WD_TOP_LIMIT", [&](int n, int f) { WD_TOP_LIMIT(n) = r.integer(f, "WD_TOP_LIMIT"); });
  r.begin_card(50, "WD_BOTTOM_LIMIT");
  r.list(NWITHDRAWALS, "WD_BOTTOM_LIMIT",
         [&](int n, int f) { WD_BOTTOM_LIMIT(n) = r.integer(f, "WD_BOTTOM_LIMIT"); });

  // Cards 51-55: one list per tributary value, in tributary order.
  r.begin_card(51, "TRIBUTARY_PLACEMENT_OPTION");
  r.list(NTRIBUTARIES, "TRIBUTARY_PLACEMENT_OPTION",
         [&](int n, int f) { TRIBUTARY_PLACEMENT_OPTION(n) = r.word(f); });
  r.begin_card(52, "TRIBUTARY_INTERPOLATION_SWITCH");
  r.list(NTRIBUTARIES, "TRIBUTARY_INTERPOLATION_SWITCH",
         [&](int n, int f) { TRIBUTARY_INTERPOLATION_SWITCH(n) = r.word(f); });
  r.begin_card(53, "ITR");
  r.list(NTRIBUTARIES, "ITR", [&](int n, int f) { ITR(n) = r.integer(f, "ITR"); });
  r.begin_card(54, "TRIBUTARY_TOP_ELEVATION");
  r.list(NTRIBUTARIES, "TRIBUTARY_TOP_ELEVATION",
         [&](int n, int f) { TRIBUTARY_TOP_ELEVATION(n) = r.real(f, "TRIBUTARY_TOP_ELEVATION"); });
  r.begin_card(55, "TRIBUTARY_BOTTOM_ELEVATION");
  r.list(NTRIBUTARIES, "TRIBUTARY_BOTTOM_ELEVATION",
         [&](int n, int f) { TRIBUTARY_BOTTOM_ELEVATION(n) = r.real(f, "TRIBUTARY_BOTTOM_ELEVATION"); });

  // Card 56: the distributed tributary of every branch.
  r.begin_card(56, "DISTRIBUTED_TRIBUTARY_SWITCH");
  r.items(NBRANCHES, "DISTRIBUTED_TRIBUTARY_SWITCH",
          [&](int jb) { DISTRIBUTED_TRIBUTARY_SWITCH(jb) = r.word(1); });
}

}  // namespace tv
