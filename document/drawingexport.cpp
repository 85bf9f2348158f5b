/*
 * Turns a rectangle of grid cells into text for the clipboard or a file. ExportRect chooses the
 * rectangle, BlockRows copies it out at full width, and the formatters work on that copy alone, so
 * they need neither the grid nor the document. The plain, Markdown and comment forms share the
 * trimming in TrimmedLines, while HtmlPage trims its rows itself and keeps blank rows at the end.
 */
#include "document/drawingexport.h"

#include "document/orvendaldoc.h"

#include <algorithm>

namespace drawingexport {

QRect UsedExtent(const CGridRows &rows, int width, int height)
{
    if (!rows)
        return QRect();
    // The start values lie outside the grid, so the first row with text replaces them, and a top
    // still at -1 means no row had any. In a grid 4 wide, the rows "  ab" and " c  " give left 1
    // and right 3.
    int left = width, right = -1, top = -1, bottom = -1;
    for (int r = 0; r < height; ++r) {
        const char *row = rows[r];
        int first = 0;
        while (first < width && row[first] == ' ')
            ++first;
        if (first == width)
            continue;
        // This scan needs no lower bound: the row is known to hold a non-blank cell, so it stops
        // at first at the latest.
        int last = width - 1;
        while (row[last] == ' ')
            --last;
        if (top < 0)
            top = r;
        bottom = r;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect ExportRect(const COrvendalDoc &doc)
{
    // An insertion point, or a band of no width, holds no cell to take.
    const QRect selected = doc.SelectedCells();
    if (selected.width() > 0 && selected.height() > 0)
        return selected;
    const QRect used = UsedExtent(doc.m_rows, doc.m_width, doc.m_height);
    return used.isNull() ? QRect(0, 0, 1, 1) : used;
}

QList<QByteArray> BlockRows(const CGridRows &rows, const QRect &rect)
{
    QList<QByteArray> block;
    if (!rows)
        return block;
    block.reserve(rect.height());
    // QRect's bottom is the last row itself, hence <=. The rectangle must lie inside the grid, as
    // nothing is clipped here.
    for (int r = rect.top(); r <= rect.bottom(); ++r)
        block.append(QByteArray(rows[r] + rect.left(), rect.width()));
    return block;
}

QList<QByteArray> TrimmedLines(const QList<QByteArray> &block)
{
    QList<QByteArray> lines;
    lines.reserve(block.size());
    for (const QByteArray &row : block) {
        qsizetype n = row.size();
        while (n > 0 && row.at(n - 1) == ' ')
            --n;
        lines.append(row.left(n));
    }
    // Blank rows above and between the lines stay, so the drawing keeps its shape. An all-blank
    // block becomes an empty list, and PlainTextLF then gives no text at all.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray PlainTextLF(const QList<QByteArray> &block)
{
    QByteArray text;
    for (const QByteArray &line : TrimmedLines(block))
        text += line + '\n';
    return text;
}

QByteArray PlainTextUtf8(const QList<QByteArray> &block)
{
    // Latin-1 maps each byte to the character of the same number, so cell 0xE9 becomes the two
    // bytes C3 A9.
    return QString::fromLatin1(PlainTextLF(block)).toUtf8();
}

QByteArray MarkdownBlock(const QList<QByteArray> &block)
{
    return "```text\n" + PlainTextLF(block) + "```\n";
}

QByteArray CommentBlock(const QList<QByteArray> &block, const QByteArray &prefix)
{
    // For "// " this is "//", so an empty line ends without a blank. Only the end is cut: " * "
    // becomes " *" and still lines up.
    QByteArray bare = prefix;
    while (bare.endsWith(' '))
        bare.chop(1);
    QByteArray text;
    for (const QByteArray &line : TrimmedLines(block))
        text += (line.isEmpty() ? bare : prefix + line) + '\n';
    return text;
}

QByteArray CopyAsText(const QList<QByteArray> &block, CopyAsStyle style)
{
    switch (style) {
    case CopyAsStyle::Markdown: return MarkdownBlock(block);
    case CopyAsStyle::SlashComment: return CommentBlock(block, "// ");
    case CopyAsStyle::HashComment: return CommentBlock(block, "# ");
    case CopyAsStyle::StarComment: return CommentBlock(block, " * ");
    case CopyAsStyle::PlainText: return PlainTextLF(block);
    }
    return {};
}

QChar MarkupChar(unsigned char byte)
{
    // Tab and line ends fall in the first range too, so a cell holding one cannot shift or break
    // its row.
    if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F))
        return QChar(0xFFFD);
    return QChar(char16_t(byte));
}

QString EscapedCells(const QByteArray &cells)
{
    QString out;
    out.reserve(cells.size());
    for (const char c : cells) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += MarkupChar(static_cast<unsigned char>(c)); break;
        }
    }
    return out;
}

QByteArray HtmlPage(const QList<QByteArray> &block, const QString &title)
{
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    page += title.toHtmlEscaped();
    // The line break right after <pre> is not part of its text.
    page += QStringLiteral("</title>\n</head>\n<body>\n<pre>\n");
    // Each row gives one line, blank or not, so the page has as many lines as the block has rows.
    // Trimming comes before escaping, while one byte is still one cell.
    for (const QByteArray &row : block) {
        qsizetype n = row.size();
        while (n > 0 && row.at(n - 1) == ' ')
            --n;
        page += EscapedCells(row.left(n)) + QLatin1Char('\n');
    }
    page += QStringLiteral("</pre>\n</body>\n</html>\n");
    return page.toUtf8();
}

} // namespace drawingexport
