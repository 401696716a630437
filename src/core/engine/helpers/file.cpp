/*
 * CFile answers questions about one path through the system's file search. Each body runs under
 * Guard, so a refusal or a thrown runtime_error leaves as a CError of this class. Size, Contents
 * and FilePath need a non-empty path, set by Init or SetPathFileName; only SetPathFileName refuses
 * "". Exists and Attributes instead give false or 0 for an empty path. A search that finds no
 * entry raises the not-found error before any read is tried.
 */
#include "core/engine/helpers/file.h"

#include <limits>

#include "core/common/error.h"
#include "core/common/strings.h"
#include "core/common/text_encoding.h"
#include "core/engine/patcher_writer.h"
#include "platform/file_search.h"
#include "platform/file_system.h"

namespace mw {

namespace {

constexpr std::string_view kClass = "CFile";
constexpr std::uint32_t kNotInitialized = 0x440D;
constexpr std::uint32_t kInvalidFileName = 0x440E;
constexpr std::uint32_t kFileNotFound = 0x440F;
constexpr std::uint32_t kComponentFailure = 0x4413;

// Wraps the operation in GuardComponent with this class's name and failure number; every public
// member's body passes through it.
template <class Operation>
auto Guard(Operation&& operation) {
  return GuardComponent(kClass, kComponentFailure, std::forward<Operation>(operation));
}

[[noreturn]] void RaiseNotFound() { RaiseComponentError(kClass, kFileNotFound, "File not found"); }

// Only an upper-case drive letter counts: "C:" and "C:\" are roots, while "c:" and "C:\x" are not.
bool IsDriveRoot(std::string_view name) {
  const bool driveLetter = name.size() >= 2 && name[0] >= 'A' && name[0] <= 'Z' && name[1] == ':';
  return driveLetter && (name.size() == 2 || (name.size() == 3 && name[2] == '\\'));
}

}  // namespace

void CFile::SetPathFileName(const std::string& pathFileName) {
  Guard([&] {
    if (pathFileName.empty()) RaiseComponentError(kClass, kInvalidFileName, "Invalid file name");
    path_ = pathFileName;
  });
}

// Called first by Size, Contents and FilePath; Exists and Attributes check the empty path
// themselves and return a plain value instead.
void CFile::RequirePath() const {
  if (path_.empty()) {
    RaiseComponentError(kClass, kNotInitialized,
                        "Object not properly initialized. Set the PathFileName property to a "
                        "non-empty value first");
  }
}

bool CFile::Exists() const {
  return Guard([&] { return !path_.empty() && platform::SearchFirstEntry(path_).has_value(); });
}

std::int32_t CFile::Size() const {
  return Guard([&] {
    RequirePath();
    // The search comes before FileSize, so a missing entry raises not found rather than the
    // component failure.
    if (!platform::SearchFirstEntry(path_)) RaiseNotFound();
    const auto size = platform::FileSize(path_);
    // A size is refused when FileSize gives none or it exceeds 2147483647, because the result must
    // fit an int32.
    if (!size || *size > std::uint64_t{std::numeric_limits<std::int32_t>::max()}) {
      throw std::runtime_error("no 32-bit size");
    }
    return static_cast<std::int32_t>(*size);
  });
}

std::string CFile::Contents(bool richText) const {
  return Guard([&] {
    RequirePath();
    if (!platform::SearchFirstEntry(path_)) RaiseNotFound();
    const auto text = platform::ReadWholeFile(path_);
    if (!text) throw std::runtime_error("unreadable");
    // Rich text keeps its own bytes, plain text is converted to UTF-8 first, and either way
    // DescriptionFromFileText shapes the lines.
    return DescriptionFromFileText(richText ? *text : TextFileToUtf8(*text));
  });
}

std::uint32_t CFile::Attributes() const {
  return Guard([&] {
    if (path_.empty()) return std::uint32_t{0};
    const auto attributes = platform::SearchFirstEntry(path_);
    if (!attributes) RaiseNotFound();
    return *attributes;
  });
}

std::string CFile::FilePath() const {
  return Guard([&] {
    RequirePath();
    // Example: "C:\a\b.txt" gives "C:\a", "C:\a\" comes back whole, and "b.txt" with no backslash
    // comes back unchanged.
    if (path_.back() == '\\') return path_;
    const auto slash = path_.find_last_of('\\');
    return slash == std::string::npos ? path_ : path_.substr(0, slash);
  });
}

bool CFile::IsFolder(const std::string& name) {
  return Guard([&] {
    std::string trimmed(TrimBlanks(name));
    if (trimmed.empty()) return false;
    // A root has no entry of its own to find, so a backslash is ensured and "*" appended: "C:" is
    // searched as "C:\*" and counts only when something is in it.
    const bool networkPath = trimmed.starts_with("\\\\");
    if (IsDriveRoot(trimmed) || networkPath || trimmed == "\\") {
      if (trimmed.back() != '\\') trimmed += '\\';
      return platform::SearchFirstEntry(trimmed + "*").has_value();
    }
    const auto attributes = platform::SearchFirstEntry(trimmed);
    return attributes && (*attributes & platform::kAttrDirectory) != 0;
  });
}

}  // namespace mw
