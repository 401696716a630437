/*
 * Checks that CommonDialogFilter turns "|"-separated description/pattern pairs into NUL-separated
 * text ending in two NULs; the s literals keep the embedded NULs, and an empty filter gives just
 * the two NULs.
 */
#include "platform/win32/file_dialogs_win32.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(FileDialogsWin32Test, FilterPairsBecomeNulSeparatedWithTwoNulsAtTheEnd) {
  using namespace std::string_literals;
  EXPECT_EQ(platform::CommonDialogFilter("Mendwell documents (*.pts)|*.pts"),
            "Mendwell documents (*.pts)\0*.pts\0\0"s);
  EXPECT_EQ(platform::CommonDialogFilter("Text Files(*.txt)|*.txt|Rich Text Format Files(*.rtf)|*.rtf"),
            "Text Files(*.txt)\0*.txt\0Rich Text Format Files(*.rtf)\0*.rtf\0\0"s);
  EXPECT_EQ(platform::CommonDialogFilter(""), "\0\0"s);
}

}  // namespace
}  // namespace mw
