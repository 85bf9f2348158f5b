#pragma once

// Shared by the document's tests: a host that answers from fields, a message
// recorder, a view that counts repaints, and grids written as pictures.

#include "document/dochost.h"
#include "document/orvendaldoc.h"
#include "editing/editcommands.h"
#include "framework/cmdtarget.h"
#include "framework/message.h"
#include "framework/settingsstore.h"
#include "framework/view.h"

#include <QSize>
#include <QStringList>
#include <memory>
#include <optional>

struct FakeHost : CDocHost
{
    std::optional<QSize> sizeAnswer;   // nothing: Cancel
    QSize sizeShown;
    int sizeAsked = 0;
    std::optional<QByteArray> textAnswer;
    int textAsked = 0;
    std::optional<QString> libraryAnswer;
    int libraryAsked = 0;
    std::optional<QByteArray> clipboard;
    QStringList statusMessages;

    bool AskDocSize(int &width, int &height) override
    {
        ++sizeAsked;
        sizeShown = QSize(width, height);
        if (!sizeAnswer)
            return false;
        width = sizeAnswer->width();
        height = sizeAnswer->height();
        return true;
    }
    bool AskText(QByteArray &text) override
    {
        ++textAsked;
        if (textAnswer)
            text = *textAnswer;
        return textAnswer.has_value();
    }
    bool AskLibraryFile(QString &path) override
    {
        ++libraryAsked;
        if (libraryAnswer)
            path = *libraryAnswer;
        return libraryAnswer.has_value();
    }
    bool ClipboardHasText() const override { return clipboard.has_value(); }
    std::optional<QByteArray> ClipboardText() const override { return clipboard; }
    void SetClipboardText(const QByteArray &text) override { clipboard = text; }
    void ShowStatusMessage(const QString &text) override { statusMessages << text; }
};

// Records every message box and answers OK.
struct MessageLog
{
    QStringList texts;
    MsgPresenter previous;

    MessageLog()
    {
        previous = SetMessagePresenter([this](const MsgRequest &r) {
            texts << r.text;
            return MsgAnswer::Ok;
        });
    }
    ~MessageLog() { SetMessagePresenter(std::move(previous)); }
};

struct CountingView : CView
{
    int updates = 0;
    void OnUpdate(CView *) override { ++updates; }
};

// A document as at start-up: its size, the first New.
inline std::unique_ptr<COrvendalDoc> MakeDoc(CDocHost &host, int width, int height)
{
    auto doc = std::make_unique<COrvendalDoc>(&host, QSize(width, height));
    doc->RunNewHook();
    return doc;
}

// The document's commands as the frame routes them: the document, then the
// handler that binds its Edit and Insert commands.
struct DocRoute
{
    explicit DocRoute(COrvendalDoc &doc) : doc(doc), commands(doc) {}
    bool Command(int id) const { return CCmdRoute({&doc, &commands}).Command(id); }
    void Update(CCmdUI &ui) const { CCmdRoute({&doc, &commands}).Update(ui); }

    COrvendalDoc &doc;
    CEditCommands commands;
};

// Pictures: rows joined by '\n', '.' for a blank cell.
inline QString Picture(const COrvendalDoc &doc)
{
    QStringList rows;
    for (int r = 0; r < doc.m_height; ++r)
        rows << QString::fromLatin1(doc.m_rows[r], doc.m_width).replace(QLatin1Char(' '), QLatin1Char('.'));
    return rows.join(QLatin1Char('\n'));
}

// Writes the picture from row 0; cells it does not reach are left alone.
inline void Draw(COrvendalDoc &doc, const QString &picture)
{
    const QStringList rows = picture.split(QLatin1Char('\n'));
    for (int r = 0; r < rows.size() && r < doc.m_height; ++r)
        for (int c = 0; c < rows[r].size() && c < doc.m_width; ++c) {
            const char ch = rows[r].at(c).toLatin1();
            doc.m_rows[r][c] = ch == '.' ? ' ' : ch;
        }
}

inline QString Blank(int width, int height)
{
    QStringList rows;
    for (int r = 0; r < height; ++r)
        rows << QString(width, QLatin1Char('.'));
    return rows.join(QLatin1Char('\n'));
}

inline void Select(COrvendalDoc &doc, int x1, int y1, int x2, int y2)
{
    doc.m_selX1 = x1;
    doc.m_selY1 = y1;
    doc.m_selX2 = x2;
    doc.m_selY2 = y2;
}
