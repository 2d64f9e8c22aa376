// The error dump: fourteen labelled lists of values, written in one free-form
// (list-directed) output for the modeller to inspect beside tv.err. The layer
// rows show the surface layer KT of the waterbody processed last, for every
// segment of the grid. Values are m (Z, SZ, H1, H2, ELWS), deg C (T1, T2), m/s
// (SU, U) and m^3/s (Q, QC, QIN, QTR, QWD).
#include "output/error_dump.h"

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "common/units.h"
#include "output/pending_state.h"

namespace tv {

namespace {

void add_all(std::vector<FormatValue>& list, const char* label, const Array<Real, 1>& a) {
  list.emplace_back(std::string(label));
  if (!a.allocated()) return;
  for (double v : a) list.emplace_back(v);
}

// Row KT of a cell array, segments 1 to NSEGMENTS; empty when the array or
// the layer does not exist.
void add_row(std::vector<FormatValue>& list, const char* label, const Array<Real, 2>& a) {
  list.emplace_back(std::string(label));
  if (!a.allocated() || KT < a.lbound(1) || KT > a.ubound(1)) return;
  for (int i = 1; i <= NSEGMENTS && i <= a.ubound(2); ++i) list.emplace_back(a(KT, i));
}

}  // namespace

std::vector<FormatValue> STATE_DUMP_VALUES() {
  std::vector<FormatValue> list;
  add_all(list, "SZ", SZ);
  add_all(list, "Z", Z);
  add_row(list, "H2KT", H2);
  add_row(list, "H1KT", H1);
  add_all(list, "WSE", ELWS);
  add_all(list, "Q", Q);
  add_all(list, "QC", QC);
  add_row(list, "T1", T1);
  add_row(list, "T2", T2);
  add_row(list, "SUKT", SU);
  add_row(list, "UKT", U);
  add_all(list, "QIN", QIN);
  add_all(list, "QTR", QTR);
  add_all(list, "QWD", QWD);
  return list;
}

void WRITE_ERROR_DUMP() {
  const std::string name = "TVErrordump.opt";
  UnitFile* f = units::open(ERR_UNIT, name, FileMode::write);
  if (!f) {
    // tv.err is closed by now: the reason goes to it appended.
    if (units::open(ERR_UNIT, "tv.err", FileMode::append)) {
      model_error("Could not write the error dump " + name);
      units::close(ERR_UNIT);
    }
    return;
  }
  bool ok = f->write(list_directed(STATE_DUMP_VALUES())) && f->write("\n");
  ok = units::close(ERR_UNIT) && ok;
  if (!ok && units::open(ERR_UNIT, "tv.err", FileMode::append)) {
    model_error("Could not write the error dump " + name);
    units::close(ERR_UNIT);
  }
}

}  // namespace tv
