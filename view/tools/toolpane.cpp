#include "view/tools/toolpane.h"

#include "view/strokes/strokerules.h"

QString ToolPaneText(unsigned char tool)
{
    if (tool == AUTO_TOOL)
        return QStringLiteral("Auto");
    const char character = static_cast<char>(tool);
    return QStringLiteral("Tool=") + QString::fromLatin1(&character, 1);
}
