// Validation of the input after it has been read. The reader stores every
// value as written; here every value that is used later as an index or an
// extent is held against its range (segment, layer, branch and waterbody
// numbers, counts against the lists that hold them), and every value that would
// divide by zero, trap or hang a loop is refused. Nothing that can work is
// refused. Each refusal is one input error naming the file, line and columns of
// the value, its name and its text. The cards are checked in file order, so the
// first faulty value of the file is the one reported; a count beyond its list
// is reported only here, after the reader has consumed the lines it implies.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <string>

#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/errors.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/text_io.h"
#include "input/cards.h"
#include "input/reader_state.h"

namespace tv {

namespace {

std::string num(int64_t v) { return std::to_string(v); }

std::string num(double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

void need(bool ok, const CardField& where, std::string_view name, const std::string& what) {
  if (!ok) refuse_card_value(where, name, what);
}

bool inside(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// Whether segment i lies in the segment range of a branch.
bool in_some_branch(int32_t i) {
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    if (BRANCH_UP_SEGMENT(jb) <= i && i <= BRANCH_DOWN_SEGMENT(jb)) return true;
  return false;
}

// Whether segment i lies in the segment range of a waterbody, from the first
// segment of its first branch to the last of its last.
bool in_some_waterbody(int32_t i) {
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    if (BRANCH_UP_SEGMENT(FIRST_BRANCH(jw)) <= i && i <= BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw))) return true;
  return false;
}

std::string segments_text() { return "a segment from 1 to NSEGMENTS = " + num(int64_t{NSEGMENTS}); }
std::string layers_text() { return "a layer from 1 to NLAYERS = " + num(int64_t{NLAYERS}); }

void need_segment(int32_t i, const CardField& where, std::string_view name) {
  need(inside(i, 1, NSEGMENTS), where, name, "not " + segments_text());
}

void need_layer(int32_t k, const CardField& where, std::string_view name) {
  need(inside(k, 1, NLAYERS), where, name, "not " + layers_text());
}

// A layer that an outlet, withdrawal or structure end draws from: a cell layer
// of the grid, below the boundary layer 1 and above the last layer, which lies
// below the grid floor.
void need_cell_layer(int32_t k, const CardField& where, std::string_view name) {
  need(inside(k, 2, NLAYERS - 1), where, name,
       "not a layer of the grid's cells from 2 to NLAYERS - 1 = " + num(int64_t{NLAYERS - 1}));
}

// A count read from the control file: negative counts mean nothing.
void need_count(int32_t n, const CardField& where, std::string_view name) {
  need(n >= 0, where, name, "a count must not be negative");
}

// A count of entries of a date list: the lists hold NDATESMAX entries.
void need_date_count(int32_t n, const CardField& where, std::string_view name) {
  need(n <= NDATESMAX, where, name,
       "more dates than the date lists hold (NDATESMAX = " + num(int64_t{NDATESMAX}) + ")");
}

// A structure's source segment, and the segment that receives its flow (0 none):
// both lie in a branch, whose arrays the structure then works on.
void need_structure_segments(int card, int n, int32_t up, std::string_view up_name, int32_t down,
                             std::string_view down_name) {
  need(in_some_branch(up), card_item_field(card, n, 1), up_name, "not a segment of any branch");
  if (down != 0)
    need(in_some_branch(down), card_item_field(card, n, 2), down_name,
         "neither 0 (no receiving segment) nor a segment of any branch");
}

void validate_time_step() {
  // Card 5: the days become whole-day counts of the calendar.
  need(std::fabs(START_DAY) < 1.0e9, card_field(5, 1), "START_DAY", "a day must lie within 1e9 days of the year's start");
  need(std::fabs(END_DAY) < 1.0e9, card_field(5, 2), "END_DAY", "a day must lie within 1e9 days of the year's start");
  // Card 6: the schedule needs an interval, held by the date lists, and a
  // positive smallest step.
  need(DLT_DATE_COUNT >= 1, card_field(6, 1), "DLT_DATE_COUNT", "at least one time-step interval is needed");
  need(DLT_DATE_COUNT <= NDATESMAX, card_field(6, 1), "DLT_DATE_COUNT",
       "more time-step intervals than the date lists hold (NDATESMAX = " + num(int64_t{NDATESMAX}) + ")");
  need(DLT_MINIMUM > 0.0, card_field(6, 2), "DLT_MINIMUM", "the minimum time step must be above 0 s");
  // Cards 8-9: every interval's largest step divides, its fraction scales the stable step.
  for (int j = 1; j <= DLT_DATE_COUNT; ++j)
    need(DLT_MAXIMUM(j) > 0.0, card_list_field(8, 1, j), "DLT_MAXIMUM",
         "the largest time step of an interval must be above 0 s");
  for (int j = 1; j <= DLT_DATE_COUNT; ++j)
    need(DLT_FRACTION(j) > 0.0 && DLT_FRACTION(j) <= 1.0, card_list_field(9, 1, j), "DLT_FRACTION",
         "the time-step fraction must lie above 0 and not above 1");
}

void validate_branches_and_waterbodies() {
  // Card 11: every branch lies within the grid with a boundary segment at each end.
  const int32_t last_inner = NSEGMENTS - 1;
  for (int jb = 1; jb <= NBRANCHES; ++jb) {
    need(inside(BRANCH_UP_SEGMENT(jb), 2, last_inner), card_item_field(11, jb, 1), "BRANCH_UP_SEGMENT",
         "a branch's first segment must lie from 2 to NSEGMENTS - 1 = " + num(int64_t{last_inner}) +
             ", leaving room for its upstream boundary segment");
    need(BRANCH_DOWN_SEGMENT(jb) <= last_inner, card_item_field(11, jb, 2), "BRANCH_DOWN_SEGMENT",
         "the branch runs past segment " + num(int64_t{last_inner}) +
             ", the last that leaves room for its downstream boundary segment (NSEGMENTS = " +
             num(int64_t{NSEGMENTS}) + ")");
    need(BRANCH_DOWN_SEGMENT(jb) >= BRANCH_UP_SEGMENT(jb), card_item_field(11, jb, 2), "BRANCH_DOWN_SEGMENT",
         "a branch's last segment must not lie before its first segment");
    need(inside(UPSTREAM_HEAD_SEGMENT(jb), -NSEGMENTS, NSEGMENTS), card_item_field(11, jb, 3),
         "UPSTREAM_HEAD_SEGMENT", "neither 0, -1, " + segments_text() + " nor minus such a segment");
    need(inside(DOWNSTREAM_HEAD_SEGMENT(jb), -1, NSEGMENTS), card_item_field(11, jb, 4), "DOWNSTREAM_HEAD_SEGMENT",
         "neither 0, -1 nor " + segments_text());
    // A downstream end joins a segment of a branch, whose first active
    // segment the link follows.
    if (DOWNSTREAM_HEAD_SEGMENT(jb) > 0)
      need(in_some_branch(DOWNSTREAM_HEAD_SEGMENT(jb)), card_item_field(11, jb, 4), "DOWNSTREAM_HEAD_SEGMENT",
           "a downstream head segment must be a segment of a branch");
    // A segment belongs to the active branch while it has this many active
    // layers; with fewer than 1 a segment without water would stay in it.
    need(BRANCH_MIN_LAYERS(jb) >= 1, card_item_field(11, jb, 7), "BRANCH_MIN_LAYERS",
         "a branch's segments need at least 1 active layer");
  }
  // Card 12: every waterbody holds a run of branches, its reference branch among them.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    need(inside(FIRST_BRANCH(jw), 1, NBRANCHES), card_item_field(12, jw, 4), "FIRST_BRANCH",
         "not a branch from 1 to NBRANCHES = " + num(int64_t{NBRANCHES}));
    need(inside(LAST_BRANCH(jw), 1, NBRANCHES), card_item_field(12, jw, 5), "LAST_BRANCH",
         "not a branch from 1 to NBRANCHES = " + num(int64_t{NBRANCHES}));
    need(LAST_BRANCH(jw) >= FIRST_BRANCH(jw), card_item_field(12, jw, 5), "LAST_BRANCH",
         "a waterbody's last branch must not come before its first branch");
    need(inside(WATERBODY_REFERENCE_BRANCH(jw), FIRST_BRANCH(jw), LAST_BRANCH(jw)), card_item_field(12, jw, 6),
         "WATERBODY_REFERENCE_BRANCH",
         "not one of the waterbody's branches " + num(int64_t{FIRST_BRANCH(jw)}) + " to " +
             num(int64_t{LAST_BRANCH(jw)}));
  }
}

void validate_heat_and_turbulence() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    // Card 17: the wind is scaled to 2 m by ln(2/z0)/ln(zw/z0); the
    // equilibrium-temperature method knows the wind exponents 1 and 2 only.
    need(WIND_HEIGHT(jw) > WIND_ROUGHNESS_HEIGHT(jw), card_item_field(17, jw, 9), "WIND_HEIGHT",
         "the wind measurement height must be above the roughness height of " + num(WIND_ROUGHNESS_HEIGHT(jw)) +
             " m");
    // The simple ice method grows its ice against the equilibrium
    // temperature under the term-by-term method too.
    if (!(HEAT_EXCHANGE_METHOD(jw) == "    TERM"))
      need(WIND_FUNCTION_EXPONENT(jw) == 1.0 || WIND_FUNCTION_EXPONENT(jw) == 2.0, card_item_field(17, jw, 8),
           "WIND_FUNCTION_EXPONENT", "the equilibrium-temperature method takes a wind exponent of 1 or 2");
    else if (ICE_COMPUTATION_SWITCH(jw) == "      ON" && !(ICE_METHOD(jw) == "  DETAIL"))
      need(WIND_FUNCTION_EXPONENT(jw) == 1.0 || WIND_FUNCTION_EXPONENT(jw) == 2.0, card_item_field(17, jw, 8),
           "WIND_FUNCTION_EXPONENT",
           "the simple ice method takes the equilibrium temperature, whose wind exponent is 1 or 2");
    // Evaporation raises the wind to this power: below 0 calm air would
    // evaporate without bound.
    if (EVAPORATION_SWITCH(jw) == "      ON")
      need(WIND_FUNCTION_EXPONENT(jw) >= 0.0, card_item_field(17, jw, 8), "WIND_FUNCTION_EXPONENT",
           "the wind-function exponent of a waterbody with evaporation must not be negative");
  }
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    // Card 21: the limit of the vertical eddy viscosity, the log-law constant
    // of the wall function (which divides by it and takes the logarithm of a
    // multiple of it), and the surface mixing length of the wall-function
    // closure with surface conditions 1 and 2.
    need(MAXIMUM_VERTICAL_EDDY_VISCOSITY(jw) > 0.0, card_item_field(21, jw, 3), "MAXIMUM_VERTICAL_EDDY_VISCOSITY",
         "the maximum vertical eddy viscosity must be above 0 m^2/s");
    if (CLOSURE_KIND(jw) == "    TKE1")
      need(INITIAL_LOG_LAW_CONSTANT(jw) > 0.0, card_item_field(21, jw, 5), "INITIAL_LOG_LAW_CONSTANT",
           "the log-law constant of the TKE1 wall function must be above 0");
    if (CLOSURE_KIND(jw) == "    TKE1" && (TKEBC(jw) == 1 || TKEBC(jw) == 2))
      need(TKE_LENGTH_FRACTION(jw) > 0.0, card_item_field(21, jw, 6), "TKE_LENGTH_FRACTION",
           "the surface mixing length of the TKE1 closure must be a fraction above 0 of the depth");
  }
}

// Card 29: the pipe solver spaces its nodes along the pipe's length and takes
// its slope as the arcsine of the drop over that length, so a wet pipe needs a
// length above 0 and a drop no longer than the pipe. A diameter of 0 is a pipe
// that is always dry; a negative one is no pipe.
void validate_pipe_geometry(int n) {
  need(PIPE_DIAMETER(n) >= 0.0, card_item_field(29, n, 5), "PIPE_DIAMETER",
       "a pipe diameter must not be below 0 m");
  if (PIPE_DIAMETER(n) == 0.0) return;
  need(PIPE_LENGTH(n) > 0.0, card_item_field(29, n, 6), "PIPE_LENGTH", "a pipe must be longer than 0 m");
  need(std::fabs(PIPE_UPSTREAM_INVERT(n) - PIPE_DOWNSTREAM_INVERT(n)) <= PIPE_LENGTH(n),
       card_item_field(29, n, 4), "PIPE_DOWNSTREAM_INVERT",
       "the drop from the upstream invert " + num(PIPE_UPSTREAM_INVERT(n)) + " m is longer than the pipe (" +
           num(PIPE_LENGTH(n)) + " m)");
}

void validate_structures() {
  // Card 22: the per-branch structure lists hold NSTRUCTMAX entries.
  for (int jb = 1; jb <= NBRANCHES; ++jb) {
    need_count(BRANCH_STRUCTURE_COUNT(jb), card_item_field(22, jb, 1), "BRANCH_STRUCTURE_COUNT");
    need(BRANCH_STRUCTURE_COUNT(jb) <= NSTRUCTMAX, card_item_field(22, jb, 1), "BRANCH_STRUCTURE_COUNT",
         "more structures than the per-branch lists hold (NSTRUCTMAX = " + num(int64_t{NSTRUCTMAX}) + ")");
  }
  // Cards 24-25: the layer limits of every outlet lie among the cell layers.
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    for (int j = 1; j <= BRANCH_STRUCTURE_COUNT(jb); ++j)
      need_cell_layer(STRUCTURE_TOP_LAYER_LIMIT_INPUT(j, jb), card_list_field(24, jb, j), "STRUCTURE_TOP_LAYER_LIMIT");
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    for (int j = 1; j <= BRANCH_STRUCTURE_COUNT(jb); ++j)
      need_cell_layer(STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT(j, jb), card_list_field(25, jb, j),
                      "STRUCTURE_BOTTOM_LAYER_LIMIT");
  // Cards 24-28: an outlet draws from its top layer limit down to its bottom
  // layer limit, and a line sink spreads its flow over its width.
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    for (int j = 1; j <= BRANCH_STRUCTURE_COUNT(jb); ++j) {
      need(STRUCTURE_TOP_LAYER_LIMIT_INPUT(j, jb) <= STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT(j, jb),
           card_list_field(24, jb, j), "STRUCTURE_TOP_LAYER_LIMIT",
           "the top layer limit lies below the bottom layer limit " +
               num(int64_t{STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT(j, jb)}));
      if (!(STRUCTURE_SINK_TYPE_INPUT(j, jb) == "   POINT"))
        need(STRUCTURE_WIDTH_INPUT(j, jb) > 0.0, card_list_field(28, jb, j), "STRUCTURE_WIDTH",
             "a line-sink outlet must be wider than 0 m");
    }
  // Cards 29, 32, 36 and 41: the segments of the pipes, spillways, gates and pumps.
  for (int n = 1; n <= NPIPES; ++n) {
    need_structure_segments(29, n, PIPE_UPSTREAM_SEGMENT(n), "PIPE_UPSTREAM_SEGMENT", PIPE_DOWNSTREAM_SEGMENT(n),
                            "PIPE_DOWNSTREAM_SEGMENT");
    validate_pipe_geometry(n);
  }
  for (int n = 1; n <= NSPILLWAYS; ++n)
    need_structure_segments(32, n, SPILLWAY_UPSTREAM_SEGMENT(n), "SPILLWAY_UPSTREAM_SEGMENT",
                            SPILLWAY_DOWNSTREAM_SEGMENT(n), "SPILLWAY_DOWNSTREAM_SEGMENT");
  for (int n = 1; n <= NGATES; ++n)
    need_structure_segments(36, n, GATE_UPSTREAM_SEGMENT(n), "GATE_UPSTREAM_SEGMENT", GATE_DOWNSTREAM_SEGMENT(n),
                            "GATE_DOWNSTREAM_SEGMENT");
  for (int n = 1; n <= NPUMPS; ++n)
    need_structure_segments(41, n, PUMP_UPSTREAM_SEGMENT(n), "PUMP_UPSTREAM_SEGMENT", PUMP_DOWNSTREAM_SEGMENT(n),
                            "PUMP_DOWNSTREAM_SEGMENT");
  // Cards 43-45: the barrier ranges close cells of the grid.
  for (int n = 1; n <= NBARRIER_RANGES; ++n) need_segment(BARRIER_SEGMENT(n), card_list_field(43, 1, n), "BARRIER_SEGMENT");
  for (int n = 1; n <= NBARRIER_RANGES; ++n) need_layer(BARRIER_TOP_LAYER(n), card_list_field(44, 1, n), "BARRIER_TOP_LAYER");
  for (int n = 1; n <= NBARRIER_RANGES; ++n)
    need_layer(BARRIER_BOTTOM_LAYER(n), card_list_field(45, 1, n), "BARRIER_BOTTOM_LAYER");
}

// Cards 30-42: the layer limits of the pipe ends, and the flow laws, layer
// limits and gas equations of the spillways, gates and pumps.
void validate_spillways_gates_pumps() {
  // A head of exactly 0 is reached at the crest or with equal levels, and 0
  // raised to a negative power is an infinite flow.
  auto head_exponent = [](double b, int card, int n, int field, std::string_view name) {
    need(b >= 0.0, card_item_field(card, n, field), name, "a head exponent must not be negative");
  };
  // A top layer limit below the bottom one leaves no layer to draw from.
  // Both limits are cell layers of the grid, except at a downstream end that
  // has no segment (0), which never draws.
  auto layer_limits = [](int32_t top, int32_t bottom, int card, int n, int field, std::string_view name,
                         std::string_view bottom_name, bool end_used = true) {
    if (end_used) {
      need_cell_layer(top, card_item_field(card, n, field), name);
      need_cell_layer(bottom, card_item_field(card, n, field + 1), bottom_name);
    }
    need(top <= bottom, card_item_field(card, n, field), name,
         "the top layer limit lies below the bottom layer limit " + num(int64_t{bottom}));
  };
  // The deficit ratio of the third gas form falls below 1 when the product of
  // its coefficients is negative: the oxygen would move away from saturation,
  // turn negative or divide by zero.
  const bool oxygen = CONSTITUENTS_WORD == "      ON" && DO_INDEX >= 1 && DO_INDEX <= NCONSTITUENTS &&
                      CONSTITUENT_ACTIVE_KEYWORD(DO_INDEX) == "      ON";
  auto gas_form = [oxygen](const Text<8>& word, int32_t equation, double k1, double k2, double k3, int card, int n,
                           std::string_view name) {
    if (!oxygen || !(word == "      ON") || equation == 1 || equation == 2) return;
    need(k1 * k2 * k3 * (1.0 - 0.11 * k3) >= 0.0, card_item_field(card, n, 5), name,
         "the third gas equation needs k1 x k2 x k3 x (1 - 0.11 x k3) of 0 or more, or the oxygen moves away "
         "from saturation");
  };
  for (int n = 1; n <= NPIPES; ++n)
    layer_limits(PIPE_UPSTREAM_TOP_LAYER(n), PIPE_UPSTREAM_BOTTOM_LAYER(n), 30, n, 4, "PIPE_UPSTREAM_TOP_LAYER",
                 "PIPE_UPSTREAM_BOTTOM_LAYER");
  for (int n = 1; n <= NPIPES; ++n)
    layer_limits(PIPE_DOWNSTREAM_TOP_LAYER(n), PIPE_DOWNSTREAM_BOTTOM_LAYER(n), 31, n, 4, "PIPE_DOWNSTREAM_TOP_LAYER",
                 "PIPE_DOWNSTREAM_BOTTOM_LAYER", PIPE_DOWNSTREAM_SEGMENT(n) != 0);
  for (int n = 1; n <= NSPILLWAYS; ++n) {
    head_exponent(SPILLWAY_FREE_EXPONENT(n), 32, n, 5, "SPILLWAY_FREE_EXPONENT");
    head_exponent(SPILLWAY_SUBMERGED_EXPONENT(n), 32, n, 7, "SPILLWAY_SUBMERGED_EXPONENT");
  }
  for (int n = 1; n <= NSPILLWAYS; ++n)
    layer_limits(SPILLWAY_UPSTREAM_TOP_LAYER(n), SPILLWAY_UPSTREAM_BOTTOM_LAYER(n), 33, n, 4,
                 "SPILLWAY_UPSTREAM_TOP_LAYER", "SPILLWAY_UPSTREAM_BOTTOM_LAYER");
  for (int n = 1; n <= NSPILLWAYS; ++n)
    layer_limits(SPILLWAY_DOWNSTREAM_TOP_LAYER(n), SPILLWAY_DOWNSTREAM_BOTTOM_LAYER(n), 34, n, 4,
                 "SPILLWAY_DOWNSTREAM_TOP_LAYER", "SPILLWAY_DOWNSTREAM_BOTTOM_LAYER",
                 SPILLWAY_DOWNSTREAM_SEGMENT(n) != 0);
  for (int n = 1; n <= NSPILLWAYS; ++n)
    gas_form(SPILLWAY_GAS_SWITCH(n), SPILLWAY_GAS_EQUATION(n), SPILLWAY_GAS_COEFF_A(n), SPILLWAY_GAS_COEFF_B(n),
             SPILLWAY_GAS_COEFF_C(n), 35, n, "SPILLWAY_GAS_COEFF_C");
  for (int n = 1; n <= NGATES; ++n) {
    head_exponent(GATE_FREE_HEAD_EXPONENT(n), 36, n, 5, "GATE_FREE_HEAD_EXPONENT");
    head_exponent(GATE_SUBMERGED_HEAD_EXPONENT(n), 36, n, 8, "GATE_SUBMERGED_HEAD_EXPONENT");
  }
  for (int n = 1; n <= NGATES; ++n) {
    head_exponent(GATE_WEIR_FREE_EXPONENT(n), 37, n, 2, "GATE_WEIR_FREE_EXPONENT");
    head_exponent(GATE_WEIR_SUBMERGED_EXPONENT(n), 37, n, 4, "GATE_WEIR_SUBMERGED_EXPONENT");
  }
  for (int n = 1; n <= NGATES; ++n)
    layer_limits(GATE_UPSTREAM_TOP_LAYER(n), GATE_UPSTREAM_BOTTOM_LAYER(n), 38, n, 4, "GATE_UPSTREAM_TOP_LAYER",
                 "GATE_UPSTREAM_BOTTOM_LAYER");
  for (int n = 1; n <= NGATES; ++n)
    layer_limits(GATE_DOWNSTREAM_TOP_LAYER(n), GATE_DOWNSTREAM_BOTTOM_LAYER(n), 39, n, 4, "GATE_DOWNSTREAM_TOP_LAYER",
                 "GATE_DOWNSTREAM_BOTTOM_LAYER", GATE_DOWNSTREAM_SEGMENT(n) != 0);
  for (int n = 1; n <= NGATES; ++n)
    gas_form(GATE_GAS_SWITCH(n), GATE_GAS_EQUATION(n), GATE_GAS_COEFF_A(n), GATE_GAS_COEFF_B(n),
             GATE_GAS_COEFF_C(n), 40, n, "GATE_GAS_COEFF_C");
  for (int n = 1; n <= NPUMPS; ++n)
    layer_limits(PUMP_TOP_LIMIT(n), PUMP_BOTTOM_LIMIT(n), 42, n, 4, "PUMP_TOP_LIMIT", "PUMP_BOTTOM_LIMIT");
}

void validate_withdrawals_and_tributaries() {
  // Cards 47 and 53: withdrawals and tributaries act on a segment of a branch.
  for (int n = 1; n <= NWITHDRAWALS; ++n)
    need(in_some_branch(IWD(n)), card_list_field(47, 1, n), "IWD", "not a segment of any branch");
  // Cards 49-50: a withdrawal draws from its top layer limit down to its
  // bottom one, both cell layers of the grid.
  for (int n = 1; n <= NWITHDRAWALS; ++n) need_cell_layer(WD_TOP_LIMIT(n), card_list_field(49, 1, n), "WD_TOP_LIMIT");
  for (int n = 1; n <= NWITHDRAWALS; ++n)
    need_cell_layer(WD_BOTTOM_LIMIT(n), card_list_field(50, 1, n), "WD_BOTTOM_LIMIT");
  for (int n = 1; n <= NWITHDRAWALS; ++n)
    need(WD_TOP_LIMIT(n) <= WD_BOTTOM_LIMIT(n), card_list_field(49, 1, n), "WD_TOP_LIMIT",
         "the top layer limit lies below the bottom layer limit " + num(int64_t{WD_BOTTOM_LIMIT(n)}));
  for (int n = 1; n <= NTRIBUTARIES; ++n)
    need(in_some_branch(ITR(n)), card_list_field(53, 1, n), "ITR", "not a segment of any branch");
}

// A per-waterbody output kind: the date count on its first card and, where it
// has one, the segment list.
void validate_waterbody_output(int first_card, const Array<Integer, 1>& date_count, std::string_view date_count_name,
                               const Array<Integer, 1>* segment_count, std::string_view segment_count_name,
                               int segments_card, const Array<Integer, 2>* segments, std::string_view segments_name) {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    need_count(date_count(jw), card_item_field(first_card, jw, 2), date_count_name);
    need_date_count(date_count(jw), card_item_field(first_card, jw, 2), date_count_name);
    if (!segment_count) continue;
    const int32_t n = (*segment_count)(jw);
    need_count(n, card_item_field(first_card, jw, 3), segment_count_name);
    need(n <= NSEGMENTS, card_item_field(first_card, jw, 3), segment_count_name,
         "more segments than the segment lists hold (NSEGMENTS = " + num(int64_t{NSEGMENTS}) + ")");
    for (int j = 1; j <= n; ++j)
      need_segment((*segments)(j, jw), card_list_field(segments_card, jw, j), segments_name);
  }
}

void validate_outputs() {
  validate_waterbody_output(58, SNAPSHOT_OUTPUT_DATE_COUNT, "SNAPSHOT_OUTPUT_DATE_COUNT",
                            &SNAPSHOT_OUTPUT_SEGMENT_COUNT, "SNAPSHOT_OUTPUT_SEGMENT_COUNT", 61,
                            &SNAPSHOT_OUTPUT_SEGMENTS, "SNAPSHOT_OUTPUT_SEGMENTS");
  validate_waterbody_output(62, SCREEN_OUTPUT_DATE_COUNT, "SCREEN_OUTPUT_DATE_COUNT", nullptr, "", 0, nullptr, "");
  validate_waterbody_output(65, PROFILE_OUTPUT_DATE_COUNT, "PROFILE_OUTPUT_DATE_COUNT",
                            &PROFILE_OUTPUT_SEGMENT_COUNT, "PROFILE_OUTPUT_SEGMENT_COUNT", 68,
                            &PROFILE_OUTPUT_SEGMENTS, "PROFILE_OUTPUT_SEGMENTS");
  // The profile file counts its dates ahead, stepping from the start day by
  // the intervals: an interval of 0 or less, or none at all, never ends it.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    if (!(PROFILE_OUTPUT_SWITCH(jw) == "      ON")) continue;
    need(PROFILE_OUTPUT_DATE_COUNT(jw) >= 1, card_item_field(65, jw, 2), "PROFILE_OUTPUT_DATE_COUNT",
         "a profile output that is on needs at least one date");
    for (int j = 1; j <= PROFILE_OUTPUT_DATE_COUNT(jw); ++j)
      need(PROFILE_OUTPUT_FREQUENCY(j, jw) > 0.0, card_list_field(67, jw, j), "PROFILE_OUTPUT_FREQUENCY",
           "the interval of a profile output that is on must be above 0 days");
  }
  validate_waterbody_output(69, SPREADSHEET_OUTPUT_DATE_COUNT, "SPREADSHEET_OUTPUT_DATE_COUNT",
                            &SPREADSHEET_OUTPUT_SEGMENT_COUNT, "SPREADSHEET_OUTPUT_SEGMENT_COUNT", 72,
                            &SPREADSHEET_OUTPUT_SEGMENTS, "SPREADSHEET_OUTPUT_SEGMENTS");
  validate_waterbody_output(73, VECTOR_PLOT_OUTPUT_DATE_COUNT, "VECTOR_PLOT_OUTPUT_DATE_COUNT", nullptr, "", 0,
                            nullptr, "");
  validate_waterbody_output(76, CONTOUR_OUTPUT_DATE_COUNT, "CONTOUR_OUTPUT_DATE_COUNT", nullptr, "", 0, nullptr, "");
  validate_waterbody_output(79, FLUX_OUTPUT_DATE_COUNT, "FLUX_OUTPUT_DATE_COUNT", nullptr, "", 0, nullptr, "");

  // Cards 82-86: the time-series cells, used when the output is on. A negative
  // depth gives the layer directly.
  need_count(TIME_SERIES_OUTPUT_DATE_COUNT, card_field(82, 2), "TIME_SERIES_OUTPUT_DATE_COUNT");
  need_date_count(TIME_SERIES_OUTPUT_DATE_COUNT, card_field(82, 2), "TIME_SERIES_OUTPUT_DATE_COUNT");
  need_count(TIME_SERIES_SEGMENT_COUNT, card_field(82, 3), "TIME_SERIES_SEGMENT_COUNT");
  if (TIME_SERIES_OUTPUT_WORD == "      ON") {
    for (int j = 1; j <= TIME_SERIES_SEGMENT_COUNT; ++j)
      need_segment(TIME_SERIES_SEGMENTS(j), card_list_field(85, 1, j), "TIME_SERIES_SEGMENTS");
    for (int j = 1; j <= TIME_SERIES_SEGMENT_COUNT; ++j) {
      const double d = TIME_SERIES_OUTPUT_DEPTH(j);
      if (d < 0.0)
        need(-d < static_cast<double>(NLAYERS) + 1.0 && std::trunc(-d) >= 1.0, card_list_field(86, 1, j),
             "TIME_SERIES_OUTPUT_DEPTH", "a negative depth names a layer: its whole part must be " + layers_text());
    }
  }
  // Cards 87-90: the withdrawal-output segments, used when the output is on.
  need_count(WITHDRAWAL_OUTPUT_DATE_COUNT, card_field(87, 2), "WITHDRAWAL_OUTPUT_DATE_COUNT");
  need_date_count(WITHDRAWAL_OUTPUT_DATE_COUNT, card_field(87, 2), "WITHDRAWAL_OUTPUT_DATE_COUNT");
  need_count(WITHDRAWAL_OUTPUT_SEGMENT_COUNT, card_field(87, 3), "WITHDRAWAL_OUTPUT_SEGMENT_COUNT");
  if (WITHDRAWAL_OUTPUT_WORD == "      ON") {
    for (int j = 1; j <= WITHDRAWAL_OUTPUT_SEGMENT_COUNT; ++j)
      need_segment(WITHDRAWAL_OUTPUT_SEGMENTS(j), card_list_field(90, 1, j), "WITHDRAWAL_OUTPUT_SEGMENTS");
    // Each entry's water is mixed with its waterbody's derived list and
    // written to files named after its segment: the segment must lie in a
    // waterbody, and appear once.
    for (int j = 1; j <= WITHDRAWAL_OUTPUT_SEGMENT_COUNT; ++j)
      need(in_some_waterbody(WITHDRAWAL_OUTPUT_SEGMENTS(j)), card_list_field(90, 1, j), "WITHDRAWAL_OUTPUT_SEGMENTS",
           "not a segment of any waterbody's segment range");
    for (int j = 2; j <= WITHDRAWAL_OUTPUT_SEGMENT_COUNT; ++j)
      for (int n = 1; n < j; ++n)
        need(WITHDRAWAL_OUTPUT_SEGMENTS(j) != WITHDRAWAL_OUTPUT_SEGMENTS(n), card_list_field(90, 1, j),
             "WITHDRAWAL_OUTPUT_SEGMENTS", "listed twice: both entries would write the same files");
    // The entries' concentrations are kept in columns of the date lists' length.
    need(WITHDRAWAL_OUTPUT_SEGMENT_COUNT <= NDATESMAX, card_field(87, 3), "WITHDRAWAL_OUTPUT_SEGMENT_COUNT",
         "more withdrawal-output segments than the date lists hold (NDATESMAX = " + num(int64_t{NDATESMAX}) + ")");
  }
  // Card 91: the restart schedule.
  need_count(RESTART_OUTPUT_DATE_COUNT, card_field(91, 2), "RESTART_OUTPUT_DATE_COUNT");
  need_date_count(RESTART_OUTPUT_DATE_COUNT, card_field(91, 2), "RESTART_OUTPUT_DATE_COUNT");
}

// Card 110: the light of an algal group that is computed is taken relative to
// its saturating light, which must therefore be positive.
void validate_algal_light() {
  if (!(CONSTITUENTS_WORD == "      ON")) return;
  for (int g = 1; g <= NALGALGROUPS; ++g)
    if (CONSTITUENT_ACTIVE_KEYWORD(ALGAE_FIRST_INDEX + g - 1) == "      ON")
      need(ALGAL_LIGHT_SATURATION(g) > 0.0, card_item_field(110, g, 9), "ALGAL_LIGHT_SATURATION",
           "the saturating light of an algal group that is on must be above 0 W/m^2");
}

// Cards 112 and 117: the two-term ammonium preference divides by the sum of
// its half-saturation and the ammonium or the nitrate concentration, 0 as soon
// as either is used up; it needs a positive half-saturation wherever a group
// that takes up nitrogen is computed. The chlorophyll a of the derived
// constituents divides each group's biomass by its ratio, field 5 of the same line.
void validate_ammonium_preference() {
  if (!(CONSTITUENTS_WORD == "      ON")) return;
  bool derived = false;
  for (const Text<8>& word : DERIVED_OUTPUT_SWITCH) derived = derived || word == "      ON";
  for (int g = 1; g <= NALGALGROUPS; ++g) {
    if (derived && CONSTITUENT_ACTIVE_KEYWORD(ALGAE_FIRST_INDEX + g - 1) == "      ON")
      need(ALGAL_CHLA_RATIO(g) != 0.0, card_item_field(112, g, 5), "ALGAL_CHLA_RATIO",
           "the chlorophyll a ratio of an algal group that is on must not be 0 when derived constituents are computed");
    if (CONSTITUENT_ACTIVE_KEYWORD(ALGAE_FIRST_INDEX + g - 1) == "      ON" && ALGAL_NH4_PREFERENCE_OPTION(g) == 2 &&
        ALGAL_N_HALF_SATURATION(g) > 0.0)
      need(ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(g) > 0.0, card_item_field(112, g, 8),
           "ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION",
           "the two-term ammonium preference (option 2) needs a half-saturation above 0 g/m^3");
  }
  for (int e = 1; e <= NEPIPHYTONGROUPS; ++e) {
    bool on = false;
    for (int jw = 1; jw <= NWATERBODIES; ++jw) on = on || EPIPHYTON_SWITCH(jw, e) == "      ON";
    if (on && EPIPHYTON_NH4_PREFERENCE_OPTION(e) == 2 && EPIPHYTON_N_HALF_SATURATION(e) > 0.0)
      need(EPIPHYTON_AMMONIUM_PREFERENCE_HALF_SATURATION(e) > 0.0, card_item_field(117, e, 4),
           "EPIPHYTON_AMMONIUM_PREFERENCE_HALF_SATURATION",
           "the two-term ammonium preference (option 2) needs a half-saturation above 0 g/m^3");
  }
}

bool state_variable_on(int32_t jc) { return CONSTITUENT_ACTIVE_KEYWORD(jc) == "      ON"; }

// A temperature curve on line `item` of a card: the two temperatures of a
// limb must differ and every fraction lie strictly between 0 and 1.
void need_temperatures(int card, int item, int field, const std::string& name, double other, double t,
                       const char* limb) {
  need(t != other, card_item_field(card, item, field), name,
       std::string("the ") + limb + " limb of a temperature curve needs two different temperatures (the other is " +
           num(other) + " deg C)");
}

void need_fraction(int card, int item, int field, const std::string& name, double k) {
  need(k > 0.0 && k < 1.0, card_item_field(card, item, field), name,
       "a fraction of a temperature curve must lie above 0 and below 1");
}

// An organism group's curve, fields T1 T2 T3 T4 K1 K2 K3 K4: the rising limb
// takes T1, T2, K1, K2, the falling limb T3, T4, K3, K4.
void need_organism_curve(int card, int item, const std::string& t, const std::string& k,
                         const std::array<double, 8>& v) {
  need_temperatures(card, item, 2, t + "2", v[0], v[1], "rising");
  need_temperatures(card, item, 4, t + "4", v[2], v[3], "falling");
  for (int j = 0; j < 4; ++j)
    need_fraction(card, item, 5 + j, k + std::to_string(j + 1), v[static_cast<std::size_t>(4 + j)]);
}

// A process curve of a waterbody, fields T1 T2 K1 K2 of a rising limb.
void need_process_curve(int card, int jw, const std::string& prefix, const Array<Real, 1>& t1,
                        const Array<Real, 1>& t2, const Array<Real, 1>& k1, const Array<Real, 1>& k2) {
  need_temperatures(card, jw, 2, prefix + "_T2", t1(jw), t2(jw), "rising");
  need_fraction(card, jw, 3, prefix + "_K1", k1(jw));
  need_fraction(card, jw, 4, prefix + "_K2", k2(jw));
}

// Fields of line `item` of a card of reals, each a rate or a concentration
// whose physical range begins at 0: a negative loss rate grows what it should
// take away, without bound, and a negative half-saturation or threshold
// concentration has no meaning.
struct RangeField {
  int field;
  const Array<Real, 1>* values;
};

void need_not_negative(int card, int item, std::initializer_list<RangeField> fields, const char* what) {
  for (const RangeField& f : fields)
    need((*f.values)(item) >= 0.0, card_item_field(card, item, f.field), f.values->name(), what);
}

const char* const RATE_RANGE = "a rate must not be below 0 per day";
const char* const HALF_SATURATION_RANGE = "a half-saturation must not be below 0 g/m^3";
const char* const CONCENTRATION_RANGE = "a concentration must not be below 0 g/m^3";

// The kinetic parameters of cards first..last that would make a rate
// infinite or NaN where a state variable reads it, or that lie outside their
// physical range, cards and fields in file order. Tracer, generic and
// suspended-solids runs never read the temperature curves, so a blank curve is
// refused only where it is used; the same holds for every rate.
void validate_kinetic_cards(int first, int last) {
  if (!(CONSTITUENTS_WORD == "      ON")) return;
  auto card = [&](int n) { return first <= n && n <= last; };
  // Card 108: theta^(T - 20) of a negative theta is NaN.
  if (card(108))
    for (int n = 1; n <= NGENERIC; ++n)
      if (state_variable_on(GENERIC_FIRST_INDEX + n - 1))
        need(GENERIC_TEMPERATURE_COEFFICIENT(n) >= 0.0, card_item_field(108, n, 1), "GENERIC_TEMPERATURE_COEFFICIENT",
             "the temperature coefficient of an active generic constituent must not be below 0 (0: no temperature "
             "factor)");
  // The zero-order rate may be negative (a constant gain, as for a water age);
  // the first-order rate multiplies the concentration itself.
  if (card(108))
    for (int n = 1; n <= NGENERIC; ++n)
      if (state_variable_on(GENERIC_FIRST_INDEX + n - 1))
        need_not_negative(108, n, {{3, &GENERIC_FIRST_ORDER_DECAY_RATE}},
                          "a first-order decay rate must not be below 0 per day (it would grow the constituent "
                          "without bound)");
  // Card 109: the settling terms of a group carry the cell above into each
  // cell; a negative velocity would draw solids out of the bed into the
  // bottom cell and let them leave through the surface.
  if (card(109))
    for (int n = 1; n <= NSUSPENDED_SOLIDS; ++n)
      if (state_variable_on(SUSPENDED_SOLIDS_FIRST_INDEX + n - 1))
        need(SOLIDS_SETTLING_RATE(n) >= 0.0, card_item_field(109, n, 1), "SOLIDS_SETTLING_RATE",
             "the settling velocity of an active suspended-solids group must not be below 0 m/day");
  // Card 110: the rates and half-saturations of the algal groups that are on
  // (a negative settling velocity is a rising group).
  if (card(110))
    for (int g = 1; g <= NALGALGROUPS; ++g)
      if (state_variable_on(ALGAE_FIRST_INDEX + g - 1)) {
        need_not_negative(110, g,
                          {{1, &ALGAL_GROWTH_RATE},
                           {2, &ALGAL_RESPIRATION_RATE},
                           {3, &ALGAL_EXCRETION_RATE},
                           {4, &ALGAL_MORTALITY_RATE}},
                          RATE_RANGE);
        need_not_negative(
            110, g, {{6, &ALGAL_P_HALF_SATURATION}, {7, &ALGAL_N_HALF_SATURATION}, {8, &ALGAL_SI_HALF_SATURATION}},
            HALF_SATURATION_RANGE);
      }
  // Cards 111, 118, 123, 132: the curves of the organisms that are computed.
  if (card(111))
    for (int g = 1; g <= NALGALGROUPS; ++g)
      if (state_variable_on(ALGAE_FIRST_INDEX + g - 1))
        need_organism_curve(111, g, "ALGAL_T", "ALGAL_K",
                            {ALGAL_T1(g), ALGAL_T2(g), ALGAL_T3(g), ALGAL_T4(g), ALGAL_K1(g), ALGAL_K2(g), ALGAL_K3(g),
                             ALGAL_K4(g)});
  auto on_somewhere = [](const auto& sw, int g, std::string_view word) {
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      if (sw(jw, g) == word) return true;
    return false;
  };
  // Card 116: the rates and half-saturations of the epiphyton groups that are on.
  if (card(116))
    for (int g = 1; g <= NEPIPHYTONGROUPS; ++g)
      if (on_somewhere(EPIPHYTON_SWITCH, g, "      ON")) {
        need_not_negative(116, g,
                          {{1, &EPIPHYTON_GROWTH_RATE},
                           {2, &EPIPHYTON_RESPIRATION_RATE},
                           {3, &EPIPHYTON_EXCRETION_RATE},
                           {4, &EPIPHYTON_MORTALITY_RATE}},
                          RATE_RANGE);
        need_not_negative(
            116, g,
            {{6, &EPIPHYTON_P_HALF_SATURATION}, {7, &EPIPHYTON_N_HALF_SATURATION}, {8, &EPIPHYTON_SI_HALF_SATURATION}},
            HALF_SATURATION_RANGE);
      }
  if (card(118))
    for (int g = 1; g <= NEPIPHYTONGROUPS; ++g)
      if (on_somewhere(EPIPHYTON_SWITCH, g, "      ON"))
        need_organism_curve(118, g, "EPIPHYTON_T", "EPIPHYTON_K",
                            {EPIPHYTON_T1(g), EPIPHYTON_T2(g), EPIPHYTON_T3(g), EPIPHYTON_T4(g), EPIPHYTON_K1(g),
                             EPIPHYTON_K2(g), EPIPHYTON_K3(g), EPIPHYTON_K4(g)});
  // Card 120: the rates, the threshold concentration and the food
  // half-saturation of the zooplankton groups that are computed.
  auto zooplankton = [](int g) { return state_variable_on(ZOOPLANKTON_FIRST_INDEX + g - 1); };
  if (card(120))
    for (int g = 1; g <= NZOOPLANKTONGROUPS; ++g) {
      if (!zooplankton(g)) continue;
      need_not_negative(
          120, g, {{1, &ZOOPLANKTON_GROWTH_RATE}, {2, &ZOOPLANKTON_RESPIRATION_RATE}, {3, &ZOOPLANKTON_MORTALITY_RATE}},
          RATE_RANGE);
      need_not_negative(120, g, {{6, &ZOOPLANKTON_THRESHOLD}}, CONCENTRATION_RANGE);
      need_not_negative(120, g, {{7, &ZOOPLANKTON_FOOD_HALF_SATURATION}}, HALF_SATURATION_RANGE);
    }
  if (card(123))
    for (int g = 1; g <= NZOOPLANKTONGROUPS; ++g)
      if (zooplankton(g))
        need_organism_curve(123, g, "ZOOPLANKTON_TEMP_T", "ZOOPLANKTON_TEMP_K",
                            {ZOOPLANKTON_TEMP_T1(g), ZOOPLANKTON_TEMP_T2(g), ZOOPLANKTON_TEMP_T3(g),
                             ZOOPLANKTON_TEMP_T4(g), ZOOPLANKTON_TEMP_K1(g), ZOOPLANKTON_TEMP_K2(g),
                             ZOOPLANKTON_TEMP_K3(g), ZOOPLANKTON_TEMP_K4(g)});
  // Cards 127, 128 and 130: the initial concentration of each waterbody where
  // a group is computed, and the group's rates, half-saturations and crowding
  // concentrations.
  if (card(127))
    for (int g = 1; g <= NMACROPHYTEGROUPS; ++g)
      for (int jw = 1; jw <= NWATERBODIES; ++jw)
        if (MACROPHYTE_SWITCH(jw, g) == " ON")
          need(MACROPHYTE_INITIAL_CONCENTRATION(jw, g) >= 0.0, card_list_field(127, g, jw),
               "MACROPHYTE_INITIAL_CONCENTRATION", CONCENTRATION_RANGE);
  if (card(128))
    for (int g = 1; g <= NMACROPHYTEGROUPS; ++g)
      if (on_somewhere(MACROPHYTE_SWITCH, g, " ON")) {
        need_not_negative(
            128, g, {{1, &MACROPHYTE_GROWTH_RATE}, {2, &MACROPHYTE_RESPIRATION_RATE}, {3, &MACROPHYTE_MORTALITY_RATE}},
            RATE_RANGE);
        need_not_negative(128, g,
                          {{5, &MACROPHYTE_P_HALF_SATURATION},
                           {6, &MACROPHYTE_N_HALF_SATURATION},
                           {7, &MACROPHYTE_C_HALF_SATURATION}},
                          HALF_SATURATION_RANGE);
      }
  if (card(130))
    for (int g = 1; g <= NMACROPHYTEGROUPS; ++g)
      if (on_somewhere(MACROPHYTE_SWITCH, g, " ON"))
        need_not_negative(130, g, {{1, &MACROPHYTE_SPREAD_CONCENTRATION}, {2, &MACROPHYTE_MAX_CONCENTRATION}},
                          CONCENTRATION_RANGE);
  if (card(132))
    for (int g = 1; g <= NMACROPHYTEGROUPS; ++g)
      if (on_somewhere(MACROPHYTE_SWITCH, g, " ON"))
        need_organism_curve(132, g, "MACROPHYTE_TEMP_T", "MACROPHYTE_TEMP_K",
                            {MACROPHYTE_TEMP_T1(g), MACROPHYTE_TEMP_T2(g), MACROPHYTE_TEMP_T3(g),
                             MACROPHYTE_TEMP_T4(g), MACROPHYTE_TEMP_K1(g), MACROPHYTE_TEMP_K2(g),
                             MACROPHYTE_TEMP_K3(g), MACROPHYTE_TEMP_K4(g)});
  // Cards 137, 142, 144, 155: the four process curves of every waterbody, read
  // by the nutrients, organic matter, oxygen and the sediment compartment.
  bool processes = false;
  for (int32_t jc = PO4_INDEX; jc <= NCONSTITUENTS; ++jc) processes = processes || state_variable_on(jc);
  for (int jw = 1; jw <= NWATERBODIES; ++jw) processes = processes || SEDIMENT_SWITCH(jw) == "      ON";
  // Cards 134 and 135: the decay and transfer rates of the organic-matter
  // pools, read wherever a pool or the phosphorus and nitrogen it carries is
  // computed.
  bool organic = false;
  for (int32_t jc : {LDOM_INDEX, RDOM_INDEX, LPOM_INDEX, RPOM_INDEX, LDOM_P_INDEX, RDOM_P_INDEX, LPOM_P_INDEX,
                     RPOM_P_INDEX, LDOM_N_INDEX, RDOM_N_INDEX, LPOM_N_INDEX, RPOM_N_INDEX})
    organic = organic || (jc >= 1 && jc <= NCONSTITUENTS && state_variable_on(jc));
  if (organic)
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      if (card(134))
        need_not_negative(134, jw, {{1, &LDOM_DECAY_RATE}, {2, &RDOM_DECAY_RATE}, {3, &LDOM_TO_RDOM_RATE}}, RATE_RANGE);
    }
  if (organic)
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      if (card(135))
        need_not_negative(135, jw, {{1, &LPOM_DECAY_RATE}, {2, &RPOM_DECAY_RATE}, {3, &LPOM_TO_RPOM_RATE}}, RATE_RANGE);
    }
  if (processes)
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      if (card(137)) need_process_curve(137, jw, "OM_DECAY", OM_DECAY_T1, OM_DECAY_T2, OM_DECAY_K1, OM_DECAY_K2);
    }
  // Card 138: theta^(T - 20) of a CBOD group that is on; theta 0 makes it
  // infinite below 20 deg C.
  if (card(138))
    for (int g = 1; g <= NCBODGROUPS; ++g)
      if (state_variable_on(CBOD_BLOCK_FIRST_INDEX + g - 1))
      {
        need_not_negative(138, g, {{1, &CBOD_DECAY_CONSTANT}}, RATE_RANGE);
        need(CBOD_TEMPERATURE_COEFFICIENT(g) > 0.0, card_item_field(138, g, 2), "CBOD_TEMPERATURE_COEFFICIENT",
             "the temperature coefficient of a CBOD group that is on must be above 0");
      }
  // Cards 141 and 143: nitrification, denitrification and the sediment's
  // nitrate uptake, where ammonium or nitrate is computed.
  if (card(141) && state_variable_on(NH4_INDEX))
    for (int jw = 1; jw <= NWATERBODIES; ++jw) need_not_negative(141, jw, {{2, &NITRIFICATION_RATE}}, RATE_RANGE);
  if (processes)
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      if (card(142))
        need_process_curve(142, jw, "NITRIFICATION", NITRIFICATION_T1, NITRIFICATION_T2, NITRIFICATION_K1,
                           NITRIFICATION_K2);
    }
  if (card(143) && state_variable_on(NO3_INDEX))
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      need_not_negative(143, jw, {{1, &DENITRIFICATION_RATE}, {2, &NO3_SEDIMENT_UPTAKE_RATE}}, RATE_RANGE);
  if (processes)
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      if (card(144))
        need_process_curve(144, jw, "DENITRIFICATION", DENITRIFICATION_T1, DENITRIFICATION_T2, DENITRIFICATION_K1,
                           DENITRIFICATION_K2);
    }
  // Card 145: the dissolution of particulate biogenic silica.
  if (card(145) && state_variable_on(PBSI_INDEX))
    for (int jw = 1; jw <= NWATERBODIES; ++jw) need_not_negative(145, jw, {{3, &PBSI_DECAY_RATE}}, RATE_RANGE);
  // Card 148: settled CBOD enters the sediment compartment as organic matter,
  // its oxygen demand divided by the waterbody's oxygen ratio.
  bool cbod = false;
  for (int g = 1; g <= NCBODGROUPS; ++g) cbod = cbod || state_variable_on(CBOD_BLOCK_FIRST_INDEX + g - 1);
  if (card(148) && cbod)
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      if (SEDIMENT_SWITCH(jw) == "      ON")
        need(ORGANIC_MATTER_OXYGEN_RATIO(jw) != 0.0, card_item_field(148, jw, 2), "ORGANIC_MATTER_OXYGEN_RATIO",
             "the oxygen ratio of organic matter must not be 0 in a waterbody with sediments and a CBOD group on");
  // Card 153: the half-saturation of the oxic factor DO / (DO + DO_LIMIT),
  // which a negative value makes infinite at DO = -DO_LIMIT.
  if (card(153))
    need(DO_LIMIT >= 0.0, card_field(153, 1), "DO_LIMIT", "the oxygen half-saturation must not be below 0 g/m^3");
  // Card 154: the decay and burial of the organic sediment where it is computed.
  if (card(154))
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      if (SEDIMENT_SWITCH(jw) == "      ON")
        need_not_negative(154, jw, {{4, &SEDIMENT_BASE_DECAY_RATE}, {8, &SEDIMENT_BURIAL_RATE}}, RATE_RANGE);
  if (processes)
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      if (card(155))
        need_process_curve(155, jw, "SEDIMENT_DECAY", SEDIMENT_DECAY_T1, SEDIMENT_DECAY_T2, SEDIMENT_DECAY_K1,
                           SEDIMENT_DECAY_K2);
    }
}

void validate_constituents_and_groups() {
  // Card 94: the kinetic rates are updated every KINETICS_INTERVAL steps, a
  // count that every step divides by.
  need(KINETICS_INTERVAL >= 1, card_field(94, 3), "KINETICS_INTERVAL",
       "the kinetics interval must be 1 step or more");
  validate_algal_light();
  validate_ammonium_preference();
  // Card 131: the frontal area of the plants divides by the group's divisor
  // wherever macrophytes are computed, for every group.
  bool macrophytes = false;
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) macrophytes = macrophytes || MACROPHYTE_SWITCH(jw, m) == " ON";
  validate_kinetic_cards(108, 130);
  if (CONSTITUENTS_WORD == "      ON" && macrophytes)
    for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      // The plant volumes and the frontal areas divide by the density too.
      need(MACROPHYTE_DENSITY(m) != 0.0, card_item_field(131, m, 2), "MACROPHYTE_DENSITY",
           "the plant density of a macrophyte group must not be 0 when macrophytes are computed");
      need(MACROPHYTE_FRONTAL_DIVISOR(m) != 0.0, card_item_field(131, m, 3), "MACROPHYTE_FRONTAL_DIVISOR",
           "the frontal-area divisor of a macrophyte group must not be 0 when macrophytes are computed");
    }
  // Cards 117 and 128: the light and crowding factors of a group that is
  // computed divide by its saturations (the macrophyte light factor in the
  // dark, the crowding factor on a bare surface).
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
    bool on = false;
    for (int jw = 1; jw <= NWATERBODIES; ++jw) on = on || MACROPHYTE_SWITCH(jw, m) == " ON";
    if (CONSTITUENTS_WORD == "      ON" && on)
      need(MACROPHYTE_LIGHT_SATURATION(m) != 0.0, card_item_field(128, m, 4), "MACROPHYTE_LIGHT_SATURATION",
           "the light saturation of a macrophyte group that is computed must not be 0");
  }
  for (int g = 1; g <= NEPIPHYTONGROUPS; ++g) {
    bool on = false;
    for (int jw = 1; jw <= NWATERBODIES; ++jw) on = on || EPIPHYTON_SWITCH(jw, g) == "      ON";
    if (CONSTITUENTS_WORD != "      ON" || !on) continue;
    need(EPIPHYTON_LIGHT_SATURATION(g) != 0.0, card_item_field(117, g, 1), "EPIPHYTON_LIGHT_SATURATION",
         "the light saturation of an epiphyton group that is computed must not be 0");
    need(EPIPHYTON_BIOMASS_HALF_SATURATION(g) != 0.0, card_item_field(117, g, 2), "EPIPHYTON_BIOMASS_HALF_SATURATION",
         "the biomass half-saturation of an epiphyton group that is computed must not be 0");
  }
  validate_kinetic_cards(132, 157);
}

// The text of columns first..first+7 of line n of a file, blank-padded.
std::string file_field_text(const std::string& path, int64_t n, int32_t first) {
  std::ifstream f(path, std::ios::binary);
  std::string line;
  for (int64_t k = 1; k <= n && std::getline(f, line); ++k)
    if (k == n) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return field_text(line, first, 8);
    }
  return std::string(8, ' ');
}

// Value j of block b (both 1-based) of waterbody jw's bathymetry file, whose
// segment blocks hold nseg values: a title line, then per block a separator,
// a header and its lines of 10 values in fields of 8 columns from column 1.
[[noreturn]] void refuse_bathymetry_value(int jw, int block, int64_t j, int64_t nseg, std::string_view name,
                                          std::string_view what) {
  const int64_t seg_lines = std::max<int64_t>(1, (nseg + 9) / 10);
  const int64_t line = 1 + (block - 1) * (2 + seg_lines) + 2 + 1 + (j - 1) / 10;
  const auto first = static_cast<int32_t>(1 + 8 * ((j - 1) % 10));
  const std::string path = BATHYMETRY_FILE(jw).trimmed();
  raise_input_error(path, static_cast<int>(line), first, first + 7, name, what, file_field_text(path, line, first));
}

}  // namespace

void VALIDATE_BATHYMETRY() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int64_t iu = static_cast<int64_t>(BRANCH_UP_SEGMENT(FIRST_BRANCH(jw))) - 1;
    const int64_t nseg = static_cast<int64_t>(BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw))) + 1 - iu + 1;
    // Block 1: the spacing of the segment centres and every cell volume of a
    // branch take its segments' lengths.
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      for (int i = BRANCH_UP_SEGMENT(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
        if (!(SEGMENT_LENGTH(i) > 0.0))
          refuse_bathymetry_value(jw, 1, i - iu + 1, nseg, "SEGMENT_LENGTH",
                                  "a segment of a branch must be longer than 0 m");
    // Block 4: the rough-wall law of the TKE1 closure divides by the Chezy
    // coefficients of the branch segments for their roughness heights.
    if (CLOSURE_KIND(jw) == "    TKE1" && TKE_ROUGHNESS_FACTOR(jw) > 0.0 && !(FRICTION_TYPE(jw) == "    MANN"))
      for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
        for (int i = BRANCH_UP_SEGMENT(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
          if (!(BOTTOM_FRICTION(i) > 0.0))
            refuse_bathymetry_value(jw, 4, i - iu + 1, nseg, "BOTTOM_FRICTION",
                                    "with the rough-wall law of the TKE1 closure a Chezy coefficient must be above 0");
    // Block 5: the layers from which the face elevations are built; the last
    // layer lies below the grid floor and is not one of them.
    for (int k = 1; k <= NLAYERS - 1; ++k)
      if (!(LAYER_HEIGHT(k, jw) > 0.0))
        refuse_bathymetry_value(jw, 5, k, nseg, "LAYER_HEIGHT", "a layer must be thicker than 0 m");
  }
}

void VALIDATE_INPUT(const CardReader& /*r*/) {
  validate_time_step();
  validate_branches_and_waterbodies();
  validate_heat_and_turbulence();
  validate_structures();
  validate_spillways_gates_pumps();
  validate_withdrawals_and_tributaries();
  validate_outputs();
  validate_constituents_and_groups();
}

}  // namespace tv
