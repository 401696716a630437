/*
 * Finds resources embedded in the running program and hands them out as views of its mapped image,
 * through one shared library object.
 */
#include <windows.h>

#include "platform/resources.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

namespace {

class ExecutableResources final : public IResourceLibrary {
 public:
  std::optional<std::string_view> Lookup(std::string_view type, const ResourceId& id) override {
    const std::wstring typeName = WideText(type);
    const std::string* name = std::get_if<std::string>(&id);
    const std::wstring wideName = name ? WideText(*name) : std::wstring();
    const wchar_t* resourceName =
        name ? wideName.c_str() : MAKEINTRESOURCEW(std::get<std::uint16_t>(id));
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(module, resourceName, typeName.c_str());
    if (!found) return std::nullopt;
    // A loaded resource of the running program stays mapped until it ends.
    HGLOBAL loaded = ::LoadResource(module, found);
    const DWORD size = ::SizeofResource(module, found);
    if (!loaded) return std::nullopt;
    const void* bytes = ::LockResource(loaded);
    // An empty resource may lock to null; it still comes back as an empty view.
    if (!bytes && size > 0) return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), size);
  }
};

}  // namespace

IResourceLibrary& ProgramResources() {
  // One instance serves the whole program and is created on first use.
  static ExecutableResources resources;
  return resources;
}

}  // namespace mw::platform
