#include "shell/main_frame/aboutdlg.h"

#include "orvendalversion.h"
#include "framework/ui/dialoglayout.h"
#include "shell/main_frame/appicon.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// Lays the box out in dialog units: a quarter of the average character width
// across and an eighth of the line height down, so it follows the font.
QRect DialogUnits(const QFontMetrics &metrics, int x, int y, int width, int height)
{
    const auto across = [&](int units) { return (units * metrics.averageCharWidth() + 2) / 4; };
    const auto down = [&](int units) { return (units * metrics.height() + 4) / 8; };
    return QRect(across(x), down(y), across(width), down(height));
}

} // namespace

CAboutDlg::CAboutDlg(QWidget *parent) : CDialog(parent)
{
    setObjectName(QStringLiteral("IDD_ABOUTBOX"));
    setWindowTitle(QStringLiteral("About orvendal"));
    const QFontMetrics metrics(font());

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("IDR_MAINFRAME"));
    icon->setPixmap(AppIcon().pixmap(32, 32));
    icon->setGeometry(QRect(DialogUnits(metrics, 11, 17, 0, 0).topLeft(), QSize(32, 32)));

    // Plain text, so no character of it is taken for a mnemonic or markup.
    auto *text = new QLabel(QStringLiteral("ORVENDAL Version " ORVENDAL_VERSION_TEXT), this);
    text->setObjectName(QStringLiteral("IDC_STATIC"));
    text->setTextFormat(Qt::PlainText);
    const QRect textRect = DialogUnits(metrics, 40, 10, 119, 8);
    text->setGeometry(textRect.adjusted(0, 0, 0, metrics.height() - textRect.height()));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setGeometry(DialogUnits(metrics, 178, 7, 50, 14));
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::accept);

    const QSize size = DialogUnits(metrics, 0, 0, 235, 55).size();
    setFixedSize(std::max(size.width(), dialoglayout::TitleBarWidth(*this)), size.height());
}
