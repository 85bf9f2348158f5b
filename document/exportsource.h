#pragma once

#include "document/textfile.h"

#include <QSize>
#include <QString>

// The drawing a command-line export reads: any text file, read with the
// drawing file's rules into a grid just large enough to hold it.
namespace exportsource {

// The grid a text takes: as many columns as its longest line (up to a zero
// byte) and as many rows as it has lines, each from 2 to 256. Line ends and
// Ctrl-Z count as the open hook counts them.
class CDrawingMeasure
{
public:
    void Feed(const char *data, qsizetype size);
    void Finish();
    // Once true, nothing further can change the size.
    bool Done() const { return m_done; }
    QSize Size() const;

private:
    void EndLine();

    int m_lines = 0;
    int m_widest = 0;
    int m_length = 0;
    bool m_inLine = false;
    bool m_cut = false;        // a zero byte ended this line's text
    bool m_pendingCR = false;
    bool m_done = false;
};

// Reads the file at path into `rows`, allocated here at the file's size.
textfile::ReadResult ReadGrownToFit(const QString &path, CGridRows &rows, int &width, int &height);

} // namespace exportsource
