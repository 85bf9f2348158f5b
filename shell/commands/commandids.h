#pragma once

// The numbers of every command the program knows. Menus, keys, the toolbar,
// the status panes and the prompt strings all use these; the table that binds
// them together is in commandtable.cpp.

namespace ids {

constexpr int IDR_MAINFRAME = 128;

// The program's own commands.
constexpr int ID_TOOL_STAR = 32771;
constexpr int ID_TOOL_PLUS = 32772;
constexpr int ID_TOOL_BLANK = 32774;
constexpr int ID_TOOL_CUSTOM = 32776;
constexpr int ID_INDICATOR_TOOL = 32777;
constexpr int ID_TOOL_VERTICAL = 32778;
constexpr int ID_TOOL_HORIZONTAL = 32780;
constexpr int ID_TOOL_AUTO = 32781;
constexpr int ID_VIEW_GRID = 32782;
constexpr int ID_INSERT_LIBRARY = 32786;
constexpr int ID_HELP_HOMEPAGE = 32788;
constexpr int ID_HELP_ONLINE = 32789;
constexpr int ID_INSERT_TEXT = 32790;
constexpr int ID_TOOL_PROTECT = 32793;
constexpr int ID_TOOL_AUTOJOIN = 32794;

// The framework's standard commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_FILE_MRU_FILE2 = 57617;
constexpr int ID_FILE_MRU_FILE3 = 57618;
constexpr int ID_FILE_MRU_FILE4 = 57619;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_HELP = 57670;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_PREVIEW_CLOSE = 58112;
constexpr int ID_PREVIEW_NEXT = 58114;
constexpr int ID_PREVIEW_PREV = 58115;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Status-bar panes.
constexpr int ID_SEPARATOR = 0;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;

// Dialogs and their controls.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_DOCSIZE = 131;
constexpr int IDD_NEWTOOL = 132;
constexpr int IDD_TEXT = 133;
constexpr int IDC_HEIGHT = 1001;
constexpr int IDC_WIDTH = 1002;
constexpr int IDC_TOOL = 1003;
constexpr int IDC_AUTO = 1004;
constexpr int IDC_TEXT = 1005;

} // namespace ids

using namespace ids;
