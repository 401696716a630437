// Test doubles for the build engine's collaborators: events that keep a
// status pane and a log of every event, a resource library held in memory, a
// launcher that records what it was asked to start, and a patch tree that
// records its colours.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/helpers/shell.h"
#include "core/engine/patch_engine_events.h"
#include "platform/resources.h"

namespace mw::test {

class RecordingEvents : public IPatchEngineEvents {
 public:
  // Called after each event is recorded, with its log entry ("StatusText:x").
  std::function<void(const std::string& entry)> onEvent;

  void StatusText(const std::string& text) override { Record("StatusText:" + text); }
  void AddStatusLine(const std::string& text) override {
    pane_.push_back(text);
    Record("AddStatusLine:" + text);
  }
  void AddStatusText(const std::string& text) override {
    if (pane_.empty()) pane_.emplace_back();
    pane_.back() += text;
    Record("AddStatusText:" + text);
  }
  void Progress(std::int16_t& percent) override { Record("Progress:" + std::to_string(percent)); }
  void ProgressOn() override { Record("ProgressOn"); }
  void ProgressOff() override { Record("ProgressOff"); }
  void ProcessIsStarting() override { Record("ProcessIsStarting"); }
  void ProcessEnded() override { Record("ProcessEnded"); }
  void Done() override { Record("Done"); }
  void EnableStopBuild(bool enabled) override {
    Record(enabled ? "EnableStopBuild" : "DisableStopBuild");
  }

  const std::vector<std::string>& Pane() const { return pane_; }
  const std::vector<std::string>& Log() const { return log_; }
  // The log entries that start with a prefix ("StatusText:").
  std::vector<std::string> Entries(const std::string& prefix) const;

 private:
  void Record(std::string entry) {
    log_.push_back(entry);
    if (onEvent) onEvent(log_.back());
  }

  std::vector<std::string> pane_;
  std::vector<std::string> log_;
};

class MemoryResources : public platform::IResourceLibrary {
 public:
  void Add(std::uint16_t id, std::string bytes) { resources_[id] = std::move(bytes); }
  std::optional<std::string_view> Lookup(std::string_view type,
                                         const platform::ResourceId& id) override;

 private:
  std::map<std::uint16_t, std::string> resources_;
};

// Records each launch; runs it through CShell when `delegate` is set, else
// answers with `exitCode`. Safe to call from several threads at once.
class RecordingLauncher : public IProgramLauncher {
 public:
  struct Launch {
    std::string program;
    std::string arguments;
    std::string startFolder;
    platform::WindowShow show;
  };
  bool delegate = false;
  int exitCode = 0;

  int LaunchProgram(const std::string& program, const std::string& arguments,
                    const std::string& startFolder, platform::WindowShow show) override {
    {
      std::lock_guard lock(mutex_);
      launches_.push_back({program, arguments, startFolder, show});
    }
    return delegate ? CShell().LaunchProgram(program, arguments, startFolder, show) : exitCode;
  }
  // Read when no build runs.
  const std::vector<Launch>& Launches() const { return launches_; }

 private:
  std::mutex mutex_;
  std::vector<Launch> launches_;
};

class RecordingTree : public IPatchTreeHighlighter {
 public:
  struct Look {
    std::uint32_t colour;
    std::optional<bool> bold;
  };
  std::vector<std::string> knownKeys;

  bool SetItemAppearance(const std::string& itemKey, std::uint32_t colour,
                         std::optional<bool> bold) override;
  const std::map<std::string, Look>& Looks() const { return looks_; }

 private:
  std::map<std::string, Look> looks_;
};

}  // namespace mw::test
