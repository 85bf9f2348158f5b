#pragma once

#include "framework/stdids.h"

// The numbers of the program's own commands, panes and dialogs, beside the
// framework's standard ones. Menus, keys, the toolbar, the status panes and
// the prompt strings all use these; the table that binds them together is in
// commandtable.cpp.

namespace ids {

constexpr int IDR_MAINFRAME = 128;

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
constexpr int ID_HELP_KEYS = 32795;
// The status pane of the pointer's cell, or the band's size while one is dragged.
constexpr int ID_INDICATOR_CELL = 32830;
constexpr int ID_VIEW_ZOOM_IN = 32820;
constexpr int ID_VIEW_ZOOM_OUT = 32821;
constexpr int ID_VIEW_ZOOM_RESET = 32822;
// The status pane of the zoom in percent; a double click on it is Actual Size.
constexpr int ID_INDICATOR_ZOOM = 32823;
constexpr int ID_TOOL_BOX = 32810;
constexpr int ID_TOOL_LINE = 32811;

// Export and Copy As.
constexpr int ID_FILE_EXPORT = 32850;
constexpr int ID_EDIT_COPY_AS_MARKDOWN = 32851;
constexpr int ID_EDIT_COPY_AS_SLASHES = 32852;
constexpr int ID_EDIT_COPY_AS_HASHES = 32853;
constexpr int ID_EDIT_COPY_AS_STARS = 32854;
constexpr int ID_EDIT_COPY_AS_TEXT = 32855;
constexpr int ID_EDIT_DELETE = 32860;
constexpr int ID_EDIT_PASTE_TRANSPARENT = 32861;
constexpr int ID_EDIT_SELECT_ALL = 32862;
constexpr int ID_TOOL_DRAW_KEYS = 32863;
constexpr int ID_VIEW_MENU_BAR = 32864;
// A diagram kept in another file.
constexpr int ID_FILE_NEW_BLOCK = 32880;

// File > Line Ends and the status pane that shows them.
constexpr int ID_FILE_LINE_ENDS_LF = 32870;
constexpr int ID_FILE_LINE_ENDS_CRLF = 32871;
constexpr int ID_INDICATOR_LINE_ENDS = 32872;

// Dialogs and their controls.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_HEIGHT = 1001;
constexpr int IDC_WIDTH = 1002;
constexpr int IDC_TOOL = 1003;
constexpr int IDC_AUTO = 1004;
constexpr int IDC_TEXT = 1005;

} // namespace ids
