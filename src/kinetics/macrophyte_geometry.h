// Cell geometry with the macrophyte volume taken out.
#pragma once


namespace tv {

void MACROPHYTE_GEOMETRY();

}  // namespace tv
