// MwBuilder.exe: the builder's entry point.
#include <windows.h>

#include "programs/builder/app/builder_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  return mw::builder::Main(commandLine ? commandLine : "");
}
