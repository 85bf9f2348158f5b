/*
 * Renders a block of character cells as a complete SVG document. SvgImage sizes the image, then
 * adds strokes and text in that order. In line art style, CLineArt turns runs of line characters
 * into strokes and marks the cells they used, then hands back the block with those cells blank, so
 * no cell appears both as a stroke and as text. Strokes therefore has to run before Remaining.
 * Strokes and text both place the first cell one cell in from the top left corner, and must keep
 * the same offset to stay aligned.
 */
#include "document/svgexport.h"

#include "document/drawingexport.h"

#include <algorithm>
#include <vector>

namespace svgexport {

namespace {

// Coordinates with at most two decimals and no trailing zeros.
QString Num(double v)
{
    // The fixed two decimals guarantee a point, which stops the loop below from eating zeros of
    // the whole part: 100.00 becomes "100." and then "100", and 12.50 becomes "12.5".
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// Which cells of a block are lines, and the strokes they make. A '-' is
// always a horizontal line and a '|' a vertical one; a '+' is a line where a
// '-' or '|' meets it, and joins the neighbours that are lines; '<', '>', '^'
// and 'v' are arrowheads where they end a line pointing away from it.
class CLineArt
{
public:
    // Keeps a reference to the block, not a copy, so the block must outlive this object.
    CLineArt(const QList<QByteArray> &block, QSize cell) : m_block(block), m_cell(cell)
    {
        for (const QByteArray &row : block)
            m_columns = std::max(m_columns, int(row.size()));
        // One flag per cell of a full rectangle as wide as the longest row, since rows may differ
        // in length.
        m_used.assign(size_t(m_columns) * size_t(block.size()), false);
    }

    // Every stroke and arrowhead as SVG elements; marks the cells they use.
    QString Strokes()
    {
        QString lines, heads;
        for (int r = 0; r < int(m_block.size()); ++r)
            HorizontalRuns(r, lines, heads);
        for (int c = 0; c < m_columns; ++c)
            VerticalRuns(c, lines, heads);
        QString out;
        if (!lines.isEmpty())
            out += QStringLiteral("<g stroke=\"#000000\" stroke-width=\"1\" stroke-linecap=\"square\">\n")
                   + lines + QStringLiteral("</g>\n");
        if (!heads.isEmpty())
            out += QStringLiteral("<g fill=\"#000000\">\n") + heads + QStringLiteral("</g>\n");
        return out;
    }

    // The block with the cells drawn as strokes made blank.
    QList<QByteArray> Remaining() const
    {
        // The loops use each row's own length, so short rows are not padded. Line characters that
        // joined nothing, such as a lone '+' or the 'v' in a word, were not marked and stay as
        // text.
        QList<QByteArray> rest = m_block;
        for (int r = 0; r < int(rest.size()); ++r)
            for (int c = 0; c < int(rest[r].size()); ++c)
                if (m_used[Index(c, r)])
                    rest[r][c] = ' ';
        return rest;
    }

private:
    char At(int c, int r) const
    {
        // Cells outside the block, or past the end of a short row, read as blank, so the tests
        // below can look at neighbours without checking bounds.
        if (r < 0 || r >= int(m_block.size()) || c < 0 || c >= int(m_block[r].size()))
            return ' ';
        return m_block[r].at(c);
    }
    size_t Index(int c, int r) const { return size_t(r) * size_t(m_columns) + size_t(c); }

    bool Node(int c, int r) const
    {
        // Looks at the raw neighbouring characters, not at HLine or VLine, which call Node
        // themselves and would recurse without end. A '+' that touches only other '+' signs is
        // therefore no line.
        return At(c, r) == '+'
               && (At(c - 1, r) == '-' || At(c + 1, r) == '-' || At(c, r - 1) == '|' || At(c, r + 1) == '|');
    }
    bool HLine(int c, int r) const { return At(c, r) == '-' || Node(c, r); }
    bool VLine(int c, int r) const { return At(c, r) == '|' || Node(c, r); }
    bool ArrowLeft(int c, int r) const { return At(c, r) == '<' && HLine(c + 1, r); }
    bool ArrowRight(int c, int r) const { return At(c, r) == '>' && HLine(c - 1, r); }
    bool ArrowUp(int c, int r) const { return At(c, r) == '^' && VLine(c, r + 1); }
    bool ArrowDown(int c, int r) const { return At(c, r) == 'v' && VLine(c, r - 1); }

    bool JoinsRight(int c, int r) const
    {
        // An arrowhead joins only on the side of its line, so it always ends a run: in "->-" the
        // '>' closes the first run and the last '-' starts another.
        return (HLine(c, r) || ArrowLeft(c, r)) && (HLine(c + 1, r) || ArrowRight(c + 1, r));
    }
    bool JoinsDown(int c, int r) const
    {
        return (VLine(c, r) || ArrowUp(c, r)) && (VLine(c, r + 1) || ArrowDown(c, r + 1));
    }

    // Left edge of cell c in the image, after the margin cell.
    double X(double c) const { return (c + 1) * m_cell.width(); }
    double Y(double r) const { return (r + 1) * m_cell.height(); }

    static QString Line(double x1, double y1, double x2, double y2)
    {
        return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>\n")
            .arg(Num(x1), Num(y1), Num(x2), Num(y2));
    }
    static QString Head(QPointF tip, QPointF a, QPointF b)
    {
        return QStringLiteral("<polygon points=\"%1,%2 %3,%4 %5,%6\"/>\n")
            .arg(Num(tip.x()), Num(tip.y()), Num(a.x()), Num(a.y()), Num(b.x()), Num(b.y()));
    }

    // Draws each longest run of joined cells in row r as one line. With 8 by 16 cells, "+->" in
    // row 0 gives a line from x 12 to 24 at y 24, and a head with its tip at 32 and its base at
    // 24, reaching 3.2 above and below.
    void HorizontalRuns(int r, QString &lines, QString &heads)
    {
        const double half = std::min(m_cell.width(), m_cell.height()) * 0.4;
        const double y = Y(r + 0.5);
        for (int c = 0; c < m_columns; ++c) {
            // A lone '-' is a run of one cell. A '+' or '<' starts a run only if it joins the cell
            // to its right.
            if (At(c, r) != '-' && !JoinsRight(c, r))
                continue;
            int end = c;
            // Stops inside the row at the latest, because the cell past the last column reads as
            // blank.
            while (JoinsRight(end, r))
                ++end;
            for (int i = c; i <= end; ++i)
                m_used[Index(i, r)] = true;
            // A line stops at a '+' in its middle, at a '-' on its far edge,
            // and at the base of an arrowhead, which fills its own cell.
            double x1 = X(c);
            if (At(c, r) == '+')
                x1 = X(c + 0.5);
            else if (At(c, r) == '<') {
                x1 = X(c + 1);
                heads += Head({X(c), y}, {X(c + 1), y - half}, {X(c + 1), y + half});
            }
            double x2 = X(end + 1);
            if (At(end, r) == '+')
                x2 = X(end + 0.5);
            else if (At(end, r) == '>') {
                x2 = X(end);
                heads += Head({X(end + 1), y}, {X(end), y - half}, {X(end), y + half});
            }
            if (x2 > x1)
                lines += Line(x1, y, x2, y);
            // Resumes after the run, so none of its cells starts a second one.
            c = end;
        }
    }

    // The same walk down a column. A '+' may belong to a run in each direction; both stop at its
    // centre when it ends them, so corners meet. With 8 by 16 cells, '|', '|', 'v' from row 0
    // gives a line from y 16 to 56 and a head from 56 to its tip at 64.
    void VerticalRuns(int c, QString &lines, QString &heads)
    {
        const int rows = int(m_block.size());
        const double h = m_cell.height();
        const double half = std::min(m_cell.width(), m_cell.height()) * 0.4;
        const double x = X(c + 0.5);
        for (int r = 0; r < rows; ++r) {
            if (At(c, r) != '|' && !JoinsDown(c, r))
                continue;
            int end = r;
            while (JoinsDown(c, end))
                ++end;
            for (int i = r; i <= end; ++i)
                m_used[Index(c, i)] = true;
            // Arrowheads up and down are half a cell long, from the cell's
            // outer edge to its middle.
            double y1 = Y(r);
            if (At(c, r) == '+' || At(c, r) == '^')
                y1 = Y(r + 0.5);
            if (At(c, r) == '^')
                heads += Head({x, Y(r)}, {x - half, Y(r) + h / 2}, {x + half, Y(r) + h / 2});
            double y2 = Y(end + 1);
            if (At(c, end) == '+' || At(c, end) == 'v')
                y2 = Y(end + 0.5);
            if (At(c, end) == 'v')
                heads += Head({x, Y(end + 1)}, {x - half, Y(end) + h / 2}, {x + half, Y(end) + h / 2});
            if (y2 > y1)
                lines += Line(x, y1, x, y2);
            r = end;
        }
    }

    const QList<QByteArray> &m_block;
    QSize m_cell;
    int m_columns = 0;
    std::vector<bool> m_used;
};

QString TextRows(const QList<QByteArray> &block, const CSvgMetrics &m)
{
    QString out;
    for (int r = 0; r < int(block.size()); ++r) {
        QByteArray row = block[r];
        // Only trailing blanks go; leading ones hold the text in its columns. The count is taken
        // before escaping, so textLength measures cells: "ab " gives 2 cells, or 16 pixels at a
        // width of 8.
        qsizetype n = row.size();
        while (n > 0 && row.at(n - 1) == ' ')
            --n;
        if (n == 0)
            continue;
        // The escaped row has to be the last argument filled in below: each arg call searches the
        // whole string again, and a "%1" in the drawing would otherwise be taken for a
        // placeholder.
        row.truncate(n);
        // textLength holds the row to the grid in any monospace font.
        out += QStringLiteral("<text x=\"%1\" y=\"%2\" textLength=\"%3\" lengthAdjust=\"spacingAndGlyphs\" "
                              "xml:space=\"preserve\">%4</text>\n")
                   .arg(m.cell.width())
                   .arg((r + 1) * m.cell.height() + m.ascent)
                   .arg(n * m.cell.width())
                   .arg(drawingexport::EscapedCells(row));
    }
    return out;
}

} // namespace

QByteArray SvgImage(const QList<QByteArray> &block, const CSvgMetrics &metrics, Style style)
{
    int columns = 0;
    for (const QByteArray &row : block)
        columns = std::max(columns, int(row.size()));
    // The two extra cells are the margins: 3 columns of width 8 give 40 pixels. An empty block
    // still yields a white image of 2 by 2 cells.
    const int width = (columns + 2) * metrics.cell.width();
    const int height = (int(block.size()) + 2) * metrics.cell.height();

    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                                 "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n"
                                 "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#ffffff\"/>\n")
                      .arg(width)
                      .arg(height);
    QList<QByteArray> text = block;
    if (style == Style::LineArt) {
        CLineArt art(block, metrics.cell);
        svg += art.Strokes();
        text = art.Remaining();
    }
    const QString rows = TextRows(text, metrics);
    // With nothing left to write as text, the group is left out altogether.
    if (!rows.isEmpty()) {
        QString family = QStringLiteral("monospace");
        // The name goes between single quotes in the attribute, so any it contains are removed, or
        // they would end it early. toHtmlEscaped then takes care of the characters that matter to
        // XML.
        if (!metrics.fontFamily.isEmpty())
            family = QLatin1Char('\'') + QString(metrics.fontFamily).remove(QLatin1Char('\''))
                     + QStringLiteral("', monospace");
        // The rows are appended after the arg calls, so a percent sign in the drawing is not read
        // as a placeholder.
        svg += QStringLiteral("<g font-family=\"%1\" font-size=\"%2\" fill=\"#000000\">\n")
                   .arg(family.toHtmlEscaped())
                   .arg(Num(metrics.fontPixelSize))
               + rows + QStringLiteral("</g>\n");
    }
    svg += QStringLiteral("</svg>\n");
    // Has to match the encoding named in the XML declaration.
    return svg.toUtf8();
}

} // namespace svgexport
