// The splitter's layout and drag rules, in twips, without any window.
//
// SplitterModel holds the properties and the layout state of one Splitter. The
// window passes in the control's size and the panes' present rectangles and
// applies the rectangles it gets back; the model never sees a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/controls/geometry.h"

namespace mw::controls {

enum vbuSplitterOrientation : std::int32_t { vbuHorizontal = 0, vbuVertical = 1 };
enum vbuSplitterStyle : std::int32_t {
  vbuDoublePane = 0,
  vbuSinglePaneLeft = 1,
  vbuSinglePaneTop = 2,
  vbuSinglePaneRight = 3,
  vbuSinglePaneBottom = 4,
};

struct SplitterProperties {
  std::uint32_t BackColor = kColourButtonFace;
  bool Enabled = true;
  vbuSplitterStyle Style = vbuDoublePane;
  std::int16_t MinHorizontalSize = 300;
  std::int16_t MinVerticalSize = 300;
  std::int16_t SplitterHeight = 30;
  std::int16_t SplitterWidth = 30;
  std::int16_t SplitterTop = 0;
  std::int16_t SplitterLeft = 0;
  vbuSplitterOrientation SplitterOrientation = vbuHorizontal;
  std::int16_t MinTopSplit = 0;
  std::int16_t MinBottomSplit = 0;
  bool OppositeSplitSizeLock = false;
  // Kept and stored, with no other use.
  bool PutNodge = false;
  std::int16_t NodgeSize = 0;
};

// The bar image's extra thickness on either side of the bar.
inline constexpr long kBarImageMargin = 20;

// What one layout decided. A pane that was not given stays absent; a pane
// whose move failed keeps its present rectangle.
struct SplitterLayout {
  std::optional<Box> firstPane;
  std::optional<Box> secondPane;
  Box barImage;
};

class SplitterModel {
 public:
  SplitterProperties properties;

  // Defaults of SplitterTop and SplitterLeft for a control of this size.
  void SetCreationSize(long width, long height);

  // The layout rules: single-pane bar fixing, the size lock after a resize,
  // the position-set or proportional rule for the first pane, the second
  // pane, the bar image. Updates SplitterLeft or SplitterTop as the rules say
  // and clears the resized and position-set flags. The caller raises Resize.
  SplitterLayout Layout(long width, long height, const std::optional<Box>& firstPane,
                        const std::optional<Box>& secondPane);

  // A resize of the control: the next layout may apply the size lock.
  void MarkResized() { resized_ = true; }
  // A write of a position, thickness, style or orientation property.
  void MarkPositionSet() { positionSet_ = true; }
  bool PositionSet() const { return positionSet_; }

  // Style write: stores it, forces the orientation of single-pane styles,
  // brings SplitterLeft and SplitterTop into range and sets the position-set
  // flag. The caller lays out.
  void ApplyStyle(vbuSplitterStyle style, long width, long height);

  // The message that refuses an orientation for the present style, or nullopt
  // when it may be written. The refusal's box has the title kRefusalTitle.
  std::optional<std::string> OrientationRefusal(vbuSplitterOrientation orientation) const;
  static constexpr const char* kRefusalTitle = "Loomstack";

  // Orientation write when not refused: stores it and sets the position-set
  // flag. The caller picks the cursor and lays out.
  void ApplyOrientation(vbuSplitterOrientation orientation);

  // Dragging in the double-pane style. Points are in twips relative to the
  // control's client area; the bar image is where the last layout put it.
  void BeginDrag(double x, double y, const Box& barImage);
  // A move while dragging: true when the point was new, the marker moved and
  // the caller must raise SplitBarMoved and lay out (the marker is applied).
  bool DragTo(long x, long y, long width, long height);
  // The release: ends the drag and applies the marker; the caller lays out.
  void EndDrag(long width, long height);
  bool Dragging() const { return dragging_; }
  long MarkerPosition() const { return marker_; }

 private:
  void ApplyMarker(long width, long height);

  bool resized_ = false;
  bool positionSet_ = false;
  bool dragging_ = false;
  long pressX_ = 0;
  long pressY_ = 0;
  std::optional<std::pair<long, long>> lastPoint_;
  long marker_ = 0;
};

// Dragging the edge of a single-pane splitter inside its container: the new
// rectangle of the control in the container's twips. edge is the bar's wanted
// position in the container (control left or top + bar image offset + mouse
// offset); containerSize is the width (left and right styles) or height (top
// and bottom styles) of the parent form.
Box SinglePaneEdgeDrag(vbuSplitterStyle style, const Box& control, long edge, long containerSize,
                       const SplitterProperties& properties);

}  // namespace mw::controls
