#pragma once

#include "document/dochost.h"

#include <QObject>

class QWidget;

// The document's host in the running program: the Enter Document Size and
// Enter Text dialogs, the library file chooser and the system clipboard
// (plain text only). Dialogs are parented to the main window when there is one.
class CDocHostUi : public QObject, public CDocHost
{
    Q_OBJECT
public:
    CDocHostUi();

    bool AskDocSize(int &width, int &height) override;
    bool AskText(QByteArray &text) override;
    bool AskLibraryFile(QString &path) override;

    // Kept current from the clipboard's change signal, so the idle update of
    // Edit > Paste costs nothing.
    bool ClipboardHasText() const override;
    std::optional<QByteArray> ClipboardText() const override;
    void SetClipboardText(const QByteArray &text) override;
    void ShowStatusMessage(const QString &text) override;

private:
    static QWidget *DialogParent();
    void WatchClipboard() const;
    void ClipboardChanged() const;

    mutable bool m_watching = false;
    mutable bool m_hasText = false;
};
