// What the build engine tells its host while it works, and the patch tree
// that the visible consistency test colours.
//
// Implemented by the builder's main window (status bar, status pane, progress
// bar, tree), by mwbuild (console output; the hooks do nothing) and by the
// tests (recorders). Handlers run on the engine's thread, in the order the
// engine raises them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

class IPatchEngineEvents {
 public:
  virtual ~IPatchEngineEvents() = default;

  // The status bar's text (the window then processes pending messages).
  virtual void StatusText(const std::string& text) = 0;
  // A new line in the status pane.
  virtual void AddStatusLine(const std::string& text) = 0;
  // Text appended to the status pane's last line.
  virtual void AddStatusText(const std::string& text) = 0;
  // A percentage of the work done, 0 to 100 (by reference, as the window's
  // handler receives it).
  virtual void Progress(std::int16_t& percent) = 0;
  virtual void ProgressOn() = 0;
  virtual void ProgressOff() = 0;
  // Bracket the run of a built patcher, which the engine waits for.
  virtual void ProcessIsStarting() = 0;
  virtual void ProcessEnded() = 0;
  // The operation has ended.
  virtual void Done() = 0;

  // Hooks for a host with windows; the default is to do nothing.
  // Pending window messages are processed at the top of every build item:
  // this is where a Stop Build command can set the engine's stop request.
  virtual void ProcessPendingMessages() {}
  // The Stop Build command is enabled from the start of the item phase to
  // the end of the build.
  virtual void EnableStopBuild(bool /*enabled*/) {}
  virtual void ShowWaitCursor(bool /*waiting*/) {}
};

// Text colours: 0x00BBGGRR, or 0x80000000 plus a system colour index.
inline constexpr std::uint32_t kWindowTextColour = 0x80000008u;
inline constexpr std::uint32_t kRedColour = 0x000000FFu;

class IPatchTreeHighlighter {
 public:
  virtual ~IPatchTreeHighlighter() = default;
  // Gives the node with this item key (see ItemKey) the text colour and,
  // when bold has a value, that boldness; false when no node has the key.
  virtual bool SetItemAppearance(const std::string& itemKey, std::uint32_t colour,
                                 std::optional<bool> bold) = 0;
};

}  // namespace mw
