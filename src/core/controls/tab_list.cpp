/*
 * Keeps the tab area's tabs as a 1-based list and turns keys into positions. A number, or text
 * that IsNumericText accepts, is a position; any other text is matched against each record's Key.
 * Add, RemoveAt and Move adjust selected_ so it stays on the same tab where they can, and
 * TakeSelectionChange compares it with lastSeen_ for the redraw. Every failure goes through Raise,
 * which throws CError with the source given at construction.
 */
#include "core/controls/tab_list.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/common/error.h"

namespace mw::controls {

// One cursor walks the text, and after the optional exponent and trailing blanks it must sit at
// the end. So " -.5e+3 " passes, while "", ".", "1e" and "1 2" fail.
bool IsNumericText(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skipBlanks = [&] {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  auto digits = [&] {
    const std::size_t start = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - start;
  };
  skipBlanks();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < n && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  skipBlanks();
  return i == n;
}

namespace {

const char* MessageOf(std::int32_t number) {
  switch (number) {
    case kErrSubscriptOutOfRange:
      return "Subscript out of range";
    case kErrTypeMismatch:
      return "Type mismatch";
    case kErrDuplicateKey:
      return "This key is already associated with an element of this collection";
    default:
      return "Application-defined or object-defined error";
  }
}

// A key as a position, when it is one.
std::optional<double> PositionOf(const TabKey& key) {
  if (const double* number = std::get_if<double>(&key)) return *number;
  if (const std::string* text = std::get_if<std::string>(&key); text && IsNumericText(*text)) {
    return std::strtod(text->c_str(), nullptr);
  }
  return std::nullopt;
}

}  // namespace

void TabList::Raise(std::int32_t number) const {
  throw CError(number, errorSource_, MessageOf(number));
}

// A numeric key is rounded before the range check, so 2.4 names tab 2 and 0.4 raises 9. A text key
// is compared exactly, case included, and a missing key raises 9.
int TabList::IndexOf(const TabKey& key) const {
  if (const std::optional<double> position = PositionOf(key)) {
    const long index = RoundHalfEven(*position);
    if (index < 1 || index > Count()) Raise(kErrSubscriptOutOfRange);
    return static_cast<int>(index);
  }
  if (const std::string* text = std::get_if<std::string>(&key)) {
    for (int i = 1; i <= Count(); ++i) {
      if (At(i).Key == *text) return i;
    }
  }
  Raise(kErrSubscriptOutOfRange);
}

int TabList::IndexOfId(std::int32_t id) const {
  for (int i = 1; i <= Count(); ++i) {
    if (At(i).id == id) return i;
  }
  return 0;
}

int TabList::Add(const TabKey& key, const TabKey& keyBefore, const std::string& caption,
                 std::int32_t iconIndex) {
  if (PositionOf(key)) Raise(kErrTypeMismatch);
  const std::string* text = std::get_if<std::string>(&key);
  if (text) {
    for (const TabRecord& tab : tabs_) {
      if (tab.Key == *text) Raise(kErrDuplicateKey);
    }
  }
  // When keyBefore is given, the new tab takes that tab's position and pushes it right, or IndexOf
  // raises 9; without it the tab is appended. Every check comes before ++nextId_, so a refused Add
  // spends no identifier.
  int index = Count() + 1;
  if (!std::holds_alternative<std::monostate>(keyBefore)) index = IndexOf(keyBefore);

  TabRecord record;
  record.Caption = caption;
  record.IconIndex = iconIndex;
  record.id = ++nextId_;
  record.Key = text ? *text : "I" + std::to_string(record.id);
  const bool wasEmpty = tabs_.empty();
  tabs_.insert(tabs_.begin() + (index - 1), std::move(record));
  // An insert at or before the selection shifts the selected tab right, so the index follows it:
  // with tab 2 selected, an insert at 2 makes the selection 3.
  if (wasEmpty) {
    selected_ = 1;
  } else if (selected_ >= index) {
    ++selected_;
  }
  return index;
}

void TabList::RemoveAt(int index) {
  if (index < 1 || index > Count()) Raise(kErrSubscriptOutOfRange);
  tabs_.erase(tabs_.begin() + (index - 1));
  // Removing the selected tab leaves the index on its successor, clamped to the new last tab: with
  // three tabs, selected 3 and removing 3, the selection becomes 2.
  if (tabs_.empty()) {
    selected_ = 0;
  } else if (index < selected_) {
    --selected_;
  } else if (selected_ > Count()) {
    selected_ = Count();
  }
}

void TabList::Move(int from, int to) {
  if (from < 1 || from > Count() || to < 1 || to > Count()) Raise(kErrSubscriptOutOfRange);
  if (from == to) return;
  // Ids start at 1, so -1 marks no selection; after the move the selected tab is found again by
  // its id.
  const std::int32_t selectedId = selected_ >= 1 ? At(selected_).id : -1;
  TabRecord moving = std::move(tabs_[static_cast<std::size_t>(from - 1)]);
  tabs_.erase(tabs_.begin() + (from - 1));
  tabs_.insert(tabs_.begin() + (to - 1), std::move(moving));
  if (selectedId >= 0) selected_ = IndexOfId(selectedId);
}

bool TabList::TakeSelectionChange() {
  // An emptied list reports one change to none, also after ForgetSeenSelection's -1, and then
  // reports nothing until tabs return.
  if (tabs_.empty()) {
    if (lastSeen_ != 0) {
      selected_ = 0;
      lastSeen_ = 0;
      return true;
    }
    return false;
  }
  if (selected_ >= 1 && selected_ != lastSeen_) {
    lastSeen_ = selected_;
    return true;
  }
  return false;
}

}  // namespace mw::controls
