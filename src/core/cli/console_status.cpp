/*
 * Writes status lines that stay and a one-line indicator to one stream. shownLength_ counts the
 * indicator's characters on screen, so Line and ClearIndicator can blank it with "\r", spaces and
 * "\r" before other output, and a shorter indicator is padded over a longer one. Off a terminal
 * ShowIndicator returns at once, shownLength_ stays 0, and clearing writes nothing.
 */
#include "core/cli/console_status.h"

namespace mw::cli {

ConsoleStatus::ConsoleStatus(std::ostream& out, bool terminal, std::size_t width)
    : out_(out), terminal_(terminal), width_(width < 10 ? 10 : width) {}

void ConsoleStatus::Line(const std::string& text) {
  ClearIndicator();
  out_ << text << '\n';
  out_.flush();
}

void ConsoleStatus::Activity(const std::string& text) {
  static constexpr char kBar[] = {'|', '/', '-', '\\'};
  // turns_ steps through the four bar characters, one per call.
  ShowIndicator(std::string(1, kBar[turns_++ % 4]) + " " + text);
}

void ConsoleStatus::Progress(std::size_t done, std::size_t total, const std::string& text) {
  const std::string count = std::to_string(total);
  std::string step = std::to_string(done);
  // done is padded to the digit count of total: done 3 of 12 gives "[ 3/12]".
  if (step.size() < count.size()) step.insert(0, count.size() - step.size(), ' ');
  ShowIndicator("[" + step + "/" + count + "] " + text);
}

void ConsoleStatus::ShowIndicator(std::string text) {
  if (!terminal_) return;
  // Control characters would move the cursor and break the in-place rewrite.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  // The end of a long path says more than its start.
  if (text.size() > width_) text = "..." + text.substr(text.size() - (width_ - 3));
  const std::size_t length = text.size();
  // Trailing blanks cover what remains of a longer earlier indicator.
  if (length < shownLength_) text.append(shownLength_ - length, ' ');
  out_ << '\r' << text;
  out_.flush();
  shownLength_ = length;
}

void ConsoleStatus::ClearIndicator() {
  if (shownLength_ == 0) return;
  out_ << '\r' << std::string(shownLength_, ' ') << '\r';
  out_.flush();
  shownLength_ = 0;
}

}  // namespace mw::cli
