// The pictures of the patch tree: imlNodes (folders, the destination
// computer, the generic file, then one shell icon per item extension) and
// imgState (the item actions 1 add, 2 remove, 3 update; picture 0 is never
// shown). Both are 16 by 16 pixels.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace mw::builder {

class NodeImages {
 public:
  NodeImages();
  ~NodeImages();
  NodeImages(const NodeImages&) = delete;
  NodeImages& operator=(const NodeImages&) = delete;

  HIMAGELIST Nodes() const { return nodes_; }
  HIMAGELIST States() const { return states_; }

  // The position of an image key in Nodes. A key the list lacks is an item
  // extension key ("txt", "N_Fake001"): its picture is the shell's small icon
  // for "Fake.<extension>" (the digits of an "N_Fake" key), or a copy of the
  // generic file when the shell has none. Keys compare without regard to case.
  int IndexOf(std::string_view key);
  bool Has(std::string_view key) const;
  int Count() const;

 private:
  HIMAGELIST nodes_ = nullptr;
  HIMAGELIST states_ = nullptr;
  std::unordered_map<std::string, int> indexByKey_;  // lower-case keys
};

}  // namespace mw::builder
