// What the diagnosis checks: the system files and the COM servers that the
// builder loads, each with the oldest version that works with it.
#pragma once

#include <string>
#include <vector>

namespace mw::diag {

struct SystemFileRow {
  std::string name;
  std::string minimum;
  bool inSystemFolder = true;  // else the Windows folder
};

// A COM server found through the default value of a key under
// HKEY_LOCAL_MACHINE that names its file.
struct ComServerRow {
  int step = 0;  // 0 shared system servers, 3 the suite's own
  std::string key;
  std::string name;
  std::string minimum;
};

struct ComponentTables {
  std::vector<SystemFileRow> systemFiles;
  std::vector<ComServerRow> comServers;
};

// The tables for this build. win64: type libraries are looked up under their
// "win64" entries, as a 64-bit program registers and loads them.
ComponentTables DefaultComponentTables(bool win64);

}  // namespace mw::diag
