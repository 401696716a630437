// CRegisterServer: registers a COM server file (its DllRegisterServer entry
// point, or a type library) without letting a server that hangs take the
// program with it.
//
// The entry point runs on a worker thread; the caller waits for it at most
// 10 seconds, letting its window messages run meanwhile. A thread that has
// not ended by then is left running and its library stays loaded (unloading
// code that may still run would crash the program).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mw::diag {

class CRegisterServer {
 public:
  // Called while waiting, so that the window stays painted.
  explicit CRegisterServer(std::function<void()> pumpMessages = {})
      : pump_(std::move(pumpMessages)) {}

  void Init(const std::string& fileName) { FileName = fileName; }
  std::string FileName;

  // RegisterResult codes (core/diag/diag_seams.h): 0 no file or no thread,
  // 1 cannot load, 2 no entry point, 3 failed or not finished in time,
  // 4 registered.
  std::int32_t Register();
  // 0, 1, 2, 5 unregistered, 6 not finished in time.
  std::int32_t Unregister();

  // The time a server's entry point may take.
  static constexpr unsigned kTimeLimitMs = 10000;

 private:
  std::int32_t RunEntryPoint(const char* entryName, std::int32_t inTime, std::int32_t late);
  std::function<void()> pump_;
};

}  // namespace mw::diag
