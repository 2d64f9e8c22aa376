// Which waterbody a branch belongs to: each waterbody holds the consecutive
// branches FIRST_BRANCH .. LAST_BRANCH.
#pragma once

#include <cstdint>

#include "common/model_arrays.h"

namespace tv {

// Whether branch jb lies in waterbody jw.
inline bool branch_in_waterbody(int32_t jb, int32_t jw) { return FIRST_BRANCH(jw) <= jb && jb <= LAST_BRANCH(jw); }

}  // namespace tv
