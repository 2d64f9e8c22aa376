// The spreadsheet file of a waterbody. Stands in until its writer is built:
// the file is opened and closed with the run, and nothing is written to it.
#include "output/spreadsheet_file.h"

namespace tv {

void WRITE_SPREADSHEET_HEADER(int /*jw*/) {}

void REPOSITION_SPREADSHEET_FILE(int /*jw*/) {}

void WRITE_SPREADSHEET(int /*jw*/) {}

}  // namespace tv
