// The biology tables that close the snapshot tables: sediments, epiphyton,
// macrophytes and the limiting factors of growth.
#pragma once

#include "output/snapshot_tables.h"

namespace tv {

void PRINT_SNAPSHOT_BIOLOGY_TABLES(SnapshotTableLayout& layout);

}  // namespace tv
