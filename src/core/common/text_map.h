// A map keyed by text, kept as a vector sorted by key: for the few entries of
// a folder table or a journal it finds as quickly as a tree, and its code is a
// fraction of the tree's, which counts in the patcher runtime (its size has a
// budget). Iteration runs in key order, as with std::map.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mw {

template <typename Value>
class TextMap {
 public:
  using Entry = std::pair<std::string, Value>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  TextMap() = default;
  TextMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) (*this)[entry.first] = entry.second;
  }

  Value& operator[](std::string_view key) {
    const auto at = entries_.begin() + Position(key);
    if (at != entries_.end() && at->first == key) return at->second;
    return entries_.insert(at, Entry(std::string(key), Value()))->second;
  }
  const_iterator find(std::string_view key) const {
    const auto at = entries_.begin() + Position(key);
    return at != entries_.end() && at->first == key ? at : entries_.end();
  }
  std::size_t count(std::string_view key) const { return find(key) != entries_.end() ? 1 : 0; }

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  // Where the key is, or where it would go.
  std::size_t Position(std::string_view key) const {
    const auto before = [](const Entry& entry, std::string_view text) { return entry.first < text; };
    return std::lower_bound(entries_.begin(), entries_.end(), key, before) - entries_.begin();
  }

  std::vector<Entry> entries_;
};

}  // namespace mw
