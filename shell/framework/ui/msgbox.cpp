/*
 * Answers message requests either with a modal QMessageBox or with a line on stderr and a fixed
 * reply. InstallWidgetPresenters chooses between the two once, from the environment, and hands the
 * chosen function to the message layer. Both take the same request and turn its buttons into a
 * MsgAnswer, so a caller needs no knowledge of which one runs.
 */
#include "shell/framework/ui/msgbox.h"

#include "shell/framework/message.h"
#include "shell/framework/ui/dialog.h"
#include "shell/framework/ui/framewnd.h"
#include "shell/framework/ui/winapp.h"

#include <QMessageBox>
#include <cstdio>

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
    // Exclamation leaves the switch to get here, as would a value outside the enum, so every path
    // returns an icon.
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
    // A main window that exists but is not yet shown is no parent; the box then stands alone as a
    // top-level window.
    if (CWinApp::Instance() && CWinApp::Instance()->GetMainWnd() && CWinApp::Instance()->GetMainWnd()->isVisible())
        parent = CWinApp::Instance()->GetMainWnd();
    QMessageBox box(boxIcon(request.icon), AfxAppTitle(), request.text, boxButtons(request.buttons), parent);
    // Names the button that Esc and the close box stand for: Cancel where there is one, otherwise
    // No.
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
    default:
        // Ok has no case above, so an Ok box ends here and gives Ok; any other unlisted result
        // counts as Cancel.
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

MsgAnswer writeToStderr(const MsgRequest &request)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(AfxAppTitle()), request.text.toLocal8Bit().constData());
    std::fflush(stderr);
    // Nobody is there to choose, so the reply is the one that declines: a YesNo request gets No, a
    // YesNoCancel request gets Cancel.
    switch (request.buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        break;
    }
    return MsgAnswer::Cancel;
}

} // namespace

void InstallWidgetPresenters()
{
    // An unset or non-numeric variable reads as 0, so "true" still selects the boxes; it takes the
    // number 1 to select stderr.
    if (qEnvironmentVariableIntValue("ORVENDAL_MESSAGES_TO_STDERR") == 1)
        SetMessagePresenter(writeToStderr);
    else
        SetMessagePresenter(showMessageBox);
    SetModalPresenter(nullptr);
}
