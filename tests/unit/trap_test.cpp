/*
 * Checks ProcedureTrap. Each Step runs one action of a named procedure, catches anything it
 * throws, and reports it once to the current error sink. The report's source is built from the
 * module and procedure names, and it carries the failing line. Later steps still run. The file
 * also checks how exceptions become failure text, how the innermost active procedure follows
 * nested traps, and how GuardComponent handles errors raised inside a component.
 */
#include "core/common/trap.h"

#include <gtest/gtest.h>

#include <new>

#include "support/recording_sink.h"

namespace mw {
namespace {

TEST(ProcedureTrapTest, FailingStepIsLoggedWithSourceAndLineAndTheProcedureGoesOn) {
  test::RecordingSink sink;
  ProcedureTrap trap("CPatchEngine", "BuildPatcher");
  int ran = 0;
  // The recorded line is that of the failing Step call, so the call must stay on the line right
  // after this one.
  const int failingLine = __LINE__ + 1;
  EXPECT_FALSE(trap.Step([&] { throw CError(53, "x", "File not found"); }));
  EXPECT_TRUE(trap.Step([&] { ++ran; }));

  EXPECT_EQ(ran, 1);
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].text, "(53) 'File not found'");
  EXPECT_EQ(sink.Entries()[0].source, "QvPatchManager.CPatchEngine.BuildPatcher");
  EXPECT_EQ(sink.Entries()[0].line, failingLine);
}

// A CError keeps its own number and text. std::bad_alloc gets a fixed number and "Out of memory".
// Other std exceptions keep their what() text under number 51, and anything not derived from
// std::exception becomes "Internal error".
TEST(ProcedureTrapTest, FailureTextCoversEveryKindOfException) {
  struct Case {
    std::exception_ptr failure;
    FailureTextStyle style;
    std::string expected;
  };
  const Case cases[] = {
      {std::make_exception_ptr(CError(ObjectError(17682), "MwBuilder.CIniFile", "File not found")),
       FailureTextStyle::kNumberAndDescription, "(-2147203822) 'File not found'"},
      {std::make_exception_ptr(CError(53, "x", "File not found")),
       FailureTextStyle::kDescriptionOnly, "File not found"},
      {std::make_exception_ptr(std::bad_alloc()), FailureTextStyle::kNumberAndDescription,
       "(7) 'Out of memory'"},
      {std::make_exception_ptr(std::runtime_error("boom")), FailureTextStyle::kNumberAndDescription,
       "(51) 'boom'"},
      {std::make_exception_ptr(42), FailureTextStyle::kNumberAndDescription,
       "(51) 'Internal error'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureText(DescribeException(c.failure), c.style), c.expected);
  }
}

// With no trap alive there is no active procedure. While the inner trap lives, it is the innermost
// one and reports the line of its last step. Once it is destroyed, the outer trap is reported
// again.
TEST(ProcedureTrapTest, InnermostActiveProcedureFollowsNesting) {
  EXPECT_FALSE(InnermostActiveProcedure().has_value());
  ProcedureTrap outer("MMain", "Main");
  {
    ProcedureTrap inner("CPatchSet", "LoadFromFile");
    int line = 0;
    inner.Step([&] { line = __LINE__; });
    const auto active = InnermostActiveProcedure();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->source, "QvPatchManager.CPatchSet.LoadFromFile");
    EXPECT_EQ(active->line, line);
  }
  ASSERT_TRUE(InnermostActiveProcedure().has_value());
  EXPECT_EQ(InnermostActiveProcedure()->source, "QvPatchManager.MMain.Main");
}

// No sink is installed here. The step still reports failure, and the exception does not escape
// Step.
TEST(ProcedureTrapTest, WithoutASinkFailuresAreDropped) {
  ASSERT_EQ(CurrentErrorSink(), nullptr);
  ProcedureTrap trap("M", "P");
  EXPECT_FALSE(trap.Step([] { throw std::runtime_error("lost"); }));
}

// An error raised by the component passes through with its own source and description. A foreign
// exception, here std::bad_alloc, is replaced by a CError built from the guard's number with the
// text "CIniFile component failure".
TEST(ComponentErrorTest, GuardComponentKeepsOwnErrorsAndWrapsOthers) {
  try {
    GuardComponent("CIniFile", 17687,
                   [] { RaiseComponentError("CIniFile", 17684, "Invalid section"); });
    FAIL();
  } catch (const CError& error) {
    EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), 0x80044514u);
    EXPECT_EQ(error.Source(), "MwBuilder.CIniFile");
    EXPECT_EQ(error.Description(), "Invalid section");
  }
  try {
    GuardComponent("CIniFile", 17687, []() -> int { throw std::bad_alloc(); });
    FAIL();
  } catch (const CError& error) {
    EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), 0x80044517u);
    EXPECT_EQ(error.Description(), "CIniFile component failure");
  }
}

}  // namespace
}  // namespace mw
