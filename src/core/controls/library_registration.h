// What registering the control library records: its classes, programmatic
// identifiers, interfaces and type library, as keys below a Classes branch
// (HKEY_LOCAL_MACHINE\Software\Classes, or the user's own Software\Classes
// when the machine-wide branch cannot be written).
#pragma once

#include <string>
#include <vector>

namespace mw::controls {

struct ControlClassIdentity {
  const char* name;         // "Splitter"
  const char* clsid;        // "{E42D4EF8-...}"
  const char* progId;       // "QvSupportCtls.Splitter", or nullptr when not creatable by name
  const char* interfaceId;  // the default interface
  const char* eventsId;     // the event interface, or nullptr
};

// Every class of the library, the seven controls first (in the order of
// their Parts), then cTab and cTabCollection.
const std::vector<ControlClassIdentity>& ControlLibraryClasses();

// The identity of one class by name or programmatic identifier; nullptr when
// unknown. The diagnostics program finds the library through QvLinkEx's.
const ControlClassIdentity* FindControlClass(const std::string& nameOrProgId);

inline constexpr const char* kControlLibraryId = "{5E200AD6-F102-41AF-A29A-1904E90F4DC7}";
inline constexpr const char* kControlLibraryName = "QvSupportCtls";
inline constexpr const char* kControlLibraryVersion = "1.0";
// Automation interfaces are marshalled by the system's type-library marshaller.
inline constexpr const char* kTypeLibraryMarshaller = "{00020424-0000-0000-C000-000000000046}";

struct RegistrationValue {
  std::string keyPath;    // below the Classes branch
  std::string valueName;  // "" for the key's default value
  std::string text;
};

// The values registration writes, in order (parents before children).
// libraryPath: the library's own full path; win64: the library is 64-bit.
std::vector<RegistrationValue> ControlLibraryRegistration(const std::string& libraryPath,
                                                          bool win64);

// The top-level keys (below the Classes branch) that unregistration removes
// with everything under them.
std::vector<std::string> ControlLibraryRegistrationRoots();

}  // namespace mw::controls
