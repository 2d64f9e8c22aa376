// Record 17 of the restart file: a run with plants keeps its plant columns,
// layer concentrations, surface flags, plant-free cell volumes and plant
// balance across a restart, the copies that a rejected step restores take the
// restored plants, and a file without the record is refused by such a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "common/control_scalars.h"
#include "common/errors.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/units.h"
#include "driver/restart_input.h"
#include "output/release_model_arrays.h"
#include "output/restart_file.h"
#include "output/restart_records.h"
#include "support/dimension_setup.h"
#include "support/hydro_run.h"
#include "support/restart_cases.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// A small model with one macrophyte group whose restored scalars pass the
// reader's range checks.
void allocate_plant_model() {
  DimensionTuple d = one_of_each();
  d.segments = 6;
  d.layers = 4;
  set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  allocate_model_arrays();
  ASSOCIATE_NAMED_VIEWS();
  BRANCH_UP_SEGMENT(1) = 2;
  BRANCH_DOWN_SEGMENT(1) = 5;
  DLT_INTERVAL = DLT_DATE_COUNT = KINETICS_INTERVAL = 1;
  WATERBODY_SURFACE_LAYER.fill(2);
  KTI.fill(2);
  SAVED_SEGMENT_SURFACE_LAYER.fill(2);
  KMIN = IMIN = 1;
  NIT = 100;
  DLT = DLT_STABLE = 60.0;
  JDAY = ELAPSED_SECONDS = 0.0;
  MACROPHYTES_ON = false;
}

// Frame counts of every record of a file.
std::vector<int32_t> record_lengths(const std::string& bytes) {
  std::vector<int32_t> lengths;
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    int32_t lead = 0;
    std::memcpy(&lead, bytes.data() + at, 4);
    lengths.push_back(lead);
    at += 8 + static_cast<std::size_t>(lead);
  }
  return lengths;
}

template <class A>
void plant(A& a, double first) {
  double v = first;
  for (auto& x : a) {
    x = static_cast<typename A::value_type>(v);
    v += 0.25;
  }
}

template <class A>
std::string bytes_of(const A& a) {
  return std::string(reinterpret_cast<const char*>(a.data()), static_cast<std::size_t>(a.size()) * sizeof(*a.data()));
}

TEST(RestartPlants, APlantRunKeepsItsPlantsBitForBit) {
  ScratchDir dir;
  allocate_plant_model();
  MACROPHYTES_ON = true;
  plant(MACROPHYTE_COLUMN_MASS, 1.0 / 3.0);
  plant(MACROPHYTE_COLUMN_CONCENTRATION, 2.0 / 7.0);
  plant(MACROPHYTE_COLUMN_TOTAL_CONCENTRATION, 5.0 / 9.0);
  plant(MAC, 3.0 / 11.0);
  for (int i = 1; i <= NSEGMENTS; ++i) MACROPHYTE_COLUMN_AT_SURFACE(i) = i % 2 == 0;
  plant(MACROPHYTE_CELL_VOLUME, 1000.0 / 3.0);
  plant(MACMBRT, -4.0 / 13.0);
  const std::string mass = bytes_of(MACROPHYTE_COLUMN_MASS), conc = bytes_of(MACROPHYTE_COLUMN_CONCENTRATION),
                    total = bytes_of(MACROPHYTE_COLUMN_TOTAL_CONCENTRATION), mac = bytes_of(MAC),
                    surface = bytes_of(MACROPHYTE_COLUMN_AT_SURFACE), volume = bytes_of(MACROPHYTE_CELL_VOLUME),
                    balance = bytes_of(MACMBRT);
  WRITE_RESTART("rso.opt");
  ASSERT_FALSE(ERROR_STOP);
  const std::vector<int32_t> lengths = record_lengths(read_file("rso.opt"));
  // 1-16, the plants, then 18-20.
  ASSERT_EQ(lengths.size(), 20u);
  // Columns x layers x segments x groups: three 8-byte arrays of 4 x 4 x 6 and
  // MAC of 4 x 6; the flags in 4 bytes, the cell volumes, the balance of one branch.
  EXPECT_EQ(lengths[16], 8 * 96 * 2 + 8 * 96 + 8 * 24 + 4 * 6 + 8 * 24 + 8 * 1);

  MACROPHYTE_COLUMN_MASS.fill(0.0);
  MACROPHYTE_COLUMN_CONCENTRATION.fill(0.0);
  MACROPHYTE_COLUMN_TOTAL_CONCENTRATION.fill(0.0);
  MAC.fill(0.0);
  MACROPHYTE_COLUMN_AT_SURFACE.fill(false);
  MACROPHYTE_CELL_VOLUME.fill(0.0);
  MACMBRT.fill(0.0);
  RESTART_IN_FILE = "rso.opt";
  READ_RESTART_INPUT();
  EXPECT_TRUE(bytes_of(MACROPHYTE_COLUMN_MASS) == mass);
  EXPECT_TRUE(bytes_of(MACROPHYTE_COLUMN_CONCENTRATION) == conc);
  EXPECT_TRUE(bytes_of(MACROPHYTE_COLUMN_TOTAL_CONCENTRATION) == total);
  EXPECT_TRUE(bytes_of(MAC) == mac);
  EXPECT_TRUE(bytes_of(MACROPHYTE_COLUMN_AT_SURFACE) == surface);
  EXPECT_TRUE(bytes_of(MACROPHYTE_CELL_VOLUME) == volume);
  EXPECT_TRUE(bytes_of(MACMBRT) == balance);
  // A step rejected at once starts again from the restored plants.
  EXPECT_TRUE(bytes_of(MACROPHYTE_COLUMN_MASS_SAVED) == mass);
  EXPECT_TRUE(bytes_of(MACROPHYTE_COLUMN_CONCENTRATION_SAVED) == conc);
  EXPECT_TRUE(bytes_of(MACROPHYTE_CONCENTRATION_SAVED) == mac);
  MACROPHYTES_ON = false;
  units::close_all();
  RELEASE_MODEL_ARRAYS();
}

TEST(RestartPlants, ARunWithoutPlantsWritesSixteenRecordsAndAPlantRunRefusesThem) {
  ScratchDir dir;
  allocate_plant_model();
  plant(MACROPHYTE_COLUMN_MASS, 1.0);
  WRITE_RESTART("rso.opt");
  const std::string file = read_file("rso.opt");
  // Sixteen records and no plant record, then 18-20.
  const std::vector<int32_t> lengths = record_lengths(file);
  ASSERT_EQ(lengths.size(), 19u);
  // The plants of such a run are not in its file: the same file as with none.
  MACROPHYTE_COLUMN_MASS.fill(0.0);
  WRITE_RESTART("rso0.opt");
  EXPECT_TRUE(read_file("rso0.opt") == file);

  // A plant run refuses it by what record 18 says it was written with; a file
  // of the earlier version, the sixteen records alone, by its missing record 17.
  std::size_t sixteen = 0;
  for (std::size_t r = 0; r < 16; ++r) sixteen += 8 + static_cast<std::size_t>(lengths[r]);
  // Record 18 is the seventeenth in this file; the plant switch is its last item.
  const std::size_t switch_at = sixteen + 4 + static_cast<std::size_t>(lengths[16]) - 4;
  write_file("rso16.opt", file.substr(0, sixteen));
  MACROPHYTES_ON = true;
  auto refusal = [](const char* name) {
    RESTART_IN_FILE = name;
    std::string message;
    try {
      READ_RESTART_INPUT();
    } catch (const InputError& e) {
      message = e.message();
    }
    return message;
  };
  EXPECT_EQ(refusal("rso.opt"), "Input error in rso.opt, record 18, bytes " + std::to_string(switch_at + 1) + "-" +
                                    std::to_string(switch_at + 4) +
                                    ", MACROPHYTES_ON: the file was written by a run without macrophytes; this "
                                    "control file computes them");
  const std::string at = std::to_string(sixteen + 1) + "-" + std::to_string(sixteen + 4);
  EXPECT_EQ(refusal("rso16.opt"), "Input error in rso16.opt, record 17, bytes " + at +
                                      ", MACROPHYTE_COLUMN_MASS: the file ends before this record");
  MACROPHYTES_ON = false;
  units::close_all();
  RELEASE_MODEL_ARRAYS();
}


// The plant state of a run, as bytes.
std::string plant_bytes() {
  return bytes_of(MACROPHYTE_COLUMN_MASS) + bytes_of(MACROPHYTE_COLUMN_CONCENTRATION) +
         bytes_of(MACROPHYTE_COLUMN_TOTAL_CONCENTRATION) + bytes_of(MAC) + bytes_of(MACROPHYTE_COLUMN_AT_SURFACE) +
         bytes_of(MACROPHYTE_CELL_VOLUME) + bytes_of(MACMBRT);
}

struct PlantRun {
  std::string status, written, read, initialised;
  std::vector<double> final_surface;
};

// The moving channel with one macrophyte group rooted at 0.05 g/m^3; stopped by
// the user after the first step that reaches stop_day, or continued from
// rso.opt by Restart.
PlantRun plant_run(double stop_day, bool restart) {
  PlantRun r;
  run_operations() = default_run_operations();
  RunOperations& ops = run_operations();
  if (stop_day > 0.0)
    call_after(ops.end_of_step_update, [stop_day] {
      if (JDAY >= stop_day) STOP_REQUESTED = true;
    });
  ops.write_restart = [&r, inner = ops.write_restart](const std::string& name) {
    r.written = plant_bytes();
    inner(name);
  };
  call_after(ops.read_restart, [&r] { r.read = plant_bytes(); });
  call_after(ops.initialize_model, [&r] { r.initialised = plant_bytes(); });
  ops.finish_run = [&r, inner = ops.finish_run] {
    r.final_surface.assign(ELWS.begin(), ELWS.end());
    inner();
  };
  STOP_REQUESTED = false;
  RESTART_REQUESTED = restart;
  Dialog dialog;
  RUN_MODEL(&dialog);
  RESTART_REQUESTED = STOP_REQUESTED = false;
  run_operations() = default_run_operations();
  r.status = STATUS_TEXT.trimmed();
  ERROR_STOP = false;
  return r;
}

TEST(CaseRestartPlants, AStoppedPlantRunRestartsWithItsPlants) {
  ScratchDir dir;
  MovingChannel c = moving_channel(1.0, 8.0, 100.0);
  ControlFile& f = c.hydro.control;
  f.set(3, 1, 6, "1");
  f.set(94, 1, 1, "      ON");
  f.line(125, 1, data_line("MACROPHY", {"      ON"}));
  f.line(127, 1, data_line("MAC INI", {"0.05"}));
  c.write();
  const PlantRun whole = plant_run(0.0, false);
  ASSERT_TRUE(normal_termination(whole.status)) << whole.status << read_file("tv.err");
  const PlantRun stopped = plant_run(5.0, false);
  ASSERT_EQ(stopped.status.rfind("Execution stopped at ", 0), 0u) << stopped.status;
  ASSERT_FALSE(stopped.written.empty());
  const PlantRun restarted = plant_run(0.0, true);
  ASSERT_TRUE(normal_termination(restarted.status)) << restarted.status;
  EXPECT_TRUE(restarted.read == stopped.written);
  EXPECT_TRUE(restarted.initialised == stopped.written);
  // How far the restarted run ends from the uninterrupted one.
  double departure = 0.0;
  for (std::size_t n = 0; n < whole.final_surface.size(); ++n)
    departure = std::max(departure, std::fabs(whole.final_surface[n] - restarted.final_surface[n]));
  std::printf("restarted plant run: largest water-surface difference at the end %.3e m\n", departure);
}

}  // namespace
}  // namespace tv
