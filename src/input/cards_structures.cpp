// The control file's cards 22-45: the outlet structures at the downstream end
// of each branch (count, interpolation, layer limits, sink type, centre-line
// elevation in m and line-sink width in m), the pipes, spillways, gates and
// pumps that move water between segments (segments, elevations in m, flow-law
// coefficients, where each end places and draws its flow, dissolved-gas
// equations), and the barrier ranges that close layers of a segment to
// vertical momentum exchange. Values are stored as written; a per-branch list
// longer than NSTRUCTMAX is read whole but stored only up to NSTRUCTMAX.
#include <string>

#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "input/cards.h"

namespace tv {

namespace {

// Cards 23-28: one list per branch, in branch order, each starting on a new line.
template <class F>
void per_branch_lists(CardReader& r, int card, const char* name, F&& read) {
  r.begin_card(card, name);
  r.lists(NBRANCHES, [](int jb) { return BRANCH_STRUCTURE_COUNT(jb); }, name,
          [&](int jb, int j, int f) { read(j, f, jb); });
}

// One end of a pipe, spillway or gate: where the flow entering that end's
// segment is placed, and the layers that end draws from when it gives flow.
struct EndArrays {
  Array<Text<8>, 1>& placement;
  Array<Real, 1>& top_elevation;
  Array<Real, 1>& bottom_elevation;
  Array<Integer, 1>& top_layer;
  Array<Integer, 1>& bottom_layer;
};

void read_end_card(CardReader& r, int card, int count, const char* placement_name, const EndArrays& a,
                   const char* top_elevation_name, const char* bottom_elevation_name, const char* top_layer_name,
                   const char* bottom_layer_name) {
  r.begin_card(card, placement_name);
  r.items(count, placement_name, [&](int n) {
    a.placement(n) = r.word(1);
    a.top_elevation(n) = r.real(2, top_elevation_name);
    a.bottom_elevation(n) = r.real(3, bottom_elevation_name);
    a.top_layer(n) = r.integer(4, top_layer_name);
    a.bottom_layer(n) = r.integer(5, bottom_layer_name);
  });
}

// A dissolved-gas card (35 spillways, 40 gates): per structure the switch word,
// the equation and its three coefficients; prefix names the structure kind.
void read_gas_card(CardReader& r, int card, int count, const std::string& prefix, Array<Text<8>, 1>& gas_switch,
                   Array<Integer, 1>& equation, Array<Real, 1>& coeff_a, Array<Real, 1>& coeff_b,
                   Array<Real, 1>& coeff_c) {
  const std::string switch_name = prefix + "_GAS_SWITCH", equation_name = prefix + "_GAS_EQUATION",
                    a_name = prefix + "_GAS_COEFF_A", b_name = prefix + "_GAS_COEFF_B",
                    c_name = prefix + "_GAS_COEFF_C";
  r.begin_card(card, switch_name);
  r.items(count, switch_name, [&](int n) {
    gas_switch(n) = r.word(1);
    equation(n) = r.integer(2, equation_name);
    coeff_a(n) = r.real(3, a_name);
    coeff_b(n) = r.real(4, b_name);
    coeff_c(n) = r.real(5, c_name);
  });
}

void read_branch_outlets(CardReader& r) {
  // Card 22: number of outlet structures of every branch.
  r.begin_card(22, "BRANCH_STRUCTURE_COUNT");
  r.items(NBRANCHES, "BRANCH_STRUCTURE_COUNT",
          [&](int jb) { BRANCH_STRUCTURE_COUNT(jb) = r.integer(1, "BRANCH_STRUCTURE_COUNT"); });

  // Cards 23-28: the outlet structures of each branch.
  per_branch_lists(r, 23, "STRUCTURE_INTERPOLATION_SWITCH",
                   [&](int j, int f, int jb) { put(STRUCTURE_INTERPOLATION_SWITCH, r.word(f), j, jb); });
  per_branch_lists(r, 24, "STRUCTURE_TOP_LAYER_LIMIT_INPUT", [&](int j, int f, int jb) {
    put(STRUCTURE_TOP_LAYER_LIMIT_INPUT, r.integer(f, "STRUCTURE_TOP_LAYER_LIMIT_INPUT"), j, jb);
  });
  per_branch_lists(r, 25, "STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT", [&](int j, int f, int jb) {
    put(STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT, r.integer(f, "STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT"), j, jb);
  });
  per_branch_lists(r, 26, "STRUCTURE_SINK_TYPE_INPUT",
                   [&](int j, int f, int jb) { put(STRUCTURE_SINK_TYPE_INPUT, r.word(f), j, jb); });
  per_branch_lists(r, 27, "STRUCTURE_ELEVATION_INPUT", [&](int j, int f, int jb) {
    put(STRUCTURE_ELEVATION_INPUT, r.real(f, "STRUCTURE_ELEVATION_INPUT"), j, jb);
  });
  per_branch_lists(r, 28, "STRUCTURE_WIDTH_INPUT", [&](int j, int f, int jb) {
    put(STRUCTURE_WIDTH_INPUT, r.real(f, "STRUCTURE_WIDTH_INPUT"), j, jb);
  });
}

void read_pipes(CardReader& r) {
  // Card 29: segments, inverts (m), diameter and length (m), Manning's n and minor loss.
  r.begin_card(29, "PIPE_UPSTREAM_SEGMENT");
  r.items(NPIPES, "PIPE_UPSTREAM_SEGMENT", [&](int n) {
    PIPE_UPSTREAM_SEGMENT(n) = r.integer(1, "PIPE_UPSTREAM_SEGMENT");
    PIPE_DOWNSTREAM_SEGMENT(n) = r.integer(2, "PIPE_DOWNSTREAM_SEGMENT");
    PIPE_UPSTREAM_INVERT(n) = r.real(3, "PIPE_UPSTREAM_INVERT");
    PIPE_DOWNSTREAM_INVERT(n) = r.real(4, "PIPE_DOWNSTREAM_INVERT");
    PIPE_DIAMETER(n) = r.real(5, "PIPE_DIAMETER");
    PIPE_LENGTH(n) = r.real(6, "PIPE_LENGTH");
    PIPE_MANNING_N(n) = r.real(7, "PIPE_MANNING_N");
    PIPE_MINOR_LOSS(n) = r.real(8, "PIPE_MINOR_LOSS");
    PIPE_POSITION(n) = r.word(9);
  });
  // Cards 30 and 31: the upstream and the downstream end.
  read_end_card(r, 30, NPIPES, "PIPE_UPSTREAM_PLACEMENT",
                {PIPE_UPSTREAM_PLACEMENT, PIPE_UPSTREAM_TOP_ELEVATION, PIPE_UPSTREAM_BOTTOM_ELEVATION,
                 PIPE_UPSTREAM_TOP_LAYER, PIPE_UPSTREAM_BOTTOM_LAYER},
                "PIPE_UPSTREAM_TOP_ELEVATION", "PIPE_UPSTREAM_BOTTOM_ELEVATION", "PIPE_UPSTREAM_TOP_LAYER",
                "PIPE_UPSTREAM_BOTTOM_LAYER");
  read_end_card(r, 31, NPIPES, "PIPE_DOWNSTREAM_PLACEMENT",
                {PIPE_DOWNSTREAM_PLACEMENT, PIPE_DOWNSTREAM_TOP_ELEVATION, PIPE_DOWNSTREAM_BOTTOM_ELEVATION,
                 PIPE_DOWNSTREAM_TOP_LAYER, PIPE_DOWNSTREAM_BOTTOM_LAYER},
                "PIPE_DOWNSTREAM_TOP_ELEVATION", "PIPE_DOWNSTREAM_BOTTOM_ELEVATION", "PIPE_DOWNSTREAM_TOP_LAYER",
                "PIPE_DOWNSTREAM_BOTTOM_LAYER");
}

void read_spillways(CardReader& r) {
  // Card 32: segments, crest (m) and the free and submerged laws a (head)^b.
  r.begin_card(32, "SPILLWAY_UPSTREAM_SEGMENT");
  r.items(NSPILLWAYS, "SPILLWAY_UPSTREAM_SEGMENT", [&](int n) {
    SPILLWAY_UPSTREAM_SEGMENT(n) = r.integer(1, "SPILLWAY_UPSTREAM_SEGMENT");
    SPILLWAY_DOWNSTREAM_SEGMENT(n) = r.integer(2, "SPILLWAY_DOWNSTREAM_SEGMENT");
    SPILLWAY_CREST(n) = r.real(3, "SPILLWAY_CREST");
    SPILLWAY_FREE_COEFF(n) = r.real(4, "SPILLWAY_FREE_COEFF");
    SPILLWAY_FREE_EXPONENT(n) = r.real(5, "SPILLWAY_FREE_EXPONENT");
    SPILLWAY_SUBMERGED_COEFF(n) = r.real(6, "SPILLWAY_SUBMERGED_COEFF");
    SPILLWAY_SUBMERGED_EXPONENT(n) = r.real(7, "SPILLWAY_SUBMERGED_EXPONENT");
    SPILLWAY_POSITION(n) = r.word(8);
  });
  // Cards 33 and 34: the upstream and the downstream end.
  read_end_card(r, 33, NSPILLWAYS, "SPILLWAY_UPSTREAM_PLACEMENT",
                {SPILLWAY_UPSTREAM_PLACEMENT, SPILLWAY_UPSTREAM_TOP_ELEVATION, SPILLWAY_UPSTREAM_BOTTOM_ELEVATION,
                 SPILLWAY_UPSTREAM_TOP_LAYER, SPILLWAY_UPSTREAM_BOTTOM_LAYER},
                "SPILLWAY_UPSTREAM_TOP_ELEVATION", "SPILLWAY_UPSTREAM_BOTTOM_ELEVATION",
                "SPILLWAY_UPSTREAM_TOP_LAYER", "SPILLWAY_UPSTREAM_BOTTOM_LAYER");
  read_end_card(r, 34, NSPILLWAYS, "SPILLWAY_DOWNSTREAM_PLACEMENT",
                {SPILLWAY_DOWNSTREAM_PLACEMENT, SPILLWAY_DOWNSTREAM_TOP_ELEVATION,
                 SPILLWAY_DOWNSTREAM_BOTTOM_ELEVATION, SPILLWAY_DOWNSTREAM_TOP_LAYER,
                 SPILLWAY_DOWNSTREAM_BOTTOM_LAYER},
                "SPILLWAY_DOWNSTREAM_TOP_ELEVATION", "SPILLWAY_DOWNSTREAM_BOTTOM_ELEVATION",
                "SPILLWAY_DOWNSTREAM_TOP_LAYER", "SPILLWAY_DOWNSTREAM_BOTTOM_LAYER");
  // Card 35: dissolved gas of the water passing the spillway.
  read_gas_card(r, 35, NSPILLWAYS, "SPILLWAY", SPILLWAY_GAS_SWITCH, SPILLWAY_GAS_EQUATION, SPILLWAY_GAS_COEFF_A,
                SPILLWAY_GAS_COEFF_B, SPILLWAY_GAS_COEFF_C);
}

void read_gates(CardReader& r) {
  // Card 36: segments, crest (m) and the free and submerged gate laws; these
  // lines are 88 columns long, the position word standing in columns 81-88.
  r.begin_card(36, "GATE_UPSTREAM_SEGMENT");
  r.items(NGATES, "GATE_UPSTREAM_SEGMENT", [&](int n) {
    GATE_UPSTREAM_SEGMENT(n) = r.integer(1, "GATE_UPSTREAM_SEGMENT");
    GATE_DOWNSTREAM_SEGMENT(n) = r.integer(2, "GATE_DOWNSTREAM_SEGMENT");
    GATE_CREST(n) = r.real(3, "GATE_CREST");
    GATE_FREE_COEFF(n) = r.real(4, "GATE_FREE_COEFF");
    GATE_FREE_HEAD_EXPONENT(n) = r.real(5, "GATE_FREE_HEAD_EXPONENT");
    GATE_FREE_OPENING_EXPONENT(n) = r.real(6, "GATE_FREE_OPENING_EXPONENT");
    GATE_SUBMERGED_COEFF(n) = r.real(7, "GATE_SUBMERGED_COEFF");
    GATE_SUBMERGED_HEAD_EXPONENT(n) = r.real(8, "GATE_SUBMERGED_HEAD_EXPONENT");
    GATE_SUBMERGED_OPENING_EXPONENT(n) = r.real(9, "GATE_SUBMERGED_OPENING_EXPONENT");
    GATE_POSITION(n) = r.word(10);
  });
  // Card 37: the weir form of the gate and what the gate file gives for it.
  r.begin_card(37, "GATE_WEIR_FREE_COEFF");
  r.items(NGATES, "GATE_WEIR_FREE_COEFF", [&](int n) {
    GATE_WEIR_FREE_COEFF(n) = r.real(1, "GATE_WEIR_FREE_COEFF");
    GATE_WEIR_FREE_EXPONENT(n) = r.real(2, "GATE_WEIR_FREE_EXPONENT");
    GATE_WEIR_SUBMERGED_COEFF(n) = r.real(3, "GATE_WEIR_SUBMERGED_COEFF");
    GATE_WEIR_SUBMERGED_EXPONENT(n) = r.real(4, "GATE_WEIR_SUBMERGED_EXPONENT");
    GATE_SERIES_KIND(n) = r.word(5);
  });
  // Cards 38 and 39: the upstream and the downstream end.
  read_end_card(r, 38, NGATES, "GATE_UPSTREAM_PLACEMENT",
                {GATE_UPSTREAM_PLACEMENT, GATE_UPSTREAM_TOP_ELEVATION, GATE_UPSTREAM_BOTTOM_ELEVATION,
                 GATE_UPSTREAM_TOP_LAYER, GATE_UPSTREAM_BOTTOM_LAYER},
                "GATE_UPSTREAM_TOP_ELEVATION", "GATE_UPSTREAM_BOTTOM_ELEVATION", "GATE_UPSTREAM_TOP_LAYER",
                "GATE_UPSTREAM_BOTTOM_LAYER");
  read_end_card(r, 39, NGATES, "GATE_DOWNSTREAM_PLACEMENT",
                {GATE_DOWNSTREAM_PLACEMENT, GATE_DOWNSTREAM_TOP_ELEVATION, GATE_DOWNSTREAM_BOTTOM_ELEVATION,
                 GATE_DOWNSTREAM_TOP_LAYER, GATE_DOWNSTREAM_BOTTOM_LAYER},
                "GATE_DOWNSTREAM_TOP_ELEVATION", "GATE_DOWNSTREAM_BOTTOM_ELEVATION", "GATE_DOWNSTREAM_TOP_LAYER",
                "GATE_DOWNSTREAM_BOTTOM_LAYER");
  // Card 40: dissolved gas of the water passing the gate.
  read_gas_card(r, 40, NGATES, "GATE", GATE_GAS_SWITCH, GATE_GAS_EQUATION, GATE_GAS_COEFF_A,
                GATE_GAS_COEFF_B, GATE_GAS_COEFF_C);
}

void read_pumps_and_barriers(CardReader& r) {
  // Card 41: segments, intake elevation (m), operating days, on and off levels (m) and flow (m^3/s).
  r.begin_card(41, "PUMP_UPSTREAM_SEGMENT");
  r.items(NPUMPS, "PUMP_UPSTREAM_SEGMENT", [&](int n) {
    PUMP_UPSTREAM_SEGMENT(n) = r.integer(1, "PUMP_UPSTREAM_SEGMENT");
    PUMP_DOWNSTREAM_SEGMENT(n) = r.integer(2, "PUMP_DOWNSTREAM_SEGMENT");
    PUMP_ELEVATION(n) = r.real(3, "PUMP_ELEVATION");
    PUMP_START_DAY(n) = r.real(4, "PUMP_START_DAY");
    PUMP_END_DAY(n) = r.real(5, "PUMP_END_DAY");
    PUMP_ON_LEVEL(n) = r.real(6, "PUMP_ON_LEVEL");
    PUMP_OFF_LEVEL(n) = r.real(7, "PUMP_OFF_LEVEL");
    QPUMP(n) = r.real(8, "QPUMP");
    PUMP_POSITION(n) = r.word(9);
  });
  // Card 42: where the pumped water enters, and the layers the pump draws from.
  read_end_card(r, 42, NPUMPS, "PUMP_DOWNSTREAM_PLACEMENT",
                {PUMP_DOWNSTREAM_PLACEMENT, PUMP_DOWNSTREAM_TOP_ELEVATION, PUMP_DOWNSTREAM_BOTTOM_ELEVATION,
                 PUMP_TOP_LIMIT, PUMP_BOTTOM_LIMIT},
                "PUMP_DOWNSTREAM_TOP_ELEVATION", "PUMP_DOWNSTREAM_BOTTOM_ELEVATION", "PUMP_TOP_LIMIT",
                "PUMP_BOTTOM_LIMIT");

  // Cards 43-45: segment, highest and lowest layer of every barrier range.
  r.begin_card(43, "BARRIER_SEGMENT");
  r.list(NBARRIER_RANGES, "BARRIER_SEGMENT",
         [&](int n, int f) { BARRIER_SEGMENT(n) = r.integer(f, "BARRIER_SEGMENT"); });
  r.begin_card(44, "BARRIER_TOP_LAYER");
  r.list(NBARRIER_RANGES, "BARRIER_TOP_LAYER",
         [&](int n, int f) { BARRIER_TOP_LAYER(n) = r.integer(f, "BARRIER_TOP_LAYER"); });
  r.begin_card(45, "BARRIER_BOTTOM_LAYER");
  r.list(NBARRIER_RANGES, "BARRIER_BOTTOM_LAYER",
         [&](int n, int f) { BARRIER_BOTTOM_LAYER(n) = r.integer(f, "BARRIER_BOTTOM_LAYER"); });
}

}  // namespace

void READ_STRUCTURE_CARDS(CardReader& r) {
  read_branch_outlets(r);
  read_pipes(r);
  read_spillways(r);
  read_gates(r);
  read_pumps_and_barriers(r);
}

}  // namespace tv
