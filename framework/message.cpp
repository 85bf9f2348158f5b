/*
 * Passes each message box call through one shared seam to the installed presenter or, without one,
 * to a fallback that prints the text and picks the answer from the button set.
 */
#include "framework/message.h"

#include "framework/seam.h"

#include <cstdio>

namespace {

CSeam<MsgAnswer(const MsgRequest &)> &Seam()
{
    // Built on first use, so a presenter can be installed even during static initialisation.
    static CSeam<MsgAnswer(const MsgRequest &)> seam;
    return seam;
}

// Without a message box: standard error, answered as if dismissed.
MsgAnswer WriteToStandardError(const MsgRequest &request)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(AfxAppTitle()), qPrintable(request.text));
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

MsgAnswer AfxMessageBox(const QString &text, MsgButtons buttons, MsgIcon icon)
{
    return Seam().Ask(WriteToStandardError, MsgRequest{text, buttons, icon});
}

MsgPresenter SetMessagePresenter(MsgPresenter p)
{
    return Seam().Install(std::move(p));
}
