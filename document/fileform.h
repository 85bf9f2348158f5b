#pragma once

#include <QByteArray>

#include <vector>

// How a drawing's file is laid out, so that a save gives back every line the
// drawing did not change exactly as it was read: its bytes past what the grid
// shows (trailing blanks, a zero byte and what follows it), its line end, the
// number of lines, a missing final line end and the bytes after a Ctrl-Z.
// A new drawing has no lines read: every row is written, trimmed, each
// followed by the drawing's line end.
enum class LineEnd : unsigned char { None, LF, CRLF };

// One line as read, its bytes kept in CFileForm::bytes.
struct CFileLine
{
    qsizetype start = 0;
    // Bytes before the line end; -1 when they were not kept (a line wider
    // than the largest grid, or past the limit on what is kept).
    qsizetype length = -1;
    // Bytes before a zero byte, or all of them.
    qsizetype text = 0;
    LineEnd end = LineEnd::None;

    bool Kept() const { return length >= 0; }
};

struct CFileForm
{
    // Kept bytes of a file, at most: the lines of the largest grid and the
    // tails after zero bytes and Ctrl-Z that real files carry.
    static constexpr qsizetype kKeptLimit = qsizetype(1) << 20;

    // Every row, trimmed, each followed by `end`.
    bool everyRow = true;
    std::vector<CFileLine> lines;
    QByteArray bytes;
    // The bytes from a Ctrl-Z on, in `bytes`; -1 for none.
    qsizetype tailStart = -1;
    // Something read could not be kept; saving over the file loses it.
    bool lost = false;
    // The line end of lines added below the last one.
    LineEnd newLines = LineEnd::CRLF;

    static CFileForm NewDrawing(LineEnd end);
    // After reading: new lines take the line end most lines have (on a tie,
    // the first line's); a file without any takes `fallback`.
    void ChooseNewLines(LineEnd fallback);
    // LF, CR LF, or None for a file that mixes them.
    LineEnd Uniform() const;
    // Every line that has a line end gets `end`, and so do new lines; true
    // when anything changed.
    bool SetLineEnds(LineEnd end);

    // The form as one block of bytes, and back; false for anything that is
    // not a form this program wrote.
    QByteArray Serialize() const;
    static bool Deserialize(const QByteArray &data, CFileForm &out);
};
