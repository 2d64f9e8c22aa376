// The snapshot file of a waterbody: its blocks and the cut-back of a
// restarted run.
#pragma once

#include <string>

namespace tv {

// One block for the waterbody JW, when the output pass has found the snapshot
// schedule due: title, time and step statistics, meteorology, inflows,
// outflows, inflow concentrations, surface terms, head boundaries, balances,
// geometry, then the layer tables.
void WRITE_SNAPSHOT();

// The text of that block up to the layer tables (for the writer and tests).
const std::string& SNAPSHOT_BLOCK_HEAD();

// Restarted run, waterbody JW: cut the reopened file back to the blocks whose
// iteration count is at most the restored NIT (the blocks written after the
// restart point, and everything after them, go).
void REPOSITION_SNAPSHOT_FILE();

}  // namespace tv
