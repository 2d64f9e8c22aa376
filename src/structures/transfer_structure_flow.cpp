// Structure flow transfer. The flow Q (m^3/s) of one structure leaves its
// upstream segment US either as a withdrawal entry drawn by selective
// withdrawal from the cells (lateral structures) or as an outlet slot of the
// branch's last segment (structures at a branch end). It enters its downstream
// segment DS as a tributary entry, or as outlet inflow where DS starts a branch
// that takes no other boundary inflow; without DS it leaves the model. The
// water carries the flow-weighted temperature (deg C) and concentrations
// (g/m^3) of the cells it was drawn from; below a spillway or gate with its gas
// switch on, its oxygen is the one below the structure. Negative flow runs the
// other way, drawn at DS and placed at US, and resets no gas.
#include "structures/transfer_structure_flow.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/text_io.h"
#include "common/errors.h"
#include "structures/dissolved_gas_below_structure.h"
#include "structures/outlet_structures.h"
#include "structures/selective_withdrawal.h"
#include "structures/sources_sinks.h"

namespace tv {

namespace {

// Per spillway, pipe and gate: the warning for reverse flow without a
// downstream segment has been written in this run.
Array<Logical, 1> SPILLWAY_REVERSE_WARNED{"SPILLWAY_REVERSE_WARNED"};
Array<Logical, 1> PIPE_REVERSE_WARNED{"PIPE_REVERSE_WARNED"};
Array<Logical, 1> GATE_REVERSE_WARNED{"GATE_REVERSE_WARNED"};

// One side's placement of the water it receives.
struct Placement {
  const Text<8>* word;
  double top, bottom;  // m
};

// Everything the transfer reads of one structure.
struct Structure {
  double q = 0.0;
  bool lateral = false;
  int32_t us = 0, ub = 0, uw = 0, ds = 0, db = 0, dw = 0;
  int32_t forward_top = 0, forward_bottom = 0;
  double forward_elevation = 0.0;
  Placement downstream{nullptr, 0.0, 0.0};
  int32_t reverse_top = 0, reverse_bottom = 0;
  double reverse_elevation = 0.0;
  Placement upstream{nullptr, 0.0, 0.0};
  const Text<8>* gas_switch = nullptr;
};

Structure describe(StructureType kind, int32_t j) {
  Structure s;
  switch (kind) {
    case StructureType::spillway:
      s = {QSPILL(j), SPILLWAY_LATERAL(j), SPILLWAY_UPSTREAM_SEGMENT(j), SPILLWAY_UPSTREAM_BRANCH(j),
           SPILLWAY_UPSTREAM_WATERBODY(j), SPILLWAY_DOWNSTREAM_SEGMENT(j), SPILLWAY_DOWNSTREAM_BRANCH(j),
           SPILLWAY_DOWNSTREAM_WATERBODY(j), SPILLWAY_UPSTREAM_TOP_LAYER(j), SPILLWAY_UPSTREAM_BOTTOM_LAYER(j),
           SPILLWAY_CREST(j),
           {&SPILLWAY_DOWNSTREAM_PLACEMENT(j), SPILLWAY_DOWNSTREAM_TOP_ELEVATION(j),
            SPILLWAY_DOWNSTREAM_BOTTOM_ELEVATION(j)},
           SPILLWAY_DOWNSTREAM_TOP_LAYER(j), SPILLWAY_DOWNSTREAM_BOTTOM_LAYER(j), SPILLWAY_CREST(j),
           {&SPILLWAY_UPSTREAM_PLACEMENT(j), SPILLWAY_UPSTREAM_TOP_ELEVATION(j),
            SPILLWAY_UPSTREAM_BOTTOM_ELEVATION(j)},
           &SPILLWAY_GAS_SWITCH(j)};
      break;
    case StructureType::pump:
      s.q = QPUMP(j);
      s.lateral = PUMP_LATERAL(j);
      s.us = PUMP_UPSTREAM_SEGMENT(j);
      s.ub = PUMP_UPSTREAM_BRANCH(j);
      s.uw = PUMP_UPSTREAM_WATERBODY(j);
      s.ds = PUMP_DOWNSTREAM_SEGMENT(j);
      s.db = PUMP_DOWNSTREAM_BRANCH(j);
      s.forward_top = PUMP_TOP_LIMIT(j);
      s.forward_bottom = PUMP_BOTTOM_LIMIT(j);
      s.forward_elevation = PUMP_ELEVATION(j);
      s.downstream = {&PUMP_DOWNSTREAM_PLACEMENT(j), PUMP_DOWNSTREAM_TOP_ELEVATION(j),
                      PUMP_DOWNSTREAM_BOTTOM_ELEVATION(j)};
      break;
    case StructureType::pipe:
      s = {QPIPE(j), PIPE_LATERAL(j), PIPE_UPSTREAM_SEGMENT(j), PIPE_UPSTREAM_BRANCH(j),
           PIPE_UPSTREAM_WATERBODY(j), PIPE_DOWNSTREAM_SEGMENT(j), PIPE_DOWNSTREAM_BRANCH(j),
           PIPE_DOWNSTREAM_WATERBODY(j), PIPE_UPSTREAM_TOP_LAYER(j), PIPE_UPSTREAM_BOTTOM_LAYER(j),
           PIPE_UPSTREAM_INVERT(j),
           {&PIPE_DOWNSTREAM_PLACEMENT(j), PIPE_DOWNSTREAM_TOP_ELEVATION(j), PIPE_DOWNSTREAM_BOTTOM_ELEVATION(j)},
           PIPE_DOWNSTREAM_TOP_LAYER(j), PIPE_DOWNSTREAM_BOTTOM_LAYER(j), PIPE_DOWNSTREAM_INVERT(j),
           {&PIPE_UPSTREAM_PLACEMENT(j), PIPE_UPSTREAM_TOP_ELEVATION(j), PIPE_UPSTREAM_BOTTOM_ELEVATION(j)},
           nullptr};
      break;
    case StructureType::gate:
      s = {QGATE(j), GATE_LATERAL(j), GATE_UPSTREAM_SEGMENT(j), GATE_UPSTREAM_BRANCH(j),
           GATE_UPSTREAM_WATERBODY(j), GATE_DOWNSTREAM_SEGMENT(j), GATE_DOWNSTREAM_BRANCH(j),
           GATE_DOWNSTREAM_WATERBODY(j), GATE_UPSTREAM_TOP_LAYER(j), GATE_UPSTREAM_BOTTOM_LAYER(j),
           GATE_CREST(j),
           {&GATE_DOWNSTREAM_PLACEMENT(j), GATE_DOWNSTREAM_TOP_ELEVATION(j), GATE_DOWNSTREAM_BOTTOM_ELEVATION(j)},
           GATE_DOWNSTREAM_TOP_LAYER(j), GATE_DOWNSTREAM_BOTTOM_LAYER(j), GATE_CREST(j),
           {&GATE_UPSTREAM_PLACEMENT(j), GATE_UPSTREAM_TOP_ELEVATION(j), GATE_UPSTREAM_BOTTOM_ELEVATION(j)},
           &GATE_GAS_SWITCH(j)};
      break;
  }
  return s;
}

// Withdrawn-water sums of the water drawn from layers `top`..`bottom` of
// segment s with layer flows flow(k): the flow sum, the heat sum (returned in
// h) and WITHDRAWN_MASS_SUM of every active constituent.
template <class Flow>
double withdrawn_sums(Flow&& flow, int32_t s, int32_t top, int32_t bottom, double& h, const StructureGas* gas) {
  WITHDRAWN_MASS_SUM.fill(0.0);
  double f = 0.0;
  h = 0.0;
  for (int32_t k = top; k <= bottom; ++k) {
    const double q = flow(k);
    f += q;
    h += q * T2(k, s);
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t c = ACTIVE_CONSTITUENT_LIST(n);
      WITHDRAWN_MASS_SUM(c) += q * concentration_passing(k, s, c, gas);
    }
  }
  return f;
}

// The entry's temperature and concentrations from sums with a flow sum f.
void tributary_water(int32_t t, double f, double h) {
  TTR(t) = h / f;
  for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    const int32_t c = ACTIVE_CONSTITUENT_LIST(n);
    CTR(c, t) = WITHDRAWN_MASS_SUM(c) / f;
  }
}

// Append a tributary entry of flow q into segment i of branch jb, placed as p says.
int32_t append_tributary(double q, int32_t i, int32_t jb, const Placement& p) {
  const int32_t t = ++NTRIBUTARIES_IN_STEP;
  QTR(t) = q;
  ITR(t) = i;
  TRIBUTARY_DENSITY_PLACEMENT(t) = *p.word == " DENSITY";
  TRIBUTARY_SPECIFY_PLACEMENT(t) = *p.word == " SPECIFY";
  if (TRIBUTARY_SPECIFY_PLACEMENT(t)) {
    TRIBUTARY_TOP_ELEVATION(t) = p.top;
    TRIBUTARY_BOTTOM_ELEVATION(t) = p.bottom;
  }
  TRIBUTARY_BRANCH(t) = jb;
  return t;
}

// Append a withdrawal entry of flow q from segment i of branch jb, drawn
// around elevation e between the layer limits, and take it out of the cells of
// the branch's active segment nearest to i. Returns the entry; the segment the
// water came from is left in I.
int32_t withdraw(double q, int32_t i, int32_t jb, int32_t jw, int32_t top, int32_t bottom, double e) {
  const int32_t w = ++NWITHDRAWALS_IN_STEP;
  IWD(w) = i;
  QWD(w) = q;
  WD_TOP_LIMIT(w) = top;
  WD_BOTTOM_LIMIT(w) = bottom;
  WD_ELEVATION(w) = e;
  WITHDRAWAL_BRANCH(w) = jb;
  // A segment cut off upstream of the branch's current upstream segment
  // draws from that segment.
  I = std::max(CUS(jb), i);
  BRANCH_INDEX = jb;
  JW = jw;
  KT = WATERBODY_SURFACE_LAYER(jw);
  WITHDRAWAL_PROFILE(w);
  for (K = WD_TOP_LAYER(w); K <= WD_BOTTOM_LAYER(w); ++K) CELL_SOURCE_FLOW(K, I) -= QSW(K, w);
  return w;
}

// Reverse flow without a downstream segment has nowhere to come from: the
// structure passes nothing this step, and the run is told once.
void refuse_reverse_flow_from_nowhere(StructureType kind, int32_t j, double& q) {
  Array<Logical, 1>* warned = nullptr;
  const char* name = "";
  switch (kind) {
    case StructureType::spillway:
      warned = &SPILLWAY_REVERSE_WARNED, name = "spillway", QSPILL(j) = 0.0;
      break;
    case StructureType::pipe:
      warned = &PIPE_REVERSE_WARNED, name = "pipe", QPIPE(j) = 0.0;
      break;
    case StructureType::gate:
      warned = &GATE_REVERSE_WARNED, name = "gate", QGATE(j) = 0.0;
      break;
    case StructureType::pump:
      return;
  }
  q = 0.0;
  if ((*warned)(j)) return;
  (*warned)(j) = true;
  write_warning(std::string("Reverse flow through ") + name + " " + edit_I(j, 0) +
                " without a downstream segment set to 0 at Julian day " + edit_F(JDAY, 0, 3));
}

}  // namespace

void ALLOCATE_STRUCTURE_TRANSFER() {
  SPILLWAY_REVERSE_WARNED.allocate(NSPILLWAYS);
  PIPE_REVERSE_WARNED.allocate(NPIPES);
  GATE_REVERSE_WARNED.allocate(NGATES);
}

void RELEASE_STRUCTURE_TRANSFER() {
  SPILLWAY_REVERSE_WARNED.release();
  PIPE_REVERSE_WARNED.release();
  GATE_REVERSE_WARNED.release();
}

void TRANSFER_STRUCTURE_FLOW(StructureType kind, int32_t j) {
  Structure s = describe(kind, j);
  if (s.q < 0.0 && s.ds == 0) refuse_reverse_flow_from_nowhere(kind, j, s.q);

  // 1. Direction: pipes move also at zero flow, pumps only forward.
  const bool forward = kind == StructureType::pump || s.q > 0.0 || (kind == StructureType::pipe && s.q >= 0.0);
  const bool reverse = !forward && s.q < 0.0;
  if (!forward && !reverse) return;

  if (reverse) {
    // 5. Reverse flow, drawn at DS and placed at US.
    const int32_t t = append_tributary(-s.q, s.us, s.ub, s.upstream);
    const int32_t w = withdraw(-s.q, s.ds, s.db, s.dw, s.reverse_top, s.reverse_bottom, s.reverse_elevation);
    double h = 0.0;
    const double f = withdrawn_sums([w](int32_t k) { return QSW(k, w); }, I, WD_TOP_LAYER(w), WD_BOTTOM_LAYER(w), h,
                                    nullptr);
    if (f != 0.0) tributary_water(t, f, h);
    return;
  }

  // 6. The gas rule: oxygen reset by the passage of a spillway or gate.
  const bool gas_rule = s.gas_switch && DO_ON && *s.gas_switch == "      ON" && s.q > 0.0;
  const StructureGas gas{kind == StructureType::spillway ? 0 : 1, j};
  const StructureGas* passage = gas_rule ? &gas : nullptr;

  int32_t w = 0;      // the withdrawal entry of a lateral structure
  int32_t source = 0;  // the segment its water came from
  if (s.lateral) {
    // 2. A lateral withdrawal.
    w = withdraw(s.q, s.us, s.ub, s.uw, s.forward_top, s.forward_bottom, s.forward_elevation);
    source = I;
    if (gas_rule && kind == StructureType::gate) GATE_GAS_WITHDRAWAL(w, j) = true;
  } else {
    // 3. An outlet slot at the end of the upstream branch, a point sink.
    const int32_t n = ++BRANCH_OUTLET_COUNT(s.ub);
    STRUCTURE_TOP_LAYER_LIMIT(n, s.ub) = s.forward_top;
    STRUCTURE_BOTTOM_LAYER_LIMIT(n, s.ub) = s.forward_bottom;
    POINT(n, s.ub) = true;
    QSTR(n, s.ub) = s.q;
    STRUCTURE_ELEVATION(n, s.ub) = s.forward_elevation;
    BRANCH_INDEX = s.ub;
    CURRENT_DOWNSTREAM_SEGMENT = s.us;
    JW = s.uw;
    KT = WATERBODY_SURFACE_LAYER(s.uw);
    STRUCTURE_OUTFLOW_PROFILE(n);
    // Outlet inflow of a branch that starts at DS.
    if (s.ds != 0 && s.ds == BRANCH_UP_SEGMENT(s.db)) {
      double h = 0.0;
      const double f = withdrawn_sums([](int32_t k) { return STRUCTURE_LAYER_FLOW(k); }, s.us, KT, KBOT(s.us), h,
                                      passage);
      if (f != 0.0) ADD_TO_OUTLET_INFLOW(s.db, f, h, WITHDRAWN_MASS_SUM);
    }
    // The branch's outflow now with this structure.
    double h = 0.0;
    WITHDRAWN_MASS_SUM.fill(0.0);
    BRANCH_TOTAL_OUTFLOW(s.ub) = 0.0;
    BRANCH_OUTFLOW_TOTALS(s.ub, s.us, h, passage);
  }

  // 4. The downstream side; without one the water leaves the model.
  if (s.ds == 0) return;
  const int32_t db = s.db;
  if (s.ds != BRANCH_UP_SEGMENT(db) || UPSTREAM_FROM_BRANCH(db) || UPSTREAM_HEAD_BOUNDARY(db)) {
    // 4.1 A tributary entry.
    const int32_t t = append_tributary(s.q, s.ds, db, s.downstream);
    if (s.lateral) {
      double h = 0.0;
      const double f = withdrawn_sums([w](int32_t k) { return QSW(k, w); }, source, WD_TOP_LAYER(w),
                                      WD_BOTTOM_LAYER(w), h, nullptr);
      // A pipe at zero flow carries no water to describe.
      if (f == 0.0) return;
      tributary_water(t, f, h);
    } else {
      TTR(t) = BRANCH_OUTFLOW_TEMPERATURE(s.ub);
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t c = ACTIVE_CONSTITUENT_LIST(n);
        CTR(c, t) = OUTFLOW_CONCENTRATION(c, s.ub);
      }
    }
    if (gas_rule) {
      // Spillways reset it at the receiving segment's pressure, gates at their own.
      const int32_t p = kind == StructureType::spillway ? ITR(t) : s.us;
      DISSOLVED_GAS_BELOW_STRUCTURE(PRESSURE_RATIO(p), gas.kind, j, TTR(t), CTR(DO_INDEX, t));
      if (s.lateral && kind == StructureType::spillway) SPILLWAY_GAS_WITHDRAWAL(w, j) = true;
    }
  } else if (s.lateral) {
    // 4.2 Outlet inflow of the branch that starts at DS.
    WITHDRAWAL_IS_STRUCTURE(w) = 1;
    double h = 0.0;
    const double f = withdrawn_sums([w](int32_t k) { return QSW(k, w); }, source, WD_TOP_LAYER(w),
                                    WD_BOTTOM_LAYER(w), h, nullptr);
    if (f != 0.0) ADD_TO_OUTLET_INFLOW(db, f, h, WITHDRAWN_MASS_SUM);
  }
}

}  // namespace tv
