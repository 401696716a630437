// The toolbar layout and options files: written, read back, and refused
// whole when damaged.
#include <gtest/gtest.h>

#include <string>

#include "core/app/toolbar_layout.h"

namespace mw::app {
namespace {

// Swaps the first and third bands, hides one band, gives one a line break and a width of 240,
// rewrites one band's buttons and empties another. The round trip therefore sees every field moved
// away from its default.
ToolbarLayout Rearranged() {
  ToolbarLayout layout = DefaultToolbarLayout();
  std::swap(layout.bands[0], layout.bands[2]);
  layout.bands[0].visible = false;
  layout.bands[1].lineBreak = true;
  layout.bands[1].width = 240;
  // "-" is a separator entry, and a command name may itself end in dots.
  layout.bands[2].buttons = {"ID_NewPatchSet", "-", "ID_Configure", "ID_SavePatchSetAs..."};
  layout.bands[1].buttons.clear();
  return layout;
}

// The default has three bands. The first is named Standard, and the third begins with
// ID_TestFilesAvailability.
TEST(ToolbarLayout, DefaultIsValidAndFollowsTheTable) {
  const ToolbarLayout layout = DefaultToolbarLayout();
  EXPECT_TRUE(IsValidToolbarLayout(layout));
  ASSERT_EQ(layout.bands.size(), 3u);
  EXPECT_EQ(layout.bands[0].name, "Standard");
  EXPECT_EQ(layout.bands[2].buttons.front(), "ID_TestFilesAvailability");
}

// Writing and then parsing must give back an equal layout. The parser's error text is printed if
// parsing fails.
TEST(ToolbarLayout, RoundTrips) {
  for (const ToolbarLayout& layout : {DefaultToolbarLayout(), Rearranged()}) {
    const std::string text = WriteToolbarLayout(layout);
    std::string error;
    const auto read = ParseToolbarLayout(text, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, layout);
  }
}

// The exact text: a header with the format version, then per band a toolbar line with 0/1 flags
// and a width, followed by one button line per button. It closes with an end line that gives the
// band count, and every line ends in CRLF. A band with no buttons has only its toolbar line.
TEST(ToolbarLayout, WritesTheDocumentedText) {
  ToolbarLayout layout = DefaultToolbarLayout();
  layout.bands[1].buttons = {"ID_AddItems", "-"};
  layout.bands[2].buttons.clear();
  layout.bands[0].buttons = {"ID_NewPatchSet"};
  layout.bands[2].visible = false;
  EXPECT_EQ(WriteToolbarLayout(layout),
            "Mendwell toolbar layout 1\r\n"
            "toolbar Standard visible=1 break=0 width=0\r\n"
            "button ID_NewPatchSet\r\n"
            "toolbar Edit visible=1 break=0 width=0\r\n"
            "button ID_AddItems\r\n"
            "button -\r\n"
            "toolbar Build visible=0 break=0 width=0\r\n"
            "end 3\r\n");
}

// The parser accepts LF line ends, trailing spaces and a last line with no line end. Bands may
// come in any order, and that order is kept.
TEST(ToolbarLayout, ReadsLineFeedsAndTrailingBlanks) {
  const auto read = ParseToolbarLayout(
      "Mendwell toolbar layout 1\n"
      "toolbar Build visible=1 break=1 width=12  \n"
      "button ID_BuildPatcher\n"
      "toolbar Edit visible=0 break=0 width=0\n"
      "toolbar Standard visible=1 break=0 width=0\n"
      "end 3");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bands[0].name, "Build");
  EXPECT_TRUE(read->bands[0].lineBreak);
  EXPECT_EQ(read->bands[0].width, 12);
  EXPECT_EQ(read->bands[0].buttons, std::vector<std::string>{"ID_BuildPatcher"});
  EXPECT_FALSE(read->bands[1].visible);
}

// Every damaged text must fail to parse and must leave a non-empty error.
TEST(ToolbarLayout, RefusesDamagedFiles) {
  const std::string good = WriteToolbarLayout(DefaultToolbarLayout());
  const std::string cut = good.substr(0, good.size() / 2);
  // Only the first occurrence is replaced. For example, "visible=1" changes only the Standard
  // line. The EXPECT flags a fragment the written text no longer contains.
  auto replace = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return text;
  };
  // "command without an image" uses a command the parser knows but refuses as a button. "button
  // twice" puts one command on two toolbars.
  const std::pair<std::string, std::string> cases[] = {
      {"", "empty"},
      {std::string(64, '\0'), "zeros"},
      {cut, "cut in the middle"},
      {good.substr(0, good.rfind("end")), "no end line"},
      {good + "button ID_Exit\r\n", "text after the end"},
      {replace("layout 1", "layout 2"), "other version"},
      {replace("end 3", "end 2"), "wrong count"},
      {replace("toolbar Edit", "toolbar Menu"), "unknown toolbar"},
      {replace("toolbar Edit", "toolbar Standard"), "toolbar twice"},
      {replace("button ID_AddItems", "button ID_NoSuchTool"), "unknown command"},
      {replace("button ID_AddItems", "button ID_Exit"), "command without an image"},
      {replace("button ID_EditItem", "button ID_AddItems"), "button twice"},
      {replace("visible=1", "visible=yes"), "bad flag"},
      {replace("width=0", "width=-5"), "negative width"},
      {replace("width=0", "width=99999"), "width too large"},
      {replace("width=0", "width="), "empty width"},
      {replace("toolbar Build visible=1 break=0 width=0", "toolbar Build visible=1 break=0"),
       "missing field"},
      {replace("button ID_AddItems", "buttonID_AddItems"), "glued words"},
  };
  for (const auto& [text, name] : cases) {
    std::string error;
    EXPECT_FALSE(ParseToolbarLayout(text, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  // A layout that leaves out a toolbar is not written either.
  ToolbarLayout missing = DefaultToolbarLayout();
  missing.bands.pop_back();
  EXPECT_FALSE(IsValidToolbarLayout(missing));
  // WriteToolbarLayout throws rather than write a layout that fails IsValidToolbarLayout.
  EXPECT_THROW(WriteToolbarLayout(missing), std::invalid_argument);
}

// Bits 0 to 2 set the three flags, so the eight values cover every combination. The default
// options are on, on, off.
TEST(ToolbarOptions, RoundTripsEveryCombination) {
  for (int bits = 0; bits < 8; ++bits) {
    const ToolbarOptions options{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    const auto read = ParseToolbarOptions(WriteToolbarOptions(options));
    ASSERT_TRUE(read) << bits;
    EXPECT_EQ(*read, options) << bits;
  }
  EXPECT_EQ(
      WriteToolbarOptions({}),
      "Mendwell toolbar options 1\r\ntooltips=1\r\ntooltip-keys=1\r\nlarge-icons=0\r\nend\r\n");
}

// Cut cases follow. Removing the last five bytes drops exactly the "end\r\n" line. Other cases use
// a layout header, omit the large-icons key, repeat a key, give a flag the value 2, add an unknown
// key, and put text after the end line.
TEST(ToolbarOptions, RefusesDamagedFiles) {
  const std::string good = WriteToolbarOptions({});
  const std::string cases[] = {
      "",
      good.substr(0, good.size() - 5),
      "Mendwell toolbar layout 1\r\nend\r\n",
      "Mendwell toolbar options 1\r\ntooltips=1\r\ntooltip-keys=1\r\nend\r\n",
      "Mendwell toolbar options 1\r\ntooltips=1\r\ntooltips=0\r\ntooltip-keys=1\r\n"
      "large-icons=0\r\nend\r\n",
      "Mendwell toolbar options 1\r\ntooltips=2\r\ntooltip-keys=1\r\nlarge-icons=0\r\nend\r\n",
      "Mendwell toolbar options 1\r\ncolour=1\r\ntooltips=1\r\ntooltip-keys=1\r\n"
      "large-icons=0\r\nend\r\n",
      good + "x\r\n",
  };
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_FALSE(ParseToolbarOptions(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace mw::app
