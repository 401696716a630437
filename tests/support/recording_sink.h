// An error sink that keeps what it is given, installed for the life of the object.
#pragma once

#include <string>
#include <vector>

#include "core/common/trap.h"

namespace mw::test {

class RecordingSink : public IErrorSink {
 public:
  struct Entry {
    std::string text;
    std::string source;
    int line;
  };

  RecordingSink() : previous_(CurrentErrorSink()) { SetErrorSink(this); }
  ~RecordingSink() override { SetErrorSink(previous_); }

  void Write(const std::string& text, const std::string& source, int line) noexcept override {
    entries_.push_back({text, source, line});
  }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  IErrorSink* previous_;
  std::vector<Entry> entries_;
};

}  // namespace mw::test
