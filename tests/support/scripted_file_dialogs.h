// File dialogs that answer from a script and record every request.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"

namespace mw::test {

class ScriptedFileDialogs : public platform::IFileDialogs {
 public:
  enum class Kind { Open, Save, Folder };
  struct Asked {
    Kind kind;
    platform::FileDialogRequest request;
  };

  // Answers given in order, whatever the kind of dialog; nullopt is a cancel.
  // When the script runs out, every dialog is cancelled.
  void Script(std::initializer_list<std::optional<std::string>> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
  }

  std::optional<std::string> OpenFile(const platform::FileDialogRequest& request) override {
    return Answer(Kind::Open, request);
  }
  std::optional<std::string> SaveFile(const platform::FileDialogRequest& request) override {
    return Answer(Kind::Save, request);
  }
  std::optional<std::string> PickFolder(const platform::FileDialogRequest& request) override {
    return Answer(Kind::Folder, request);
  }

  const std::vector<Asked>& AskedDialogs() const { return asked_; }
  std::size_t Unanswered() const { return answers_.size(); }

 private:
  std::optional<std::string> Answer(Kind kind, const platform::FileDialogRequest& request);

  std::deque<std::optional<std::string>> answers_;
  std::vector<Asked> asked_;
};

}  // namespace mw::test
