// The spreadsheet file of a waterbody: header, repositioning, records.
#pragma once

namespace tv {

void WRITE_SPREADSHEET_HEADER(int jw);
void REPOSITION_SPREADSHEET_FILE(int jw);
void WRITE_SPREADSHEET(int jw);

}  // namespace tv
