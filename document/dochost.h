#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What the document asks of the world around it: the size and text dialogs,
// the library file chooser and the clipboard. The program's host shows real
// dialogs (document/ui); tests answer with fakes. Texts are one byte a cell.
class CDocHost
{
public:
    virtual ~CDocHost() = default;

    // The Enter Document Size dialog, filled with the current size. False for
    // anything but OK; width and height are changed only on OK.
    virtual bool AskDocSize(int &width, int &height) = 0;
    // The Enter Text dialog. False on Cancel.
    virtual bool AskText(QByteArray &text) = 0;
    // The library file chooser. False on Cancel.
    virtual bool AskLibraryFile(QString &path) = 0;

    virtual bool ClipboardHasText() const = 0;
    // The clipboard's plain text as cell bytes, or nothing when it holds none.
    virtual std::optional<QByteArray> ClipboardText() const = 0;
    // Replaces the clipboard's content with this plain text.
    virtual void SetClipboardText(const QByteArray &text) = 0;
    // A line for the status bar's message pane: news that needs no answer.
    virtual void ShowStatusMessage(const QString &text) { (void)text; }
};
