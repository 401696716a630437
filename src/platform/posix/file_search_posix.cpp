/*
 * Looks up the attributes of a path, or of the first entry matching a wildcard in its last name. A
 * name without * or ? is looked up directly. Otherwise its folder is listed with the name as the
 * pattern, and the first entry whose attributes can be read is returned; that folder is the
 * current one or the root where needed.
 */
#include "core/common/strings.h"
#include "platform/file_search.h"
#include "platform/file_system.h"

namespace mw::platform {

std::optional<std::uint32_t> SearchFirstEntry(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  if (path.empty() || path.back() == '/') return std::nullopt;
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!CharSet("*?").AnyIn(name)) return FileAttributes(path);
  const std::string folder =
      slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : path.substr(0, slash));
  for (const DirectoryEntry& entry : ListDirectory(folder, name)) {
    // Under the root the entry becomes "/name", not "//name".
    const std::string entryPath = (folder == "/" ? "" : folder) + "/" + entry.name;
    if (const auto attributes = FileAttributes(entryPath)) return attributes;
  }
  return std::nullopt;
}

}  // namespace mw::platform
