// Status output of the console programs: lines that stay, and a progress
// indicator that is shown only on a terminal.
//
// On a terminal the indicator is one line rewritten in place ("\r"), cut to
// the terminal's width and wiped before the next status line, so that what
// stays on the screen is exactly the status lines. Into a file or a pipe the
// indicator writes nothing, and the output is the status lines alone.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace mw::cli {

class ConsoleStatus {
 public:
  // `out` must outlive the object. width: the columns the indicator may use.
  ConsoleStatus(std::ostream& out, bool terminal, std::size_t width = 79);
  ConsoleStatus(const ConsoleStatus&) = delete;
  ConsoleStatus& operator=(const ConsoleStatus&) = delete;
  ~ConsoleStatus() { ClearIndicator(); }

  bool IsTerminal() const { return terminal_; }

  // A line that stays, with a line end added.
  void Line(const std::string& text);

  // Work without a known end: a turning bar before the text.
  void Activity(const std::string& text);
  // Step `done` of `total` (1-based): "[ 3/12] text".
  void Progress(std::size_t done, std::size_t total, const std::string& text);

  // Wipes the indicator, if one is shown.
  void ClearIndicator();

 private:
  void ShowIndicator(std::string text);

  std::ostream& out_;
  bool terminal_;
  std::size_t width_;
  std::size_t shownLength_ = 0;  // characters of the indicator now on the screen
  std::size_t turns_ = 0;
};

}  // namespace mw::cli
