/*
 * Holds the command vocabulary as constant tables and answers lookups by command id over them.
 * Each table is a static local built on its first call and handed out by reference, so no table
 * depends on the order in which source files are initialised. Three of them, the commands, the
 * menus and the toolbar, have a marker row that is replaced by rows made from the tool table while
 * they are built. The string lookups go through FindCommand and split its one string into prompt
 * and tooltip, while the key lookups scan the accelerator table, where the order of rows carries
 * meaning. KeysPageRows joins the accelerators, menu paths, prompts and input descriptions into
 * the text of the help page.
 */
#include "commands/commandtable.h"

#include "commands/commandids.h"
#include "commands/tooltable.h"

#include <QKeySequence>

using namespace ids;

namespace commands {

// Fills the first two fields of a row, the id and its name. The # operator takes the argument as
// it is spelled, so the name cannot drift from the constant.
#define CMD(id) id, #id

namespace {

// Where a table takes the tool table's rows, one for each tool.
constexpr int kToolsHere = -1;

// Copies the rows in order and, at the marker, puts make(tool) for each tool in the tool table's
// order. A new tool therefore reaches the commands, the Tools menu and the toolbar at the same
// relative place without an edit here. Callers must name Row explicitly, since it cannot be
// deduced from a braced list.
template <typename Row, typename Make>
std::vector<Row> WithTools(std::vector<Row> rows, Make make)
{
    // A second vector is built because inserting into the one being walked could invalidate the
    // loop's iterators.
    std::vector<Row> out;
    for (Row &row : rows) {
        // The marker is recognised by its id alone, so no real command may have the id -1. An id
        // of 0 passes through unchanged, which keeps separators and submenus.
        if (row.id != kToolsHere) {
            // Moving is fine because rows is this function's own copy; for a menu item it hands
            // over the submenu vector instead of copying it.
            out.push_back(std::move(row));
            continue;
        }
        // The marker row itself is dropped, so its null strings never reach a finished table.
        for (const ToolEntry &tool : ToolTable())
            out.push_back(make(tool));
    }
    return out;
}

} // namespace

// The table is not changed after its first use, so references and pointers into it, such as those
// FindCommand returns, stay valid while the program runs.
const std::vector<CommandEntry> &CommandTable()
{
    // A line break in a string divides the prompt from the tooltip; a string without one has a
    // prompt only. Ids should be unique, because FindCommand stops at the first match and a second
    // row with the same id would never be found.
    static const std::vector<CommandEntry> table = WithTools<CommandEntry>({
        {CMD(ID_FILE_NEW), "Create a new document\nNew", Check::No},
        {CMD(ID_FILE_OPEN), "Open an existing document\nOpen", Check::No},
        {CMD(ID_FILE_NEW_BLOCK), "Start a drawing that the first save inserts after a line of a README or a source file\nNew Block", Check::No},
        {CMD(ID_FILE_SAVE), "Save the active document\nSave", Check::No},
        {CMD(ID_FILE_SAVE_AS), "Save the active document with a new name\nSave As", Check::No},
        {CMD(ID_FILE_PRINT), "Print the active document\nPrint", Check::No},
        {CMD(ID_FILE_PRINT_DIRECT), "", Check::No},
        {CMD(ID_FILE_PRINT_PREVIEW), "Display full pages\nPrint Preview", Check::No},
        {CMD(ID_FILE_PRINT_SETUP), "Change the printer and printing options\nPrint Setup", Check::No},
        {CMD(ID_FILE_MRU_FILE1), "Open this document", Check::No},
        {CMD(ID_FILE_MRU_FILE2), "Open this document", Check::No},
        {CMD(ID_FILE_MRU_FILE3), "Open this document", Check::No},
        {CMD(ID_FILE_MRU_FILE4), "Open this document", Check::No},
        {CMD(ID_APP_EXIT), "Quit the application; prompts to save documents\nExit", Check::No},
        {CMD(ID_EDIT_UNDO), "Undo the last action\nUndo", Check::No},
        {CMD(ID_EDIT_REDO), "Redo the last action undone\nRedo", Check::No},
        {CMD(ID_EDIT_CUT), "Cut the selection and put it on the Clipboard\nCut", Check::No},
        {CMD(ID_EDIT_COPY), "Copy the selection and put it on the Clipboard\nCopy", Check::No},
        {CMD(ID_EDIT_PASTE), "Insert Clipboard contents\nPaste", Check::No},
        {CMD(ID_EDIT_PASTE_TRANSPARENT), "Insert Clipboard contents, leaving the cells under its blanks", Check::No},
        {CMD(ID_EDIT_DELETE), "Blank the selection", Check::No},
        {CMD(ID_EDIT_SELECT_ALL), "Select the whole drawing", Check::No},
        {CMD(ID_INSERT_LIBRARY), "Insert a part from a library file", Check::No},
        {CMD(ID_INSERT_TEXT), "Insert a Text String", Check::No},
        {kToolsHere, nullptr, nullptr, Check::No},
        {CMD(ID_TOOL_DRAW_KEYS), "Draw with the arrow keys; Space lifts and lowers the pen", Check::Yes},
        {CMD(ID_VIEW_MENU_BAR), "Open the menu bar", Check::No},
        {CMD(ID_TOOL_PROTECT), "Protect + signs from overwriting", Check::Yes},
        {CMD(ID_TOOL_AUTOJOIN), "Automatically add + when you start a line on top of another line", Check::Yes},
        {CMD(ID_VIEW_GRID), "Show/hide grid", Check::Yes},
        {CMD(ID_VIEW_ZOOM_IN), "Make the cells larger", Check::No},
        {CMD(ID_VIEW_ZOOM_OUT), "Make the cells smaller", Check::No},
        {CMD(ID_VIEW_ZOOM_RESET), "Show the cells at their normal size", Check::No},
        {CMD(ID_VIEW_TOOLBAR), "Show or hide the toolbar\nToggle ToolBar", Check::Yes},
        {CMD(ID_VIEW_STATUS_BAR), "Show or hide the status bar\nToggle StatusBar", Check::Yes},
        {CMD(ID_HELP), "Quick help!", Check::No},
        {CMD(ID_HELP_KEYS), "List every key and mouse input", Check::No},
        {CMD(ID_HELP_ONLINE), "Read Help Web Page", Check::No},
        {CMD(ID_HELP_HOMEPAGE), "Visit ORVENDAL Home Page", Check::No},
        {CMD(ID_APP_ABOUT), "Display program information, version number and copyright\nAbout", Check::No},
        {CMD(ID_NEXT_PANE), "Switch to the next window pane\nNext Pane", Check::No},
        {CMD(ID_PREV_PANE), "Switch back to the previous window pane\nPrevious Pane", Check::No},
        {CMD(ID_FILE_LINE_ENDS_LF), "Save every line with an LF line end", Check::Yes},
        {CMD(ID_FILE_LINE_ENDS_CRLF), "Save every line with a CR LF line end", Check::Yes},
        {CMD(ID_FILE_EXPORT), "Export the selection or the drawing as an image, a web page or text\nExport", Check::No},
        {CMD(ID_EDIT_COPY_AS_MARKDOWN), "Copy the selection or the drawing as a Markdown code block", Check::No},
        {CMD(ID_EDIT_COPY_AS_SLASHES), "Copy the selection or the drawing with // before every line", Check::No},
        {CMD(ID_EDIT_COPY_AS_HASHES), "Copy the selection or the drawing with # before every line", Check::No},
        {CMD(ID_EDIT_COPY_AS_STARS), "Copy the selection or the drawing with * before every line", Check::No},
        {CMD(ID_EDIT_COPY_AS_TEXT), "Copy the selection or the drawing as plain text with LF line ends", Check::No},
    }, [](const ToolEntry &tool) {
        // Custom opens a dialog and stays unchecked; every other tool shows as chosen.
        const Check check = tool.rule == ToolRule::Custom ? Check::No : Check::Yes;
        // The tool's prompt is passed on whole, so a line break in it works as in the rows above:
        // Box gets the prompt "Draw a box from corner to corner" and the tooltip "Box".
        return CommandEntry{tool.id, tool.name, tool.prompt, check};
    });
    return table;
}

#undef CMD

// The tree as the menu bar shows it. MenuPath looks at a menu's items and one level of submenu
// below them, so an item nested deeper would get no path on the keys page.
const std::vector<MenuEntry> &MenuTable()
{
    // In a label, & marks the mnemonic and a trailing "..." is part of the shown text; MenuPath
    // strips both. A row with id 0 is a submenu when it has items of its own, as Line Ends and
    // Copy As do, and otherwise a separator. The Tools menu gets its first items from the tool
    // table, each with an empty submenu by default.
    static const std::vector<MenuEntry> table = {
        {"&File", {
            {ID_FILE_NEW, "&New"},
            {ID_FILE_NEW_BLOCK, "New &Block..."},
            {ID_FILE_OPEN, "&Open..."},
            {ID_FILE_SAVE, "&Save"},
            {ID_FILE_SAVE_AS, "Save &As..."},
            {ID_FILE_EXPORT, "&Export..."},
            {0, "&Line Ends", {
                {ID_FILE_LINE_ENDS_LF, "&LF"},
                {ID_FILE_LINE_ENDS_CRLF, "&CR LF"},
            }},
            {0, ""},
            {ID_FILE_PRINT, "&Print..."},
            {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
            {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
            {0, ""},
            {ID_FILE_MRU_FILE1, "Recent File"},
            {ID_FILE_MRU_FILE2, ""},
            {ID_FILE_MRU_FILE3, ""},
            {ID_FILE_MRU_FILE4, ""},
            {0, ""},
            {ID_APP_EXIT, "E&xit"},
        }},
        {"&Edit", {
            {ID_EDIT_UNDO, "&Undo"},
            {ID_EDIT_REDO, "&Redo"},
            {0, ""},
            {ID_EDIT_CUT, "Cu&t"},
            {ID_EDIT_COPY, "&Copy"},
            {0, "Copy A&s", {
                {ID_EDIT_COPY_AS_MARKDOWN, "&Markdown Code Block"},
                {ID_EDIT_COPY_AS_SLASHES, "Comment Block (&//)"},
                {ID_EDIT_COPY_AS_HASHES, "Comment Block (&#)"},
                {ID_EDIT_COPY_AS_STARS, "Comment Block ( &* )"},
                {ID_EDIT_COPY_AS_TEXT, "Plain &Text (LF)"},
            }},
            {ID_EDIT_PASTE, "&Paste"},
            {ID_EDIT_PASTE_TRANSPARENT, "Paste Tra&nsparent"},
            {ID_EDIT_DELETE, "&Delete"},
            {0, ""},
            {ID_EDIT_SELECT_ALL, "Select &All"},
        }},
        {"&Insert", {
            {ID_INSERT_LIBRARY, "&Library"},
            {ID_INSERT_TEXT, "&Text"},
        }},
        {"&Tools", WithTools<MenuItemEntry>({
            {kToolsHere, nullptr},
            {0, ""},
            {ID_TOOL_DRAW_KEYS, "Draw with &Keys"},
            {0, ""},
            {ID_TOOL_PROTECT, "P&rotect +"},
            {ID_TOOL_AUTOJOIN, "Auto &Join"},
        }, [](const ToolEntry &tool) { return MenuItemEntry{tool.id, tool.label}; })},
        {"&View", {
            {ID_VIEW_GRID, "&Grid"},
            {ID_VIEW_TOOLBAR, "&Toolbar"},
            {ID_VIEW_STATUS_BAR, "&Status Bar"},
            {0, ""},
            {ID_VIEW_ZOOM_IN, "Zoom &In"},
            {ID_VIEW_ZOOM_OUT, "Zoom &Out"},
            {ID_VIEW_ZOOM_RESET, "&Actual Size"},
        }},
        {"&Help", {
            {ID_HELP, "&Quick Help"},
            {ID_HELP_KEYS, "&Keys and Mouse"},
            {ID_HELP_ONLINE, "Help &Online"},
            {ID_HELP_HOMEPAGE, "&Home Page"},
            {ID_APP_ABOUT, "&About ORVENDAL..."},
        }},
    };
    return table;
}

// Row order matters in two ways. The first InMenu row of a command is the key its menu item names,
// and the first row of any kind sets the command's place on the keys page.
const std::vector<AcceleratorEntry> &AcceleratorTable()
{
    // Undo has Ctrl+Z here and Alt+Backspace further down, so its menu item names Ctrl+Z while
    // both keys are listed on the keys page. Swapping two rows of one command changes the menu
    // text.
    static const std::vector<AcceleratorEntry> table = {
        {Qt::CTRL | Qt::Key_N, ID_FILE_NEW, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_P, ID_FILE_PRINT, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_Y, ID_EDIT_REDO, KeyShown::InMenu},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, ID_EDIT_REDO, KeyShown::InMenu},
        {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO, KeyShown::InMenu},
        {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY, KeyShown::InMenu},
        {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE, KeyShown::InMenu},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_V, ID_EDIT_PASTE_TRANSPARENT, KeyShown::InMenu},
        {QKeyCombination(Qt::Key_Delete), ID_EDIT_DELETE, KeyShown::InMenu},
        {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE, KeyShown::InMenu},
        {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_Plus, ID_VIEW_ZOOM_IN, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_Equal, ID_VIEW_ZOOM_IN, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_Minus, ID_VIEW_ZOOM_OUT, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_0, ID_VIEW_ZOOM_RESET, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_A, ID_EDIT_SELECT_ALL, KeyShown::InMenu},
        {Qt::CTRL | Qt::Key_D, ID_TOOL_DRAW_KEYS, KeyShown::InMenu},
        // No menu item holds this command: the key alone issues it, and the keys page lists it.
        {QKeyCombination(Qt::Key_F10), ID_VIEW_MENU_BAR, KeyShown::InMenu},
        // F1 is the help key, not an accelerator: the Quick Help item names no key.
        {QKeyCombination(Qt::Key_F1), ID_HELP, KeyShown::Silent},
    };
    return table;
}

// Images are given by name, and a separator has id 0 with a null name. The tools' buttons take
// theirs from the tool table, so code that reads an entry's image has to allow for null only at
// separators.
const std::vector<ToolbarEntry> &ToolbarTable()
{
    static const std::vector<ToolbarEntry> table = WithTools<ToolbarEntry>({
        {ID_FILE_NEW, "new"},
        {ID_FILE_OPEN, "open"},
        {ID_FILE_SAVE, "save"},
        {0, nullptr},
        {ID_EDIT_CUT, "cut"},
        {ID_EDIT_COPY, "copy"},
        {ID_EDIT_PASTE, "paste"},
        {ID_EDIT_REDO, "redo"},
        {0, nullptr},
        {ID_VIEW_GRID, "grid"},
        {0, nullptr},
        {ID_FILE_PRINT, "print"},
        {0, nullptr},
        {ID_INSERT_TEXT, "text"},
        {ID_INSERT_LIBRARY, "library"},
        {0, nullptr},
        {kToolsHere, nullptr},
        {0, nullptr},
        {ID_APP_ABOUT, "about"},
    }, [](const ToolEntry &tool) { return ToolbarEntry{tool.id, tool.image}; });
    return table;
}

// Panes stand in the order shown, left to right. PaneText reads the texts from here, so a sample
// such as "255, 255" also serves as the pane's first content and not just as a measure of its
// width.
const std::vector<PaneEntry> &PaneTable()
{
    static const std::vector<PaneEntry> table = {
        {ID_SEPARATOR, ""},
        // The panes whose text changes are sized for every text they show
        // (the main frame names those texts).
        {ID_INDICATOR_CELL, "255, 255"},
        {ID_INDICATOR_TOOL, "Tool=*"},
        {ID_INDICATOR_LINE_ENDS, "CR LF"},
        {ID_INDICATOR_ZOOM, "100%"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
    };
    return table;
}

// Descriptions only: no row here binds an input to anything, so a gesture that changes in the view
// or the preview needs its row changed by hand.
const std::vector<InputEntry> &InputTable()
{
    // The rows follow the accelerators on the keys page in this same order. They are read as
    // Latin-1, so text beyond ASCII typed in a UTF-8 source would come out garbled.
    static const std::vector<InputEntry> table = {
        {"Left drag", "Draw with the current tool; every cell the pointer crosses is drawn"},
        {"Left drag with Tools > Box", "Draw a box from the pressed cell to the release cell"},
        {"Left drag with Tools > Line", "Draw a straight line, or an elbow with + at the bend"},
        {"Ctrl held at the release of a Line", "End the line in an arrowhead (> < ^ v)"},
        {"Drag past the view's edge", "Scroll toward the pointer; the drag goes on into the cells that come into view"},
        {"Right click", "A + becomes the tool's character, anything else blank"},
        {"Shift+click", "Set the insertion point for typing, Paste and Insert"},
        {"Shift+drag", "Select a rectangle for Copy and Cut"},
        {"Typing, at an insertion point", "Put the character into the cell and move right; a run of typing is one Undo"},
        {"Backspace", "While typing: blank the cell to the left"},
        {"Enter", "While typing: go to the next row at the column where the typing began"},
        {"Arrows, Home, End", "While typing: move one cell, to the row's first or last column"},
        {"Arrows", "Without an insertion point: move the keyboard cursor and make it the insertion point"},
        {"Shift+arrows", "Stretch a selection from the cursor, the same rectangle Shift+drag makes"},
        {"Enter with a rectangle selected", "Draw a box from the selection's first corner to its far corner"},
        {"Space", "With Draw with Keys on: lift or lower the pen"},
        {"Esc during a drag", "Cancel a Box or Line drag, a Shift+drag or a Ctrl+drag"},
        {"Ctrl+drag inside the selection", "Move the selected cells; Shift held at the release: transparent"},
        {"Ctrl+arrows", "Move the selected block one cell; Ctrl+Shift+arrows: transparent"},
        {"Ctrl+wheel", "Zoom in or out, keeping the cell under the pointer in place"},
        {"Double click on the zoom pane", "Actual Size"},
        {"Page Down, Page Up", "In the print preview: next page, previous page"},
        {"Esc", "In the print preview: close it"},
    };
    return table;
}

namespace {

// "Edit > Undo" for a command in the menus, with the mnemonics and the
// submenus' titles kept; empty for a command the menus do not hold.
QString MenuPath(int id)
{
    // Turns a label into plain text: "Save &As..." becomes "Save As", and "Comment Block (&//)"
    // becomes "Comment Block (//)". Every & goes, so a label cannot carry a literal one through to
    // the page.
    const auto plain = [](const char *label) {
        QString text = QString::fromLatin1(label).remove(QLatin1Char('&'));
        // Only dots at the very end are cut, as they merely say that a dialog follows.
        if (text.endsWith(QLatin1String("...")))
            text.chop(3);
        return text;
    };
    // The first match in menu order wins. The id must not be 0, since separators and submenu
    // titles share that value and 0 would yield "File > Line Ends".
    for (const MenuEntry &menu : MenuTable()) {
        for (const MenuItemEntry &item : menu.items) {
            if (item.id == id)
                return plain(menu.title) + QStringLiteral(" > ") + plain(item.label);
            // Reached when the item itself does not match; for a plain item the submenu is empty
            // and the loop does nothing. Copying as Markdown gives "Edit > Copy As > Markdown Code
            // Block".
            for (const MenuItemEntry &sub : item.submenu)
                if (sub.id == id)
                    return plain(menu.title) + QStringLiteral(" > ") + plain(item.label) + QStringLiteral(" > ")
                        + plain(sub.label);
        }
    }
    return QString();
}

} // namespace

QList<KeysPageRow> KeysPageRows()
{
    // Each command once, where its first key stands in the table.
    QList<int> ids;
    // The linear contains() keeps the order of first appearance, which a set would lose; the table
    // is short enough for it.
    for (const AcceleratorEntry &entry : AcceleratorTable())
        if (!ids.contains(entry.id))
            ids.append(entry.id);
    QList<KeysPageRow> rows;
    // A second pass per command gathers its keys even where their rows lie apart, as those of Undo
    // do. It ignores how a key is shown, so the Silent F1 is listed too. Redo comes out as
    // "Ctrl+Y, Ctrl+Shift+Z".
    for (int id : ids) {
        QStringList keys;
        for (const AcceleratorEntry &entry : AcceleratorTable())
            if (entry.id == id)
                keys.append(QKeySequence(entry.keys).toString(QKeySequence::PortableText));
        // Empty for F6, Shift+F6 and F10, whose commands are in no menu; their rows then show the
        // prompt alone, without a stray ": " before it.
        const QString path = MenuPath(id);
        const QString prompt = CommandPrompt(id);
        rows.append({keys.join(QStringLiteral(", ")), path.isEmpty() ? prompt : path + QStringLiteral(": ") + prompt});
    }
    // These rows come last and are copied as they stand, with no command or menu path to look up.
    for (const InputEntry &entry : InputTable())
        rows.append({QString::fromLatin1(entry.input), QString::fromLatin1(entry.does)});
    return rows;
}

// A linear search. The pointer refers into the static table, so the caller must not delete it, and
// must check it for null.
const CommandEntry *FindCommand(int id)
{
    for (const CommandEntry &entry : CommandTable()) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// An unknown id and a command with an empty string, such as ID_FILE_PRINT_DIRECT, both give an
// empty result; use FindCommand to tell them apart.
QString CommandString(int id)
{
    const CommandEntry *entry = FindCommand(id);
    return entry ? QString::fromLatin1(entry->string) : QString();
}

QString CommandPrompt(int id)
{
    // Section 0 is everything before the first line break, or the whole string if there is none,
    // so a command without a tooltip still gives its full prompt.
    return CommandString(id).section(QLatin1Char('\n'), 0, 0);
}

QString CommandTooltip(int id)
{
    const QString string = CommandString(id);
    const qsizetype lineBreak = string.indexOf(QLatin1Char('\n'));
    // For "Undo the last action\nUndo" the break is at index 20, and the text from 21 on is
    // "Undo". Without a break the result is empty and does not fall back to the prompt.
    return lineBreak < 0 ? QString() : string.mid(lineBreak + 1);
}

// Returns only the keys whose shown value equals the one asked for. Getting all keys of a command
// takes one call for each value: F1 comes back for ID_HELP with Silent, and nothing does with
// InMenu.
QList<QKeyCombination> KeysFor(int id, KeyShown shown)
{
    QList<QKeyCombination> keys;
    for (const AcceleratorEntry &entry : AcceleratorTable()) {
        if (entry.id == id && entry.shown == shown)
            keys.append(entry.keys);
    }
    return keys;
}

QString MenuShortcutText(int id)
{
    const QList<QKeyCombination> keys = KeysFor(id, KeyShown::InMenu);
    // The emptiness test must come first, as first() requires a list that is not empty.
    // PortableText gives the same spelling on every platform and in every language, and matches
    // the keys page, which formats its keys the same way.
    return keys.isEmpty() ? QString() : QKeySequence(keys.first()).toString(QKeySequence::PortableText);
}

// Empty both for an id without a pane and for the first pane, whose text is empty in the table.
QString PaneText(int id)
{
    for (const PaneEntry &entry : PaneTable()) {
        if (entry.id == id)
            return QString::fromLatin1(entry.text);
    }
    return QString();
}

} // namespace commands
