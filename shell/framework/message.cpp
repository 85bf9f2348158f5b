/*
 * Passes a message to the installed presenter and returns its answer; with none installed, the
 * text goes to standard error and a fixed answer comes back.
 */
#include "shell/framework/message.h"

#include <cstdio>

namespace {
MsgPresenter &presenter()
{
    static MsgPresenter p;
    return p;
}
} // namespace

MsgAnswer AfxMessageBox(const QString &text, MsgButtons buttons, MsgIcon icon)
{
    const MsgRequest request{text, buttons, icon};
    if (presenter())
        return presenter()(request);
    std::fprintf(stderr, "%s: %s\n", qPrintable(AfxAppTitle()), qPrintable(text));
    // Nobody can be asked here, so a question is never answered Yes.
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        break;
    }
    return MsgAnswer::Cancel;
}

// Returns the previous presenter, so a caller can put it back.
MsgPresenter SetMessagePresenter(MsgPresenter p)
{
    MsgPresenter old = std::move(presenter());
    presenter() = std::move(p);
    return old;
}
