// The restart file: every item survives a write and a read, the framing is
// the documented one, a damaged file is refused with its record, bytes and
// item, and a run stopped and restarted ends where an uninterrupted run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>

#include "common/clock.h"
#include "common/control_scalars.h"
#include "common/errors.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/restart_codec.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/units.h"
#include "driver/end_of_step_update.h"
#include "driver/restart_input.h"
#include "driver/run_model.h"
#include "output/release_model_arrays.h"
#include "output/restart_file.h"
#include "output/restart_records.h"
#include "support/dimension_setup.h"
#include "support/example_restart.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Sets every element of every item to a value of its own (or sums them).
// Records 18 (what the file was written with: the dimensions) and 19 (put in
// place after the initialisation) are left to the tests of whole runs.
bool restored_by_the_reader(int record) { return record < RESTART_IDENTITY_RECORD; }

struct Planter {
  double next = 1.0;
  int current = 0;
  void record(int r) { current = r; }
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
    if constexpr (std::is_arithmetic_v<T>)
      if (restored_by_the_reader(current))
        for (T& v : a) plant(v);
  }
  template <class T>
  void operator()(const char*, T& v) {
    if constexpr (std::is_arithmetic_v<T>)
      if (restored_by_the_reader(current)) plant(v);
  }
};

struct Collector {
  std::vector<double> values;
  int current = 0;
  void record(int r) { current = r; }
  template <class T, int N>
  void operator()(const char*, Array<T, N>& a) {
    if constexpr (std::is_arithmetic_v<T>)
      if (restored_by_the_reader(current))
        for (T& v : a) values.push_back(static_cast<double>(v));
  }
  template <class T>
  void operator()(const char*, T& v) {
    if constexpr (std::is_arithmetic_v<T>)
      if (restored_by_the_reader(current)) values.push_back(static_cast<double>(v));
  }
};

struct Zeroer {
  int current = 0;
  void record(int r) { current = r; }
  template <class T, int N>
  void operator()(const char*, Array<T, N>& a) {
    if (restored_by_the_reader(current)) a.fill(T{});
  }
  template <class T>
  void operator()(const char*, T& v) {
    if (restored_by_the_reader(current)) v = T{};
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

// The checksum is the CRC-32 of zlib and PNG: the check value of the nine
// digits, and over a buffer of every length up to 100 bytes and every split
// of it into two calls, the value of the bytewise definition.
TEST(RestartFile, ChecksumIsTheCrc32OfZlibOverAnyLengthAndSplit) {
  EXPECT_EQ(restart_crc32(0, "123456789", 9), 0xCBF43926u);
  EXPECT_EQ(restart_crc32(0, "", 0), 0u);
  auto bitwise = [](const unsigned char* b, int n) {
    uint32_t c = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) {
      c ^= b[i];
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
  };
  unsigned char buf[100];
  uint32_t x = 12345u;
  for (unsigned char& b : buf) b = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 24);
  const char* p = reinterpret_cast<const char*>(buf);
  for (int n = 0; n <= 100; ++n) {
    const uint32_t whole = bitwise(buf, n);
    ASSERT_EQ(restart_crc32(0, p, n), whole) << n;
    for (int m = 0; m <= n; ++m) ASSERT_EQ(restart_crc32(restart_crc32(0, p, m), p + m, n - m), whole) << n << " " << m;
  }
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

  // Framing: 16 records and 18-20 (no plant record 17), each its data
  // between two equal byte counts.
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
  EXPECT_EQ(records, 19);  // a run without plants
  EXPECT_EQ(at, bytes.size());

  Zeroer z;
  visit_restart_records(z);
  RESTART_IN_FILE = "rso.opt";
  // The planted values are no valid state: they are refused after every
  // record has been read.
  try {
    READ_RESTART_INPUT();
  } catch (const InputError& e) {
    EXPECT_NE(e.message().find(" is not "), std::string::npos) << e.message();
  }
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
  // Written with 6 segments, read by a run of 7: record 18 says so; a file of
  // the earlier version (its first sixteen records) is refused at its first
  // segment-sized record, 9.
  const std::string other = refusal(whole, 7);
  EXPECT_NE(other.find("Input error in rso.opt, record 18, bytes "), std::string::npos) << other;
  EXPECT_NE(other.find("NSEGMENTS: the file was written with NSEGMENTS = 6 where this control file gives 7"),
            std::string::npos)
      << other;
  std::size_t sixteen = 0;
  for (int r = 0; r < 16; ++r) {
    int32_t n = 0;
    std::memcpy(&n, whole.data() + sixteen, 4);
    sixteen += 8 + static_cast<std::size_t>(n);
  }
  const std::string earlier = refusal(whole.substr(0, sixteen), 7);
  EXPECT_NE(earlier.find("Input error in rso.opt, record 9, bytes "), std::string::npos) << earlier;
  EXPECT_NE(earlier.find("the file was written by a run of other dimensions"), std::string::npos) << earlier;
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

// Record sizes from the dimensions, W waterbodies, B branches, S segments, L
// layers, C constituents, E epiphyton and Z zooplankton groups, as the item
// table of the file gives them (4-byte integers and logicals, 8-byte reals).
std::vector<int64_t> record_sizes_from_dimensions(int64_t W, int64_t B, int64_t S, int64_t L, int64_t C, int64_t E,
                                                  int64_t Z) {
  const int64_t LS = L * S;
  return {
      32 + 16 * W + 8 * C * B,                       // 1: counts, profile counts, CMBRT, ZMIN, IZMIN, CPU times
      16 + 28 * W,                                   // 2: schedule indices
      68 + 8 * W,                                    // 3: time and time-step state
      24 + 56 * W,                                   // 4: next output days
      80 * B + 16 * W,                               // 5: volume balance
      80 * B,                                        // 6: heat balance
      16 * B + 40 * L * B + 16 * L * C * B,          // 7: head boundaries
      24 * B,                                        // 8: energy totals
      24 * S + 24 * LS,                              // 9: surface and layer geometry
      4 * W + 16 * S,                                // 10: surface layers
      12 * S + 4 + 8 * B,                            // 11: ice, kinetics interval, outflows
      56 * LS,                                       // 12: velocities, viscosity, limit counts
      16 * LS + 32 * LS * C + 8 * LS * E + 8 * LS + 960 * LS,  // 13: temperature, constituents, fluxes
      24 * LS + 8 * LS * Z + 184 * LS,               // 14: sediments, zooplankton, derived values
      8 * LS,                                        // 15: sediment decay rate
      24 * LS,                                       // 16: turbulence
  };
}

// The data sizes of the records of a file, in order.
std::vector<int64_t> framed_record_sizes(const std::string& bytes) {
  std::vector<int64_t> sizes;
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    int32_t lead = 0;
    std::memcpy(&lead, bytes.data() + at, 4);
    sizes.push_back(lead);
    at += 8 + static_cast<std::size_t>(lead);
  }
  return sizes;
}

TEST(RestartFile, WriteReadWriteGivesTheSameBytesInRecordsSizedByTheDimensions) {
  ScratchDir dir;
  DimensionTuple d = one_of_each();
  d.waterbodies = 2;
  d.branches = 3;
  d.segments = 9;
  d.layers = 5;
  d.epiphyton = 2;
  d.zooplankton = 2;
  set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  allocate_model_arrays();
  ASSOCIATE_NAMED_VIEWS();
  Planter p;
  visit_restart_records(p);
  WRITE_RESTART("rso.opt");
  Zeroer z;
  visit_restart_records(z);
  RESTART_IN_FILE = "rso.opt";
  // The planted values are no valid state: the records are read whole before
  // the values are refused.
  try {
    READ_RESTART_INPUT();
  } catch (const InputError& e) {
    EXPECT_NE(e.message().find(" is not "), std::string::npos) << e.message();
  }
  WRITE_RESTART("rso2.opt");
  ASSERT_FALSE(ERROR_STOP);
  const std::string first = read_file("rso.opt"), second = read_file("rso2.opt");
  EXPECT_EQ(first, second);

  // 22 fixed constituents, one generic, one solid, three CBOD, one algal
  // group and two zooplankton groups. After the sixteen: record 18, fourteen
  // integers, the 30 option words of the state variables and the plant
  // switch; 19, the carried state; 20, the mark, the count and 18 pairs of
  // record number and checksum, and its own checksum.
  std::vector<int64_t> expected = record_sizes_from_dimensions(2, 3, 9, 5, 30, 2, 2);
  const std::vector<int64_t> sizes = framed_record_sizes(first);
  ASSERT_EQ(sizes.size(), 19u);
  expected.push_back(14 * 4 + 30 * 8 + 4);
  expected.push_back(sizes[17]);
  expected.push_back(12 + 18 * 8);
  EXPECT_EQ(sizes, expected);
  int64_t total = 0;
  for (int64_t n : expected) total += n + 8;
  EXPECT_EQ(static_cast<int64_t>(first.size()), total);
  EXPECT_FALSE(exists("rso.opt.tmp"));
  EXPECT_FALSE(exists("rso2.opt.tmp"));
  units::close_all();
  RELEASE_MODEL_ARRAYS();
}

// A state that the reader's range checks accept.
void make_state_readable() {
  DLT = 60.0;
  DLT_INTERVAL = 1;
  KINETICS_INTERVAL = 1;
  KMIN = 1;
  IMIN = 1;
  WATERBODY_SURFACE_LAYER.fill(2);
  KTI.fill(2);
  SAVED_SEGMENT_SURFACE_LAYER.fill(2);
}

TEST(RestartFile, EverySingleByteChangeIsRefused) {
  ScratchDir dir;
  allocate_small_model(6);
  make_state_readable();
  if (DLT_DATE_COUNT < 1) DLT_DATE_COUNT = 1;
  WRITE_RESTART("rso.opt");
  const std::string good = read_file("rso.opt");
  auto read = [](const std::string& bytes) {
    write_file("rso.opt", bytes);
    RESTART_IN_FILE = "rso.opt";
    try {
      READ_RESTART_INPUT();
    } catch (const InputError& e) {
      return e.message();
    }
    return std::string();
  };
  ASSERT_EQ(read(good), "");
  // Bytes spread over the whole file, and every byte of its last 200 (the
  // end of record 19 and the checksum record), each changed in one bit.
  std::vector<std::size_t> places;
  for (std::size_t at = 0; at < good.size(); at += good.size() / 100 + 1) places.push_back(at);
  for (std::size_t at = good.size() > 200 ? good.size() - 200 : 0; at < good.size(); ++at) places.push_back(at);
  int accepted = 0;
  for (std::size_t at : places) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x04);
    const std::string message = read(bad);
    if (message.empty()) {
      ++accepted;
      ADD_FAILURE() << "a change of byte " << at + 1 << " was read without complaint";
    } else {
      EXPECT_EQ(message.rfind("Input error in rso.opt, record ", 0), 0u) << message;
    }
    EXPECT_FALSE(units::is_open(RESTART_IN_UNIT));
  }
  EXPECT_EQ(accepted, 0);
  units::close_all();
  RELEASE_MODEL_ARRAYS();
}

TEST(RestartFile, AWriteRemovesTheTemporariesThatKilledWritesLeft) {
  ScratchDir dir;
  allocate_small_model(6);
  // Two writes killed before their rename, and files that are no such leftover.
  write_file("rso12.opt.tmp", "half a file");
  write_file("rso.opt.tmp", "half a file");
  write_file("notes.opt.tmp", "kept");
  write_file("rso12.opt", "kept");
  std::filesystem::create_directory("rso30.opt.tmp");
  WRITE_RESTART("rso.opt");
  ASSERT_FALSE(ERROR_STOP);
  EXPECT_FALSE(exists("rso12.opt.tmp"));
  EXPECT_FALSE(exists("rso.opt.tmp"));
  EXPECT_TRUE(exists("rso.opt"));
  EXPECT_EQ(read_file("notes.opt.tmp"), "kept");
  EXPECT_EQ(read_file("rso12.opt"), "kept");
  EXPECT_TRUE(std::filesystem::is_directory("rso30.opt.tmp"));
  units::close_all();
  RELEASE_MODEL_ARRAYS();
}

TEST(RestartFile, FailedWriteLeavesTheEarlierFileAndNoTemporaryAndIsAModelError) {
  struct Case {
    const char* directory;  // what stands in the way
    const char* tv_err;
  };
  const Case cases[] = {
      {"rso.opt.tmp",
       "Could not write the restart file rso.opt: the temporary file rso.opt.tmp could not be created (Is a "
       "directory)"},
      {"rso.opt",
       "Could not write the restart file rso.opt: the temporary file rso.opt.tmp could not be renamed to rso.opt "
       "(Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    ScratchDir dir;
    allocate_small_model(6);
    const bool over_target = std::string(c.directory) == "rso.opt";
    std::string earlier;
    if (!over_target) {
      WRITE_RESTART("rso.opt");
      earlier = read_file("rso.opt");
      ASSERT_FALSE(earlier.empty());
    }
    std::filesystem::create_directory(c.directory);
    NIT = 99;  // a state of its own that must not reach the file
    ERROR_STOP = false;
    WRITE_RESTART("rso.opt");
    EXPECT_TRUE(ERROR_STOP);
    EXPECT_EQ(STATUS_TEXT.trimmed(), "Runtime error - see tv.err");
    units::close_all();
    EXPECT_EQ(read_file("tv.err"), std::string(c.tv_err) + "\n");
    if (over_target) {
      EXPECT_TRUE(std::filesystem::is_directory("rso.opt"));
      EXPECT_FALSE(exists("rso.opt.tmp"));
    } else {
      EXPECT_EQ(read_file("rso.opt"), earlier);
      EXPECT_TRUE(std::filesystem::is_directory("rso.opt.tmp"));  // not ours: left standing
    }
    EXPECT_FALSE(units::is_open(RESTART_OUT_UNIT));
    ERROR_STOP = false;
    RELEASE_MODEL_ARRAYS();
  }
}

// A disk that takes no byte of the file: the write is a model error, the
// earlier file stays and the temporary (here a link to the full device) goes.
TEST(RestartFile, AWriteTheDiskRefusesIsAModelErrorAndReplacesNothing) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ScratchDir dir;
  allocate_small_model(6);
  WRITE_RESTART("rso.opt");
  const std::string earlier = read_file("rso.opt");
  ASSERT_FALSE(earlier.empty());
  std::filesystem::create_symlink("/dev/full", "rso.opt.tmp");
  ERROR_STOP = false;
  WRITE_RESTART("rso.opt");
  EXPECT_TRUE(ERROR_STOP);
  units::close_all();
  EXPECT_EQ(read_file("tv.err"),
            "Could not write the restart file rso.opt: the temporary file rso.opt.tmp could not be written (No space "
            "left on device)\n");
  EXPECT_EQ(read_file("rso.opt"), earlier);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("rso.opt.tmp")));
  ERROR_STOP = false;
  RELEASE_MODEL_ARRAYS();
}

// A state whose checked values are all valid for a grid of two branches of
// one segment each (segments 1-3 and 4-6) in 4 layers, one time-step interval.
void valid_restored_state() {
  allocate_small_model(6);
  BRANCH_UP_SEGMENT(1) = 2;
  BRANCH_DOWN_SEGMENT(1) = 2;
  BRANCH_UP_SEGMENT(2) = 5;
  BRANCH_DOWN_SEGMENT(2) = 5;
  DLT_DATE_COUNT = 1;
  DLT_INTERVAL = 1;
  KINETICS_INTERVAL = 1;
  WATERBODY_SURFACE_LAYER(1) = 2;
  KTI.fill(2);
  SAVED_SEGMENT_SURFACE_LAYER.fill(2);
  KMIN = 1;
  IMIN = 1;
  NIT = 0;
  JDAY = 5.0;
  ELAPSED_SECONDS = 0.0;
  DLT = 10.0;
  DLT_STABLE = 0.0;
}

TEST(RestartFile, RestoredValuesOutsideTheirRangeAreRefusedNamingTheirBytes) {
  // Byte positions for this grid: record 1 holds 512 bytes, 2: 44, 3: 76, 4:
  // 80, 5: 176, 6: 160, 7: 4064, 8: 48, 9: 720, 10: 100; each record adds 8
  // bytes of framing, so the data of records 1, 2, 3, 10 and 11 start at
  // bytes 5, 525, 577, 5957 and 6065.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::function<void()> spoil;
    const char* message;
  };
  const Case cases[] = {
      {[] { DLT_INTERVAL = 3; }, "record 2, bytes 525-528, DLT_INTERVAL: 3 is not an interval from 1 to DLT_DATE_COUNT = 1"},
      {[] { DLT_INTERVAL = 0; }, "record 2, bytes 525-528, DLT_INTERVAL: 0 is not an interval from 1 to DLT_DATE_COUNT = 1"},
      {[] { KINETICS_INTERVAL = 0; }, "record 11, bytes 6137-6140, KINETICS_INTERVAL: 0 is not an interval of 1 step or more"},
      {[] { WATERBODY_SURFACE_LAYER(1) = 1; },
       "record 10, bytes 5957-5960, WATERBODY_SURFACE_LAYER: 1 of waterbody 1 is not a layer from 2 to NLAYERS-1 = 3"},
      {[] { WATERBODY_SURFACE_LAYER(1) = 4; },
       "record 10, bytes 5957-5960, WATERBODY_SURFACE_LAYER: 4 of waterbody 1 is not a layer from 2 to NLAYERS-1 = 3"},
      {[] { KTI(6) = 0; }, "record 10, bytes 5981-5984, KTI: 0 of segment 6 is not a layer from 1 to NLAYERS = 4"},
      {[] { SAVED_SEGMENT_SURFACE_LAYER(1) = 5; },
       "record 10, bytes 5985-5988, SAVED_SEGMENT_SURFACE_LAYER: 5 of segment 1 is not a layer from 1 to NLAYERS = 4"},
      {[] { KMIN = 0; }, "record 1, bytes 13-16, KMIN: 0 is not a layer from 1 to NLAYERS = 4"},
      {[] { IMIN = 7; }, "record 1, bytes 17-20, IMIN: 7 is not a segment from 1 to NSEGMENTS = 6"},
      {[] { NIT = -1; }, "record 1, bytes 5-8, NIT: -1 is not a step count of 0 or more"},
      {[=] { JDAY = nan; }, "record 3, bytes 577-584, JDAY: nan is not a finite number"},
      {[=] { ELAPSED_SECONDS = -inf; }, "record 3, bytes 589-596, ELAPSED_SECONDS: -inf is not a finite number"},
      {[] { DLT = 0.0; }, "record 3, bytes 605-612, DLT: 0 is not a finite time step above 0 s"},
      {[=] { DLT = nan; }, "record 3, bytes 605-612, DLT: nan is not a finite time step above 0 s"},
      {[=] { DLT_STABLE = inf; }, "record 3, bytes 645-652, DLT_STABLE: inf is not a finite number"},
  };
  ScratchDir dir;
  RESTART_IN_FILE = "rso.opt";
  // The valid state itself is read without complaint.
  valid_restored_state();
  WRITE_RESTART("rso.opt");
  EXPECT_NO_THROW(READ_RESTART_INPUT());
  RELEASE_MODEL_ARRAYS();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    valid_restored_state();
    c.spoil();
    WRITE_RESTART("rso.opt");
    valid_restored_state();  // the checks must see the file's values, not these
    std::string message;
    try {
      READ_RESTART_INPUT();
    } catch (const InputError& e) {
      message = e.message();
    }
    EXPECT_EQ(message, std::string("Input error in rso.opt, ") + c.message);
    EXPECT_FALSE(units::is_open(RESTART_IN_UNIT));
    RELEASE_MODEL_ARRAYS();
  }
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
    std::string control = read_file("tv_con.npt");
    example_for_exact_restart(control);
    example_span(control, 60.0, 91.0);
    write_file("tv_con.npt", control);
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
