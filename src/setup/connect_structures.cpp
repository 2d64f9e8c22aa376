// Every spillway, pipe, gate and pump learns the branch and waterbody at both
// of its ends. A structure at the downstream end of its branch is appended to
// that branch's outlets each step, so the capacity NSTRUCTMAX of the outlet
// lists grows by one for each such structure before the per-outlet arrays are
// allocated and filled from the control-file lists, which are then released.
// Every outlet is a point or a line sink. A structure, tributary or
// withdrawal whose segment lies in no branch, or a branch in no waterbody,
// is an input error on the card line that holds it.
#include <algorithm>
#include <string>

#include "common/dimensions.h"
#include "common/branch_ranges.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "setup/card_error.h"
#include "setup/option_words.h"
#include "setup/setup_phases.h"
#include "structures/transfer_structure_flow.h"

namespace tv {

namespace {
constexpr int BRANCH_CARD = 11;
constexpr int WITHDRAWAL_SEGMENT_CARD = 47;
constexpr int TRIBUTARY_SEGMENT_CARD = 53;

// One kind of structure: its arrays, its card and the names of its segments.
struct StructureKind {
  bool present;
  int32_t count;
  int card;
  const char* upstream_name;
  const char* downstream_name;
  const char* position_name;
  int position_field;
  Array<Integer, 1>& upstream_segment;
  Array<Integer, 1>& downstream_segment;
  Array<Logical, 1>& lateral;
  Array<Integer, 1>& upstream_branch;
  Array<Integer, 1>& upstream_waterbody;
  Array<Integer, 1>& downstream_branch;
  Array<Integer, 1>* downstream_waterbody;  // none for pumps: nothing reads it
};

// The first branch, in branch order, whose segment range holds segment s; 0
// when none does.
int32_t branch_of_segment(int32_t s) {
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb)
    if (BRANCH_UP_SEGMENT(jb) <= s && s <= BRANCH_DOWN_SEGMENT(jb)) return jb;
  return 0;
}

// The first waterbody, in waterbody order, whose branch range holds branch jb.
int32_t waterbody_of_branch(int32_t jb) {
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    if (branch_in_waterbody(jb, jw)) return jw;
  return 0;
}

constexpr const char* NO_BRANCH = "the segment lies in no branch";

// A structure at the downstream end of its branch takes an outlet slot of
// that branch, and slots are reserved only for structures on the branch's last
// segment: any other segment would write its slot past the outlet arrays.
void need_branch_end(const StructureKind& x, int32_t j, int32_t jb) {
  if (x.lateral(j) || x.upstream_segment(j) == BRANCH_DOWN_SEGMENT(jb)) return;
  raise_card_error(x.card, j, x.position_field, x.position_name,
                   "a structure at the downstream end of its branch (\"    DOWN\") must draw from the branch's "
                   "last segment " +
                       std::to_string(BRANCH_DOWN_SEGMENT(jb)) + ", not from segment " +
                       std::to_string(x.upstream_segment(j)));
}

void connect(StructureKind& x) {
  if (!x.present) return;
  for (int32_t j = 1; j <= x.count; ++j) {
    // A lateral structure draws from its segment as a withdrawal and, with a
    // receiving segment, enters it as a tributary.
    if (x.lateral(j)) {
      if (x.downstream_segment(j) != 0) TRIBUTARIES_PRESENT = true;
      WITHDRAWALS_PRESENT = true;
    }
    const int32_t jb = branch_of_segment(x.upstream_segment(j));
    if (jb == 0) raise_card_error(x.card, j, 1, x.upstream_name, NO_BRANCH);
    x.upstream_branch(j) = jb;
    need_branch_end(x, j, jb);
    // Room for the structure among the outlets of its branch's end.
    if (x.upstream_segment(j) == BRANCH_DOWN_SEGMENT(jb) && !x.lateral(j)) NSTRUCTMAX = NSTRUCTMAX + 1;
    x.upstream_waterbody(j) = waterbody_of_branch(jb);
    if (x.downstream_segment(j) > 0) {
      const int32_t kb = branch_of_segment(x.downstream_segment(j));
      if (kb == 0)
        raise_card_error(x.card, j, 2, x.downstream_name, NO_BRANCH);
      x.downstream_branch(j) = kb;
      if (x.downstream_waterbody) (*x.downstream_waterbody)(j) = waterbody_of_branch(kb);
    } else {
      x.downstream_branch(j) = 1;
      if (x.downstream_waterbody) (*x.downstream_waterbody)(j) = 1;
    }
  }
}
}  // namespace

void CONNECT_STRUCTURES() {
  // Every branch belongs to a waterbody, and every tributary and withdrawal
  // to a branch.
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb)
    if (waterbody_of_branch(jb) == 0)
      raise_card_error(BRANCH_CARD, jb, 1, "BRANCH_UP_SEGMENT",
                       "branch " + std::to_string(jb) + " lies in no waterbody's range of FIRST_BRANCH to LAST_BRANCH");
  for (int32_t jt = 1; jt <= NTRIBUTARIES; ++jt)
    if (branch_of_segment(ITR(jt)) == 0)
      raise_list_card_error(TRIBUTARY_SEGMENT_CARD, jt, "ITR", NO_BRANCH);
  for (int32_t jd = 1; jd <= NWITHDRAWALS; ++jd)
    if (branch_of_segment(IWD(jd)) == 0)
      raise_list_card_error(WITHDRAWAL_SEGMENT_CARD, jd, "IWD", NO_BRANCH);

  // Both ends of every structure, kind by kind.
  StructureKind kinds[4] = {
      {SPILLWAYS_PRESENT, NSPILLWAYS, 32, "SPILLWAY_UPSTREAM_SEGMENT", "SPILLWAY_DOWNSTREAM_SEGMENT",
       "SPILLWAY_POSITION", 8,
       SPILLWAY_UPSTREAM_SEGMENT, SPILLWAY_DOWNSTREAM_SEGMENT, SPILLWAY_LATERAL, SPILLWAY_UPSTREAM_BRANCH,
       SPILLWAY_UPSTREAM_WATERBODY, SPILLWAY_DOWNSTREAM_BRANCH, &SPILLWAY_DOWNSTREAM_WATERBODY},
      {PIPES_PRESENT, NPIPES, 29, "PIPE_UPSTREAM_SEGMENT", "PIPE_DOWNSTREAM_SEGMENT", "PIPE_POSITION", 9,
       PIPE_UPSTREAM_SEGMENT,
       PIPE_DOWNSTREAM_SEGMENT, PIPE_LATERAL, PIPE_UPSTREAM_BRANCH, PIPE_UPSTREAM_WATERBODY, PIPE_DOWNSTREAM_BRANCH,
       &PIPE_DOWNSTREAM_WATERBODY},
      {GATES_PRESENT, NGATES, 36, "GATE_UPSTREAM_SEGMENT", "GATE_DOWNSTREAM_SEGMENT", "GATE_POSITION", 10,
       GATE_UPSTREAM_SEGMENT,
       GATE_DOWNSTREAM_SEGMENT, GATE_LATERAL, GATE_UPSTREAM_BRANCH, GATE_UPSTREAM_WATERBODY, GATE_DOWNSTREAM_BRANCH,
       &GATE_DOWNSTREAM_WATERBODY},
      {PUMPS_PRESENT, NPUMPS, 41, "PUMP_UPSTREAM_SEGMENT", "PUMP_DOWNSTREAM_SEGMENT", "PUMP_POSITION", 9,
       PUMP_UPSTREAM_SEGMENT,
       PUMP_DOWNSTREAM_SEGMENT, PUMP_LATERAL, PUMP_UPSTREAM_BRANCH, PUMP_UPSTREAM_WATERBODY, PUMP_DOWNSTREAM_BRANCH,
       nullptr},
  };
  for (StructureKind& x : kinds) connect(x);
  ALLOCATE_STRUCTURE_TRANSFER();

  // The per-outlet arrays at the raised capacity.
  STRUCTURE_ELEVATION.allocate(NSTRUCTMAX, NBRANCHES);
  STRUCTURE_WIDTH.allocate(NSTRUCTMAX, NBRANCHES);
  QSTR.allocate(NSTRUCTMAX, NBRANCHES);
  STRUCTURE_TOP_LAYER_LIMIT.allocate(NSTRUCTMAX, NBRANCHES);
  STRUCTURE_BOTTOM_LAYER_LIMIT.allocate(NSTRUCTMAX, NBRANCHES);
  STRUCTURE_SINK_TYPE.allocate(NSTRUCTMAX, NBRANCHES);
  POINT.allocate(NSTRUCTMAX, NBRANCHES);
  STRUCTURE_LAYER_FLOW.allocate(NLAYERS);
  QSTR.fill(0.0);

  // The listed outlets of each branch, from the control-file lists (which
  // hold no more than their own capacity).
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb) {
    const int64_t listed = std::min<int64_t>(BRANCH_STRUCTURE_COUNT(jb), STRUCTURE_ELEVATION_INPUT.extent(1));
    for (int32_t js = 1; js <= listed; ++js) {
      STRUCTURE_ELEVATION(js, jb) = STRUCTURE_ELEVATION_INPUT(js, jb);
      STRUCTURE_TOP_LAYER_LIMIT(js, jb) = STRUCTURE_TOP_LAYER_LIMIT_INPUT(js, jb);
      STRUCTURE_BOTTOM_LAYER_LIMIT(js, jb) = STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT(js, jb);
      STRUCTURE_WIDTH(js, jb) = STRUCTURE_WIDTH_INPUT(js, jb);
      STRUCTURE_SINK_TYPE(js, jb) = STRUCTURE_SINK_TYPE_INPUT(js, jb);
      POINT(js, jb) = word_is(STRUCTURE_SINK_TYPE(js, jb), POINT_WORD);
    }
  }

  // Nothing reads the control-file lists any more.
  STRUCTURE_ELEVATION_INPUT.release();
  STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT.release();
  STRUCTURE_TOP_LAYER_LIMIT_INPUT.release();
  STRUCTURE_WIDTH_INPUT.release();
  STRUCTURE_SINK_TYPE_INPUT.release();
}

}  // namespace tv
