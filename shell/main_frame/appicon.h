#pragma once

#include <QIcon>
#include <QString>

// The program's icon and the toolbar's images, compiled into the program,
// each with its double-size image for high-density screens.
QIcon AppIcon();
QIcon ToolBarIcon(const QString &name);
