#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>
#include <vector>

// The program's whole command vocabulary as data: every command with its
// prompt string, the main menu tree, the accelerator keys, the toolbar and the
// status panes. The builders (shell/main_frame/commandbuilder.h) turn these tables into menus,
// actions, shortcuts, buttons and panes, so a command is bound only here.

namespace commands {

// Whether an update handler may check the command, so its action is checkable.
enum class Check { No, Yes };

// One command: its id, the name the code knows it by, and its string: the
// status-bar prompt, optionally followed by "\n" and the toolbar tooltip.
struct CommandEntry
{
    int id;
    const char *name;
    const char *string;
    Check check;
};

// One item of a drop-down menu. An id of 0 is a separator, or, with items of
// its own, a submenu titled by the label. An item with an empty label starts
// hidden: the recent-file entries past the first, which the recent-file list
// labels and shows. The key the item names comes from the accelerator table
// (MenuShortcutText).
struct MenuItemEntry
{
    int id;
    const char *label;
    std::vector<MenuItemEntry> submenu = {};
};

// One drop-down menu of the menu bar.
struct MenuEntry
{
    const char *title;
    std::vector<MenuItemEntry> items;
};

// Whether a key is named after its command's label in the menu.
enum class KeyShown { InMenu, Silent };

// One accelerator: a key with its modifiers and the command it issues.
struct AcceleratorEntry
{
    QKeyCombination keys;
    int id;
    KeyShown shown;
};

// One toolbar entry: a command and the name of its image, or a separator (id 0).
struct ToolbarEntry
{
    int id;
    const char *image;
};

// One status-bar pane, left to right; the first is the message pane.
struct PaneEntry
{
    int id;
    const char *text;
};

// An input that issues no command of its own: a gesture of the mouse, or a
// key the view or the print preview takes, with what it does.
struct InputEntry
{
    const char *input;
    const char *does;
};

const std::vector<CommandEntry> &CommandTable();
const std::vector<MenuEntry> &MenuTable();
const std::vector<AcceleratorEntry> &AcceleratorTable();
const std::vector<ToolbarEntry> &ToolbarTable();
const std::vector<PaneEntry> &PaneTable();
const std::vector<InputEntry> &InputTable();

// The command's entry, or null for an id the vocabulary does not know.
const CommandEntry *FindCommand(int id);
// The whole string, the prompt (up to the line break) and the tooltip (after
// it); empty when there is none.
QString CommandString(int id);
QString CommandPrompt(int id);
QString CommandTooltip(int id);
// Every key that issues the command, in table order.
QList<QKeyCombination> KeysFor(int id, KeyShown shown);
// The key a menu item names after its label: the command's first key shown in
// the menu, as "Ctrl+Z"; empty for none.
QString MenuShortcutText(int id);
// The text a pane is sized to and shows until its first update.
QString PaneText(int id);

// One line of Help > Keys and Mouse: the input, and what it does.
struct KeysPageRow
{
    QString input;
    QString does;
};
// Every input: first each command's keys, in menu order, from the same
// accelerator table as the menus' key texts ("Ctrl+Z, Alt+Backspace" and
// "Edit > Undo: Undo the last action"), then the mouse and the other keys.
QList<KeysPageRow> KeysPageRows();

} // namespace commands
