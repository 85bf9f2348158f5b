#include "view/tools/toolpane.h"

#include "view/strokes/strokerules.h"
#include "view/tools/toolsettings.h"

QString ToolPaneText(unsigned char tool, ShapeTool shape)
{
    switch (shape) {
    case ShapeTool::Box: return QStringLiteral("Tool=Box");
    case ShapeTool::Line: return QStringLiteral("Tool=Line");
    case ShapeTool::None: break;
    }
    if (tool == AUTO_TOOL)
        return QStringLiteral("Auto");
    const char character = static_cast<char>(tool);
    return QStringLiteral("Tool=") + QString::fromLatin1(&character, 1);
}

QStringList ToolPaneNamedTexts()
{
    return {ToolPaneText(AUTO_TOOL), ToolPaneText(0, ShapeTool::Box), ToolPaneText(0, ShapeTool::Line)};
}

QStringList ToolPaneTexts()
{
    QStringList texts = ToolPaneNamedTexts();
    for (int byte = 1; byte < AUTO_TOOL; ++byte) {
        if (toolsettings::IsToolCharacter(static_cast<unsigned char>(byte)))
            texts.append(ToolPaneText(static_cast<unsigned char>(byte)));
    }
    return texts;
}
