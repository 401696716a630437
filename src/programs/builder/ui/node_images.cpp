/*
 * Draws the patch tree's fixed pictures with GDI into two 16-pixel image lists and grows the node
 * list on demand with shell icons for item extensions. The constructor draws eight node pictures
 * and four state pictures through AddPicture, which paints each one on the mask colour via Draw
 * and the Box, Line and Polygon helpers. It also records each node picture's position under its
 * lower-cased key. IndexOf answers later lookups from that map; a key the map lacks gets a shell
 * icon, or a copy of the generic file picture, appended to the node list and cached under the key.
 */
#include "programs/builder/ui/node_images.h"

#include "core/common/strings.h"
#include "core/common/trap.h"
#include "core/engine/patch_tree.h"
#include "programs/builder/ui/file_type.h"
#include "programs/controls/gdi.h"

namespace mw::builder {

namespace {

// Width and height in pixels of every picture in both lists; Draw's coordinates all fall within
// 0..15.
constexpr int kSize = 16;
// The colour that stands for "transparent" while a picture is drawn.
constexpr COLORREF kMaskColour = RGB(255, 0, 255);

using controls::GdiObject;
using controls::Selection;

void Box(HDC dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF edge) {
  // The brush and pen are declared before their selections, so the selections end first and the
  // objects are deleted only after they have left the DC. Rectangle excludes the right and bottom
  // edges, so a box from 1 to 15 ends at pixel 14.
  GdiObject<HBRUSH> brush(::CreateSolidBrush(fill));
  GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, edge));
  Selection b(dc, brush.get());
  Selection p(dc, pen.get());
  ::Rectangle(dc, left, top, right, bottom);
}

// Width 1 unless given; only the remove cross asks for 3.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int width = 1) {
  GdiObject<HPEN> pen(::CreatePen(PS_SOLID, width, colour));
  Selection p(dc, pen.get());
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
}

// Same declaration order as Box, so both selections end before the pen and brush are deleted.
void Polygon(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF edge) {
  GdiObject<HBRUSH> brush(::CreateSolidBrush(fill));
  GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, edge));
  Selection b(dc, brush.get());
  Selection p(dc, pen.get());
  ::Polygon(dc, points, count);
}

enum class Picture { kFolder, kFolderOpen, kTopFolder, kTopFolderOpen, kFile, kComputer,
                     kBlank, kAdd, kRemove, kUpdate };

// Draws on a DC already filled with the mask colour, so whatever is left unpainted becomes
// transparent. kBlank paints nothing and gives an empty picture.
void Draw(HDC dc, Picture picture) {
  const COLORREF folder = RGB(240, 200, 80), folderEdge = RGB(150, 110, 20);
  switch (picture) {
    case Picture::kTopFolder:
    case Picture::kFolder: {
      Box(dc, 1, 3, 7, 6, folder, folderEdge);
      Box(dc, 1, 5, 15, 14, folder, folderEdge);
      // The top-folder variant differs only by the small square painted over the closed folder.
      if (picture == Picture::kTopFolder) Box(dc, 3, 8, 6, 11, RGB(49, 97, 214), RGB(49, 97, 214));
      break;
    }
    case Picture::kTopFolderOpen:
    case Picture::kFolderOpen: {
      Box(dc, 1, 3, 7, 6, folder, folderEdge);
      Box(dc, 1, 5, 13, 14, RGB(200, 160, 50), folderEdge);
      const POINT front[] = {{3, 8}, {15, 8}, {13, 14}, {1, 14}};
      Polygon(dc, front, 4, RGB(250, 225, 130), folderEdge);
      // The open top folder puts its square lower, on the folder's front face.
      if (picture == Picture::kTopFolderOpen) {
        Box(dc, 5, 10, 8, 13, RGB(49, 97, 214), RGB(49, 97, 214));
      }
      break;
    }
    case Picture::kFile: {
      const POINT page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}};
      Polygon(dc, page, 5, RGB(255, 255, 255), RGB(96, 96, 96));
      Line(dc, 10, 1, 10, 4, RGB(96, 96, 96));
      Line(dc, 10, 4, 13, 4, RGB(96, 96, 96));
      // Four text lines at y 6, 8, 10 and 12.
      for (int y = 6; y <= 12; y += 2) Line(dc, 5, y, 11, y, RGB(150, 150, 150));
      break;
    }
    case Picture::kComputer: {
      Box(dc, 1, 1, 15, 11, RGB(200, 200, 200), RGB(80, 80, 80));
      Box(dc, 3, 3, 13, 9, RGB(49, 97, 214), RGB(30, 60, 150));
      Box(dc, 6, 11, 10, 13, RGB(160, 160, 160), RGB(80, 80, 80));
      Box(dc, 3, 13, 13, 15, RGB(200, 200, 200), RGB(80, 80, 80));
      break;
    }
    case Picture::kBlank:
      break;
    case Picture::kAdd:
      Box(dc, 6, 2, 10, 14, RGB(40, 160, 40), RGB(20, 110, 20));
      Box(dc, 2, 6, 14, 10, RGB(40, 160, 40), RGB(20, 110, 20));
      break;
    case Picture::kRemove:
      Line(dc, 3, 3, 13, 13, RGB(200, 30, 30), 3);
      Line(dc, 13, 3, 3, 13, RGB(200, 30, 30), 3);
      break;
    case Picture::kUpdate: {
      const POINT up[] = {{1, 7}, {5, 2}, {9, 7}};
      Polygon(dc, up, 3, RGB(49, 97, 214), RGB(30, 60, 150));
      Box(dc, 4, 7, 7, 13, RGB(49, 97, 214), RGB(30, 60, 150));
      const POINT down[] = {{7, 9}, {15, 9}, {11, 14}};
      Polygon(dc, down, 3, RGB(40, 160, 40), RGB(20, 110, 20));
      Box(dc, 9, 3, 12, 9, RGB(40, 160, 40), RGB(20, 110, 20));
      break;
    }
  }
}

// Draws one picture on the mask colour and adds it to the list.
void AddPicture(HIMAGELIST list, Picture picture) {
  // The screen DC serves only as the format for the memory DC and bitmap and is released before
  // drawing.
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  GdiObject<HBITMAP> bitmap(::CreateCompatibleBitmap(screen, kSize, kSize));
  ::ReleaseDC(nullptr, screen);
  {
    // The selection ends with this scope, before the DC is deleted and before the bitmap goes to
    // the list.
    Selection selected(dc, bitmap.get());
    const RECT all{0, 0, kSize, kSize};
    controls::FillSolid(dc, all, kMaskColour);
    Draw(dc, picture);
  }
  ::DeleteDC(dc);
  ::ImageList_AddMasked(list, bitmap.get(), kMaskColour);
}

// The file name whose shell icon stands for an extension key.
std::string FakeNameFor(std::string_view key) {
  std::string extension(key);
  // Only an "N_Fake" prefix is cut: "N_Fake001" gives "Fake.001", while "txt" (too short to match)
  // gives "Fake.txt".
  if (EqualsNoCase(extension.substr(0, 6), "N_Fake")) extension = extension.substr(6);
  return "Fake." + extension;
}

}  // namespace

NodeImages::NodeImages() {
  nodes_ = ::ImageList_Create(kSize, kSize, ILC_COLOR32 | ILC_MASK, 8, 16);
  // Growth step 0 for the states list, which holds only the four pictures added below.
  states_ = ::ImageList_Create(kSize, kSize, ILC_COLOR32 | ILC_MASK, 4, 0);
  // imlNodes in its fixed order; "<Folder 5>" and "<Folder 6>" are shown by
  // no node but keep the positions of what follows.
  const std::pair<std::string_view, Picture> fixed[] = {
      {kImageTopFolder, Picture::kTopFolder}, {kImageTopFolderOpen, Picture::kTopFolderOpen},
      {kImageFolder, Picture::kFolder},       {kImageFolderOpen, Picture::kFolderOpen},
      {"<Folder 5>", Picture::kFolder},       {"<Folder 6>", Picture::kFolderOpen},
      {kImageGenericFile, Picture::kFile},    {kImageRoot, Picture::kComputer},
  };
  // The index is the count of keys stored so far, which equals the picture's position in nodes_
  // while every key is distinct after lowering: the first key gets 0, the eighth gets 7.
  for (const auto& [key, picture] : fixed) {
    AddPicture(nodes_, picture);
    indexByKey_.emplace(ToLower(key), static_cast<int>(indexByKey_.size()));
  }
  // State pictures in state-image order: 0 is blank, then 1 add, 2 remove, 3 update.
  for (Picture picture : {Picture::kBlank, Picture::kAdd, Picture::kRemove, Picture::kUpdate}) {
    AddPicture(states_, picture);
  }
}

NodeImages::~NodeImages() {
  // Either list may be null if ImageList_Create failed.
  if (nodes_) ::ImageList_Destroy(nodes_);
  if (states_) ::ImageList_Destroy(states_);
}

// Looks the key up without adding a picture, unlike IndexOf.
bool NodeImages::Has(std::string_view key) const { return indexByKey_.count(ToLower(key)) != 0; }

// Counts the fixed pictures plus every extension icon added so far.
int NodeImages::Count() const { return ::ImageList_GetImageCount(nodes_); }

int NodeImages::IndexOf(std::string_view key) {
  const std::string lower = ToLower(key);
  if (const auto found = indexByKey_.find(lower); found != indexByKey_.end()) {
    return found->second;
  }
  // Stays -1 when the list refuses the icon; ImageList_AddIcon returns -1 on failure.
  int index = -1;
  ProcedureTrap trap("MMain", "InsureIconExists");
  trap.Step([&] {
    CFileType type;
    type.SetFileName(FakeNameFor(key));
    OwnedIcon icon = type.SmallIcon();
    index = ::ImageList_AddIcon(nodes_, icon.get());
  });
  // Falls back to a copy of the generic file picture. ImageList_GetIcon makes a new icon and the
  // list copies it on adding, so the copy is destroyed afterwards.
  if (index < 0) {
    // The generic file's picture under the extension's key.
    HICON generic = ::ImageList_GetIcon(nodes_, indexByKey_.at(ToLower(kImageGenericFile)),
                                        ILD_NORMAL);
    index = ::ImageList_AddIcon(nodes_, generic);
    if (generic) ::DestroyIcon(generic);
  }
  // A key that still has no picture is not cached, so the next call tries again and returns -1
  // meanwhile.
  if (index >= 0) indexByKey_.emplace(lower, index);
  return index;
}

}  // namespace mw::builder
