// The tab area's tabs: records in display order, keys, positions, selection.
//
// Errors for the host are raised as CError with the source given at
// construction ("<program>.VsTabArea"):
//   9   "Subscript out of range"  a key or position that names no tab
//   13  "Type mismatch"           Add with a numeric key
//   457 "This key is already associated with an element of this collection"
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/controls/geometry.h"

namespace mw::controls {

inline constexpr std::int32_t kErrSubscriptOutOfRange = 9;
inline constexpr std::int32_t kErrTypeMismatch = 13;
inline constexpr std::int32_t kErrDuplicateKey = 457;

struct TabRecord {
  std::string Caption;
  std::string Key;
  std::string ToolTipText;
  std::int32_t ItemData = 0;
  std::string Tag;
  std::int32_t IconIndex = -1;  // negative: no icon
  bool CanClose = true;
  bool Enabled = true;
  std::int32_t id = 0;
  Rect stripRect;      // in the unscrolled strip, as last drawn
  Rect collapsedRect;  // in the collapsed strip, as last drawn
};

// A key argument: missing, a number (a 1-based position) or a text. A text
// that reads as a number counts as a number.
using TabKey = std::variant<std::monostate, double, std::string>;

// True when the text reads as a number: blanks, a sign, digits with an
// optional fraction and exponent.
bool IsNumericText(const std::string& text);

class TabList {
 public:
  explicit TabList(std::string errorSource) : errorSource_(std::move(errorSource)) {}

  int Count() const { return static_cast<int>(tabs_.size()); }
  // 1-based.
  TabRecord& At(int index) { return tabs_.at(static_cast<std::size_t>(index - 1)); }
  const TabRecord& At(int index) const { return tabs_.at(static_cast<std::size_t>(index - 1)); }

  // The position of the tab a key names; raises 9 when none.
  int IndexOf(const TabKey& key) const;
  // The position of the tab with this identifier; 0 when it is gone.
  int IndexOfId(std::int32_t id) const;

  // Adds a tab and returns its position; the first tab of an empty list
  // becomes the selected one.
  int Add(const TabKey& key, const TabKey& keyBefore, const std::string& caption,
          std::int32_t iconIndex);
  // Removes the tab at a position; the selection stays on the same tab, or
  // moves to the tab that takes the removed selected tab's place (the new
  // last one when it was the last), or becomes 0 when the list is empty.
  void RemoveAt(int index);
  // Moves a tab to another position (the others keep their order); the
  // selection stays on the tab it was on. Raises 9 for a position outside
  // 1 to Count.
  void Move(int from, int to);

  // 0 when none is selected.
  int Selected() const { return selected_; }
  void Select(int index) { selected_ = index; }

  // What a redraw notices: true when the selection differs from the one the
  // last redraw saw (a list that emptied counts as a change to none).
  bool TakeSelectionChange();
  // Makes the next redraw see a change.
  void ForgetSeenSelection() { lastSeen_ = -1; }

  [[noreturn]] void Raise(std::int32_t number) const;

 private:
  std::vector<TabRecord> tabs_;
  std::int32_t nextId_ = 0;
  int selected_ = 0;
  int lastSeen_ = 0;
  std::string errorSource_;
};

}  // namespace mw::controls
