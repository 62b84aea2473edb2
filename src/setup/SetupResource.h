// The numbers of setup's resources: its dialogs, their controls, its icon, bitmap and string.
#pragma once

// Dialogs.
#define IDD_SETUP_ABOUT 100
#define IDD_SETUP 102
#define IDD_UNINSTALL 129
#define IDD_LICENSE 132

// Pictures and texts.
#define IDB_INSTALL 1
#define IDS_ABOUT_SETUP 101
#define IDI_SETUP 128

// The system menu's About item.
#define IDM_ABOUT_SETUP 16

// The installer window's controls (Install and Cancel are IDOK and IDCANCEL).
#define IDC_PROGRAM_TITLE 1000
#define IDC_TARGET_DIR 1001
#define IDC_GROUPS 1002
#define IDC_COPY_TO 1003
#define IDC_COPY_FROM 1004
#define IDC_SETUP_PROGRESS 1006
#define IDC_ABOUT 1011
#define IDC_BROWSE 1012
#define IDC_NOTE 1017

// The licence page's text.
#define IDC_LICENSE_TEXT 1019

// The uninstaller window's two lines (its progress bar is IDC_SETUP_PROGRESS, its OK IDOK).
#define IDC_UNINSTALL_TEXT 1009
#define IDC_UNINSTALL_STATUS 1010

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
