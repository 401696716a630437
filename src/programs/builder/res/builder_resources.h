// Resource ids of the builder's program, start-up and main window (100 to
// 999). Other areas of the builder keep their own headers and ranges.
#pragma once

#define IDI_PROGRAM 100

#define IDD_ABOUT 110
#define IDC_ABOUT_ICON 111
#define IDC_ABOUT_TITLE 112
#define IDC_ABOUT_VERSION 113
#define IDC_ABOUT_COMPONENTS 114
#define IDC_ABOUT_COPYRIGHT 115
