#include "shell/main_frame/appicon.h"

#include "shell/main_frame/icons/iconimages.h"

#include <QPixmap>

namespace {

// The images are compiled in as palettes and letters (icons/iconimages.h,
// made from the PNG drawings by icons/render-images.py): decoding a file
// format would load every image-format plugin first, which alone costs the
// start-up more than the whole toolbar. The generator lists them by name.
QIcon IconFromImages(const QString &name)
{
    QIcon icon;
    for (const iconimages::CNamedImage &images : iconimages::kNamedImages) {
        if (name == QLatin1String(images.name)) {
            icon.addPixmap(QPixmap::fromImage(ToImage(*images.normal)));
            QPixmap doubled = QPixmap::fromImage(ToImage(*images.doubled));
            doubled.setDevicePixelRatio(2);
            icon.addPixmap(doubled);
            break;
        }
    }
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
