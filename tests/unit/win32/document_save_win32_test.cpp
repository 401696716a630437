#include <windows.h>

#include "../document_flows_test.h"

namespace mw::test {
namespace {

TEST_F(DocumentFlowsTest, ASaveOverAFileInUseWarnsAndLeavesTheFileAsItWas) {
  const std::string path = LoadNamed("in use.pts", "Old");
  const std::string before = Read(path);
  document_.PatchSet()->ApplicationName = "New";
  document_.MarkChanged();
  {
    // Another program holds the file open and lets no one else touch it.
    HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(document_.Save());
    ::CloseHandle(held);
  }
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  EXPECT_EQ(prompt_.Asked()[0].text,
            "Cannot save the file '" + path +
                "'. Please make sure that the disk is not full or write-protected and (if "
                "applicable) that the file is not currently in use.");
  EXPECT_EQ(Read(path), before);
  EXPECT_TRUE(document_.PatchSet()->IsDirty());
  // Once the file is free again, the same save goes through.
  EXPECT_TRUE(document_.Save());
  EXPECT_NE(Read(path).find("ApplicationName=New"), std::string::npos);
}

}  // namespace
}  // namespace mw::test
