// The restart file: every item survives a write and a read, the framing is
// the documented one, a damaged file is refused with its record, bytes and
// item, and a run stopped and restarted ends where an uninterrupted run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/clock.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/restart_codec.h"
#include "common/restart_records.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/units.h"
#include "model/end_of_step_update.h"
#include "model/restart_input.h"
#include "model/run_model.h"
#include "output/release_model_arrays.h"
#include "output/restart_file.h"
#include "support/dimension_setup.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Sets every element of every item to a value of its own (or sums them).
struct Planter {
  double next = 1.0;
  void record(int) {}
  template <class T>
  void plant(T& v) {
    if constexpr (std::is_same_v<T, bool>)
      v = static_cast<int64_t>(next) % 3 == 0;
    else
      v = static_cast<T>(next);
    next += 1.0;
  }
  template <class T, int N>
  void operator()(const char*, Array<T, N>& a) {
    for (T& v : a) plant(v);
  }
  template <class T>
  void operator()(const char*, T& v) {
    plant(v);
  }
};

struct Collector {
  std::vector<double> values;
  void record(int) {}
  template <class T, int N>
  void operator()(const char*, Array<T, N>& a) {
    for (T& v : a) values.push_back(static_cast<double>(v));
  }
  template <class T>
  void operator()(const char*, T& v) {
    values.push_back(static_cast<double>(v));
  }
};

struct Zeroer {
  void record(int) {}
  template <class T, int N>
  void operator()(const char*, Array<T, N>& a) {
    a.fill(T{});
  }
  template <class T>
  void operator()(const char*, T& v) {
    v = T{};
  }
};

void allocate_small_model(int segments) {
  DimensionTuple d = one_of_each();
  d.segments = segments;
  d.layers = 4;
  d.branches = 2;
  d.waterbodies = 1;
  set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  allocate_model_arrays();
  ASSOCIATE_NAMED_VIEWS();
}

TEST(RestartFile, EveryItemSurvivesAWriteAndARead) {
  ScratchDir dir;
  allocate_small_model(6);
  // The zooplankton view repeats positions of the concentrations: plant the
  // concentrations last so that both records agree, as in a real run.
  Planter p;
  visit_restart_records(p);
  Collector before;
  visit_restart_records(before);
  WRITE_RESTART("rso.opt");
  ASSERT_FALSE(ERROR_STOP);

  // Framing: 16 records, each its data between two equal byte counts.
  const std::string bytes = read_file("rso.opt");
  std::size_t at = 0;
  int records = 0;
  while (at < bytes.size()) {
    int32_t lead = 0, trail = 0;
    std::memcpy(&lead, bytes.data() + at, 4);
    ASSERT_GE(lead, 0);
    std::memcpy(&trail, bytes.data() + at + 4 + static_cast<std::size_t>(lead), 4);
    EXPECT_EQ(lead, trail);
    at += 8 + static_cast<std::size_t>(lead);
    ++records;
  }
  EXPECT_EQ(records, RESTART_RECORD_COUNT);
  EXPECT_EQ(at, bytes.size());

  Zeroer z;
  visit_restart_records(z);
  RESTART_IN_FILE = "rso.opt";
  READ_RESTART_INPUT();
  Collector after;
  visit_restart_records(after);
  EXPECT_EQ(after.values, before.values);
  units::close_all();
  RELEASE_MODEL_ARRAYS();
}

TEST(RestartFile, DamagedFilesAreRefusedNamingRecordBytesAndItem) {
  ScratchDir dir;
  allocate_small_model(6);
  WRITE_RESTART("rso.opt");
  const std::string whole = read_file("rso.opt");
  RELEASE_MODEL_ARRAYS();

  auto refusal = [](const std::string& file_text, int segments) {
    write_file("rso.opt", file_text);
    allocate_small_model(segments);
    RESTART_IN_FILE = "rso.opt";
    std::string message;
    try {
      READ_RESTART_INPUT();
    } catch (const InputError& e) {
      message = e.message();
    }
    EXPECT_FALSE(units::is_open(RESTART_IN_UNIT));
    RELEASE_MODEL_ARRAYS();
    return message;
  };
  // Record 1 of this run: 4 integer scalars, the profile counts, CMBRT (29
  // constituents x 2 branches), ZMIN, IZMIN and two reals: 16 + 4 + 464 + 8 + 4 + 16 = 512 bytes.
  EXPECT_EQ(refusal(whole.substr(0, 100), 6),
            "Input error in rso.opt, record 1, bytes 101-516, CMBRT: the file ends inside this record");
  EXPECT_EQ(refusal("", 6), "Input error in rso.opt, record 1, bytes 1-4, NIT: the file ends before this record");
  // Written with 6 segments, read by a run of 7: the first segment-sized record is 9.
  const std::string other = refusal(whole, 7);
  EXPECT_NE(other.find("Input error in rso.opt, record 9, bytes "), std::string::npos) << other;
  EXPECT_NE(other.find("the file was written by a run of other dimensions"), std::string::npos) << other;
  std::filesystem::remove("rso.opt");
  allocate_small_model(6);
  RESTART_IN_FILE = "rso.opt";
  try {
    READ_RESTART_INPUT();
    ADD_FAILURE() << "a missing restart file must be refused";
  } catch (const InputError& e) {
    EXPECT_EQ(e.message(), "Input error in rso.opt, RESTART_IN_FILE: the restart file cannot be opened");
  }
  RELEASE_MODEL_ARRAYS();
}

std::map<std::string, std::string> time_series_files() {
  std::map<std::string, std::string> files;
  for (const auto& f : std::filesystem::directory_iterator("."))
    if (f.path().filename().string().rfind("tsr_", 0) == 0)
      files[f.path().filename().string()] = read_file(f.path().string());
  return files;
}

// Arrays that the step reads but the time-series files do not show, as they
// stand after the last step of a run.
std::vector<std::vector<double>>& final_state() {
  static std::vector<std::vector<double>> state;
  return state;
}
void keep_final_state() {
  END_OF_STEP_UPDATE();
  if (!END_OF_RUN) return;
  auto& s = final_state();
  s.clear();
  auto keep = [&](const auto& a) { s.emplace_back(a.begin(), a.end()); };
  keep(PRESSURE_RATIO);
  keep(VERTICAL_SPACING_RATIO);
  keep(VERTICAL_CURVATURE_WEIGHT_CENTRE);
  keep(LAYER_CENTRE_DISTANCE);
  keep(LAYER_BOTTOM_DEPTH);
  keep(CELL_AREA);
  keep(FACE_AREA);
  keep(SURFACE_LAYER_MEAN_WIDTH);
  keep(H2);
  keep(U);
  keep(T2);
}

TEST(CaseRestart, StoppedAndRestartedRunEndsLikeAnUninterruptedOne) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  std::map<std::string, std::string> whole_run;
  std::vector<std::vector<double>> whole_state;
  int32_t whole_nit = 0;
  double whole_jday = 0.0;
  for (int variant = 0; variant < 2; ++variant) {
    ScratchDir dir;
    for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
      std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
    run_operations() = default_run_operations();
    RESTART_REQUESTED = false;
    STOP_REQUESTED = false;
    if (variant == 1) {
      // Stop after the 200th step, then press Restart.
      run_operations().end_of_step_update = [] {
        END_OF_STEP_UPDATE();
        if (NIT == 200) STOP_REQUESTED = true;
      };
      Dialog first;
      RUN_MODEL(&first);
      ASSERT_EQ(STATUS_TEXT.trimmed(), "Execution stopped at 08:00:00 on 12/21/26");
      ASSERT_EQ(NIT, 200);
      run_operations() = default_run_operations();
      STOP_REQUESTED = false;
      RESTART_REQUESTED = true;
    }
    run_operations().end_of_step_update = keep_final_state;
    Dialog dialog;
    RUN_MODEL(&dialog);
    EXPECT_EQ(STATUS_TEXT.trimmed(), "Normal termination at 08:00:00 on 12/21/26");
    EXPECT_EQ(units::open_count(), 0);
    EXPECT_EQ(arrays_allocated(), 0);
    if (variant == 0) {
      whole_run = time_series_files();
      whole_nit = NIT;
      whole_jday = JDAY;
      whole_state = final_state();
      ASSERT_FALSE(whole_run.empty());
    } else {
      EXPECT_EQ(NIT, whole_nit);
      EXPECT_EQ(JDAY, whole_jday);
      EXPECT_EQ(time_series_files(), whole_run);
      // Bit for bit, the fields the files round included.
      EXPECT_EQ(final_state(), whole_state);
    }
  }
  RESTART_REQUESTED = false;
  run_operations() = default_run_operations();
  fix_clock_for_tests(std::nullopt);
}

}  // namespace
}  // namespace tv
