// Control, dialog and text numbers of the restore program, shared by the
// program, its resource library "FaldorRes.dll" and the tests that drive it.
#pragma once

// The main window's class; tests and the kit find the window by it.
#define RESTORE_WINDOW_CLASS L"uFaldorRestoreWindow"

// Controls of the main window.
#define IDC_RESTORE_NAME 1001
#define IDC_RESTORE_TIME 1002
#define IDC_RESTORE_COMMENT 1003
#define IDC_RESTORE_SET_FILE 1004
#define IDC_RESTORE_TREE 1010
#define IDC_RESTORE_TO_ORIGINAL 1020
#define IDC_RESTORE_TO_FOLDER 1021
#define IDC_RESTORE_FOLDER 1022
#define IDC_RESTORE_BROWSE 1023
#define IDC_RESTORE_ALL 1030
#define IDC_RESTORE_CHECKED 1031
#define IDC_RESTORE_OPEN 1032
#define IDC_RESTORE_STOP 1033
#define IDC_RESTORE_STATUS 1040
#define IDC_RESTORE_PROGRESS 1041
#define IDC_RESTORE_LABEL_NAME 1050
#define IDC_RESTORE_LABEL_TIME 1051
#define IDC_RESTORE_LABEL_COMMENT 1052
#define IDC_RESTORE_LABEL_TREE 1053
#define IDC_RESTORE_LABEL_TO 1054

// The question before a file is replaced.
#define IDD_RESTORE_ASK 200
#define IDC_ASK_TEXT 1101
#define IDC_ASK_YES_ALL 1102
#define IDC_ASK_NO_ALL 1103
#define IDC_ASK_PATH 1104

// The summary at the end of a restore.
#define IDD_RESTORE_SUMMARY 201
#define IDC_SUMMARY_TEXT 1201

// The program's icon.
#define IDI_RESTORE 300

// Texts.
#define IDS_TITLE 1
#define IDS_HEADER_HINT 2
#define IDS_LABEL_NAME 3
#define IDS_LABEL_TIME 4
#define IDS_LABEL_COMMENT 5
#define IDS_LABEL_TREE 6
#define IDS_LABEL_TO 7
#define IDS_TO_ORIGINAL 8
#define IDS_TO_FOLDER 9
#define IDS_BROWSE 10
#define IDS_RESTORE_ALL 11
#define IDS_RESTORE_CHECKED 12
#define IDS_OPEN 13
#define IDS_STOP 14
#define IDS_CLOSE 15
#define IDS_OPEN_FILTER 16
#define IDS_OPEN_HINT 17
#define IDS_LOADED 18
#define IDS_SET_MISSING 19
#define IDS_SET_DAMAGED 20
#define IDS_MIRROR_MISSING 21
#define IDS_NOTHING_CHECKED 22
#define IDS_NO_FOLDER 23
#define IDS_FOLDER_FAILED 24
#define IDS_RESTORING 25
#define IDS_STOPPING 26
#define IDS_DONE 27
#define IDS_ASK_TITLE 28
#define IDS_ASK_DEST_NEWER 29
#define IDS_ASK_BACKUP_NEWER 30
#define IDS_ASK_SAME_TIME 31
#define IDS_SUMMARY_TITLE 32
#define IDS_SUMMARY_RESTORED 33
#define IDS_SUMMARY_KEPT 34
#define IDS_SUMMARY_FAILED 35
#define IDS_SUMMARY_STOPPED 36
#define IDS_REASON_FOLDER 37
#define IDS_REASON_IS_FOLDER 38
#define IDS_BROWSE_TITLE 39
#define IDS_EMPTY_BACKUP 40
#define IDS_NO_RESOURCES 41
#define IDS_DRIVE 42
#define IDS_SUMMARY_ALL_OK 43
#define IDS_SUMMARY_RESTORED_LIST 44
#define IDS_SUMMARY_FAILED_LIST 45
