#include "bench/benchutil.h"
#include "bench/diagram.h"
#include "bench/nullhost.h"

#include "view/cells/cellgeometry.h"
#include "view/paint/gridpainter.h"
#include "view/strokes/strokerules.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <vector>

namespace bench {

namespace {

CGridPicture Picture(const COrvendalDoc &doc, const QFont &font, QSize cell)
{
    CGridPicture p;
    p.rows = doc.m_rows.rows.data();
    p.columns = doc.m_width;
    p.rowCount = doc.m_height;
    p.font = font;
    p.cell = cell;
    return p;
}

// The plain way: one drawText per row, the row's text laid out by Qt.
void PaintRows(QPainter &painter, const COrvendalDoc &doc, const QFont &font, QSize cell)
{
    painter.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    for (int r = 0; r < doc.m_height; ++r)
        painter.drawText(1, 1 + r * cell.height() + ascent, QString::fromLatin1(doc.m_rows[r], doc.m_width));
}

// The view's paint against the plain ways, on the whole grid and on one
// non-blank cell, into the same image.
void PaintFigures(Tally &tally, const COrvendalDoc &doc, const char *which, QPoint oneCell)
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QSize cell = cells::MeasureCell(font);
    const CGridPicture picture = Picture(doc, font, cell);
    const QSize surface = cells::SurfaceSize(doc.m_width, doc.m_height, cell);
    QImage image(surface, QImage::Format_RGB32);
    CGridPainter painter;
    const QRegion whole(QRect(QPoint(0, 0), surface));

    const Compared rows = Compare([&] {
        QPainter p(&image);
        painter.PaintScreen(p, whole, picture);
    }, [&] {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        PaintRows(p, doc, font, cell);
    }, 2, 11);
    tally.Line(QStringLiteral("paint whole grid (%1)").arg(which), Human(rows.ours),
               Faster(QStringLiteral("drawText rows"), rows), QStringLiteral(">= 4x faster"),
               rows.Ratio() * 4 <= 1);
    const Compared fill = Compare([&] {
        QPainter p(&image);
        painter.PaintScreen(p, whole, picture);
    }, [&] { image.fill(Qt::white); }, 2, 11);
    tally.Line(QStringLiteral("paint whole grid vs fill (%1)").arg(which), Human(fill.ours),
               Slower(QStringLiteral("QImage::fill"), fill), QStringLiteral("within 2x"), fill.Ratio() <= 2);

    // One cell, as InvalidateCell repaints it. The painter is begun once, as
    // the view's paint event begins it once for however many cells it
    // repaints; each job clips to the cell, as the paint event does.
    const QRect one(cells::CellRect(oneCell.x(), oneCell.y(), cell));
    const QRegion oneRegion(one);
    const char ch = doc.m_rows[oneCell.y()][oneCell.x()];
    const QString character(QChar(char16_t(static_cast<unsigned char>(ch))));
    const QString rowText = QString::fromLatin1(doc.m_rows[oneCell.y()], doc.m_width);
    const QPoint rowOrigin(1, 1 + oneCell.y() * cell.height() + QFontMetrics(font).ascent());
    const QPoint cellOrigin(one.left(), rowOrigin.y());
    QPainter p(&image);
    auto ours = [&] {
        p.save();
        p.setClipRect(one);
        painter.PaintScreen(p, oneRegion, picture);
        p.restore();
    };
    const Compared glyph = Compare(ours, [&] {
        p.save();
        p.setClipRect(one);
        p.fillRect(one, Qt::white);
        p.setFont(font);
        p.drawText(cellOrigin, character);
        p.restore();
    }, 2000, 15);
    const Compared row = Compare(ours, [&] {
        p.save();
        p.setClipRect(one);
        p.fillRect(one, Qt::white);
        p.setFont(font);
        p.drawText(rowOrigin, rowText);
        p.restore();
    }, 500, 15);
    p.end();
    tally.Line(QStringLiteral("paint one cell '%1' (%2)").arg(QLatin1Char(ch)).arg(which), Human(glyph.ours),
               Faster(QStringLiteral("drawText of the character"), glyph), QStringLiteral(">= 3x faster"),
               glyph.Ratio() * 3 <= 1);
    tally.Line(QStringLiteral("paint one cell '%1' (%2)").arg(QLatin1Char(ch)).arg(which), Human(row.ours),
               Faster(QStringLiteral("clipped drawText of the row"), row), QStringLiteral(">= 20x faster"),
               row.Ratio() * 20 <= 1);
}

// A grid that only holds cells: what the stroke rules edit in the figure.
class PlainGrid : public CStrokeGrid
{
public:
    explicit PlainGrid(COrvendalDoc &doc) : m_doc(doc) {}
    int GridWidth() const override { return m_doc.m_width; }
    int GridHeight() const override { return m_doc.m_height; }
    char &Cell(int c, int r) override { return m_doc.m_rows[r][c]; }
    void MarkModified() override {}
    void RecordUndo() override {}
    void CellChanged(int, int) override {}
    void UpdateOtherViews() override {}

private:
    COrvendalDoc &m_doc;
};

// A path that wanders the grid in runs and turns, 10,000 moves long.
std::vector<std::pair<int, int>> StrokePath(int w, int h)
{
    std::vector<std::pair<int, int>> path;
    int c = 10, r = 10, dc = 1, dr = 0;
    while (path.size() < 10000) {
        path.emplace_back(c, r);
        if (path.size() % 37 == 0) {
            std::swap(dc, dr);
            if (path.size() % 74 == 0)
                dc = -dc;
        }
        c = (c + dc + w) % w;
        r = (r + dr + h) % h;
    }
    return path;
}

// What the rules may cost beyond writing the cell: as much as twenty plain
// writes through the grid interface, a move or a cell of a jump. (The
// absolute limits these replace, 100 ns a move and 50 ns a cell, are over a
// hundred and over fifty such writes on this kind of machine.)
constexpr double kMoveRatio = 20;
constexpr double kJumpRatio = 20;

// The plain way to put a stroke's cells into the grid: each written through
// the same grid interface the rules use and reported changed, with no rule
// asked. Kept out of line, so the calls stay calls through the interface.
[[gnu::noinline]] void WriteCells(CStrokeGrid &grid, const std::vector<std::pair<int, int>> &cells, char ink)
{
    for (const auto &[c, r] : cells) {
        grid.Cell(c, r) = ink;
        grid.CellChanged(c, r);
    }
}

void StrokeFigures(Tally &tally, COrvendalDoc &doc)
{
    PlainGrid grid(doc);
    const auto path = StrokePath(doc.m_width, doc.m_height);
    for (unsigned char tool : {static_cast<unsigned char>('*'), AUTO_TOOL}) {
        CStrokeState state;
        state.m_tool = tool;
        const Compared c = Compare([&] {
            strokes::BeginStroke(state, grid, path[0].first, path[0].second);
            for (const auto &[c, r] : path)
                strokes::ContinueStroke(state, grid, c, r);
            strokes::LeftRelease(state);
        }, [&] { WriteCells(grid, path, '*'); }, 5, 15);
        Compared per = c;
        per.ours /= double(path.size());
        per.ref /= double(path.size());
        tally.Line(QStringLiteral("ContinueStroke, %1").arg(tool == AUTO_TOOL ? "Auto" : "fixed tool"),
                   Human(per.ours), Slower(QStringLiteral("cells written, no rules"), per),
                   QStringLiteral("within %1x").arg(kMoveRatio), per.Ratio() <= kMoveRatio);
    }
}

// Every cell of the jumps below, in order, as the rules walk them.
std::vector<std::pair<int, int>> JumpCells()
{
    std::vector<std::pair<int, int>> cells;
    for (int i = 1; i <= 255; ++i)
        cells.emplace_back(i, 0);
    for (int i = 1; i <= 255; ++i)
        cells.emplace_back(255, i);
    for (int i = 1; i <= 255; ++i)
        cells.emplace_back(255 - i, 255);
    for (int i = 1; i <= 255; ++i)
        cells.emplace_back(0, 255 - i);
    return cells;
}

// One move event 256 cells from the last: every cell on the way goes through
// the stroke rules, across a row, down a column and on a slant.
void PathFigure(Tally &tally, COrvendalDoc &doc)
{
    PlainGrid grid(doc);
    const std::pair<int, int> ends[] = {{255, 0}, {255, 255}, {0, 255}, {0, 0}};
    const auto cells = JumpCells();
    for (unsigned char tool : {static_cast<unsigned char>('*'), AUTO_TOOL}) {
        CStrokeState state;
        state.m_tool = tool;
        const Compared c = Compare([&] {
            strokes::BeginStroke(state, grid, 0, 0);
            strokes::ContinueStroke(state, grid, 0, 0);
            for (const auto &[c, r] : ends)
                strokes::ContinueStroke(state, grid, c, r);
            strokes::LeftRelease(state);
        }, [&] { WriteCells(grid, cells, '*'); }, 50, 15);
        Compared per = c;
        per.ours /= 4 * 255.0;
        per.ref /= 4 * 255.0;
        tally.Line(QStringLiteral("256-cell jump, %1").arg(tool == AUTO_TOOL ? "Auto" : "fixed tool"),
                   Human(per.ours), Slower(QStringLiteral("cells written, no rules"), per),
                   QStringLiteral("within %1x").arg(kJumpRatio), per.Ratio() <= kJumpRatio);
    }
}

} // namespace

void ViewFigures(Tally &tally)
{
    NullHost host;
    COrvendalDoc doc(&host, COrvendalDoc::RememberedSize());
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    // The N of a box's label in the middle of the grid.
    PaintFigures(tally, doc, "realistic", QPoint(123, 123));
    FillDense(doc);
    PaintFigures(tally, doc, "dense", QPoint(doc.m_width / 2, doc.m_height / 2));
    FillRealistic(doc);
    StrokeFigures(tally, doc);
    PathFigure(tally, doc);
}

} // namespace bench
