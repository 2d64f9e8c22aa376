// The one compiled copy of the largest fixture writers of tests/support. Their
// headers keep each body behind TV_TEST_SUPPORT_BODIES, which only this file
// defines: a body that every case test would otherwise compile again (the
// control file alone is some two hundred cards) is compiled here once and
// linked into every test and benchmark program that writes a case.
#define TV_TEST_SUPPORT_BODIES
#include "support/boundary_files.h"
#include "support/control_file.h"
#include "support/hydro_cases.h"
