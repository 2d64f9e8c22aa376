// The snapshot's biology tables. Stand in until they are built: the layer
// tables end with the derived constituents.
#include "output/snapshot_biology_tables.h"

namespace tv {

void PRINT_SNAPSHOT_BIOLOGY_TABLES(SnapshotTableLayout& /*layout*/) {}

}  // namespace tv
