#pragma once

#include <QString>
#include <functional>

// The program's message box, as every part of the program calls it. Its caption
// is always the application title "orvendal". The widget layer installs the
// real box; tests install a recorder that reads what was shown and answers it.

enum class MsgIcon { Exclamation, None, Information, Question };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct MsgRequest
{
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::Exclamation;
};

using MsgPresenter = std::function<MsgAnswer(const MsgRequest &)>;

// Shows the message and returns the answer. Without a presenter the message is
// written to standard error and answered with Ok (No or Cancel for a question).
MsgAnswer AfxMessageBox(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                        MsgIcon icon = MsgIcon::Exclamation);

// Installs a presenter and returns the one it replaces.
MsgPresenter SetMessagePresenter(MsgPresenter presenter);

inline const QString &AfxAppTitle()
{
    static const QString title = QStringLiteral("orvendal");
    return title;
}
