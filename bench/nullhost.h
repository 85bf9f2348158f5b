#pragma once

#include "document/dochost.h"

namespace bench {

// A host that answers every question with the current values and no clipboard.
class NullHost : public CDocHost
{
public:
    int width = 256;
    int height = 256;
    bool AskDocSize(int &w, int &h) override { w = width; h = height; return true; }
    bool AskText(QByteArray &) override { return false; }
    bool AskLibraryFile(QString &) override { return false; }
    bool ClipboardHasText() const override { return false; }
    std::optional<QByteArray> ClipboardText() const override { return std::nullopt; }
    void SetClipboardText(const QByteArray &) override {}
};

// A document of the given size, blank, made the way File > New makes it.
inline void MakeGrid(COrvendalDoc &doc, NullHost &host, int w, int h)
{
    host.width = w;
    host.height = h;
    doc.OnNewDocument(); // first New: no dialog, current size
    doc.OnNewDocument(); // second: asks the host for w x h
}

} // namespace bench
