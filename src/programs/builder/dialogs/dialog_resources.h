// Resource ids of the builder's dialogs (range 4000-5999): templates from
// 4000, controls from 4100. Pages share the ids of the controls they have in
// common, which is what lets one class serve the wizard and the edit dialog.
#pragma once

// Templates.
#define IDD_ADD_ITEMS_WIZARD 4000
#define IDD_PAGE_CHOOSE_TYPE 4001
#define IDD_PAGE_UPDATE_FILE 4002
#define IDD_PAGE_ADD_FILE 4003
#define IDD_PAGE_REMOVE_FILE 4004
#define IDD_PAGE_SYNC_FOLDERS 4005
#define IDD_EDIT_ITEM 4010
#define IDD_PROPERTIES 4020
#define IDD_PROPERTIES_GENERAL 4021
#define IDD_PROPERTIES_OTHER 4022
#define IDD_OPTIONS 4030
#define IDD_OPTIONS_GENERAL 4031
#define IDD_OPTIONS_PERSISTENCE 4032
#define IDD_OPTIONS_MRU 4033
#define IDD_OPTIONS_ERRORS 4034

// Frames of the dialogs that host pages, their buttons.
#define IDC_DLG_HELP 4100
#define IDC_DLG_FRAME 4101
#define IDC_WIZ_BACK 4102
#define IDC_WIZ_BRAND 4103
#define IDC_WIZ_TITLE 4104
#define IDC_DLG_TABS 4105

// Bold labels of the pages.
#define IDC_BOLD_1 4110
#define IDC_BOLD_2 4111
#define IDC_BOLD_3 4112

// The type page.
#define IDC_TYPE_UPDATE 4120
#define IDC_TYPE_ADD 4121
#define IDC_TYPE_REMOVE 4122
#define IDC_TYPE_FOLDER 4123

// The details pages.
#define IDC_PAGE_DEST 4130
#define IDC_PAGE_NAME 4131
#define IDC_PAGE_REGISTER 4132
#define IDC_PAGE_OLD 4133
#define IDC_PAGE_NEW 4134
#define IDC_PAGE_OLD_LINK 4135
#define IDC_PAGE_NEW_LINK 4136
#define IDC_PAGE_UNREGISTER 4137
#define IDC_PAGE_FORCE 4138
#define IDC_PAGE_FILTER 4139
#define IDC_PAGE_SUBFOLDERS 4140
// The further old versions (a set of several): their list, its label and links.
#define IDC_PAGE_FURTHER_LIST 4141
#define IDC_PAGE_FURTHER_LABEL 4142
#define IDC_PAGE_FURTHER_ADD 4143
#define IDC_PAGE_FURTHER_PICK 4144
#define IDC_PAGE_FURTHER_REMOVE 4145

// The properties pages.
#define IDC_PROP_APPNAME 4150
#define IDC_PROP_APPPATH 4151
#define IDC_PROP_OLDNAME 4152
#define IDC_PROP_NEWNAME 4153
#define IDC_PROP_OUTPUT 4154
#define IDC_PROP_OUTPUT_LINK 4155
#define IDC_PROP_README 4156
#define IDC_PROP_README_LINK 4157
#define IDC_PROP_PARTIAL 4158
#define IDC_PROP_READONLY 4159
#define IDC_PROP_BACKUPS 4160
#define IDC_PROP_LOG 4161
#define IDC_PROP_LANGUAGE 4162
#define IDC_PROP_FURTHER_LABEL 4163
#define IDC_PROP_FURTHER_LIST 4164
#define IDC_PROP_FURTHER_NAME_LABEL 4165
#define IDC_PROP_FURTHER_NAME 4166

// The options pages.
#define IDC_OPT_AUTOEXPAND 4170
#define IDC_OPT_LOADLAST 4171
#define IDC_OPT_AUTOSAVE 4172
#define IDC_OPT_WARNOVERWRITE 4173
#define IDC_OPT_MSGBOX 4174
#define IDC_OPT_MAINWINDOW 4175
#define IDC_OPT_EACHWINDOW 4176
#define IDC_OPT_MRU 4177
#define IDC_OPT_CLEARMRU 4178
#define IDC_OPT_REPORT 4179
#define IDC_OPT_LOGGING 4180
#define IDC_OPT_LOGSIZE 4181
#define IDC_OPT_BUILDCACHE 4182

#ifndef IDC_STATIC
#define IDC_STATIC -1
#endif
