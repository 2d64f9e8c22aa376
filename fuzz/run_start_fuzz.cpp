// Fuzz target of the start and the end of a run: any text as tv_con.npt goes
// through the run driver (input, initialisation, restart file, output files)
// and, instead of a first step, straight to the end of the run with its
// statistics and release. Every input must end in "Normal termination" or an
// error text with its reason in tv.err, never a crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/run_state.h"
#include "fuzz_case.h"
#include "driver/run_model.h"
#include "output/output_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tv_fuzz::enter_work_directory();
  // The files of the example case too, its graph.npt in place of the smallest
  // case's, so that inputs near it run on into its time-varying inputs.
  for (const auto& entry : std::filesystem::directory_iterator(TV_EXAMPLE_CASE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "tv_con.npt") continue;
    std::filesystem::copy_file(entry.path(), name, std::filesystem::copy_options::overwrite_existing);
  }
  tv::RunOperations& ops = tv::run_operations();
  ops.open_output_files = [] {
    tv::OPEN_OUTPUT_FILES();
    tv::END_OF_RUN = true;
  };
  ops.show_run_end = [](tv::Dialog*, const tv::Text<72>&, int) {};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  tv_fuzz::write("tv_con.npt", std::string(reinterpret_cast<const char*>(data), size));
  tv::STATUS_TEXT = "";
  tv::RUN_MODEL(nullptr);
  if (tv::STATUS_TEXT.blank()) std::abort();  // every run ends with its status text
  // To see how far a given input runs: TV_FUZZ_SHOW_STATUS=1 run_start_fuzz FILE
  if (std::getenv("TV_FUZZ_SHOW_STATUS")) std::fprintf(stderr, "%s\n", tv::STATUS_TEXT.trimmed().c_str());
  return 0;
}
