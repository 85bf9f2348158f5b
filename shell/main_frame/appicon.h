#pragma once

#include <QIcon>
#include <QString>

// The program's icon and the toolbar's images, from the frame's resources,
// each with its double-size image for high-density screens.
QIcon AppIcon();
QIcon ToolBarIcon(const QString &name);
