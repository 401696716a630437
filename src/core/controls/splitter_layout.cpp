/*
 * Keeps the splitter's position properties, derives the panes' and bar image's boxes from them and
 * runs a drag of the bar. Layout reads the flags resized_ and positionSet_ to choose how the first
 * pane is sized, then clears both, so each flag affects only the next layout. ApplyStyle and
 * ApplyOrientation set positionSet_. BeginDrag must come before DragTo and EndDrag, which move a
 * marker and write it to SplitterLeft or SplitterTop through ApplyMarker. SinglePaneEdgeDrag
 * resizes the control itself when an edge of a single-pane splitter is dragged.
 */
#include "core/controls/splitter_layout.h"

#include <utility>

namespace mw::controls {

namespace {

bool IsVertical(const SplitterProperties& p) { return p.SplitterOrientation == vbuVertical; }

// The proportional rule along one axis: the first pane keeps its share of the
// pair (bar included) when the control's extent changes. Empty when the share
// cannot be computed (no second pane or nothing to divide), which leaves the
// first pane where it is.
std::optional<long> ProportionalExtent(long position, long thickness, long extent,
                                       const std::optional<Box>& second, bool vertical) {
  if (!second) return std::nullopt;
  const double pair = static_cast<double>(position) + thickness +
                      static_cast<double>(vertical ? second->width : second->height);
  // A zero pair would divide by zero, so it leaves the pane as it is.
  if (pair == 0) return std::nullopt;
  // Example: position 1000, bar 60 and second pane 940 make a pair of 2000 and a share of 0.53; an
  // extent of 4000 gives round(2120) - 60 = 2060.
  const double share = (static_cast<double>(position) + thickness) / pair;
  return RoundHalfEven(share * extent) - thickness;
}

}  // namespace

void SplitterModel::SetCreationSize(long width, long height) {
  // Centres the bar in a new control: 4801 by 3600 give SplitterLeft 2400 (2400.5 rounds to even)
  // and SplitterTop 1800.
  properties.SplitterTop = SaturateToInt16(RoundHalfEven(height / 2.0));
  properties.SplitterLeft = SaturateToInt16(RoundHalfEven(width / 2.0));
}

SplitterLayout SplitterModel::Layout(long width, long height, const std::optional<Box>& firstPane,
                                     const std::optional<Box>& secondPane) {
  SplitterProperties& p = properties;
  const bool vertical = IsVertical(p);
  // Single-pane styles pin the bar to their named edge; a double pane moves the bar only after a
  // resize with OppositeSplitSizeLock, keeping the second pane's size: width 5000, second pane
  // 1500 and bar 60 give SplitterLeft 3440.
  switch (p.Style) {
    case vbuSinglePaneLeft:
      p.SplitterLeft = 0;
      break;
    case vbuSinglePaneRight:
      p.SplitterLeft = SaturateToInt16(width - p.SplitterWidth);
      break;
    case vbuSinglePaneTop:
      p.SplitterTop = 0;
      break;
    case vbuSinglePaneBottom:
      p.SplitterTop = SaturateToInt16(height - p.SplitterHeight);
      break;
    case vbuDoublePane:
      if (resized_ && p.OppositeSplitSizeLock && secondPane) {
        if (vertical) {
          p.SplitterLeft = SaturateToInt16(width - secondPane->width - p.SplitterWidth);
        } else {
          p.SplitterTop = SaturateToInt16(height - secondPane->height - p.SplitterHeight);
        }
      }
      break;
  }

  SplitterLayout result;
  result.firstPane = firstPane;
  // The first pane is sized by the first rule that applies: a single-pane style fills all but the
  // bar; a position from ApplyStyle or ApplyOrientation ends the pane at the bar's middle;
  // otherwise the proportional rule resizes it and moves the bar to its edge, and with no share
  // the bar follows the unchanged pane.
  if (firstPane) {
    Box& first = *result.firstPane;
    if (vertical) {
      if (p.Style == vbuSinglePaneLeft) {
        first = {p.SplitterWidth, 0, width - p.SplitterWidth, height};
      } else if (positionSet_) {
        // Example: SplitterLeft 2000 and bar width 60 give a first pane 1970 wide.
        first = {0, 0, RoundHalfEven(p.SplitterLeft - p.SplitterWidth / 2.0), height};
      } else if (auto extent =
                     ProportionalExtent(p.SplitterLeft, p.SplitterWidth, width, secondPane, true)) {
        first = {0, 0, *extent, height};
        p.SplitterLeft = SaturateToInt16(first.Right());
      } else {
        p.SplitterLeft = SaturateToInt16(first.Right());
      }
    } else {
      if (p.Style == vbuSinglePaneTop) {
        // The bar image lies over the pane's top edge.
        first = {0, 0, width, height - 15};
      } else if (positionSet_) {
        first = {0, 0, width, RoundHalfEven(p.SplitterTop - p.SplitterHeight / 2.0)};
      } else if (auto extent = ProportionalExtent(p.SplitterTop, p.SplitterHeight, height,
                                                  secondPane, false)) {
        first = {0, 0, width, *extent};
        p.SplitterTop = SaturateToInt16(first.Bottom());
      } else {
        p.SplitterTop = SaturateToInt16(first.Bottom());
      }
    }
  }

  result.secondPane = secondPane;
  // Only a double pane's second pane is moved: it starts right after the bar and fills the rest,
  // so SplitterLeft 2000 and width 60 put it at 2060; single-pane styles pass the box through
  // unchanged.
  if (secondPane && p.Style == vbuDoublePane) {
    if (vertical) {
      const long left = p.SplitterLeft + p.SplitterWidth;
      result.secondPane = Box{left, 0, width - left, height};
    } else {
      const long top = p.SplitterTop + p.SplitterHeight;
      result.secondPane = Box{0, top, width, height - top};
    }
  }

  // The bar image spans the control along the bar and reaches kBarImageMargin beyond the bar on
  // each side across it.
  if (vertical) {
    result.barImage = {p.SplitterLeft - kBarImageMargin, 0, p.SplitterWidth + 2 * kBarImageMargin,
                       height};
  } else {
    result.barImage = {0, p.SplitterTop - kBarImageMargin, width,
                       p.SplitterHeight + 2 * kBarImageMargin};
  }
  // Clearing both here makes each flag apply to one layout only.
  resized_ = false;
  positionSet_ = false;
  return result;
}

void SplitterModel::ApplyStyle(vbuSplitterStyle style, long width, long height) {
  SplitterProperties& p = properties;
  p.Style = style;
  // Single-pane styles force the orientation that fits them, a double pane keeps the current one;
  // the positions are then clamped into min to extent less min, e.g. width 3000, minimum 500 and
  // SplitterLeft 2800 give 2500.
  if (style == vbuSinglePaneTop || style == vbuSinglePaneBottom)
    p.SplitterOrientation = vbuHorizontal;
  if (style == vbuSinglePaneLeft || style == vbuSinglePaneRight)
    p.SplitterOrientation = vbuVertical;
  // The bounds pair each position with the other axis's minimum, as stored
  // controls expect.
  if (p.SplitterLeft < p.MinVerticalSize) {
    p.SplitterLeft = p.MinVerticalSize;
  } else if (p.SplitterLeft > width - p.MinVerticalSize) {
    p.SplitterLeft = SaturateToInt16(width - p.MinVerticalSize);
  }
  if (p.SplitterTop < p.MinHorizontalSize) {
    p.SplitterTop = p.MinHorizontalSize;
  } else if (p.SplitterTop > height - p.MinHorizontalSize) {
    p.SplitterTop = SaturateToInt16(height - p.MinHorizontalSize);
  }
  positionSet_ = true;
}

std::optional<std::string> SplitterModel::OrientationRefusal(
    vbuSplitterOrientation orientation) const {
  // Gives the message that refuses an orientation clashing with a single-pane style, or nullopt
  // when it may be applied; it changes nothing itself.
  const vbuSplitterStyle style = properties.Style;
  if (orientation == vbuHorizontal && (style == vbuSinglePaneLeft || style == vbuSinglePaneRight)) {
    return "Cannot Set Orientation to Horizontal while the Style property is set to "
           "vbSinglePaneLeft or vbuSinglePaneRight";
  }
  if (orientation == vbuVertical && (style == vbuSinglePaneTop || style == vbuSinglePaneBottom)) {
    return "Cannot Set Orientation to Vertical while the Style property is set to "
           "vbSinglePaneTop or vbuSinglePaneBottom";
  }
  return std::nullopt;
}

void SplitterModel::ApplyOrientation(vbuSplitterOrientation orientation) {
  properties.SplitterOrientation = orientation;
  positionSet_ = true;
}

void SplitterModel::BeginDrag(double x, double y, const Box& barImage) {
  // The press point is kept relative to the bar image, where it was pressed.
  pressX_ = RoundHalfEven(x) - barImage.left;
  pressY_ = RoundHalfEven(y) - barImage.top;
  marker_ = IsVertical(properties) ? barImage.left : barImage.top;
  // Forgetting the last point makes the first DragTo always count.
  lastPoint_.reset();
  dragging_ = true;
}

bool SplitterModel::DragTo(long x, long y, long width, long height) {
  // Returns true only for a new point during a drag, when the marker was recomputed and applied; a
  // repeated point does nothing.
  if (!dragging_) return false;
  if (lastPoint_ && lastPoint_->first == x && lastPoint_->second == y) return false;
  lastPoint_ = std::make_pair(x, y);
  const SplitterProperties& p = properties;
  if (IsVertical(p)) {
    // The bar keeps the press offset so it does not jump under the pointer; vertical bars clamp by
    // MinHorizontalSize on both sides, horizontal ones by MinTopSplit above and MinBottomSplit
    // below: x 2500, offset 20, width 3000 and minimum 600 give 2480, clamped to 2400.
    long position = x - pressX_;
    if (position < p.MinHorizontalSize) {
      position = p.MinHorizontalSize;
    } else if (position > width - p.MinHorizontalSize) {
      position = width - p.MinHorizontalSize;
    }
    marker_ = position;
  } else {
    long position = y - pressY_;
    if (position < p.MinTopSplit) {
      position = p.MinTopSplit;
    } else if (position > height - p.MinBottomSplit) {
      position = height - p.MinBottomSplit;
    }
    marker_ = position;
  }
  ApplyMarker(width, height);
  return true;
}

void SplitterModel::EndDrag(long width, long height) {
  if (!dragging_) return;
  // Writes the final marker even when the last DragTo already did, then refuses further moves
  // until the next BeginDrag.
  dragging_ = false;
  ApplyMarker(width, height);
}

void SplitterModel::ApplyMarker(long width, long height) {
  SplitterProperties& p = properties;
  if (IsVertical(p)) {
    long left = marker_;
    // The lower bound is applied first, so when the extent is below twice the minimum the upper
    // bound wins: width 1000 and minimum 600 give 400.
    if (left < p.MinHorizontalSize) left = p.MinHorizontalSize;
    if (width - left < p.MinHorizontalSize) left = width - p.MinHorizontalSize;
    p.SplitterLeft = SaturateToInt16(left);
  } else {
    long top = marker_;
    if (top < p.MinVerticalSize) top = p.MinVerticalSize;
    if (height - top < p.MinVerticalSize) top = height - p.MinVerticalSize;
    p.SplitterTop = SaturateToInt16(top);
  }
}

Box SinglePaneEdgeDrag(vbuSplitterStyle style, const Box& control, long edge, long containerSize,
                       const SplitterProperties& properties) {
  // Gives the control's new box for a dragged edge; left and top styles move the near edge and
  // keep the far one, clamped between 0 and the far edge less the minimum; right and bottom styles
  // keep the near edge and resize, the lower clamp applied last: bottom style, top 1000, container
  // 6000, edge 5800 and bar 60 give 5520 and height 4580.
  long q = edge;
  Box result = control;
  switch (style) {
    case vbuSinglePaneLeft:
      if (q > control.Right() - properties.MinHorizontalSize)
        q = control.Right() - properties.MinHorizontalSize;
      if (q < 0) q = 0;
      result.left = q;
      result.width = control.Right() - q;
      break;
    case vbuSinglePaneRight:
      if (q > containerSize - 240) q = containerSize - 240;
      if (q < control.left + properties.MinHorizontalSize)
        q = control.left + properties.MinHorizontalSize;
      result.width = q - control.left + properties.SplitterWidth;
      break;
    case vbuSinglePaneTop:
      if (q > control.Bottom() - properties.MinVerticalSize)
        q = control.Bottom() - properties.MinVerticalSize;
      if (q < 0) q = 0;
      result.top = q;
      result.height = control.Bottom() - q;
      break;
    case vbuSinglePaneBottom:
      if (q > containerSize - 480) q = containerSize - 480;
      if (q < control.top + properties.MinVerticalSize)
        q = control.top + properties.MinVerticalSize;
      result.height = q - control.top + properties.SplitterHeight;
      break;
    case vbuDoublePane:
      break;
  }
  return result;
}

}  // namespace mw::controls
