// Resource and control identifiers of MwDiag.exe.
#pragma once

#define IDI_DIAG 1
#define IDI_STEP_RUNNING 101
#define IDI_STEP_FAILED 102
#define IDI_STEP_PASSED 103

#define IDD_MAIN 200
#define IDD_MSGBOX 300

// FMain
#define IDC_START 1001
#define IDC_HEADER_MAKER 1010
#define IDC_HEADER_TITLE 1011
#define IDC_HEADER_ICON 1012
#define IDC_HEADER_LINE 1013
#define IDC_INTRO 1020
#define IDC_FRAME3 1021
#define IDC_ITEMS_LABEL 1022
// The step icons are found as IDC_STEP_ICON0 + step, so the ids after 1030 must stay consecutive
// and unused for as many steps as the window has; the labels at 1040 follow the same rule.
#define IDC_STEP_ICON0 1030  /* 1030..1034 */
#define IDC_STEP_LABEL0 1040 /* 1040..1044 */
#define IDC_REPORT 1050
#define IDC_BOTTOM_LINE 1051
// Only the first status label is named; the others are reached as IDC_STATUS1 + k for k from 0 to
// 3, so 1062 to 1064 must stay free for them.
#define IDC_STATUS1 1061 /* 1061..1064 */

// FMsgBox
#define IDC_MB_ICON 1101
#define IDC_MB_TITLE 1102
#define IDC_MB_TEXT 1103
#define IDC_MB_LINE 1104
#define IDC_MB_DONTASK 1105
