// The main window's child control ids, timers and private messages.
#pragma once

#include <windows.h>

#include "programs/builder/res/builder_resources.h"

namespace mw::builder {

inline constexpr int kProgramIconId = IDI_PROGRAM;

// Child controls.
inline constexpr int kOuterSplitterId = 200;  // Splitter2
inline constexpr int kInnerSplitterId = 201;  // Splitter1
inline constexpr int kTreePanelId = 202;      // DBPanel1
inline constexpr int kDetailPanelId = 203;    // DBPanel2
inline constexpr int kStatusPanelId = 204;    // ctlPanel1
inline constexpr int kTreeViewId = 205;       // TreeView1
inline constexpr int kDetailViewId = 206;     // ctlView1
inline constexpr int kStatusPaneId = 207;     // CtlStatus1
inline constexpr int kStatusBarId = 208;      // StatusBar1
inline constexpr int kProgressBarId = 209;    // pbrProgress

// Timers (window timers on the user-interface thread).
inline constexpr UINT_PTR kToolbarTimer = 1;  // oTmrToolbar, 250 ms
inline constexpr UINT_PTR kStartupTimer = 2;  // oTmrStartup, 1000 ms, once

// Posted after the window is shown: runs the first activation's actions when
// no activation has run them yet.
inline constexpr UINT kFirstActivationMessage = WM_APP + 1;
// Posted by an unattended build's end: the window goes without its closing steps.
inline constexpr UINT kQuitNowMessage = WM_APP + 2;
// Posted (once until it arrives) when the tree's selection or the selected
// node changed: the detail view and the command states follow the tree once
// its change is complete.
inline constexpr UINT kTreeNoticeMessage = WM_APP + 3;

}  // namespace mw::builder
