#include "core/diag/component_tables.h"

namespace mw::diag {

// The minimums are versions that every Windows the suite supports ships
// with, so a healthy machine passes; an older file means a damaged or
// replaced system file.
ComponentTables DefaultComponentTables(bool win64) {
  ComponentTables tables;
  tables.systemFiles = {
      {"kernel32.dll", "5.1.2600.0", true}, {"user32.dll", "5.1.2600.0", true},
      {"gdi32.dll", "5.1.2600.0", true},    {"advapi32.dll", "5.1.2600.0", true},
      {"shell32.dll", "6.0.2600.0", true},  {"comctl32.dll", "5.81.0.0", true},
      {"comdlg32.dll", "6.0.2600.0", true}, {"ole32.dll", "5.1.2600.0", true},
      {"version.dll", "5.1.2600.0", true},  {"msvcrt.dll", "7.0.2600.0", true},
  };
  const std::string platform = win64 ? "win64" : "win32";
  tables.comServers = {
      {0, "SOFTWARE\\Classes\\TypeLib\\{ADB880A2-D8FF-11CF-9377-00AA003B7A11}\\4.0\\0\\" + platform,
       "hhctrl.ocx", "5.2.3790.0"},
      {0, "SOFTWARE\\Classes\\CLSID\\{00020424-0000-0000-C000-000000000046}\\InprocServer32",
       "oleaut32.dll", "5.1.2600.0"},
      {0, "SOFTWARE\\Classes\\TypeLib\\{00020430-0000-0000-C000-000000000046}\\2.0\\0\\" + platform,
       "stdole2.tlb", "2.40.4275.1"},
      // The link label's class locates the control library.
      {3, "SOFTWARE\\Classes\\CLSID\\{2655BE63-1A39-4225-847E-114F1FD2F382}\\InprocServer32",
       "QvSupportCtls.ocx", "1.0.0.0"},
  };
  return tables;
}

}  // namespace mw::diag
