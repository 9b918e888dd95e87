// Resource ids of the launcher, shared by the program and its resource script.
#pragma once

#define IDD_LAUNCHER_DIALOG 102

#define IDR_MAINFRAME 128
#define IDB_BULLET 131
#define IDB_BACKGROUND 133
#define IDB_READER_BADGE 137
#define IDB_READER_BADGE_HOT 149

// Strings. The status texts of the labels (57353 + label - 1001) and the
// first status text are looked up but not shipped.
#define IDS_LAUNCH_FAILED 102
#define IDS_AUTORUN_NOT_RESTORED 103
#define IDS_LAUNCHER_TITLE 57344
#define IDS_NEED_READER 57352
#define IDS_STATUS_FIRST_LABEL 57353
#define IDS_STATUS_INITIAL 57360

// Labels: they act as links.
#define IDC_LABEL_BACKUP 1001
#define IDC_LABEL_BONUS 1002
#define IDC_LABEL_NONE 1003
#define IDC_LABEL_READER 1004
#define IDC_LABEL_GUIDE 1005
#define IDC_LABEL_REGISTER 1006
#define IDC_LABEL_QUIT 1007
#define IDC_TEXT_SPARE 1008

// Pictures: hidden bullets beside the labels and the reader badge.
#define IDC_PICTURE_BONUS 1010
#define IDC_CHECK_FIRST 1011
#define IDC_PICTURE_BACKUP 1012
#define IDC_PICTURE_REGISTER 1013
#define IDC_PICTURE_GUIDE 1014
#define IDC_PICTURE_NONE 1015
#define IDC_READER_BADGE 1016
#define IDC_PICTURE_QUIT 1017
#define IDC_CHECK_SECOND 1018
#define IDC_CHECK_THIRD 1019
#define IDC_STATUS 1020
#define IDC_GUIDE_CAPTION 1024
#define IDC_READER_NOTE 1025
