// MwBuilder.exe: the builder's entry point.
#include <windows.h>

#include "platform/command_line.h"
#include "programs/builder/app/builder_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The wide command line, in UTF-8: names in any script reach the program whole.
  return mw::builder::Main(mw::platform::ProcessArgumentText());
}
