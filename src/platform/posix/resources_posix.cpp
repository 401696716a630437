#include <map>
#include <utility>

#include "core/common/strings.h"
#include "platform/resources.h"

namespace mw::platform {

namespace {

// Type and name, both folded to lower case ("#101" for a number), as Windows
// compares them.
using TableKey = std::pair<std::string, std::string>;

TableKey KeyOf(std::string_view type, const ResourceId& id) {
  const std::string* name = std::get_if<std::string>(&id);
  return {ToLower(type), name ? ToLower(*name) : "#" + std::to_string(std::get<std::uint16_t>(id))};
}

class EmbeddedResources final : public IResourceLibrary {
 public:
  std::optional<std::string_view> Lookup(std::string_view type, const ResourceId& id) override {
    const auto found = table_.find(KeyOf(type, id));
    if (found == table_.end()) return std::nullopt;
    return found->second;
  }
  void Add(std::string_view type, const ResourceId& id, std::string_view bytes) {
    table_[KeyOf(type, id)] = bytes;
  }

 private:
  std::map<TableKey, std::string_view> table_;
};

EmbeddedResources& Table() {
  // Constructed on first use: registrations run before main, in any order.
  static EmbeddedResources table;
  return table;
}

}  // namespace

IResourceLibrary& ProgramResources() { return Table(); }

void RegisterEmbeddedResource(std::string_view type, const ResourceId& id, std::string_view bytes) {
  Table().Add(type, id, bytes);
}

}  // namespace mw::platform
