// help_probe CHM TOPIC...: for each topic path of the help file (for example
// htm/GettingStarted.htm), reads it through the storage engine of the HTML
// Help system (the ITStorage class of itss.dll, which the viewer reads its
// pages with), checks that it is a topic page, and asks the viewer to show it
// in the window type "Main". Prints one line a topic. Exit code 0 when every
// topic was read, 1 otherwise, 2 for a wrong command line. Whether a viewer
// window appears is printed, not judged: without a browser engine the viewer
// opens an empty window for any topic.
#include <windows.h>

#include <htmlhelp.h>
#include <objbase.h>

#include <cstdio>
#include <string>

namespace {

// The HTML Help storage interface, as itss.dll exports it (not in the
// compiler's headers).
const CLSID kClsidItStorage = {
    0x5D02926A, 0x212E, 0x11D0, {0x9D, 0xF9, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC}};
const IID kIidItStorage = {
    0x88CC31DE, 0x27AB, 0x11D0, {0x9D, 0xF9, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC}};

struct IITStorage : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfile(const WCHAR*, DWORD, DWORD, IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfileOnILockBytes(ILockBytes*, DWORD, DWORD,
                                                                 IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageFile(const WCHAR*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageILockBytes(ILockBytes*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgOpenStorage(const WCHAR*, IStorage*, DWORD, SNB, DWORD,
                                                   IStorage**) = 0;
};

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  const int length =
      MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(length > 0 ? length - 1 : 0);
  return wide;
}

// Releases a COM pointer when it goes out of scope.
template <typename T>
struct ComOwner {
  T* p = nullptr;
  ~ComOwner() {
    if (p) p->Release();
  }
};

// The topic's bytes, opened folder by folder as the viewer does; empty when
// it cannot be read.
std::string ReadTopic(IStorage* root, const std::string& topic) {
  IStorage* folder = root;
  ComOwner<IStorage> sub;
  std::string name = topic;
  if (const std::size_t slash = topic.find('/'); slash != std::string::npos) {
    if (FAILED(root->OpenStorage(Wide(topic.substr(0, slash)).c_str(), nullptr,
                                 STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &sub.p))) {
      return {};
    }
    folder = sub.p;
    name = topic.substr(slash + 1);
  }
  ComOwner<IStream> stream;
  if (FAILED(folder->OpenStream(Wide(name).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, 0,
                                &stream.p))) {
    return {};
  }
  std::string bytes;
  char buffer[4096];
  ULONG read = 0;
  while (SUCCEEDED(stream.p->Read(buffer, sizeof buffer, &read)) && read > 0) {
    bytes.append(buffer, read);
  }
  return bytes;
}

int Probe(const std::string& helpFile, int count, char** topics) {
  ComOwner<IITStorage> storage;
  ComOwner<IStorage> root;
  if (FAILED(CoCreateInstance(kClsidItStorage, nullptr, CLSCTX_INPROC_SERVER, kIidItStorage,
                              reinterpret_cast<void**>(&storage.p))) ||
      FAILED(storage.p->StgOpenStorage(Wide(helpFile).c_str(), nullptr,
                                       STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root.p))) {
    std::printf("MISSING %s: the help system cannot open it\n", helpFile.c_str());
    return 1;
  }
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    const std::string topic = topics[i];
    const std::string page = ReadTopic(root.p, topic);
    const bool isTopic = page.find("<h1>") != std::string::npos;
    const HWND viewer = HtmlHelpA(GetDesktopWindow(), (helpFile + "::/" + topic + ">Main").c_str(),
                                  HH_DISPLAY_TOPIC, 0);
    std::printf("%s %s: %zu bytes%s\n", isTopic ? "read" : "MISSING", topic.c_str(), page.size(),
                viewer ? ", viewer opened" : "");
    if (!isTopic) ++failures;
  }
  HtmlHelpA(nullptr, nullptr, HH_CLOSE_ALL, 0);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: help_probe CHM TOPIC...\n");
    return 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  const int result = Probe(argv[1], argc - 2, argv + 2);
  CoUninitialize();
  return result;
}
