// Cell geometry with the volume of the macrophytes taken out.
#include "kinetics/macrophyte_geometry.h"

namespace tv {

void MACROPHYTE_GEOMETRY() {}

}  // namespace tv
