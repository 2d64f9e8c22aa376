// The profile file of a waterbody: header, repositioning, records.
#pragma once

namespace tv {

void WRITE_PROFILE_HEADER(int jw);
void REPOSITION_PROFILE_FILE(int jw);
void WRITE_PROFILE(int jw);

}  // namespace tv
