/*
 * Connects the delta engine to files. DiffFiles reads both inputs whole into page blocks and
 * writes the patch. ApplyFiles checks the patch against the old file and then applies it into the
 * sink. Both write through AtomicFileSink and call Commit last, so an error raised earlier leaves
 * outPath untouched.
 */
#include "platform/delta_files.h"

#include <memory>
#include <string_view>

#include "core/delta/common/delta_error.h"
#include "core/delta/decode/delta_apply.h"
#include "core/delta/encode/delta_encode.h"
#include "platform/file_stream.h"
#include "platform/page_block.h"

namespace mw::platform {
namespace {

// The whole file on fresh pages: a string would first be filled with zeros,
// a page fault every 4 KB, before the read filled it again.
std::unique_ptr<PageBlock> ReadAll(FileSource& file) {
  // The block has exactly the file's size, and a single ReadAt fills it.
  auto bytes = std::make_unique<PageBlock>(static_cast<std::size_t>(file.Size()));
  file.ReadAt(0, bytes->Data(), bytes->Size());
  return bytes;
}

std::string_view View(const PageBlock& bytes) {
  return {reinterpret_cast<const char*>(bytes.Data()), bytes.Size()};
}

}  // namespace

void DiffFiles(const std::string& oldPath, const std::string& newPath, const std::string& outPath) {
  auto oldFile = FileSource::Open(oldPath);
  auto newFile = FileSource::Open(newPath);
  // Checked before anything is read, so an oversized pair fails without allocating; the limit is
  // shown in MB by shifting right 20 bits.
  if (oldFile->Size() + newFile->Size() > delta::MaxDiffInputBytes()) {
    delta::RaiseDeltaError(delta::DeltaFailure::kInputTooLarge,
                           "The old and new files together have " +
                               std::to_string(oldFile->Size() + newFile->Size()) +
                               " bytes; this build compares at most " +
                               std::to_string(delta::MaxDiffInputBytes() >> 20) +
                               " MB (the 64-bit build has no such limit)");
  }
  // The inner scope frees both inputs before the output is created, so only the patch stays in
  // memory while it is written.
  std::string patch;
  {
    const auto oldBytes = ReadAll(*oldFile);
    const auto newBytes = ReadAll(*newFile);
    patch = delta::CreateDelta(View(*oldBytes), View(*newBytes));
  }
  auto out = AtomicFileSink::Create(outPath);
  out->Write(patch.data(), patch.size());
  out->Commit();
}

void ApplyFiles(const std::string& oldPath, const std::string& patchPath,
                const std::string& outPath) {
  auto oldFile = FileSource::Open(oldPath);
  auto patchFile = FileSource::Open(patchPath);
  // The check runs before the sink exists, so a wrong old file creates no output; its result is
  // then handed to the apply step.
  const delta::CheckedDelta checked = delta::CheckDeltaAgainstOld(*oldFile, *patchFile);
  auto out = AtomicFileSink::Create(outPath);
  delta::ApplyCheckedDelta(*oldFile, *patchFile, checked, *out);
  out->Commit();
}

}  // namespace mw::platform
