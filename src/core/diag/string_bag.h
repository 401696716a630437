// CStringBag: a record string of name=value items, each ending with a TAB,
// the form in which the diagnosis keeps its problem records.
//
// Lookups follow the record format as written: the upper-cased name and "="
// are searched for at the start of a record only, so a name that is the tail
// of another name ("TATUS" inside "STATUS") or text inside a value never
// matches. Values must not contain a TAB; one that does is refused with
// 0x80044719 "CStringBag component failure" (source "<program>.CStringBag"),
// since it would split its record in two.
#pragma once

#include <string>
#include <string_view>

namespace mw::diag {

class CStringBag {
 public:
  const std::string& Contents() const { return contents_; }
  void SetContents(std::string contents) { contents_ = std::move(contents); }
  void Clear() { contents_.clear(); }

  // Replaces the name's record (when there is one) by a new one at the end.
  void WriteItem(std::string_view name, std::string_view value);
  // The name's value; "" when it has no record.
  std::string ReadItem(std::string_view name) const;
  // Removes every record with the name's first record's exact text.
  void RemoveItem(std::string_view name);

 private:
  // Offset of the first record of the name, or npos.
  std::size_t Find(const std::string& key) const;
  std::string contents_;
};

}  // namespace mw::diag
