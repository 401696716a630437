// ctls_gallery.exe: shows every control of QvSupportCtls.ocx in one window.
//   ctls_gallery.exe               until the window is closed
//   ctls_gallery.exe --png FILE    writes a screenshot of the window and ends
#include <windows.h>

#include <cstdio>
#include <string>

#include "gui/gallery_window.h"
#include "gui/png_file.h"

int main(int argc, char** argv) {
  mw::test::Gallery gallery;
  if (!gallery.Failed().empty()) {
    std::fprintf(stderr, "ctls_gallery: %s\n", gallery.Failed().c_str());
    return 2;
  }
  mw::controls::cTabCollection tabs(gallery.tabArea);
  tabs.Add(std::string("general"), {}, "General");
  tabs.Add(std::string("files"), {}, "Files and folders");
  tabs.Add({}, {}, "Advanced");
  HWND page =
      ::CreateWindowExA(0, "STATIC", "The panel of the selected tab fills the client area.",
                        WS_CHILD, 0, 0, 10, 10, gallery.Window(), nullptr, nullptr, nullptr);
  tabs.Item(std::string("general")).SetPanel(page);
  gallery.upDown->SetValue(7);
  gallery.Show();
  gallery.Pump(400);
  if (argc == 3 && std::string(argv[1]) == "--png") {
    if (!mw::test::SaveWindowAsPng(gallery.Window(), argv[2])) {
      std::fprintf(stderr, "ctls_gallery: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  MSG msg;
  while (::IsWindow(gallery.Window()) && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return 0;
}
