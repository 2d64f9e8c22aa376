// Fuzz target of the input reader: any text as tv_con.npt must be read to its
// end or refused with an input error, never crash, hang, leak or touch memory
// outside its arrays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "common/units.h"
#include "fuzz_case.h"
#include "input/read_input.h"
#include "output/release_model_arrays.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tv_fuzz::enter_work_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  tv_fuzz::write("tv_con.npt", std::string(reinterpret_cast<const char*>(data), size));
  if (!tv::units::open(tv::CONTROL_UNIT, "tv_con.npt", tv::FileMode::read)) std::abort();
  try {
    tv::READ_INPUT();
  } catch (const tv::InputError&) {
    // a refused input is the reader's answer to a malformed file
  }
  tv::units::close_all();
  tv::RELEASE_MODEL_ARRAYS();
  return 0;
}
