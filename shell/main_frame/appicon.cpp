#include "shell/main_frame/appicon.h"

#include "shell/main_frame/icons/icons.xpm.h"

#include <QPixmap>
#include <cstring>

namespace {

// The images are compiled in as XPM, which Qt decodes without any image
// plugin: loading PNG files would load every image-format plugin first, and
// that alone costs the start-up more than the whole toolbar.
struct IconImages
{
    const char *name;
    const char *const *normal;
    const char *const *doubled;
};

const IconImages kImages[] = {
    {"about", about_xpm, about_2x_xpm},
    {"auto", auto_xpm, auto_2x_xpm},
    {"blank", blank_xpm, blank_2x_xpm},
    {"copy", copy_xpm, copy_2x_xpm},
    {"custom", custom_xpm, custom_2x_xpm},
    {"cut", cut_xpm, cut_2x_xpm},
    {"grid", grid_xpm, grid_2x_xpm},
    {"horizontal", horizontal_xpm, horizontal_2x_xpm},
    {"library", library_xpm, library_2x_xpm},
    {"new", new_xpm, new_2x_xpm},
    {"open", open_xpm, open_2x_xpm},
    {"orvendal", orvendal_xpm, orvendal_2x_xpm},
    {"paste", paste_xpm, paste_2x_xpm},
    {"plus", plus_xpm, plus_2x_xpm},
    {"print", print_xpm, print_2x_xpm},
    {"save", save_xpm, save_2x_xpm},
    {"star", star_xpm, star_2x_xpm},
    {"text", text_xpm, text_2x_xpm},
    {"vertical", vertical_xpm, vertical_2x_xpm},
};

QIcon IconFromImages(const QString &name)
{
    QIcon icon;
    for (const IconImages &images : kImages) {
        if (name == QLatin1String(images.name)) {
            icon.addPixmap(QPixmap(images.normal));
            QPixmap doubled(images.doubled);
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
