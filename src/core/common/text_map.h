// A map keyed by text, kept as a vector in the order of insertion: for the
// few entries of a folder table it finds as quickly as a tree, and its code is
// a fraction of the tree's, which counts in the patcher runtime (its size has
// a budget). Iteration runs in the order the keys were first set.
#pragma once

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
    for (Entry& entry : entries_) {
      if (entry.first == key) return entry.second;
    }
    return entries_.emplace_back(std::string(key), Value()).second;
  }
  const_iterator find(std::string_view key) const {
    // A plain loop: std::find_if unrolls itself into four times the code.
    auto at = entries_.begin();
    while (at != entries_.end() && at->first != key) ++at;
    return at;
  }
  std::size_t count(std::string_view key) const { return find(key) != entries_.end() ? 1 : 0; }

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace mw
