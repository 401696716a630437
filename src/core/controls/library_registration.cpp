/*
 * Lists the library's classes and turns them into the registry values that register the library
 * and the top-level keys that unregister it. Each class carries a name, class identifier, optional
 * programmatic identifier, default interface and optional event interface. Registration writes the
 * type library's keys first, then for each class its CLSID keys, its ProgID keys when it has one,
 * and one Interface key per interface it has. The roots list names the same top-level keys, so
 * removing each root with its subtree takes away what registration wrote.
 */
#include "core/controls/library_registration.h"

#include <algorithm>

#include "core/common/strings.h"

namespace mw::controls {

const std::vector<ControlClassIdentity>& ControlLibraryClasses() {
  // Order matters: the seven creatable controls come first, then cTab and cTabCollection, which
  // have no programmatic identifier and no event interface and so get no ProgID keys and only one
  // Interface key each.
  static const std::vector<ControlClassIdentity> classes = {
      {"Splitter", "{E42D4EF8-5968-49DE-B2B3-3A44DA793557}", "QvSupportCtls.Splitter",
       "{6763B1D9-4D06-4CD8-A910-BE55D02E8A5A}", "{E075983B-0462-41BF-9E97-ED894B9EC72A}"},
      {"ctlPanel", "{10F8EF7D-1E91-4CEA-BEC1-3E3FC46BDB27}", "QvSupportCtls.ctlPanel",
       "{175AF6E0-CBF7-4D51-8857-3E14F85C6556}", "{0C83AB23-FAC6-4917-A507-8553596B9925}"},
      {"ctlBorder", "{FAFB45C8-C700-47DA-84D6-E235051006E5}", "QvSupportCtls.ctlBorder",
       "{5B38B5F7-BBD6-48F3-94BF-9A6C021FDBD2}", "{125151D9-F6AF-4984-ADCA-207237AD15ED}"},
      {"VsTabArea", "{22134036-0B27-497D-AC22-FF1EEE5F9D10}", "QvSupportCtls.VsTabArea",
       "{B192DFA3-71F9-4391-B8BB-ADFD319D2298}", "{B55C8FAC-F551-4144-9551-DF8576663968}"},
      {"QvLinkEx", "{2655BE63-1A39-4225-847E-114F1FD2F382}", "QvSupportCtls.QvLinkEx",
       "{1E0E8485-3492-4D77-B1E1-3C3CCBDCD634}", "{C12C05BD-22C9-46DE-B2DA-7206572D0E15}"},
      {"ctlUpDown", "{1285233C-1A6A-4B20-A5E5-E971ECCCCB84}", "QvSupportCtls.ctlUpDown",
       "{05124B56-920D-44E2-B893-79A4E4B8CC07}", "{BDB0A170-B217-4C28-B083-A5E556866386}"},
      {"ctlLogo", "{F0D9284E-3679-49A9-901C-EA4D4ED54D58}", "QvSupportCtls.ctlLogo",
       "{586388A2-F03B-47B4-8F19-1DC05395A4EB}", "{ACF8EF5F-0C8B-45DF-8DFE-E9BB6C0B32A0}"},
      {"cTab", "{F8A3D95E-067F-40B4-AE2B-AEA8174BFDDD}", nullptr,
       "{5B3B3F6E-E4DD-446E-A309-701984A20F12}", nullptr},
      {"cTabCollection", "{4E2DE80E-0085-4233-8A44-2EE3F28891D9}", nullptr,
       "{58437A95-9C16-43E7-A4D6-84FC0600274C}", nullptr},
  };
  return classes;
}

const ControlClassIdentity* FindControlClass(const std::string& nameOrProgId) {
  for (const ControlClassIdentity& identity : ControlLibraryClasses()) {
    // Compares without regard to case against the name and, when set, the programmatic identifier;
    // the first match in table order wins.
    if (EqualsNoCase(nameOrProgId, identity.name) ||
        (identity.progId && EqualsNoCase(nameOrProgId, identity.progId))) {
      return &identity;
    }
  }
  return nullptr;
}

std::vector<RegistrationValue> ControlLibraryRegistration(const std::string& libraryPath,
                                                          bool win64) {
  std::vector<RegistrationValue> values;
  auto add = [&](std::string key, std::string name, std::string text) {
    values.push_back({std::move(key), std::move(name), std::move(text)});
  };
  const std::string lib =
      std::string("TypeLib\\") + kControlLibraryId + "\\" + kControlLibraryVersion;
  // Keeps everything up to the last slash or backslash: "C:\Libs\Ctl.ocx" gives "C:\Libs\", then
  // "C:\Libs" once the trailing backslash is dropped; a path with no separator gives an empty
  // folder, and a lone "\" is kept because the size must exceed one.
  std::string folder = libraryPath.substr(0, libraryPath.find_last_of("\\/") + 1);
  if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
  add(lib, "", std::string(kControlLibraryName));
  add(lib + "\\FLAGS", "", "2");  // controls
  add(lib + "\\HELPDIR", "", folder);
  // The library's path is registered under locale 0 and the platform subkey chosen by win64.
  add(lib + "\\0\\" + (win64 ? "win64" : "win32"), "", libraryPath);

  for (const ControlClassIdentity& c : ControlLibraryClasses()) {
    const std::string key = std::string("CLSID\\") + c.clsid;
    // A class without a programmatic identifier takes "QvSupportCtls.<name>" as its default value,
    // e.g. "QvSupportCtls.cTab".
    add(key, "", c.progId ? c.progId : std::string(kControlLibraryName) + "." + c.name);
    add(key + "\\InprocServer32", "", libraryPath);
    add(key + "\\InprocServer32", "ThreadingModel", "Apartment");
    add(key + "\\TypeLib", "", kControlLibraryId);
    add(key + "\\Version", "", kControlLibraryVersion);
    // Only classes with a programmatic identifier get ProgID and Control subkeys and the top-level
    // ProgID key that points back to the class identifier.
    if (c.progId) {
      add(key + "\\ProgID", "", c.progId);
      add(key + "\\Control", "", "");
      add(std::string(c.progId), "", c.progId);
      add(std::string(c.progId) + "\\CLSID", "", c.clsid);
    }
    // Visits the default interface, then the event interface, skipping a null one; the event test
    // compares pointers from the same identity, naming them "_Splitter" and "__Splitter" for the
    // Splitter class.
    for (const char* interfaceId : {c.interfaceId, c.eventsId}) {
      if (!interfaceId) continue;
      const std::string name = std::string(interfaceId == c.eventsId ? "__" : "_") + c.name;
      const std::string iface = std::string("Interface\\") + interfaceId;
      add(iface, "", name);
      // Both interfaces are marshalled by the type-library marshaller and point back to this
      // library's identifier and version.
      add(iface + "\\ProxyStubClsid32", "", kTypeLibraryMarshaller);
      add(iface + "\\TypeLib", "", kControlLibraryId);
      add(iface + "\\TypeLib", "Version", kControlLibraryVersion);
    }
  }
  return values;
}

std::vector<std::string> ControlLibraryRegistrationRoots() {
  std::vector<std::string> roots;
  for (const ControlClassIdentity& c : ControlLibraryClasses()) {
    roots.push_back(std::string("CLSID\\") + c.clsid);
    if (c.progId) roots.push_back(c.progId);
    // One root per top-level key written for each class: CLSID, the ProgID when set and each
    // interface; the TypeLib root comes last and holds the version key with all its subkeys.
    roots.push_back(std::string("Interface\\") + c.interfaceId);
    if (c.eventsId) roots.push_back(std::string("Interface\\") + c.eventsId);
  }
  roots.push_back(std::string("TypeLib\\") + kControlLibraryId);
  return roots;
}

}  // namespace mw::controls
