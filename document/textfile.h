#pragma once

#include "document/fileform.h"
#include "document/filesink.h"
#include "document/gridrows.h"

#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;

// The drawing file and the library file as bytes: plain functions over the
// grid and over byte streams, free of the document, so that tests and fuzzers
// can drive them directly. Bytes are taken and written as they are; there is
// no character-set conversion anywhere in here.
namespace textfile {

constexpr char kCtrlZ = 0x1A;
// Insert > Library gathers its text in a buffer of this many bytes, the
// terminating zero included.
constexpr int kLibraryCapacity = 4096;
constexpr int kLibraryMaxText = kLibraryCapacity - 1;

// ---- Writing ---------------------------------------------------------------

// The saved form of a grid: each row trimmed of trailing blanks, CR LF after
// every line, the last one included.
QByteArray GridFileText(const CGridRows &rows, int width, int height);

// The saved form of a grid in a file's form. A line whose row still shows
// what was read is written as it was read; another is written trimmed, with
// the bytes it held after a zero byte and its own line end. Rows below the
// last line are written only up to the last one that holds something, with
// the blank ones between as empty lines; the tail after Ctrl-Z comes last.
// A new drawing's form writes every row, trimmed. `written`, when given, is
// set to the form of the file these bytes make.
QByteArray FormFileText(const CGridRows &rows, int width, int height, const CFileForm &form,
                        CFileForm *written = nullptr);
// Whether row `row` of `width` cells still shows `line` as read.
bool RowShowsLine(const char *row, int width, const CFileForm &form, const CFileLine &line);

enum class SaveResult { Ok, OpenFailed, WriteFailed, CommitFailed };

// Opens, writes and commits; cancels after a failed write.
SaveResult SaveThrough(CFileSink &sink, const QByteArray &bytes);
// Replaces the file at path with bytes, or leaves it untouched on failure.
// A path naming something that is not a regular file (a directory, a device,
// a FIFO) is refused at opening. The file stays what it was: owner, group,
// mode, extended attributes and hard links are kept; a file with more than
// one link, or in a folder where no temporary file can be made, is rewritten
// in place.
SaveResult SaveFile(const QString &path, const QByteArray &bytes);

// ---- Reading ---------------------------------------------------------------

enum class ReadResult { Ok, OpenFailed, ReadFailed, TooLarge };

// How far a drawing's text reaches, as the reader reads it: the longest
// line's length up to its line end, Ctrl-Z or zero byte, and the number of
// lines. Each is counted up to one past the grid it was read into, so a value
// above the grid's width or height means "more than that".
struct CGridExtent
{
    int columns = 0;
    int rows = 0;
};

// Reads a drawing's text into a grid that is already allocated, fed in pieces
// of any size. A line ends at LF, a CR right before the LF belonging to the
// line end; a lone CR is an ordinary character; Ctrl-Z ends the text. Each
// line fills one row: a zero byte ends the line's text, bytes past the width
// are dropped, short lines and missing rows are blank. Feeding stops being
// wanted once every row is taken and the byte after them has been seen, or
// once Ctrl-Z is seen. Given a form, the reader notes there where each line
// lies in the input and how it ends, and then also wants the bytes from
// Ctrl-Z on; the form's bytes must hold the input from its start, as far as
// a form keeps it (ReadGridFrom sees to that). A line or tail reaching past
// them, or a line wider than the grid, is not kept, and the form says so.
class CGridTextReader
{
public:
    // Blanks the whole grid first.
    CGridTextReader(CGridRows &rows, int width, int height, CFileForm *form = nullptr);

    // False once no more bytes are wanted.
    bool Feed(const char *data, qsizetype size);
    // The end of the input.
    void Finish();
    bool Done() const { return m_done; }
    // Complete once Done().
    CGridExtent Extent() const;

private:
    // Bytes of the current line's text, before any zero byte in them.
    void PutText(const char *data, qsizetype size);
    // A line ends with its line end at `at`; the next starts at `next`.
    void EndLine(LineEnd end, qint64 at, qint64 next);
    void EndText(qint64 at);
    // The form's side.
    qsizetype Kept() const;
    void DropLine();
    void StartTail(qint64 at);
    bool TailFits();

    CGridRows &m_rows;
    const int m_width;
    const int m_height;
    int m_row = 0;
    int m_col = 0;
    qint64 m_lineLength = 0;   // the current line's text, cut or not
    int m_widest = 0;          // longest line so far, at most m_width + 1
    bool m_inLine = false;     // the current line has begun
    bool m_textEnded = false;  // a zero byte has ended this line's text
    bool m_pendingCR = false;  // a CR whose follower has not been seen yet
    bool m_moreRows = false;   // a line follows the last row
    bool m_done = false;
    CFileForm *m_form = nullptr;
    qint64 m_fed = 0;          // bytes fed so far
    qint64 m_lineStart = 0;
    bool m_lineKept = true;
    bool m_inTail = false;     // after Ctrl-Z, keeping the rest
};

// The whole input at once.
void ReadGridText(const QByteArray &bytes, CGridRows &rows, int width, int height);
// Reads in bounded chunks and stops as soon as the reader is done, so a huge
// file costs no more than the rows it fills. The extent, when asked for, is
// set on success. The digest, when asked for, is the CFileDigest of the
// file's bytes (read on past the rows for it, up to what it covers), or empty
// when they could not all be read.
ReadResult ReadGridFrom(QIODevice &device, CGridRows &rows, int width, int height,
                        CGridExtent *extent = nullptr, CFileForm *form = nullptr, QByteArray *digest = nullptr);
// Refuses anything but a regular file, without blocking on a FIFO.
ReadResult ReadGridFile(const QString &path, CGridRows &rows, int width, int height,
                        CGridExtent *extent = nullptr, CFileForm *form = nullptr, QByteArray *digest = nullptr);

// A library file's text with the same line-end and Ctrl-Z conventions: a CR
// LF pair becomes LF. The text ends at its first zero byte, as placement reads
// it. More than kLibraryMaxText bytes of text is too large.
class CLibraryTextReader
{
public:
    bool Feed(const char *data, qsizetype size);
    void Finish();
    bool TooLarge() const { return m_tooLarge; }
    const QByteArray &Text() const { return m_text; }

private:
    void Put(char c);

    QByteArray m_text;
    bool m_pendingCR = false;
    bool m_done = false;
    bool m_tooLarge = false;
};

ReadResult LibraryTextFromBytes(const QByteArray &bytes, QByteArray &text);
ReadResult ReadLibraryFrom(QIODevice &device, QByteArray &text);
ReadResult ReadLibraryFile(const QString &path, QByteArray &text);

// Opens path for reading only when it is a regular file; a FIFO with no
// writer or a device never blocks or streams forever here.
bool OpenRegularFile(const QString &path, QFile &file);

} // namespace textfile
