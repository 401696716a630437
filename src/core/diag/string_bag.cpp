/*
 * Stores name=value items, each ending in a TAB, in one string. Names are upper-cased on write and
 * lookup, so matching ignores case. Writing replaces an existing item with a new one at the end.
 */
#include "core/diag/string_bag.h"

#include <cctype>

#include "core/common/error.h"

namespace mw::diag {
namespace {

constexpr std::uint32_t kStringBagFailure = 18201;

std::string RecordKey(std::string_view name) {
  std::string key;
  // "Status" becomes the key "STATUS=", so "status" and "STATUS" name the same item.
  for (char c : name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key + "=";
}

}  // namespace

std::size_t CStringBag::Find(const std::string& key) const {
  std::size_t at = 0;
  while (at < contents_.size()) {
    // Only record starts are compared (offset 0 and each offset just after a TAB), which keeps a
    // key inside a value from matching.
    if (contents_.compare(at, key.size(), key) == 0) return at;
    const std::size_t tab = contents_.find('\t', at);
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
  return std::string::npos;
}

void CStringBag::WriteItem(std::string_view name, std::string_view value) {
  if (value.find('\t') != std::string_view::npos || name.find('\t') != std::string_view::npos ||
      name.find('=') != std::string_view::npos) {
    RaiseComponentError("CStringBag", kStringBagFailure, "CStringBag component failure");
  }
  // Removing first keeps one record per name and moves a rewritten item to the end.
  RemoveItem(name);
  contents_ += RecordKey(name);
  contents_ += value;
  contents_ += '\t';
}

std::string CStringBag::ReadItem(std::string_view name) const {
  const std::string key = RecordKey(name);
  const std::size_t at = Find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  const std::size_t tab = contents_.find('\t', start);
  return contents_.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
}

void CStringBag::RemoveItem(std::string_view name) {
  const std::string key = RecordKey(name);
  const std::size_t at = Find(key);
  if (at == std::string::npos) return;
  const std::size_t tab = contents_.find('\t', at);
  // The record text includes its TAB, so each record kept must match that whole text to be
  // dropped.
  const std::string record =
      contents_.substr(at, tab == std::string::npos ? std::string::npos : tab - at + 1);
  // Whole records only: a record's text inside another record's value stays.
  std::string kept;
  std::size_t from = 0;
  while (from < contents_.size()) {
    const std::size_t next = contents_.find('\t', from);
    const std::size_t end = next == std::string::npos ? contents_.size() : next + 1;
    if (contents_.compare(from, end - from, record) != 0) kept.append(contents_, from, end - from);
    from = end;
  }
  contents_ = std::move(kept);
}

}  // namespace mw::diag
