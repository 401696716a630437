// The control library's error report, its procedures' trap and its
// registration entries.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/controls/library_error_report.h"
#include "core/controls/library_registration.h"
#include "platform/file_system.h"
#include "support/recording_sink.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw::controls {
namespace {

// Each Write call asks the prompt once, so two calls leave two recorded prompts. The box text puts
// "Error in SupportCtls: " before the error text and ends with the log path. That path is the
// given folder with SuppCtlsLog.txt appended. The folder already ends in a separator, so the
// report joins the two without adding one.
TEST(LibraryErrorReport, BoxAndLogCarryTheSourceAndLine) {
  test::TempDir dir;
  test::ScriptedPrompt prompt;
  const std::string folder = dir.Path() + platform::PathSeparator();
  CLibraryErrorReport report(folder, &prompt);
  report.Write("(5) 'Invalid procedure call or argument", "QvSupportCtls.ctlUpDown.Value", 101);
  report.Write("(9) 'Subscript out of range'", "", 0);

  ASSERT_EQ(prompt.Asked().size(), 2u);
  EXPECT_EQ(prompt.Asked()[0].title, "Quiverly Support Controls Library");
  EXPECT_EQ(prompt.Asked()[0].icon, platform::PromptIcon::Critical);
  EXPECT_EQ(prompt.Asked()[0].text,
            "Error in SupportCtls: (5) 'Invalid procedure call or argument\r\n\r\n"
            "In: QvSupportCtls.ctlUpDown.Value, line: 101\r\n\r\n"
            "The error will be logged to: " +
                folder + "SuppCtlsLog.txt");
  // The log opens its session with one "New Session" line and then the entries. There, the source
  // line follows the text after one blank line and has none after it, unlike the box. The "Error
  // in" prefix and the log path appear only in the box.
  EXPECT_EQ(*platform::ReadWholeFile(report.LogPath()),
            "New Session\r\n"
            "(5) 'Invalid procedure call or argument\r\n\r\n"
            "In: QvSupportCtls.ctlUpDown.Value, line: 101\r\n"
            "(9) 'Subscript out of range'\r\n");
}

// The restart limit is 524288 bytes. An existing log of that size is replaced by the new session
// alone, while one byte less keeps the old contents and appends after them.
TEST(LibraryErrorReport, LogBeyondTheLimitIsRestarted) {
  struct Case {
    std::size_t size;
    bool restarted;
  };
  const Case cases[] = {{524288, true}, {524287, false}};
  for (const Case& c : cases) {
    test::TempDir dir;
    // A null prompt is accepted, and Write still writes the log.
    CLibraryErrorReport report(dir.Path() + platform::PathSeparator(), nullptr);
    ASSERT_TRUE(platform::WriteWholeFile(report.LogPath(), std::string(c.size, 'x')));
    report.Write("text", "", 0);
    const std::string log = *platform::ReadWholeFile(report.LogPath());
    // The length equals the new session's text only when the old bytes were dropped. ends_with
    // holds either way, since appending leaves the new session at the end.
    EXPECT_EQ(log.size() == std::string("New Session\r\ntext\r\n").size(), c.restarted) << c.size;
    EXPECT_TRUE(log.ends_with("New Session\r\ntext\r\n")) << c.size;
  }
}

TEST(ControlTrap, NumbersStatementsFromOneHundredAndGoesOn) {
  test::RecordingSink sink;
  ControlErrorRouting routing;
  routing.sink = &sink;
  // The routing is set globally, so it is cleared with an empty routing before the checks. That
  // keeps later code from writing into this sink once it is gone.
  SetControlErrorRouting(routing);
  int reached = 0;
  ControlTrap trap("ctlUpDown", "Value");
  trap.Step([&] { ++reached; });
  trap.Step([&] { throw CError(380, "x", "Invalid property value"); });
  trap.Step([&] { ++reached; });
  ControlTrap tabTrap("VsTabArea", "drawTabs", true);
  tabTrap.Step([&] { throw CError(9, "x", "Subscript out of range"); });
  SetControlErrorRouting({});

  EXPECT_EQ(reached, 2);
  ASSERT_EQ(sink.Entries().size(), 2u);
  EXPECT_EQ(sink.Entries()[0].text, "(380) 'Invalid property value");
  // The source is "QvSupportCtls." followed by the control and procedure names given to the trap,
  // joined with dots.
  EXPECT_EQ(sink.Entries()[0].source, "QvSupportCtls.ctlUpDown.Value");
  EXPECT_EQ(sink.Entries()[0].line, 101);
  EXPECT_EQ(sink.Entries()[1].text, "(9) 'Subscript out of range'");
  EXPECT_EQ(sink.Entries()[1].line, 100);
}

TEST(ControlTrap, BuilderRoutingGoesToTheBuilderSinkWithItsPrefix) {
  test::RecordingSink sink;
  // No sink is assigned here, yet the entry reaches the recording sink. Its source prefix becomes
  // "QvPatchManager." in place of "QvSupportCtls.".
  UseBuilderErrorRouting();
  ControlTrap trap("QvLinkEx", "Caption");
  trap.Step([] { throw CError(7, "x", "Out of memory"); });
  SetControlErrorRouting({});
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].text, "(7) 'Out of memory'");
  EXPECT_EQ(sink.Entries()[0].source, "QvPatchManager.QvLinkEx.Caption");
}

TEST(LibraryRegistration, RecordsClassesProgIdsInterfacesAndTypeLibrary) {
  const std::string path = "C:\\Program Files\\Mendwell\\QvSupportCtls.ocx";
  // The second argument picks the type library's platform subkey: true gives "\0\win64", as
  // checked below, and false gives "\0\win32".
  const auto values = ControlLibraryRegistration(path, true);
  // find returns the text of the first value with that key path and value name, or "<missing>".
  // That way an absent entry shows up in the failure message rather than matching an empty text.
  auto find = [&](const std::string& key, const std::string& name) -> std::string {
    for (const RegistrationValue& v : values) {
      if (v.keyPath == key && v.valueName == name) return v.text;
    }
    return "<missing>";
  };
  const std::string link = "CLSID\\{2655BE63-1A39-4225-847E-114F1FD2F382}";
  EXPECT_EQ(find(link + "\\InprocServer32", ""), path);
  EXPECT_EQ(find(link + "\\ProgID", ""), "QvSupportCtls.QvLinkEx");
  EXPECT_EQ(find("QvSupportCtls.Splitter\\CLSID", ""), "{E42D4EF8-5968-49DE-B2B3-3A44DA793557}");
  EXPECT_EQ(find("Interface\\{B55C8FAC-F551-4144-9551-DF8576663968}", ""), "__VsTabArea");
  EXPECT_EQ(find("Interface\\{5B3B3F6E-E4DD-446E-A309-701984A20F12}", ""), "_cTab");
  EXPECT_EQ(find(std::string("TypeLib\\") + kControlLibraryId + "\\1.0\\0\\win64", ""), path);
  // HELPDIR is the library path without its file name and without a trailing backslash.
  EXPECT_EQ(find(std::string("TypeLib\\") + kControlLibraryId + "\\1.0\\HELPDIR", ""),
            "C:\\Program Files\\Mendwell");
  // A class can be registered without a ProgID key, as cTab is, so find reports it missing.
  EXPECT_EQ(find("CLSID\\{F8A3D95E-067F-40B4-AE2B-AEA8174BFDDD}\\ProgID", ""), "<missing>")
      << "cTab is not created by name";
  const auto win32 = ControlLibraryRegistration(path, false);
  EXPECT_TRUE(std::any_of(win32.begin(), win32.end(), [](const RegistrationValue& v) {
    return v.keyPath.ends_with("\\0\\win32");
  }));

  // Every value lies under a root that unregistration removes.
  const auto roots = ControlLibraryRegistrationRoots();
  // Each key path must equal a root or start with the root plus a backslash. The backslash stops a
  // sibling key whose name merely begins with a root's name from counting as covered.
  for (const RegistrationValue& v : values) {
    EXPECT_TRUE(std::any_of(roots.begin(), roots.end(), [&](const std::string& root) {
      return v.keyPath == root || v.keyPath.starts_with(root + "\\");
    })) << v.keyPath;
  }
}

TEST(LibraryRegistration, ClassesAreFoundByNameOrProgId) {
  // Lookup by ProgID ignores case, and a bare class name such as ctlPanel also finds its class. An
  // unknown name gives nullptr, and the ASSERT guards the dereference below.
  ASSERT_NE(FindControlClass("qvsupportctls.qvlinkex"), nullptr);
  EXPECT_STREQ(FindControlClass("QvSupportCtls.QvLinkEx")->clsid,
               "{2655BE63-1A39-4225-847E-114F1FD2F382}");
  EXPECT_STREQ(FindControlClass("ctlPanel")->progId, "QvSupportCtls.ctlPanel");
  EXPECT_EQ(FindControlClass("QvSupportCtls.Nothing"), nullptr);
}

}  // namespace
}  // namespace mw::controls
