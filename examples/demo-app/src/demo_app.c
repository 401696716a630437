/* DemoApp.exe: the demo application's program. It prints its version and
   the version of its library. Built without the C runtime to stay small. */
#include <windows.h>

typedef const char*(__stdcall* VersionFunction)(void);

static void Print(HANDLE out, const char* text) {
  DWORD written;
  WriteFile(out, text, lstrlenA(text), &written, NULL);
}

void __stdcall Start(void) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  Print(out, "Demo App " DEMO_VERSION "\r\n");
  HMODULE core = LoadLibraryA("bin\\demo-core.dll");
  VersionFunction version =
      core ? (VersionFunction)(void (*)(void))GetProcAddress(core, "DemoCoreVersion") : NULL;
  Print(out, "Core library ");
  Print(out, version ? version() : "missing");
  Print(out, "\r\n");
  ExitProcess(version ? 0 : 1);
}
