// The saved arrangement of the builder's toolbars ("Layout.atb") and the
// options of its menus and toolbars ("Layout.cfg"), as small text files.
//
// Layout.atb, one band per "toolbar" line in band order, each followed by its
// buttons; the last line says how many toolbars the file holds, so that a cut
// file is told from a whole one:
//   Mendwell toolbar layout 1
//   toolbar Standard visible=1 break=0 width=0
//   button ID_NewPatchSet
//   button -
//   end 3
// Layout.cfg, one option per line:
//   Mendwell toolbar options 1
//   tooltips=1
//   tooltip-keys=1
//   large-icons=0
//   end
// Lines end with CR LF when written; LF alone and trailing blanks are read too.
// A reader takes a file whole or not at all: anything it does not recognise
// makes it refuse the file, and the caller keeps its defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw::app {

inline constexpr std::string_view kToolbarLayoutFileName = "Layout.atb";
inline constexpr std::string_view kToolbarOptionsFileName = "Layout.cfg";

struct ToolbarBandLayout {
  std::string name;  // "Standard", "Edit" or "Build"
  bool visible = true;
  bool lineBreak = false;            // the band starts a new row of the rebar
  int width = 0;                     // the band's width in pixels; 0 for its natural width
  std::vector<std::string> buttons;  // command ids with an image, and "-" for separators

  friend bool operator==(const ToolbarBandLayout&, const ToolbarBandLayout&) = default;
};

// Every named toolbar exactly once, in band order.
struct ToolbarLayout {
  std::vector<ToolbarBandLayout> bands;

  friend bool operator==(const ToolbarLayout&, const ToolbarLayout&) = default;
};

struct ToolbarOptions {
  bool tooltips = true;     // buttons show tooltips
  bool tooltipKeys = true;  // tooltips name the command's key ("Save Patch Set (Ctrl+S)")
  bool largeIcons = false;  // 32-pixel pictures instead of 16

  friend bool operator==(const ToolbarOptions&, const ToolbarOptions&) = default;
};

// The toolbars as the command table defines them: all visible, one row.
ToolbarLayout DefaultToolbarLayout();

// A layout is valid when it names each toolbar of the command table exactly
// once, and each band's buttons are separators or distinct commands that have
// an image; widths lie in 0..32767. On failure the reason goes to *error.
bool IsValidToolbarLayout(const ToolbarLayout& layout, std::string* error = nullptr);

// The file text; the layout must be valid (std::invalid_argument otherwise).
std::string WriteToolbarLayout(const ToolbarLayout& layout);
// The layout in the text, or nothing (with the reason in *error) when the
// text is not a whole, valid layout file.
std::optional<ToolbarLayout> ParseToolbarLayout(std::string_view text,
                                                std::string* error = nullptr);

std::string WriteToolbarOptions(const ToolbarOptions& options);
std::optional<ToolbarOptions> ParseToolbarOptions(std::string_view text,
                                                  std::string* error = nullptr);

}  // namespace mw::app
