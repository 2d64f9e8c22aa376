// Test entry: floating-point traps in debug builds, so that a NaN or an
// infinity fails the test that made it.
#include <gtest/gtest.h>

#ifdef TV_FP_TRAPS
#include <cfenv>
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef TV_FP_TRAPS
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#endif
  return RUN_ALL_TESTS();
}
