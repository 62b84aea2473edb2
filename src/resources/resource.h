// Resource numbers of the macro program: dialogs, controls, commands, menus, icons, bitmaps,
// cursors and strings. Plain #defines only, so that both the C++ code and tessaly.rc include it.
// The numbers are fixed: stored files and the pages of the program refer to them, so never
// renumber one. Several windows reuse a control number under a name of their own; that is
// intended (a control number only has to be unique inside its window).
#ifndef TESSALY_RESOURCES_RESOURCE_H
#define TESSALY_RESOURCES_RESOURCE_H

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// ---- Strings ------------------------------------------------------------------------------
#define IDS_ABOUTBOX 101 // "&About Tessaly", the item appended to the main window's system menu
#define IDM_ABOUTBOX 16  // its system-menu command

// ---- Icons --------------------------------------------------------------------------------
#define IDI_TESSALY 143           // the program's icon (main window, about box)
#define IDI_MACRO_ENABLED 144     // list image 0; also the tray icon while armed
#define IDI_MACRO_DISABLED 145    // list image 1; also the tray icon while the window is shown
#define IDI_SECURE_ENABLED 188    // list image 2
#define IDI_SECURE_DISABLED 189   // list image 3
#define IDI_TRAY_ALL_DISABLED 210 // tray icon while armed with every macro disabled
#define IDI_TRAY_ARMED IDI_MACRO_ENABLED
#define IDI_TRAY_SHOWN IDI_MACRO_DISABLED

// ---- Bitmaps ------------------------------------------------------------------------------
#define IDB_KEYBOARD 197          // Edit Macro: the picture beside the key buttons
#define IDB_ABOUT 199             // About: the picture that links to the web site
#define IDB_BANNER 227            // main window: the banner along the top
#define IDB_TRAY_AREA 291         // "Sample Macros?": a picture of the tray area
#define IDB_ADD 234               // Add, even seconds
#define IDB_EDIT 235              // Edit, active
#define IDB_DELETE 236            // Delete, active
#define IDB_DISABLE 238           // Disable, the selected macro is enabled
#define IDB_ENABLE 239            // Disable, the selected macro is disabled
#define IDB_SCHEDULE 242          // Schedule, active
#define IDB_RUN 243               // Run, active
#define IDB_ACTIVATE_HIDE 244     // Activate Hot Keys && Hide
#define IDB_ADD_BLINK 246         // Add, odd seconds
#define IDB_EDIT_INACTIVE 257     // Edit, inactive
#define IDB_DELETE_INACTIVE 261   // Delete, inactive
#define IDB_DISABLE_INACTIVE 264  // Disable, inactive
#define IDB_RUN_INACTIVE 271      // Run, inactive
#define IDB_SCHEDULE_INACTIVE 276 // Schedule, inactive

// ---- Cursors ------------------------------------------------------------------------------
#define IDC_CURSOR_HAND 200 // over the about box's picture link

// ---- Menus --------------------------------------------------------------------------------
#define IDR_MENU_MAIN 160  // the main window's menu bar; also its accelerators
#define IDR_MENU_ROW 165   // right click on a row of the macro list
#define IDR_MENU_TRAY 166  // right click on the tray icon
#define IDR_MENU_MACRO 241 // the popup of a Menu macro (first item: its title)

// ---- Menu commands ------------------------------------------------------------------------
#define ID_HELP_HOWTOUSE 32772
#define ID_HELP_ABOUT 32775
#define ID_HELP_CONTENTS 32776
#define ID_FILE_EXIT 32777 // also the tray's "&Close"
#define ID_OPTIONS_AUTOSTART 32788
#define ID_MACRO_ADD 32790
#define ID_MACRO_EDIT 32791
#define ID_MACRO_DELETE 32792
#define ID_TRAY_RESTORE 32801
#define ID_FILE_PREFERENCES 32802
#define ID_MACRO_SHORTCUT 32803
#define ID_MACRO_COPY 32804
#define ID_FILE_NEW 32805
#define ID_FILE_OPEN 32806
#define ID_FILE_SAVE 32807
#define ID_FILE_SAVEAS 32808
#define ID_OPTIONS_SECURE 32809
#define ID_HELP_WEBSITE 32810
#define ID_HELP_LIVEUPDATE 32811
#define ID_TRAY_QUICKRECORD 32812
#define ID_TRAY_ENABLEALL 32813
#define ID_FILE_IMPORT 32814
#define ID_MACRO_EXPORT 32816
#define ID_MENU_TITLE 32818 // placeholder item of a Menu macro's popup
#define ID_OPTIONS_SKIN 32820
#define ID_FILE_PRINT 57607
#define ID_HELP 57670 // the framework's help command (F1); does what How to Use does

// ---- Dialogs ------------------------------------------------------------------------------
#define IDD_ABOUTBOX 100
#define IDD_MAIN 102
#define IDD_MACRO_PAGE 146        // wizard: "Record a macro"
#define IDD_HOTKEY_PAGE 147       // wizard: "Select a hot key"
#define IDD_CREATE_MACRO_PAGE 149 // wizard: "Create Macro" (the macro type)
#define IDD_DESC_PAGE 150         // wizard: "Enter a description"
#define IDD_INPUT 155             // "Input your data"
#define IDD_CMDLIST_PAGE 168      // wizard: "List programs to launch"
#define IDD_PROGRAM_ENTRY 171     // "Select a program to run"
#define IDD_EDIT_MACRO 172        // "Edit Macro"
#define IDD_PREFS_RECORDING 175   // Preferences: "Recording"
#define IDD_PREFS_MACRO_TYPE 176  // Preferences: "Macro Type"
#define IDD_TIME_DELAY 177        // "Time Delay"
#define IDD_SOUND 178             // "Sound"
#define IDD_DATETIME 179          // "Date/Time"
#define IDD_ACTIVATE_WINDOW 181   // "Activate Window"
#define IDD_INCLUDE 182           // "Include"
#define IDD_PAUSE_WINDOW 183      // "Tessaly Pause", shown while a macro plays
#define IDD_PAUSE 184             // "Pause", the editor's pause event
#define IDD_NEW_HOTKEY 185        // "New Hot Key"
#define IDD_ACTIVATE_PAGE 186     // wizard: "Activate a program"
#define IDD_PREFS_PROGRAM 187     // Preferences: "Program"
#define IDD_PASSWORD 190          // "Password"
#define IDD_SCHEDULE 192          // "Schedule a Macro"
#define IDD_SCHEDULE_TRIGGER 194  // "When to Run the Macro", for the Task Scheduler
#define IDD_PROGRESS 209          // "Macro Progress"
#define IDD_REPEAT 212            // "Repeat"
#define IDD_SHOW_ONCE 213         // message with "&Do not show me this message again."
#define IDD_CALL_DLL 214          // "Call a DLL"
#define IDD_PICK_MACRO 217        // "Pick a Macro"
#define IDD_ENTER_DATA 218        // "Enter your data"
#define IDD_REBOOT 219            // "Reboot"
#define IDD_FILE_OP 220           // "Copy, Rename, or Delete a File"
#define IDD_EMAIL_EVENT 221       // "Email"
#define IDD_TRIGGER_PAGE 222      // wizard: "Choose a Trigger"
#define IDD_ALPHA_MACRO_PAGE 223  // wizard: "Alpha-Macro"
#define IDD_WAIT_WINDOW_PAGE 224  // wizard: "Wait for a Window"
#define IDD_PREFS_COLORS 226      // Preferences: "Colors"
#define IDD_CHECK_EMAIL 230       // "Checking Email..."
#define IDD_MOUSE_CLICK 233       // "Mouse Clicks"
#define IDD_CREATE_MENU_PAGE 240  // wizard: "Create a menu"
#define IDD_SAMPLE_MACROS 290     // "Sample Macros?"
#define IDD_CHANGE_SKIN 293       // "Change Skin"

// ---- Controls shared by several windows ---------------------------------------------------
#define IDC_BROWSE 1068 // "&Browse" of every dialog that picks a file
#define IDC_PROMPT 1105 // the explanatory text of "Enter your data" and of the show-once box

// ---- Main window ---------------------------------------------------------------------------
#define IDC_MACRO_LIST 1000
#define IDC_ADD 1001    // also "&Add" of "List programs to launch"
#define IDC_EDIT 1002   // also "&Edit" of "List programs to launch"
#define IDC_DELETE 1003 // also "&Delete" of "List programs to launch"
#define IDC_DISABLE 1004
#define IDC_ACTIVATE_HIDE 1027
#define IDC_RUN 1084
#define IDC_SCHEDULE 1188
#define IDC_BANNER 1193
#define IDC_STATUS 1250

// ---- About box ----------------------------------------------------------------------------
#define IDC_ABOUT_PICTURE 1192

// ---- Record a macro (wizard page) and Preferences "Recording" -----------------------------
#define IDC_RECORD_CREATE_EDIT 1002
#define IDC_RECORD 1012
#define IDC_RECORD_CLEAR 1021
#define IDC_RECORD_MOUSE 1023
#define IDC_RECORD_KEYBOARD 1024
#define IDC_REPEAT_BUTTON 1058
#define IDC_STOP_KEY_LABEL 1091
#define IDC_SPEED 1093
#define IDC_RECORDED_SPEED 1094
#define IDC_SPEED_FAST 1095
#define IDC_SPEED_SLOW 1096
#define IDC_SHOW_PROGRESS 1199
#define IDC_REPEAT_SUMMARY 1201
#define IDC_CHANGE_POSITION 1084   // Preferences only
#define IDC_PROGRESS_POSITION 1202 // Preferences only

// ---- Repeat (dialog and Preferences "Recording") -------------------------------------------
#define IDC_REPEAT_COUNT 1058
#define IDC_REPEAT_SECONDS 1098
#define IDC_REPEAT_TIMES 1205
#define IDC_REPEAT_FOREVER 1206
#define IDC_REPEAT_TIME 1207
#define IDC_REPEAT_HOURS 1208
#define IDC_HOURS_SPIN 1209
#define IDC_REPEAT_MINUTES 1211
#define IDC_MINUTES_SPIN 1212
#define IDC_SECONDS_SPIN 1215

// ---- Macro Progress -----------------------------------------------------------------------
#define IDC_PROGRESS_BAR 1200
#define IDC_PROGRESS_REPEAT 1201
#define IDC_PROGRESS_MOUSE 1204

// ---- Macro type (wizard page and Preferences "Macro Type") --------------------------------
#define IDC_TYPE_PROGRAM 1006
#define IDC_TYPE_RECORD 1007
#define IDC_TYPE_ACTIVATE 1176
#define IDC_TYPE_MENU 1261

// ---- Choose a Trigger ---------------------------------------------------------------------
#define IDC_TRIGGER_HOTKEY 1005
#define IDC_TRIGGER_ALPHA 1006
#define IDC_TRIGGER_WINDOW 1007
#define IDC_TRIGGER_DESCRIPTION 1242

// ---- Select a hot key, Wait for a Window, Alpha-Macro, Enter a description, New Hot Key ----
#define IDC_HOTKEY 1005
#define IDC_ANY_PROGRAM 1177
#define IDC_SPECIFIC_PROGRAM 1178
#define IDC_WINDOW_TITLE 1179
#define IDC_WINDOW_TITLE_LABEL 1180
#define IDC_KEY_SEQUENCE 1243
#define IDC_DESCRIPTION 1009
#define IDC_SECURE 1184

// ---- List programs to launch, Select a program to run --------------------------------------
#define IDC_PROGRAM_LIST 1059
#define IDC_MOVE_UP 1062
#define IDC_MOVE_DOWN 1063
#define IDC_ENTRY_PROGRAM 1067
#define IDC_ENTRY_SHOW 1084
#define IDC_ENTRY_PARAMETERS 1090

// ---- Activate a program (wizard page) and Activate Window ----------------------------------
#define IDC_DELAY 1084
#define IDC_DELAY_SPIN 1102 // also the spin button of "Time Delay"
#define IDC_MODE_ACTIVATE 1156
#define IDC_MODE_LAUNCH_ACTIVATE 1157
#define IDC_MODE_LAUNCH 1158
#define IDC_ACTIVATE_TITLE 1159
#define IDC_PROGRAM_LABEL 1160
#define IDC_PARAMETERS_LABEL 1161
#define IDC_FOLDER_LABEL 1162
#define IDC_DELAY_LABEL 1163
#define IDC_PROGRAM 1164
#define IDC_PARAMETERS 1165
#define IDC_FOLDER 1166
#define IDC_ACTIVATE_TITLE_LABEL 1170

// ---- Create a menu (wizard page) -----------------------------------------------------------
#define IDC_MENU_ADD 1084
#define IDC_MENU_REMOVE 1003
#define IDC_MENU_TITLE 1179
#define IDC_MENU_MACROS 1262
#define IDC_MENU_ENTRIES 1263
#define IDC_MENU_TEST 1264
#define IDC_MENU_CLEAR 1265
#define IDC_MENU_INSTRUCTION 1267

// ---- Input your data ----------------------------------------------------------------------
#define IDC_INPUT 1042
#define IDC_INPUT_PROMPT 1043

// ---- Edit Macro ----------------------------------------------------------------------------
// Apart from every key button's and command's number.
#define IDC_COMMAND_LIST 1092
#define IDC_MACRO_TEXT 1097
#define IDC_KEYBOARD_PICTURE 1101

// ---- Edit Macro: key buttons ---------------------------------------------------------------
#define IDC_KEY_DELETE 1003
#define IDC_KEY_UP 1062
#define IDC_KEY_DOWN 1063
#define IDC_KEY_F1 1064
#define IDC_KEY_F2 1065
#define IDC_KEY_F3 1066
#define IDC_KEY_F4 1067
#define IDC_KEY_F5 1068
#define IDC_KEY_F6 1069
#define IDC_KEY_F7 1070
#define IDC_KEY_F8 1071
#define IDC_KEY_F9 1072
#define IDC_KEY_F10 1073
#define IDC_KEY_F11 1074
#define IDC_KEY_F12 1075
#define IDC_KEY_SHIFT_DOWN 1105
#define IDC_KEY_SHIFT_UP 1106
#define IDC_KEY_CTRL_DOWN 1107
#define IDC_KEY_CTRL_UP 1108
#define IDC_KEY_ALT_DOWN 1109
#define IDC_KEY_ALT_UP 1110
#define IDC_KEY_PAGE_DOWN 1111
#define IDC_KEY_PAGE_UP 1112
#define IDC_KEY_INSERT 1113
#define IDC_KEY_HOME 1115
#define IDC_KEY_END 1116
#define IDC_KEY_BACKSPACE 1117
#define IDC_KEY_PRTSC 1118
#define IDC_KEY_PAUSE 1119
#define IDC_KEY_BREAK 1121
#define IDC_KEY_SCROLL_LOCK 1123
#define IDC_KEY_ESCAPE 1124
#define IDC_KEY_TAB 1125
#define IDC_KEY_CAPS_LOCK 1126
#define IDC_KEY_LEFT 1127
#define IDC_KEY_ENTER 1128
#define IDC_KEY_RIGHT 1129
#define IDC_KEY_SPACE 1137

// ---- Edit Macro: insert commands of the command list ---------------------------------------
#define ID_INSERT_RECORDING 1082
#define ID_APPEND_RECORDING 1083
#define ID_INSERT_DELAY 1084
#define ID_INSERT_PAUSE 1085
#define ID_INSERT_CLIPBOARD 1086
#define ID_INSERT_DATETIME 1104
#define ID_ACTIVATE_WINDOW 1130
#define ID_INSERT_SOUND 1131
#define ID_INCLUDE_FILE 1132
#define ID_INSERT_COMMENT 1133
#define ID_CLOSE_WINDOW 1199
#define ID_REBOOT 1200
#define ID_SEND_EMAIL 1201
#define ID_FILE_OPERATION 1202
#define ID_CALL_MACRO 1211
#define ID_CALL_DLL 1212
#define ID_ENTER_DATA 1213
#define ID_GET_EMAIL 1214
#define ID_MOUSE_CLICKS 1215

// ---- Event dialogs ------------------------------------------------------------------------
#define IDC_DATETIME_LIST 1154 // Date/Time
#define IDC_FILE_NAME 1171     // Call a DLL: the library; Include: the macro data file
#define IDC_DLL_FUNCTION 1213  // Call a DLL
#define IDC_PAUSE_X 1172       // Pause
#define IDC_PAUSE_Y 1173
#define IDC_PAUSE_MESSAGE 1174 // Pause; also the text of the pause window
#define IDC_PICK_LIST 1059     // Pick a Macro
#define IDC_CLICK_LIST 1059    // Mouse Clicks
#define IDC_CHOOSE_MACRO 1084  // Reboot
#define IDC_LOGOFF 1222
#define IDC_SHUTDOWN 1223
#define IDC_RESTART 1224
#define IDC_RUN_AFTER_RESTART 1225
#define IDC_RESTART_COMMAND 1226
#define IDC_SOUND_BEEP 1138 // Sound
#define IDC_SOUND_WAV 1139
#define IDC_WAV_FILE 1140
#define IDC_WAV_WAIT 1142
#define IDC_WAV_LABEL 1143
#define IDC_IN_SECONDS 1098 // Time Delay
#define IDC_IN_MILLISECONDS 1099
#define IDC_DELAY_VALUE 1100
#define IDC_FILE_DELETE 1003 // Copy, Rename, or Delete a File
#define IDC_BROWSE_TARGET 1069
#define IDC_FILE_COPY 1227
#define IDC_FILE_RENAME 1228
#define IDC_SOURCE_LABEL 1229
#define IDC_SOURCE 1230
#define IDC_TARGET_LABEL 1231
#define IDC_TARGET 1232

// ---- Enter your data, show-once message, Password, Schedule a Macro ------------------------
#define IDC_DATA 1221
#define IDC_DONT_SHOW 1104
#define IDC_PASSWORD 1185
#define IDC_SCHEDULE_NEW 1084
#define IDC_SCHEDULE_EDIT 1189
#define IDC_SCHEDULE_DELETE 1190

// ---- When to Run the Macro -----------------------------------------------------------------
#define IDC_TRIGGER_ONCE 1280 // the four kinds, in this order
#define IDC_TRIGGER_DAILY 1281
#define IDC_TRIGGER_WEEKLY 1282
#define IDC_TRIGGER_LOGON 1283
#define IDC_TRIGGER_DATE 1284
#define IDC_TRIGGER_TIME 1285
#define IDC_TRIGGER_WEEKDAY 1286

// ---- Preferences "Program" ----------------------------------------------------------------
#define IDC_ACTIVATION_HOTKEY 1005
#define IDC_STOP_HOTKEY 1006
#define IDC_NEW_PASSWORD 1181
#define IDC_RETYPE_PASSWORD 1182
#define IDC_OLD_PASSWORD 1183
#define IDC_OLD_PASSWORD_LABEL 1187
#define IDC_DEFAULT_STOP_NOTE 1186 // "The default is <Pause>.", shown bold
#define IDC_ENABLE_DISABLE_HOTKEY 1203
#define IDC_EMAIL_SERVER 1240
#define IDC_EMAIL_USER 1254
#define IDC_EMAIL_PASSWORD 1255

// ---- Preferences "Colors" -----------------------------------------------------------------
#define IDC_COLOR_SPECIAL 1084
#define IDC_COLOR_SAMPLE 1245
#define IDC_COLOR_EVENTS 1246
#define IDC_COLOR_COMMENTS 1247
#define IDC_COLOR_RESET 1248
#define IDC_BOLD_SPECIAL 1249
#define IDC_BOLD_EVENTS 1250
#define IDC_BOLD_COMMENTS 1251
#define IDC_COLOR_TEXT 1252
#define IDC_BOLD_TEXT 1253
#define IDC_COLOR_BACKGROUND 1256

// ---- Change Skin ---------------------------------------------------------------------------
#define IDC_SKIN_LIST 1059
#define IDC_SKIN_PREVIEW 1275

// ---- Checking Email... --------------------------------------------------------------------
#define IDC_MAIL_LIST 1059
#define IDC_CHECK_AGAIN 1084
#define IDC_DO_EMAIL 1255
#define IDC_MAIL_STATUS 1257

// ---- Email (event dialog) -----------------------------------------------------------------
#define IDC_EMAIL_TO 1233
#define IDC_EMAIL_FROM 1234
#define IDC_EMAIL_SUBJECT 1235
#define IDC_EMAIL_BODY 1236
#define IDC_EMAIL_TO_LABEL 1237
#define IDC_EMAIL_FROM_LABEL 1238
#define IDC_EMAIL_SUBJECT_LABEL 1239
#define IDC_EMAIL_SEND 1231
#define IDC_EMAIL_START_PROGRAM 1240

#endif
