// Reading the restart file: the whole dynamic state saved by an earlier run.
#include "model/restart_input.h"

#include "common/errors.h"
#include "common/run_state.h"
#include "common/units.h"

namespace tv {

void READ_RESTART_INPUT() {
  const std::string name = RESTART_IN_FILE.trimmed();
  UnitFile* f = units::open(RESTART_IN_UNIT, name, FileMode::read_binary);
  if (!f) throw InputError::whole_file(name, "RESTART_IN_FILE", "the restart file cannot be opened");
  // The records are read once the model arrays they restore exist.
  units::close(RESTART_IN_UNIT);
}

}  // namespace tv
