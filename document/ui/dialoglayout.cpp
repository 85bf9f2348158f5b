/*
 * Builds the parts a dialog's constructor puts together: the window frame, named line edits and
 * the button row. Widgets are created as children of the dialog, which deletes them along with
 * itself.
 */
#include "document/ui/dialoglayout.h"

#include "shell/framework/ui/dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dialoglayout {

void SetUpFrame(CDialog &dialog, const QString &title)
{
    dialog.setWindowTitle(title);
    // These flags replace the default set, so there is no minimize or maximize button. Changing
    // flags hides a window already on screen, so this belongs before the dialog is shown.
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

// The returned row has no parent yet. The caller must add it to a layout, which then takes
// ownership.
QBoxLayout *MakeButtons(CDialog &dialog)
{
    auto *ok = new QPushButton(QObject::tr("OK"), &dialog);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QObject::tr("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    // Both go through accept() and reject(), which run OnOK and OnCancel.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(ok);
    // The stretch takes up the spare width and pushes the two buttons to opposite ends.
    row->addStretch();
    row->addWidget(cancel);
    return row;
}

} // namespace dialoglayout
