#include "shell/main_frame/appicon.h"

#include "shell/main_frame/icons/iconimages.h"

#include <QPixmap>

namespace {

// The images are compiled in as palettes and letters (icons/iconimages.h,
// made from the PNG drawings by icons/render-images.py): decoding a file
// format would load every image-format plugin first, which alone costs the
// start-up more than the whole toolbar.
struct IconImages
{
    const char *name;
    const CPixelArt *normal;
    const CPixelArt *doubled;
};

const IconImages kImages[] = {
    {"about", &iconimages::about_image, &iconimages::about_2x_image},
    {"auto", &iconimages::auto_image, &iconimages::auto_2x_image},
    {"blank", &iconimages::blank_image, &iconimages::blank_2x_image},
    {"box", &iconimages::box_image, &iconimages::box_2x_image},
    {"copy", &iconimages::copy_image, &iconimages::copy_2x_image},
    {"custom", &iconimages::custom_image, &iconimages::custom_2x_image},
    {"cut", &iconimages::cut_image, &iconimages::cut_2x_image},
    {"grid", &iconimages::grid_image, &iconimages::grid_2x_image},
    {"horizontal", &iconimages::horizontal_image, &iconimages::horizontal_2x_image},
    {"library", &iconimages::library_image, &iconimages::library_2x_image},
    {"line", &iconimages::line_image, &iconimages::line_2x_image},
    {"new", &iconimages::new_image, &iconimages::new_2x_image},
    {"open", &iconimages::open_image, &iconimages::open_2x_image},
    {"orvendal", &iconimages::orvendal_image, &iconimages::orvendal_2x_image},
    {"paste", &iconimages::paste_image, &iconimages::paste_2x_image},
    {"plus", &iconimages::plus_image, &iconimages::plus_2x_image},
    {"print", &iconimages::print_image, &iconimages::print_2x_image},
    {"redo", &iconimages::redo_image, &iconimages::redo_2x_image},
    {"save", &iconimages::save_image, &iconimages::save_2x_image},
    {"star", &iconimages::star_image, &iconimages::star_2x_image},
    {"text", &iconimages::text_image, &iconimages::text_2x_image},
    {"vertical", &iconimages::vertical_image, &iconimages::vertical_2x_image},
};

QIcon IconFromImages(const QString &name)
{
    QIcon icon;
    for (const IconImages &images : kImages) {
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
