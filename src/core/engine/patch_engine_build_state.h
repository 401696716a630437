// What one run of CPatchEngine::BuildPatcher carries from step to step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/engine/patch_engine.h"
#include "core/engine/patcher_writer.h"
#include "platform/file_stream.h"

namespace mw {

struct CPatchEngine::BuildState {
  std::string out;                                // the resolved output path
  std::unique_ptr<platform::UpdatableFile> file;  // open from the runtime's export to the end
  std::uint64_t runtimeSize = 0;                  // where the checksum field starts
  PatcherByteBuffer buffer;
  // A write to the output or a compiler run failed: what the file holds is
  // not a patcher, and it must not receive a checksum.
  bool damaged = false;
  bool stopped = false;
  std::int32_t differences = 0;        // add and update items written
  std::int32_t cachedDifferences = 0;  // of those, served by the cache
};

}  // namespace mw
