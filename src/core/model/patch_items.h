// The items of a patch set: ordered by insertion, keyed by item key
// (compared without regard to case).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/strings.h"
#include "core/model/patch_item.h"

namespace mw {

class CPatchItems {
 public:
  using ItemPtr = std::shared_ptr<CPatchItem>;

  // Appends the item under key. A key already present is a failure that is
  // logged ("QvPatchManager.CPatchItems.Add"); the first item stays. Returns
  // whether the item was added.
  bool Add(ItemPtr item, std::string_view key);

  // The item at a 1-based position or under a key; nullptr when there is none.
  ItemPtr Item(std::int64_t position) const;
  ItemPtr Item(std::string_view key) const;
  bool Exists(std::int64_t position) const { return Item(position) != nullptr; }
  bool Exists(std::string_view key) const { return Item(key) != nullptr; }

  // Removes an item; a missing one is a logged failure. Returns whether one was removed.
  bool Remove(std::int64_t position);
  bool Remove(std::string_view key);

  // Makes room for this many items in all, so that adding them does not rehash.
  void Reserve(std::size_t count);

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  void Clear();

  // Items in insertion order.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  bool RemoveAt(std::size_t index);

  std::vector<ItemPtr> items_;
  std::vector<std::string> keys_;  // parallel to items_
  std::unordered_map<std::string, ItemPtr, NoCaseHash, NoCaseEqual> byKey_;
};

}  // namespace mw
