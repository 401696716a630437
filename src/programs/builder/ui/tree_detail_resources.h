// Resource and control ids of the patch tree view, the detail view and its
// panes (3000-3999). Included by the .rc files and the C++ sources.
#pragma once

// Windows created in code.
#define IDC_PATCH_TREE 3001        // the SysTreeView32 inside the tree view's window
#define IDC_DETAIL_TITLE 3002      // the title band inside the detail view

// The five panes (child dialogs).
#define IDD_PANE_PATCHSET 3100
#define IDD_PANE_FOLDER 3101
#define IDD_PANE_ADD 3102
#define IDD_PANE_UPDATE 3103
#define IDD_PANE_REMOVE 3104

// Inside every pane: section headings (3200 + n), field captions (3300 + n)
// and values (3400 + n), n counting from 0 down the pane; the links by what
// they do.
#define IDC_PANE_HEADING 3200
#define IDC_PANE_CAPTION 3300
#define IDC_PANE_VALUE 3400
#define IDC_LINK_EDIT_PATCHSET 3500
#define IDC_LINK_BUILD 3501
#define IDC_LINK_SAVE 3502
#define IDC_LINK_ADD_ITEMS 3503
#define IDC_LINK_DELETE_FOLDER 3504
#define IDC_LINK_EDIT_ITEM 3505
#define IDC_LINK_DELETE_ITEM 3506
// The update pane's list of old versions (a set of several) and its heading.
#define IDC_PANE_VERSIONS_HEADING 3600
#define IDC_PANE_VERSIONS 3601
