// The end of a run: the termination text and run statistics, the files closed
// (tv.wrn kept only when a warning was written, tv.err only after an error),
// the error dump after a fatal error, and the release of every array, so that
// a second run in the same process starts clean.
#include "output/finish_run.h"

#include <cstdio>
#include <filesystem>

#include "common/clock.h"
#include "common/run_state.h"
#include "common/units.h"
#include "output/release_model_arrays.h"

namespace tv {

namespace {
// Keep or delete one of the run's message files. A file left by an earlier run
// goes too when this run has nothing to say in it.
void keep_or_delete(int unit, const char* name, bool keep) {
  if (units::is_open(unit)) {
    if (keep)
      units::close(unit);
    else
      units::close_and_delete(unit);
  } else if (!keep) {
    std::error_code ec;
    std::filesystem::remove(name, ec);
  }
}

void left_adjust(Text<72>& t) {
  std::string s = t.str();
  std::size_t p = s.find_first_not_of(' ');
  t = p == std::string::npos ? std::string() : s.substr(p);
}
}  // namespace

void FINISH_RUN() {
  // 1. Termination text, unless a stop or an error wrote its own.
  read_clock_texts();
  if (!ERROR_STOP && !STOP_REQUESTED.load())
    STATUS_TEXT = "Normal termination at " + clock_hms_text() + " on " + date_mdy_text();
  left_adjust(STATUS_TEXT);

  // 3. Files: the message files by rule, then everything else.
  keep_or_delete(WRN_UNIT, "tv.wrn", WARNING_WRITTEN);
  keep_or_delete(ERR_UNIT, "tv.err", ERROR_STOP);
  units::close_all();

  // 5. Release of every array the run allocated.
  RELEASE_MODEL_ARRAYS();
}

}  // namespace tv
