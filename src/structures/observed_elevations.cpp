// Observed elevations: el_obs.npt holds, after three header lines, one record
// a line of four 12-column real fields (Julian day; a value not used; the
// observed water-surface elevation, m; a value not used). The elevation is
// interpolated linearly in time between the last record at or before JDAY and
// the first one after it. A file that ends keeps its last elevation in force.
#include "structures/observed_elevations.h"

#include <cstdint>
#include <string>

#include "boundary/input_records.h"
#include "common/dimensions.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "common/units.h"

namespace tv {

namespace {

constexpr int FIELD_WIDTH = 12;
constexpr int DAY_COLUMN = 1;
constexpr int ELEVATION_COLUMN = 25;

// The record read ahead (its day is OBSERVED_ELEVATION_DAY) and the one before.
double next_elevation = 0.0;
double previous_day = 0.0;
double previous_elevation = 0.0;
// Records read so far, and whether the file has no record after the last.
int64_t records_read = 0;
bool file_ended = false;
// The line being read; it keeps its room from record to record.
std::string line_buffer;

bool blank_line(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The next record into OBSERVED_ELEVATION_DAY and next_elevation. At the end
// of the file the last record stays in force: its next day counts as never.
void read_next_record(UnitFile& f, std::string& line) {
  bool got = false;
  while ((got = f.read_line(line)))
    if (!blank_line(line)) break;
  if (!got) {
    // without any record there is no elevation to keep
    if (records_read == 0)
      raise_input_error(f.path(), f.line_number() + 1, DAY_COLUMN, FIELD_WIDTH, "OBSERVED_ELEVATION_DAY",
                        "the file holds no record", "");
    warn_input_file_ended(f, previous_day);
    file_ended = true;
    OBSERVED_ELEVATION_DAY = FILE_ENDED_DAY;
    next_elevation = previous_elevation;
    return;
  }
  const LineSource src{f.path(), f.line_number(), line};
  const double day = read_real_field(src, DAY_COLUMN, FIELD_WIDTH, "OBSERVED_ELEVATION_DAY");
  const double elevation = read_real_field(src, ELEVATION_COLUMN, FIELD_WIDTH, "OBSERVED_ELEVATION");
  OBSERVED_ELEVATION_DAY = day;
  next_elevation = elevation;
  ++records_read;
}

}  // namespace

void RESET_OBSERVED_ELEVATIONS() {
  next_elevation = 0.0;
  previous_day = 0.0;
  previous_elevation = 0.0;
  records_read = 0;
  file_ended = false;
}

void READ_OBSERVED_ELEVATIONS() {
  // Read ahead: every record whose day has come becomes the previous one.
  if (JDAY >= OBSERVED_ELEVATION_DAY) {
    UnitFile* f = units::get(OBSERVED_ELEVATION_UNIT);
    if (!f) throw InputError::whole_file("el_obs.npt", "OBSERVED_ELEVATION_UNIT", "the file is not open");
    while (JDAY >= OBSERVED_ELEVATION_DAY) {
      previous_day = OBSERVED_ELEVATION_DAY;
      previous_elevation = next_elevation;
      read_next_record(*f, line_buffer);
    }
  }

  // Interpolate between the two records. After the file's end the last one
  // holds; so does the start value before a day at which nothing was read yet
  // (a run that starts before day 0), where the two days coincide.
  const double span = OBSERVED_ELEVATION_DAY - previous_day;
  if (file_ended || !(span > 0.0)) {
    OBSERVED_ELEVATION = previous_elevation;
  } else {
    const double w = (OBSERVED_ELEVATION_DAY - JDAY) / span;
    OBSERVED_ELEVATION = (1.0 - w) * next_elevation + w * previous_elevation;
  }

  // The third pump switches on the observed level.
  if (NPUMPS >= 3) {
    PUMP_ON_LEVEL(3) = OBSERVED_ELEVATION;
    PUMP_OFF_LEVEL(3) = OBSERVED_ELEVATION - 0.03;
  }
}

}  // namespace tv
