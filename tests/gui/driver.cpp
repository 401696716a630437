/*
 * Helpers for GUI tests that drive another process: they find its windows by process, owner and
 * class, wait by polling, read text from its controls, photograph windows into the artefact
 * folder, and launch the program under test. Controls whose messages take pointers (tree views,
 * list views, status bars) are read through a RemoteBuffer allocated inside the target process:
 * the query is written there, the message is sent with the remote address, and the answer is read
 * back. Launch owns the process handles and terminates a process that is still running when it
 * goes away.
 */
#include "gui/driver.h"

#include <commctrl.h>

#include <cstdlib>
#include <cwchar>

#include "core/app/command_table.h"
#include "gui/png_file.h"
#include "platform/file_system.h"
#include "platform/win32/wide_path.h"

namespace mw::test::gui {

namespace {

// Measures the output with a null buffer, then converts into a string of that size; empty input
// returns before either call, because a zero length makes the conversion fail.
std::string Convert(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

// Input and result of an EnumWindows pass; found stays null when no window matches.
struct WindowSearch {
  DWORD processId;
  HWND owner;
  const wchar_t* className;
  bool visibleOnly;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->processId) return TRUE;
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  // Class names longer than the 63 characters the buffer holds are truncated and so never match.
  if (std::wstring(className) != search->className) return TRUE;
  // For dialogs, only a visible window whose owner is the given one counts; a null owner then
  // matches only unowned windows.
  if (search->visibleOnly &&
      (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != search->owner))
    return TRUE;
  search->found = window;
  // Returning FALSE stops the enumeration, so the first window enumerated that matches wins.
  return FALSE;
}

struct DescendantSearch {
  const wchar_t* className;
  int id;
  HWND found;
};

// EnumChildWindows visits all descendants, not only direct children, so a match may lie at any
// depth; an id of 0 accepts any control of the class.
BOOL CALLBACK MatchDescendant(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<DescendantSearch*>(parameter);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (std::wstring(className) == search->className &&
      (search->id == 0 || GetDlgCtrlID(window) == search->id)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A block of memory in the process that owns a window, for messages whose
// parameters point at buffers.
class RemoteBuffer {
 public:
  // Commits read-write memory in the process that owns the window; Valid is false when either
  // opening the process or allocating fails.
  RemoteBuffer(HWND window, std::size_t size) : size_(size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  // Freeing with MEM_RELEASE needs a size of 0 and releases the whole region.
  ~RemoteBuffer() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool Valid() const { return address_ != nullptr; }
  char* Address() const { return static_cast<char*>(address_); }
  // Callers keep offset plus size within Size(); the offset is added to the remote address as it
  // is.
  bool Write(std::size_t offset, const void* data, std::size_t size) {
    return WriteProcessMemory(process_, Address() + offset, data, size, nullptr) != FALSE;
  }
  bool Read(std::size_t offset, void* data, std::size_t size) const {
    return ReadProcessMemory(process_, Address() + offset, data, size, nullptr) != FALSE;
  }
  std::size_t Size() const { return size_; }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  std::size_t size_;
};

// Walks the siblings from item in order, recursing into each item's children right after it, so
// items come out in display order with depth 0 at the roots.
void ReadItems(HWND tree, HTREEITEM item, int depth, RemoteBuffer& buffer,
               std::vector<TreeItemView>& items) {
  // The TVITEMW sits at byte 0 and its text at byte 256; 512 wide characters take 1024 bytes, so
  // 256 + 1024 fits the 4096-byte buffer from ReadTree.
  constexpr std::size_t kTextOffset = 256;
  constexpr int kTextChars = 512;
  for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                               reinterpret_cast<LPARAM>(item)))) {
    TVITEMW query{};
    query.mask = TVIF_TEXT | TVIF_STATE | TVIF_HANDLE;
    query.hItem = item;
    query.stateMask = TVIS_STATEIMAGEMASK | TVIS_EXPANDED | TVIS_BOLD;
    // An address in the target process, since the tree writes the text there.
    query.pszText = reinterpret_cast<wchar_t*>(buffer.Address() + kTextOffset);
    query.cchTextMax = kTextChars;
    TVITEMW answer{};
    std::wstring text(kTextChars, L'\0');
    // An item whose query fails is left out, but its children are still read.
    if (buffer.Write(0, &query, sizeof query) &&
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(buffer.Address())) &&
        buffer.Read(0, &answer, sizeof answer) &&
        buffer.Read(kTextOffset, text.data(), kTextChars * sizeof(wchar_t))) {
      // The control need not fill all 512 characters; the text ends at the first null.
      text.resize(wcsnlen(text.c_str(), kTextChars));
      TreeItemView view;
      view.text = Convert(text, CP_UTF8);
      view.depth = depth;
      // The state image index sits in bits 12 to 15; for example, state 0x2000 gives image 2.
      view.stateImage = static_cast<int>((answer.state & TVIS_STATEIMAGEMASK) >> 12);
      view.expanded = (answer.state & TVIS_EXPANDED) != 0;
      view.bold = (answer.state & TVIS_BOLD) != 0;
      view.item = item;
      items.push_back(view);
    }
    HTREEITEM child = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    if (child) ReadItems(tree, child, depth + 1, buffer, items);
  }
}

}  // namespace

std::string ArtefactFolder() {
  const char* folder = std::getenv("MW_ARTEFACTS");
  // MW_ARTEFACTS when set and non-empty, else an artefacts folder beside the program; the folder
  // is created on each call.
  const std::string path = folder && *folder ? folder : platform::ProgramFolder() + "\\artefacts";
  platform::CreateFolders(path);
  return path;
}

HWND WaitFor(const std::function<HWND()>& found, DWORD patience) {
  const DWORD start = GetTickCount();
  do {
    if (HWND window = found()) return window;
    // Polls every 50 ms and checks at least once even with zero patience; the unsigned tick
    // difference stays right when the counter wraps.
    Sleep(50);
  } while (GetTickCount() - start < patience);
  return nullptr;
}

bool WaitUntil(const std::function<bool()>& done, DWORD patience) {
  const DWORD start = GetTickCount();
  do {
    if (done()) return true;
    Sleep(50);
  } while (GetTickCount() - start < patience);
  return false;
}

HWND FindDialog(DWORD processId, HWND owner) {
  // #32770 is the system's dialog class, which message boxes use as well.
  WindowSearch search{processId, owner, L"#32770", true, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindTopWindow(DWORD processId, const wchar_t* className) {
  WindowSearch search{processId, nullptr, className, false, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindDescendant(HWND parent, const wchar_t* className, int id) {
  DescendantSearch search{className, id, nullptr};
  EnumChildWindows(parent, MatchDescendant, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ControlText(HWND dialog, int id) {
  wchar_t text[4096] = {};
  // Text longer than 4095 characters is cut off.
  GetDlgItemTextW(dialog, id, text, 4096);
  return Convert(text, CP_UTF8);
}

std::string WindowText(HWND window) {
  // The length is an upper bound that the text may not reach, so the string is cut at the first
  // null after WM_GETTEXT.
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(wcsnlen(text.c_str(), text.size()));
  return Convert(text, CP_UTF8);
}

ScreenPicture TakePhotograph(HWND window, const std::string& name) {
  Settle(window);
  Sleep(300);  // lets the window finish painting
  ScreenPicture picture = CaptureWindow(window);
  // A failed save gives an empty picture even when the capture worked.
  if (!SavePng(picture, ArtefactFolder() + "\\" + name + ".png")) return {};
  return picture;
}

bool Photograph(HWND window, const std::string& name) {
  return !TakePhotograph(window, name).Empty();
}

void Settle(HWND window) {
  DWORD_PTR result = 0;
  // The call returns once the window's thread has handled the WM_NULL, or after kPatience when
  // that thread does not respond.
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatience, &result);
}

Launch::Launch(const std::string& commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring line = platform::WideText(commandLine);
  // CreateProcessW may write into the command line, hence the mutable copy; on failure the
  // information is zeroed so the other members find no handles.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process_)) {
    process_ = PROCESS_INFORMATION{};
  }
}

Launch::~Launch() {
  if (!process_.hProcess) return;
  // A process still running is ended with code 99, and the destructor waits up to kPatience for it
  // before closing both handles.
  if (!ended_ && WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, kPatience);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

std::optional<DWORD> Launch::Wait(DWORD patience) {
  // Empty when nothing was launched or the process outlasts patience; once it has ended, the
  // destructor leaves it alone.
  if (!process_.hProcess || WaitForSingleObject(process_.hProcess, patience) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  ended_ = true;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

HWND Launch::MainWindow(const wchar_t* className, DWORD patience) {
  return WaitFor(
      [&]() -> HWND {
        HWND window = FindTopWindow(process_.dwProcessId, className);
        // FindTopWindow also returns hidden windows, so the wait goes on until the window is
        // shown.
        return window && IsWindowVisible(window) ? window : nullptr;
      },
      patience);
}

std::vector<TreeItemView> ReadTree(HWND tree) {
  std::vector<TreeItemView> items;
  // 4096 bytes hold the query and the text area that ReadItems lays out inside it.
  RemoteBuffer buffer(tree, 4096);
  if (!buffer.Valid()) return items;
  // An empty tree gives a null root, and ReadItems then adds nothing.
  HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  ReadItems(tree, root, 0, buffer, items);
  return items;
}

std::vector<std::string> ReadList(HWND list) {
  std::vector<std::string> lines;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
    // A negative length (LB_ERR) counts as 0; the extra character leaves room for the null.
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcsnlen(text.c_str(), text.size()));
    lines.push_back(Convert(text, CP_UTF8));
  }
  return lines;
}

std::vector<std::vector<std::string>> ReadListView(HWND list, int columns) {
  std::vector<std::vector<std::string>> rows;
  constexpr std::size_t kTextOffset = 256;
  constexpr int kTextChars = 512;
  // The LVITEMW sits at byte 0 and the text at 256: 256 + 512 × 2 = 1280 bytes.
  RemoteBuffer buffer(list, kTextOffset + kTextChars * sizeof(wchar_t));
  if (!buffer.Valid()) return rows;
  const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT row = 0; row < count; ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < columns; ++column) {
      LVITEMW query{};
      // LVM_GETITEMTEXTW reads the sub-item index and text buffer from the structure; the row goes
      // in wParam.
      query.iSubItem = column;
      query.pszText = reinterpret_cast<wchar_t*>(buffer.Address() + kTextOffset);
      query.cchTextMax = kTextChars;
      std::wstring text(kTextChars, L'\0');
      if (buffer.Write(0, &query, sizeof query) &&
          SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(buffer.Address())) >= 0 &&
          buffer.Read(kTextOffset, text.data(), kTextChars * sizeof(wchar_t))) {
        text.resize(wcsnlen(text.c_str(), kTextChars));
      } else {
        // A cell that cannot be read comes out empty, so each row still has one entry per column.
        text.clear();
      }
      cells.push_back(Convert(text, CP_UTF8));
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::string StatusBarText(HWND bar, int part) {
  // The low word is the text length; the high word carries the part's drawing type.
  const LRESULT length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0));
  // The extra character is room for the terminating null that SB_GETTEXTW writes.
  RemoteBuffer buffer(bar, (static_cast<std::size_t>(length) + 1) * sizeof(wchar_t));
  if (!buffer.Valid()) return {};
  SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(buffer.Address()));
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  buffer.Read(0, text.data(), text.size() * sizeof(wchar_t));
  return Convert(text, CP_UTF8);
}

std::optional<std::string> AnswerBox(DWORD processId, HWND owner, const std::string& contains,
                                     int button, DWORD patience) {
  // Polls for a visible dialog of the owner whose text holds the fragment, posts a click of the
  // button to it and returns the text seen; empty when none appears within patience.
  std::string text;
  HWND box = WaitFor(
      [&]() -> HWND {
        HWND found = FindDialog(processId, owner);
        if (!found) return nullptr;
        HWND message = GetDlgItem(found, 0xFFFF);
        // text keeps the last text read, so after a match it holds the matching box's text.
        text = message ? WindowText(message) : std::string();
        return text.find(contains) != std::string::npos ? found : nullptr;
      },
      patience);
  if (!box) return std::nullopt;
  // Posted, not sent, so this returns without waiting for the box to close.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  return text;
}

void Command(HWND main, const std::string& id) {
  const app::CommandInfo* command = app::FindCommand(id);
  // Unknown ids are ignored; the command's number is posted as a menu command, with notification
  // 0.
  if (command) PostMessageW(main, WM_COMMAND, MAKEWPARAM(command->number, 0), 0);
}

int State(HWND main, const std::string& id) {
  const app::CommandInfo* command = app::FindCommand(id);
  if (!command) return -1;
  // A registered name yields the same message number in every process, so the window of another
  // process recognises it.
  static const UINT message = RegisterWindowMessageW(L"MwBuilder.CommandState");
  DWORD_PTR result = static_cast<DWORD_PTR>(-1);
  SendMessageTimeoutW(main, message, command->number, 0, SMTO_NORMAL, kPatience, &result);
  return static_cast<int>(static_cast<LRESULT>(result));
}

}  // namespace mw::test::gui
