// help_probe CHM TOPIC...: asks the HTML Help system for each topic path of
// the help file (for example htm/GettingStarted.htm) through "its:", the
// protocol by which its viewer fetches pages, and asks the viewer to show it
// in the window type "Main". Prints one line a topic.
//
// A topic passes when the protocol delivers a page with a heading, or when
// it finds the topic but delivers no bytes (INET_E_DATA_NOT_AVAILABLE: Wine's
// blocking streams get nothing from that protocol); a topic the help file
// does not hold is reported not found (STG_E_FILENOTFOUND) and fails. The
// viewer window is printed, not judged: without a browser engine the viewer
// opens an empty window even for a missing topic.
//
// Exit code 0 when every topic passed, 1 otherwise, 2 for a wrong command line.
#include <windows.h>

#include <htmlhelp.h>
#include <objbase.h>
#include <urlmon.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  const int length =
      MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(length > 0 ? length - 1 : 0);
  return wide;
}

struct TopicRead {
  HRESULT result = E_FAIL;
  std::string bytes;
};

TopicRead ReadTopic(const std::string& helpFile, const std::string& topic) {
  TopicRead read;
  IStream* stream = nullptr;
  const std::wstring url = Wide("its:" + helpFile + "::/" + topic);
  read.result = URLOpenBlockingStreamW(nullptr, url.c_str(), &stream, 0, nullptr);
  if (FAILED(read.result) || !stream) return read;
  char buffer[4096];
  ULONG got = 0;
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0) {
    read.bytes.append(buffer, got);
  }
  stream->Release();
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: help_probe CHM TOPIC...\n");
    return 2;
  }
  const std::string helpFile = argv[1];
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string topic = argv[i];
    const TopicRead read = ReadTopic(helpFile, topic);
    const char* verdict = "MISSING";
    if (SUCCEEDED(read.result) && read.bytes.find("<h1>") != std::string::npos) {
      verdict = "read";
    } else if (read.result == INET_E_DATA_NOT_AVAILABLE) {
      verdict = "found";
    }
    const HWND viewer = HtmlHelpA(GetDesktopWindow(), (helpFile + "::/" + topic + ">Main").c_str(),
                                  HH_DISPLAY_TOPIC, 0);
    std::printf("%s %s: 0x%08lx, %zu bytes%s\n", verdict, topic.c_str(),
                static_cast<unsigned long>(read.result), read.bytes.size(),
                viewer ? ", viewer opened" : "");
    if (verdict[0] == 'M') ++failures;
  }
  HtmlHelpA(nullptr, nullptr, HH_CLOSE_ALL, 0);
  CoUninitialize();
  return failures == 0 ? 0 : 1;
}
