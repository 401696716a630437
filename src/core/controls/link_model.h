// The link label's hover look and click keys, without any window.
#pragma once

#include <cstdint>

namespace mw::controls {

inline constexpr std::uint32_t kLinkDefaultColour = 0x00000000u;   // black
inline constexpr std::uint32_t kLinkSelectedColour = 0x00FF0000u;  // blue
inline constexpr const char* kLinkNewCaption = "QvLink";
inline constexpr const char* kLinkStoredCaptionDefault = "Label1";
// The hover tick's period.
inline constexpr unsigned kLinkHoverTickMs = 10;

// The pointer is over the link when it lies within the control, its right and
// bottom edges included. All values in twips of the control's client area.
bool PointerOverLink(long x, long y, long width, long height);

struct LinkLook {
  bool underline = false;
  std::uint32_t colour = 0;
  friend bool operator==(const LinkLook&, const LinkLook&) = default;
};

// The caption's look after one hover tick: underlined in SelectedColor while
// the pointer is over it; otherwise not underlined, in SelectedColor while
// the control has the focus, else in DefaultColor.
LinkLook LinkLookAfterTick(bool pointerOver, bool focused, std::uint32_t defaultColour,
                           std::uint32_t selectedColour);

// A key going down on the focused link that raises Click: Enter or Space.
inline bool IsLinkClickKey(int keyCode) { return keyCode == 13 || keyCode == 32; }
// An access-key press from the host that raises Click: only Enter.
inline bool IsLinkAccessKeyClick(int characterCode) { return characterCode == 13; }

}  // namespace mw::controls
