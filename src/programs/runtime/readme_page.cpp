#include <windows.h>

#include <richedit.h>

#include <cstring>

#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/runtime_text.h"
#include "programs/runtime/wizard_pages.h"

namespace mw::runtime {
namespace {

struct StreamState {
  const char* bytes;
  std::size_t size;
  std::size_t position;
};

DWORD CALLBACK ReadDescription(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* state = reinterpret_cast<StreamState*>(cookie);
  const std::size_t left = state->size - state->position;
  // Whole UTF-16 units only.
  const std::size_t room = static_cast<std::size_t>(wanted) & ~std::size_t{1};
  const std::size_t count = left < room ? left : room;
  std::memcpy(buffer, state->bytes + state->position, count);
  state->position += count;
  *given = static_cast<LONG>(count);
  return 0;
}

}  // namespace

ReadmePage::ReadmePage(UpdateSession& session) : WizardPage(session, IDD_README) {}

bool ReadmePage::Applies() const { return !Session().data.header.description.empty(); }

bool ReadmePage::OnInit() {
  SetHeading(LoadText(IDS_README_HEADING));
  SetItemText(IDC_TEXT, LoadText(IDS_README_TEXT));
  // Streamed in rather than set as window text, so that plain text that
  // happens to start like rich text is still shown as it is. Rich text goes
  // in as its file's bytes (it says its own code page); plain text, UTF-8 in
  // the patcher, as UTF-16.
  const PatcherHeader& header = Session().data.header;
  const bool rich = header.RtfReadme != 0;
  const std::wstring wide = rich ? std::wstring() : Widen(header.description);
  StreamState state = rich ? StreamState{header.description.data(), header.description.size(), 0}
                           : StreamState{reinterpret_cast<const char*>(wide.data()),
                                         wide.size() * sizeof(wchar_t), 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&state);
  stream.pfnCallback = ReadDescription;
  const WPARAM format = rich ? SF_RTF : SF_TEXT | SF_UNICODE;
  SendDlgItemMessageW(Window(), IDC_README_VIEW, EM_STREAMIN, format,
                      reinterpret_cast<LPARAM>(&stream));
  return true;
}

}  // namespace mw::runtime
