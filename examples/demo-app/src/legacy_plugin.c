/* legacy-plugin.dll: a plug-in that version 2 of the demo drops. */
#include <windows.h>

__declspec(dllexport) int __stdcall LegacyPluginId(void) { return 1; }

BOOL __stdcall Entry(HINSTANCE instance, DWORD reason, void* reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
