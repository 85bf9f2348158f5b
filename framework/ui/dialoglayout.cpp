#include "framework/ui/dialoglayout.h"

#include "framework/ui/dialog.h"

#include <QFontMetrics>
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

void FitTitle(CDialog &dialog, QBoxLayout &layout)
{
    // Title bars commonly set the caption in a bold, somewhat larger face,
    // with an icon on one side and a close box on the other.
    QFont font = dialog.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(dialog.windowTitle()) + 4 * metrics.height();
    layout.addSpacerItem(new QSpacerItem(width - 2 * layout.contentsMargins().left(), 0,
                                         QSizePolicy::Minimum, QSizePolicy::Fixed));
}

} // namespace dialoglayout
