#include "platform/delta_files.h"

#include "core/delta/common/delta_error.h"
#include "core/delta/decode/delta_apply.h"
#include "core/delta/encode/delta_encode.h"
#include "platform/file_stream.h"

namespace mw::platform {
namespace {

std::string ReadAll(FileSource& file) {
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  file.ReadAt(0, bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

void DiffFiles(const std::string& oldPath, const std::string& newPath, const std::string& outPath) {
  auto oldFile = FileSource::Open(oldPath);
  auto newFile = FileSource::Open(newPath);
  if (oldFile->Size() + newFile->Size() > delta::MaxDiffInputBytes()) {
    delta::RaiseDeltaError(delta::DeltaFailure::kInputTooLarge,
                           "The old and new files together have " +
                               std::to_string(oldFile->Size() + newFile->Size()) +
                               " bytes; this build compares at most " +
                               std::to_string(delta::MaxDiffInputBytes() >> 20) +
                               " MB (the 64-bit build has no such limit)");
  }
  const std::string patch = delta::CreateDelta(ReadAll(*oldFile), ReadAll(*newFile));
  auto out = AtomicFileSink::Create(outPath);
  out->Write(patch.data(), patch.size());
  out->Commit();
}

void ApplyFiles(const std::string& oldPath, const std::string& patchPath,
                const std::string& outPath) {
  auto oldFile = FileSource::Open(oldPath);
  auto patchFile = FileSource::Open(patchPath);
  const delta::CheckedDelta checked = delta::CheckDeltaAgainstOld(*oldFile, *patchFile);
  auto out = AtomicFileSink::Create(outPath);
  delta::ApplyCheckedDelta(*oldFile, *patchFile, checked, *out);
  out->Commit();
}

}  // namespace mw::platform
