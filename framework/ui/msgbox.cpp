/*
 * Shows the framework's message requests as modal QMessageBox dialogs and turns the button pressed
 * back into a MsgAnswer. InstallWidgetPresenters hands showMessageBox to the message code as its
 * presenter; from then on a request's icon and buttons pass through the two mapping functions on
 * their way to the box.
 */
#include "framework/ui/msgbox.h"

#include "framework/message.h"
#include "framework/ui/dialog.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/winapp.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        break;
    }
    // Exclamation breaks out of the switch to here, as would a value the enumeration doesn't name,
    // so every path returns an icon.
    return QMessageBox::Warning;
}

QMessageBox::StandardButtons boxButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

MsgAnswer showMessageBox(const MsgRequest &request)
{
    QWidget *parent = nullptr;
    // The main window becomes the parent only while it is visible; a message raised earlier stands
    // as a window of its own.
    if (CWinApp::Instance() && CWinApp::Instance()->GetMainWnd() && CWinApp::Instance()->GetMainWnd()->isVisible())
        parent = CWinApp::Instance()->GetMainWnd();
    QMessageBox box(boxIcon(request.icon), AfxAppTitle(), request.text, boxButtons(request.buttons), parent);
    // Messages carry file names, which may hold anything: never markup.
    box.setTextFormat(Qt::PlainText);
    // Esc and the window's close button count as pressing the escape button: Cancel where there is
    // one, otherwise No.
    if (request.buttons == MsgButtons::YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (request.buttons == MsgButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    // OK has no case of its own and is answered here.
    default:
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

} // namespace

void InstallWidgetPresenters()
{
    // Without a presenter the message goes to standard error and is answered
    // as a closed box would be.
    if (qEnvironmentVariableIntValue("ORVENDAL_MESSAGES_TO_STDERR") == 1)
        SetMessagePresenter(nullptr);
    else
        SetMessagePresenter(showMessageBox);
    SetModalPresenter(nullptr);
}
