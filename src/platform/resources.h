// The resource seam: custom resources that a program carries inside itself
// (the patcher runtimes are resources 101 to 106 of the type "CUSTOM").
//
// Windows: the executable's resource section (FindResourceA / LoadResource).
// POSIX: a table that generated code fills at start-up through
// RegisterEmbeddedResource, since an ELF program has no resource section.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace mw::platform {

// A resource name: a 16-bit number or a text (compared without regard to case).
using ResourceId = std::variant<std::uint16_t, std::string>;

class IResourceLibrary {
 public:
  virtual ~IResourceLibrary() = default;
  // The bytes of the resource of the given type and name, or nullopt when the
  // library has none. The bytes live as long as the library.
  virtual std::optional<std::string_view> Lookup(std::string_view type, const ResourceId& id) = 0;
};

// The running program's own resources.
IResourceLibrary& ProgramResources();

#ifndef _WIN32
// Adds a resource to the running program's table (called by generated code
// before main; the bytes must stay valid for the program's life). A second
// entry under the same type and name replaces the first.
void RegisterEmbeddedResource(std::string_view type, const ResourceId& id, std::string_view bytes);
#endif

}  // namespace mw::platform
