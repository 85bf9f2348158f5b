#include "shell/main_frame/appicon.h"

// Outside any namespace, as the resource initialiser requires.
static void InitFrameResources()
{
    // The resources live in a static library: nothing else would pull them in.
    Q_INIT_RESOURCE(mainframe);
}

namespace {

QIcon IconFromImages(const QString &name)
{
    static const bool initialised = (InitFrameResources(), true);
    Q_UNUSED(initialised);
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(name));
    icon.addFile(QStringLiteral(":/icons/%1@2x.png").arg(name));
    return icon;
}

} // namespace

QIcon AppIcon()
{
    return IconFromImages(QStringLiteral("orvendal"));
}

QIcon ToolBarIcon(const QString &name)
{
    return IconFromImages(name);
}
