#pragma once

#include "document/codeblock.h"

#include <QByteArray>
#include <QString>

// "This drawing is lines A-B of file F, with indentation and prefix P": the
// block a drawing was read from and how the file was around it, so that a
// save writes back only those lines and finds them again when another
// program changed the file meanwhile. Reads the file; the writing itself is
// the document's save.
class CBlockSource
{
public:
    enum class ReadResult { Ok, ReadFailed, NotInBlock, TabIndent, NotText, NoPlaceForNew };

    // "FILE:LINE" (LINE counted from 1) naming a file that exists, when the
    // whole text names none: a file whose name holds a colon opens as itself.
    static bool ParseLocation(const QString &text, QString &file, int &line);
    // The one-line message for a failed read of file at line.
    static QString ErrorText(ReadResult result, const QString &file, int line);

    // Reads file and takes the block around line (from 1). Re-reading the
    // file of the block already held looks for that block first, so a reload
    // after a change above it keeps to the same block.
    ReadResult Read(const QString &file, int line);
    // The same over the file's bytes, read already by the caller.
    ReadResult ReadBytes(const QString &file, const QByteArray &bytes, int line);
    // A new, empty block that the first save inserts after line (from 1; 0
    // at the top) of file. Until then it is new: it has no lines in the file
    // and no location to open again.
    ReadResult StartNew(const QString &file, int line);
    bool IsNew() const { return m_new; }

    const QString &File() const { return m_file; }
    // The digest of the file's bytes as last read or written here.
    const QByteArray &Digest() const { return m_digest; }
    const codeblock::CBlock &Block() const { return m_block; }
    QByteArray DrawingText() const { return codeblock::DrawingText(m_block); }
    // "README.md:40-52", the block's content lines.
    QString Title() const;
    // The text that opens this block again: "/path/README.md:40"; empty for
    // a new block.
    QString Location() const;

    // What a save over the file would write, found against the file as it is
    // on disk now.
    enum class Fit { Same, Moved, Changed, Lost, ReadFailed, EndsBlock };
    struct CPlan
    {
        Fit fit = Fit::ReadFailed;
        QByteArray bytes;      // the whole file with the block replaced
        codeblock::CBlock at;  // where the block was written
        int lineCount = 0;     // the block's lines after the save
        int endingRow = -1;    // for EndsBlock: the row (from 0)
    };
    // rows: the drawing's rows, trailing blanks and trailing blank rows gone.
    CPlan Plan(const QByteArrayList &rows) const;
    CPlan PlanOver(const QByteArray &now, const QByteArrayList &rows) const;
    // The file now holds the plan's bytes.
    void Saved(const CPlan &plan);

private:
    static int ReadBackLine(const CPlan &plan);
    CPlan PlanNew(const QByteArray &now, const QByteArrayList &rows) const;
    CPlan Checked(CPlan plan, const QByteArrayList &rows) const;

    QString m_file;
    codeblock::CBlock m_block;
    QByteArray m_digest;
    bool m_new = false;
    int m_after = 0;          // a new block goes after this many lines
    QByteArray m_anchor;      // the text of the line it goes after

};
