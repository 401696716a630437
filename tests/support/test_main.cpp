/*
 * Test entry point: parses gMock flags, names the program, runs all tests.
 */
#include <gmock/gmock.h>

#include "core/common/error.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  mw::SetProgramName("MwBuilder");
  return RUN_ALL_TESTS();
}
