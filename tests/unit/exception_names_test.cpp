/*
 * Checks ExceptionName, which maps each listed exception code to a fixed readable name and turns
 * any other value into Unknown followed by the code in &H form.
 */
#include "core/common/exception_names.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(ExceptionNameTest, NamesEveryKnownCodeAndSpellsOutTheRest) {
  struct Case {
    std::uint32_t code;
    const char* name;
  };
  // Zero and 0x1A show the padding to eight digits. 0xC0000007 lies between two known codes and
  // 0xC000013B just past the last one, so matching must be exact rather than by range; 0xFFFFFFFF
  // shows the whole unsigned range is accepted.
  const Case cases[] = {
      {0x80000001u, "Guard Page Violation"},
      {0x80000002u, "Data Type Misalignment"},
      {0x80000003u, "Breakpoint"},
      {0x80000004u, "Single Step"},
      {0xC0000005u, "Access Violation"},
      {0xC0000006u, "In Page Error"},
      {0xC0000008u, "Invalid Handle"},
      {0xC000001Du, "Illegal Instruction"},
      {0xC0000025u, "Non Continuable Exception"},
      {0xC0000026u, "Invalid Disposition"},
      {0xC000008Cu, "Array Bounds Exceeded"},
      {0xC000008Du, "Float Denormal Operand"},
      {0xC000008Eu, "Divide By Zero"},
      {0xC000008Fu, "Floating Point Inexact Result"},
      {0xC0000090u, "Invalid Operation"},
      {0xC0000091u, "Float Overflow"},
      {0xC0000092u, "Float Stack Check"},
      {0xC0000093u, "Float Underflow"},
      {0xC0000094u, "Integer Divide By Zero"},
      {0xC0000095u, "Integer Overflow"},
      {0xC0000096u, "Privileged Instruction"},
      {0xC00000FDu, "Stack Overflow"},
      {0xC000013Au, "Control-C Exit"},
      // Codes outside the table: always eight upper-case digits.
      {0x00000000u, "Unknown (&H00000000)"},
      {0x0000001Au, "Unknown (&H0000001A)"},
      {0xE06D7363u, "Unknown (&HE06D7363)"},
      {0xC0000007u, "Unknown (&HC0000007)"},
      {0xC000013Bu, "Unknown (&HC000013B)"},
      {0xFFFFFFFFu, "Unknown (&HFFFFFFFF)"},
  };
  for (const auto& c : cases) {
    // The failing code is printed in hex, so a mismatch names its case.
    EXPECT_EQ(ExceptionName(c.code), c.name) << std::hex << c.code;
  }
}

}  // namespace
}  // namespace mw
