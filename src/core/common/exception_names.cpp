/*
 * Maps a numeric system exception code to the readable name a crash report prints. The lookup is a
 * linear scan of a fixed table of code and name pairs. Any code the table lacks is shown as its
 * value in hexadecimal instead.
 */
#include "core/common/exception_names.h"

#include <cstdio>

namespace mw {

namespace {
struct NamedCode {
  std::uint32_t code;
  const char* name;
};

// Some names differ from the constants' wording ("Divide By Zero" for the
// floating-point case); crash reports have always used these texts.
constexpr NamedCode kNamedCodes[] = {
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
};
}  // namespace

std::string ExceptionName(std::uint32_t code) {
  for (const auto& named : kNamedCodes) {
    // The codes in the table are distinct, so the first match is the only one.
    if (named.code == code) return named.name;
  }
  // Eight hex digits plus the terminating null. "%08X" pads with zeros, so 0x1F gives "0000001F"
  // and the result "Unknown (&H0000001F)".
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(code));
  return std::string("Unknown (&H") + hex + ")";
}

}  // namespace mw
