#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

struct CGridRows;
class COrvendalDoc;

// What leaves the program for other programs: the block of cells a command
// takes, and that block as plain text (LF line ends), as a Markdown code block
// or a comment block, and as an HTML page. Cells are single bytes; where text
// becomes Unicode, byte n is the character U+00nn, as on the clipboard.
namespace drawingexport {

// The smallest rectangle (in cells) holding every non-blank cell; a null
// rectangle when the grid is blank.
QRect UsedExtent(const CGridRows &rows, int width, int height);

// What Export and Copy As take: the selection's rectangle when it covers a
// cell, else the used extent, else the top-left cell alone (a blank drawing).
QRect ExportRect(const COrvendalDoc &doc);

// The cells of `rect`, one byte array per row.
QList<QByteArray> BlockRows(const CGridRows &rows, const QRect &rect);

// The rows trimmed of trailing blanks, with the blank rows after the last
// line dropped.
QList<QByteArray> TrimmedLines(const QList<QByteArray> &block);

// Each line followed by LF, as cell bytes.
QByteArray PlainTextLF(const QList<QByteArray> &block);
// The same as UTF-8, for a file.
QByteArray PlainTextUtf8(const QList<QByteArray> &block);
// Between a line "```text" and a line "```".
QByteArray MarkdownBlock(const QList<QByteArray> &block);
// `prefix` before every line; an empty line gets the prefix without its
// trailing blanks.
QByteArray CommentBlock(const QList<QByteArray> &block, const QByteArray &prefix);

// The forms Edit > Copy As puts on the clipboard.
enum class CopyAsStyle { Markdown, SlashComment, HashComment, StarComment, PlainText };
QByteArray CopyAsText(const QList<QByteArray> &block, CopyAsStyle style);

// A UTF-8 page holding the rows in a <pre>, and nothing else but its title.
QByteArray HtmlPage(const QList<QByteArray> &block, const QString &title);

// A cell as the character markup shows. Control characters, which XML cannot
// hold and HTML only as errors, become U+FFFD, so every cell keeps its column.
QChar MarkupChar(unsigned char byte);
// &, <, > and " as entities, every other cell as MarkupChar.
QString EscapedCells(const QByteArray &cells);

} // namespace drawingexport
