#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <vector>

// Diagrams kept inside other files: the fenced code blocks of a Markdown file
// and the comment blocks of a source file. Plain functions over the file's
// bytes that find a block around a line, give its text without indentation
// and prefix, find it again after another program changed the file, and
// splice new lines in its place with every other byte left as it was.
namespace codeblock {

enum class Kind { Fence, Comment };

// Which blocks a file holds: fenced blocks for Markdown, otherwise comment
// blocks with these markers ("//", "#", "--", ";", "*" for the lines inside
// /* */).
struct CSyntax
{
    bool markdown = false;
    QByteArrayList markers;
};

// By the file's extension: Markdown names, then the comment markers of the
// known languages; any marker for a name not known.
CSyntax SyntaxFor(const QString &fileName);

// One line of a text: where it starts, its length without the line end, and
// where the next one starts. A last line without a line end has end ==
// start + length.
struct CLine
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end = 0;
};
std::vector<CLine> SplitLines(const QByteArray &bytes);

// A block as it lies in the file: its content lines (the fence lines and the
// /* */ lines excluded), with what each line carries before the drawing.
struct CBlock
{
    Kind kind = Kind::Fence;
    int first = 0;             // the first content line, counted from 0
    QByteArrayList lines;      // the content lines as on disk, without line ends
    QByteArray indent;         // the indentation of the fence or of the comment
    QByteArray marker;         // the fence ("```") or the comment marker ("//")
    bool spaced = false;       // a blank follows the comment marker on every line with text
    QByteArray opening;        // the opening fence line, for finding the block again
    bool unclosed = false;     // a fence that runs to the end of the file
    QByteArray eol = "\n";     // the line end the block's lines are written with
    // Blocks of the same fence and text in the file, and which of them this is.
    int twins = 1;
    int twin = 0;

    int Count() const { return int(lines.size()); }
    // The info string of a fenced block, trimmed.
    QByteArray Info() const;
};

enum class FindError { None, NotInBlock, TabIndent, NotText };

struct CFound
{
    FindError error = FindError::NotInBlock;
    CBlock block;
};

// The block holding line (counted from 0); a fence line belongs to its block.
CFound FindBlock(const QByteArray &bytes, int line, const CSyntax &syntax);
// Every fenced block, in order.
std::vector<CBlock> FencedBlocks(const QByteArray &bytes);
// A fenced block meant as a diagram: info string text, ascii, diagram or
// none, and at least one of - | + in it.
bool IsDiagram(const CBlock &block);

// The drawing's text: each content line without indentation and prefix, LF
// after each (CR LF after one that ends with a CR, which stays a cell).
QByteArray DrawingText(const CBlock &block);

// The block's new lines for the drawing's rows (trimmed, trailing blank rows
// dropped by the caller): each with the block's indentation and prefix; a
// row that reads as the old line did keeps the old line's bytes.
QByteArrayList BlockLines(const CBlock &block, const QByteArrayList &rows);
// The number of the first row (from 0) that would end the block when written
// (a closing fence, a "*/"), or -1.
int EndingRow(const CBlock &block, const QByteArrayList &rows);
// The drawing's rows as a block holds them: each line without indentation
// and prefix, trailing blanks trimmed.
QByteArrayList TrimmedText(const CBlock &block);

// The bytes with the block's lines replaced by these, each with the block's
// line end; the last keeps the old last line's lack of one.
QByteArray Splice(const QByteArray &bytes, const CBlock &block, const QByteArrayList &lines);

// A new block to go after `after` lines of the file (0: at the top): a
// ```text fence in Markdown; in other files a comment in the marker and
// indentation of the comment around that line, or in the file's own marker
// ("//", "#", "--", ";") at that line's indentation. Its first is where its
// lines go; it has none yet. NotInBlock here means the place lies inside a
// fenced block, or past the end of the file.
CFound NewBlockAfter(const QByteArray &bytes, int after, const QString &fileName);
// The bytes with the new block inserted before line `at`, its fence lines
// around the rows' lines in Markdown.
QByteArray InsertBlock(const QByteArray &bytes, const CBlock &shape, int at, const QByteArrayList &rows);

// Where the block read earlier lies in the file as it is now.
enum class Relocation { Same, Moved, Changed, Lost };
struct CRelocated
{
    Relocation how = Relocation::Lost;
    CBlock block;   // the block found (for Changed: the one to overwrite)
};
CRelocated Relocate(const QByteArray &now, const CBlock &old, const CSyntax &syntax);

} // namespace codeblock
