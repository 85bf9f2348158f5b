#include "framework/ui/dialoglayout.h"

#include "framework/ui/dialog.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dialoglayout {

void SetUpFrame(CDialog &dialog, const QString &title)
{
    dialog.setWindowTitle(title);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    dialog.setModal(true);
}

QLineEdit *MakeEdit(CDialog &dialog, const char *objectName)
{
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName(QLatin1String(objectName));
    return edit;
}

QPushButton *MakeButton(CDialog &dialog, const QString &text, const char *objectName)
{
    auto *button = new QPushButton(text, &dialog);
    button->setObjectName(QLatin1String(objectName));
    // Enter on a focused button presses that button, not the default one.
    button->setAutoDefault(true);
    return button;
}

QBoxLayout *MakeButtons(CDialog &dialog)
{
    QPushButton *ok = MakeButton(dialog, QObject::tr("OK"), "IDOK");
    ok->setDefault(true);
    QPushButton *cancel = MakeButton(dialog, QObject::tr("Cancel"), "IDCANCEL");
    // Both go through accept() and reject(), which run OnOK and OnCancel.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(ok);
    row->addStretch();
    row->addWidget(cancel);
    return row;
}

int TitleBarWidth(const QWidget &dialog)
{
    // The window manager sets the caption in its own font, not ours: openbox
    // in bold Sans at 8 points, xfwm4 at 9, mutter in a bold 11-point face.
    // The largest of them, in the widest common face, bounds them all.
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(11);
    font.setBold(true);
    const QFontMetrics metrics(font, &dialog);
    // Beside the caption: the window's icon and three buttons (minimize,
    // maximize, close), each about a square of the bar's height, and the
    // frame's padding at both ends.
    const qreal scale = dialog.logicalDpiX() / 96.0;
    const int button = std::max(qRound(28 * scale), metrics.height() + 8);
    const int padding = qRound(12 * scale);
    return metrics.horizontalAdvance(dialog.windowTitle()) + 4 * button + 2 * padding;
}

void FitTitle(QWidget &dialog, QBoxLayout &layout)
{
    const QMargins margins = layout.contentsMargins();
    layout.addSpacerItem(new QSpacerItem(TitleBarWidth(dialog) - margins.left() - margins.right(), 0,
                                         QSizePolicy::Minimum, QSizePolicy::Fixed));
}

} // namespace dialoglayout
