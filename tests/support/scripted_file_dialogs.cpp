/*
 * One shared answer path for all three dialog kinds: record the request, then pop the script.
 */
#include "support/scripted_file_dialogs.h"

namespace mw::test {

std::optional<std::string> ScriptedFileDialogs::Answer(Kind kind,
                                                       const platform::FileDialogRequest& request) {
  // The request is recorded before the script check, so cancels are recorded too.
  asked_.push_back({kind, request});
  if (answers_.empty()) return std::nullopt;
  std::optional<std::string> answer = answers_.front();
  answers_.pop_front();
  return answer;
}

}  // namespace mw::test
