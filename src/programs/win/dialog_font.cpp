// The dialog fonts, apart from the screen measures (gdi.cpp), which the
// patcher runtime does not use.
#include "programs/win/gdi.h"

namespace mw::win {

DialogFont::~DialogFont() {
  if (font_) ::DeleteObject(font_);
}

HFONT DialogFont::Make(HWND dialog, int heightPercent) {
  return MakeFrom(dialog, heightPercent, 0);
}

// Once a font exists it is returned unchanged, whatever height this call asks for; after a failure
// the next call tries again.
HFONT DialogFont::MakeFrom(HWND dialog, int heightPercent, LONG height) {
  if (font_) return font_;
  LOGFONTW face{};
  HFONT dialogFont = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
  if (!dialogFont) dialogFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  if (!::GetObjectW(dialogFont, sizeof face, &face)) return nullptr;
  face.lfWeight = FW_BOLD;
  // For example, a dialog font with an lfHeight of -11 at 150 percent gives -1650 / 100, which
  // integer division truncates to -16.
  face.lfHeight = height ? height : face.lfHeight * heightPercent / 100;
  font_ = ::CreateFontIndirectW(&face);
  return font_;
}

void DialogFont::Apply(HWND dialog, std::initializer_list<int> ids, int heightPercent) {
  Make(dialog, heightPercent);
  for (int id : ids) {
    ::SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
}

}  // namespace mw::win
