/*
 * Produces the tool pane's text, taking it from the tool table where a row has one and building it
 * from the character otherwise. The list of texts calls the same function for its characters, so
 * both agree.
 */
#include "view/tools/toolpane.h"

#include "view/strokes/strokerules.h"
#include "view/tools/toolrows.h"
#include "view/tools/toolsettings.h"

QString ToolPaneText(unsigned char tool, ShapeTool shape)
{
    if (const commands::ToolEntry *row = toolrows::Find(tool, shape); row && row->pane)
        return QString::fromLatin1(row->pane);
    // A custom character no row names.
    const char character = static_cast<char>(tool);
    // The length of 1 is needed, as no zero follows the character.
    return QStringLiteral("Tool=") + QString::fromLatin1(&character, 1);
}

QStringList ToolPaneTexts()
{
    // The rows that name a mode or a shape, then every character.
    QStringList texts;
    for (const commands::ToolEntry &row : commands::ToolTable())
        if (row.rule != commands::ToolRule::Character && row.pane)
            texts.append(QString::fromLatin1(row.pane));
    // Character rows were skipped above because they turn up here by their byte. The bound leaves
    // out AUTO_TOOL, which is a mode and not a character.
    for (int byte = 1; byte < AUTO_TOOL; ++byte) {
        if (toolsettings::IsToolCharacter(static_cast<unsigned char>(byte)))
            texts.append(ToolPaneText(static_cast<unsigned char>(byte)));
    }
    return texts;
}
