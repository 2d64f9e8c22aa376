// The restart file: the dynamic state of the run, written whole.
#include "output/restart_file.h"

#include "common/errors.h"
#include "common/units.h"

namespace tv {

void WRITE_RESTART(const std::string& name) {
  UnitFile* f = units::open(RESTART_OUT_UNIT, name, FileMode::write_binary);
  if (!f) {
    model_error("Could not write the restart file " + name);
    return;
  }
  if (!units::close(RESTART_OUT_UNIT)) model_error("Could not write the restart file " + name);
}

}  // namespace tv
