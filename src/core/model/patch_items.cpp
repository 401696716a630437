/*
 * Keeps the items of a patch set in three structures that must stay in step: items_ in insertion
 * order, keys_ holding each item's key at the same index, and byKey_ mapping a key, compared
 * without regard to case, to its item. Add and Remove do their work inside a ProcedureTrap step,
 * so a duplicate key or a missing item throws a CError, the step ends early and the method returns
 * false. Every removal goes through RemoveAt so that the three structures change together.
 * Positions are 1-based.
 */
#include "core/model/patch_items.h"

#include <algorithm>

#include "core/common/trap.h"

namespace mw {

namespace {
// The collection's own failures, numbered as the product's scripts number them.
constexpr std::int32_t kErrDuplicateKey = 457;
constexpr std::int32_t kErrInvalidArgument = 5;
}  // namespace

std::string ItemKey(std::string_view path, std::string_view name) {
  // The key is lower-cased and rooted, e.g. path "{app}\Bin" and name "A.exe" give
  // "{root}\{app}\bin\a.exe"; ItemKeyOfPath in path_rules builds the same shape from a path alone.
  return ToLower("{root}\\" + std::string(path) + "\\" + std::string(name));
}

bool CPatchItems::Add(ItemPtr item, std::string_view key) {
  ProcedureTrap trap("CPatchItems", "Add");
  bool added = false;
  trap.Step([&] {
    std::string keyText(key);
    // The check comes before any insertion, so a rejected key leaves all three structures
    // untouched.
    if (byKey_.count(keyText)) {
      throw CError(kErrDuplicateKey, "CPatchItems",
                   "This key is already associated with an element of this collection");
    }
    // The map must copy keyText before it is moved into keys_; in the other order the map would
    // get an emptied key.
    byKey_.emplace(keyText, item);
    keys_.push_back(std::move(keyText));
    items_.push_back(std::move(item));
    added = true;
  });
  return added;
}

CPatchItems::ItemPtr CPatchItems::Item(std::int64_t position) const {
  // Position 0 or Count() + 1 is out of range and gives nullptr rather than throwing.
  if (position < 1 || position > static_cast<std::int64_t>(items_.size())) return nullptr;
  return items_[static_cast<std::size_t>(position - 1)];
}

CPatchItems::ItemPtr CPatchItems::Item(std::string_view key) const {
  const auto found = byKey_.find(std::string(key));
  return found == byKey_.end() ? nullptr : found->second;
}

bool CPatchItems::Remove(std::int64_t position) {
  ProcedureTrap trap("CPatchItems", "Remove");
  bool removed = false;
  trap.Step([&] {
    if (position < 1 || position > static_cast<std::int64_t>(items_.size())) {
      throw CError(kErrInvalidArgument, "CPatchItems", "Invalid procedure call or argument");
    }
    removed = RemoveAt(static_cast<std::size_t>(position - 1));
  });
  return removed;
}

bool CPatchItems::Remove(std::string_view key) {
  ProcedureTrap trap("CPatchItems", "Remove");
  bool removed = false;
  trap.Step([&] {
    const auto found = byKey_.find(std::string(key));
    if (found == byKey_.end()) {
      throw CError(kErrInvalidArgument, "CPatchItems", "Invalid procedure call or argument");
    }
    // The map holds no index, so the item's place is found by comparing pointers along items_.
    const auto at = std::find(items_.begin(), items_.end(), found->second);
    removed = RemoveAt(static_cast<std::size_t>(at - items_.begin()));
  });
  return removed;
}

bool CPatchItems::RemoveAt(std::size_t index) {
  // The key is read from keys_ before that vector is erased, since erasing shifts every later
  // index down by one.
  byKey_.erase(keys_[index]);
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void CPatchItems::Reserve(std::size_t count) {
  items_.reserve(count);
  keys_.reserve(count);
  byKey_.reserve(count);
}

void CPatchItems::Clear() {
  items_.clear();
  keys_.clear();
  byKey_.clear();
}

}  // namespace mw
