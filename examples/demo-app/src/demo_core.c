/* demo-core.dll: the demo application's library. */
#include <windows.h>

__declspec(dllexport) const char* __stdcall DemoCoreVersion(void) { return DEMO_VERSION; }

#if DEMO_MAJOR >= 2
/* New in version 2. */
__declspec(dllexport) int __stdcall DemoCoreAdd(int a, int b) { return a + b; }
#endif

BOOL __stdcall Entry(HINSTANCE instance, DWORD reason, void* reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
