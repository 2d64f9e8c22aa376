// Filling the run-status window's fields from the model's state: the date and
// Julian day (days, hours), the time steps (s) and the cells that limit them,
// the meteorology of the waterbody refreshed (deg C, m/s, rad, 0-10, W/m^2),
// its water surface (layer, m, segment), every inflow and outflow of the model
// (m^3/s, deg C), the run directory, the processor time (min) and the share of
// the run done (per cent).
#include "window/run_status_display.h"

#include <cstring>

#include "common/calendar.h"
#include "common/clock.h"
#include "common/control_scalars.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "output/output_text.h"

namespace tv {

namespace {

// Appends to STATUS_FIELD_TEXT up to its length; what does not fit is cut.
struct FieldWriter {
  std::size_t used = 0;
  FieldWriter() { STATUS_FIELD_TEXT = Text<STATUS_FIELD_LENGTH>(); }
  void put(std::string_view s) {
    const std::size_t room = STATUS_FIELD_LENGTH - used;
    const std::size_t n = s.size() < room ? s.size() : room;
    std::memcpy(STATUS_FIELD_TEXT.c + used, s.data(), n);
    used += n;
  }
};

void show(Dialog* dialog, int id, const FieldWriter&) { set_control_text(dialog, id, STATUS_FIELD_TEXT.view()); }

void show_integer(Dialog* dialog, int id, int64_t v) {
  FieldWriter w;
  w.put(edit_I(v, 0));
  show(dialog, id, w);
}

void show_fixed(Dialog* dialog, int id, double v, int decimals) {
  FieldWriter w;
  w.put(edit_F(v, 0, decimals));
  show(dialog, id, w);
}

void show_cell(Dialog* dialog, int id, int32_t k, int32_t i) {
  FieldWriter w;
  w.put("(");
  w.put(edit_I(k, 0));
  w.put(",");
  w.put(edit_I(i, 0));
  w.put(")");
  show(dialog, id, w);
}

// Every element of the array, each followed by two blanks; an array with no
// elements (or none allocated) gives an empty field.
void show_list(Dialog* dialog, int id, const Array<Real, 1>& values, int decimals) {
  FieldWriter w;
  if (values.allocated())
    for (double v : values) {
      if (w.used >= STATUS_FIELD_LENGTH) break;
      w.put(edit_F(v, 0, decimals));
      w.put("  ");
    }
  show(dialog, id, w);
}

// A per-waterbody or per-segment value, when the run got far enough to have it.
double value_at(const Array<Real, 1>& a, int64_t i) {
  return a.allocated() && i >= a.lbound(1) && i <= a.ubound(1) ? a(i) : 0.0;
}
int32_t value_at(const Array<Integer, 1>& a, int64_t i) {
  return a.allocated() && i >= a.lbound(1) && i <= a.ubound(1) ? a(i) : 0;
}

}  // namespace

int STATUS_PROGRESS_POSITION() {
  // A run whose end day is its start day is done at its first refresh.
  if (END_DAY == START_DAY) return 100;
  const double share = (JDAY - START_DAY) / (END_DAY - START_DAY) * 100.0;
  // The bar takes 0..100 only: a last step past the end day shows it full.
  if (!(share > 0.0)) return 0;
  if (share >= 100.0) return 100;
  return static_cast<int>(share);
}

void UPDATE_STATUS(Dialog* dialog) {
  // 1-2.
  read_clock_texts();
  RUN_CURRENT_TEXT = clock_hms_text();
  CPU_SECONDS = process_cpu_seconds();

  // 3. The waterbody's own values; s is the last segment of its reference branch.
  const int32_t s = value_at(BRANCH_DOWN_SEGMENT, value_at(WATERBODY_REFERENCE_BRANCH, JW));
  {
    FieldWriter w;
    w.put(MONTH_NAME.view());
    w.put(" ");
    w.put(edit_I(GDAY, 0));
    w.put(", ");
    w.put(edit_I(YEAR, 0));
    show(dialog, 1003, w);
  }
  show_integer(dialog, 1002, whole_part(JDAY));
  show_fixed(dialog, 1013, hours_of(JDAY), 2);
  show_integer(dialog, 1014, whole_part(ELTMJD));
  show_fixed(dialog, 1017, hours_of(ELTMJD), 2);
  show_integer(dialog, 1005, whole_part(DLT_DISPLAY));
  show_cell(dialog, 1007, KLOC, ILOC);
  show_integer(dialog, control::MINIMUM_TIMESTEP, whole_part(MINDLT));
  show_cell(dialog, 1001, KMIN, IMIN);
  show_integer(dialog, 1016, whole_part(JDMIN));
  show_fixed(dialog, 1015, hours_of(JDMIN), 2);
  show_integer(dialog, 1008, whole_part(DLTAV));
  show_integer(dialog, 1039, NIT);
  show_integer(dialog, 1009, NV);
  // Right after a restart from a file written before the first step NIT is
  // 0: no violations yet, as the end block of the run says.
  show_fixed(dialog, 1049, NIT == 0 ? 0.0 : static_cast<double>(NV) / static_cast<double>(NIT) * 100.0, 2);
  show_fixed(dialog, 1010, value_at(TAIR, JW), 2);
  show_fixed(dialog, 1018, value_at(TDEW, JW), 2);
  show_fixed(dialog, 1020, value_at(WIND_SPEED, JW), 2);
  show_fixed(dialog, 1019, value_at(PHI, JW), 2);
  show_fixed(dialog, 1022, value_at(CLOUD, JW), 2);
  show_fixed(dialog, 1021, value_at(ET, s), 1);
  show_fixed(dialog, 1023, value_at(CSHE, s) * WATER_RHO_CP, 1);
  show_fixed(dialog, 1024, value_at(SRON, JW), 1);
  {
    FieldWriter w;
    w.put(RUN_CURRENT_TEXT.view());
    show(dialog, 1026, w);
  }
  show_integer(dialog, 1029, KT);
  show_fixed(dialog, 1012, value_at(ELKT, JW), 2);
  show_fixed(dialog, 1011, value_at(ZMIN, JW), 2);
  show_integer(dialog, 1028, value_at(IZMIN, JW));

  // 4. The lists of the whole model, the directory and the processor time.
  show_list(dialog, 1034, QIN, 2);
  show_list(dialog, 1033, TIN, 2);
  show_list(dialog, 1032, QDTR, 2);
  show_list(dialog, 1030, TDTR, 2);
  show_list(dialog, 1031, QTR, 3);
  show_list(dialog, 1035, TTR, 2);
  show_list(dialog, 1037, BRANCH_TOTAL_OUTFLOW, 2);
  show_list(dialog, 1046, QWD, 2);
  show_list(dialog, 1056, QPUMP, 2);
  show_list(dialog, 1055, QSPILL, 2);
  show_list(dialog, 1058, QPIPE, 2);
  show_list(dialog, 1047, QGATE, 2);
  {
    FieldWriter w;
    w.put(RUN_DIRECTORY.view());
    show(dialog, control::RUN_DIRECTORY_FIELD, w);
  }
  show_fixed(dialog, control::CPU_TIME, CPU_SECONDS / 60.0, 2);

  // 5. A step below a second would show as 0.
  if (MINDLT >= 1.0)
    show_integer(dialog, control::MINIMUM_TIMESTEP, whole_part(MINDLT));
  else
    show_fixed(dialog, control::MINIMUM_TIMESTEP, MINDLT, 3);

  // 6.
  set_progress_position(dialog, STATUS_PROGRESS_POSITION());
}

void CLEAR_STATUS(Dialog* dialog) {
  static const int fields[] = {1003, 1002, 1013, 1014, 1017, 1005, 1007, 1000, 1001, 1016, 1015,
                               1008, 1039, 1009, 1049, 1010, 1018, 1020, 1019, 1022, 1021, 1023,
                               1024, 1026, 1029, 1012, 1011, 1028, 1034, 1033, 1032, 1030, 1031,
                               1035, 1037, 1027, 1046, 1058, 1055, 1047, 1056, 1054};
  for (int id : fields) set_control_text(dialog, id, "");
  set_progress_position(dialog, 0);
}

}  // namespace tv
