// Filling the run-status window's fields from the model's state.
#include "window/run_status_display.h"

#include "common/clock.h"

namespace tv {

void UPDATE_STATUS(Dialog* /*dialog*/) { read_clock_texts(); }

void CLEAR_STATUS(Dialog* dialog) {
  static const int fields[] = {1003, 1002, 1013, 1014, 1017, 1005, 1007, 1000, 1001, 1016, 1015,
                               1008, 1039, 1009, 1049, 1010, 1018, 1020, 1019, 1022, 1021, 1023,
                               1024, 1026, 1029, 1012, 1011, 1028, 1034, 1033, 1032, 1030, 1031,
                               1035, 1037, 1027, 1046, 1058, 1055, 1047, 1056, 1054};
  for (int id : fields) set_control_text(dialog, id, "");
  set_progress_position(dialog, 0);
}

}  // namespace tv
