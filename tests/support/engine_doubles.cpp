/*
 * Doubles that record what the engine asks of them: the event log filtered by prefix, resources
 * served from memory, and tree looks kept per known item.
 */
#include "support/engine_doubles.h"

#include <algorithm>

#include "core/common/strings.h"

namespace mw::test {

std::vector<std::string> RecordingEvents::Entries(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& entry : log_) {
    // The prefix is cut off: "StatusText:x" with prefix "StatusText:" gives "x".
    if (entry.starts_with(prefix)) found.push_back(entry.substr(prefix.size()));
  }
  return found;
}

std::optional<std::string_view> MemoryResources::Lookup(std::string_view type,
                                                        const platform::ResourceId& id) {
  const auto* number = std::get_if<std::uint16_t>(&id);
  // Only numeric ids under the type CUSTOM, in any case, are served; any other lookup finds
  // nothing.
  if (!EqualsNoCase(type, "CUSTOM") || !number) return std::nullopt;
  const auto found = resources_.find(*number);
  if (found == resources_.end()) return std::nullopt;
  return std::string_view(found->second);
}

bool RecordingTree::SetItemAppearance(const std::string& itemKey, std::uint32_t colour,
                                      std::optional<bool> bold) {
  // Keys missing from knownKeys are refused and leave no look; a missing bold keeps the one set
  // before.
  if (std::find(knownKeys.begin(), knownKeys.end(), itemKey) == knownKeys.end()) return false;
  Look& look = looks_[itemKey];
  look.colour = colour;
  if (bold) look.bold = bold;
  return true;
}

}  // namespace mw::test
