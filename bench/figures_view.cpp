#include "bench/benchutil.h"
#include "bench/diagram.h"
#include "bench/nullhost.h"

#include "view/cells/cellgeometry.h"
#include "view/orvendalview.h"
#include "view/paint/gridpainter.h"
#include "view/strokes/strokerules.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <memory>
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

void PaintFigures(Tally &tally, const COrvendalDoc &doc, const char *which)
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QSize cell = cells::MeasureCell(font);
    const CGridPicture picture = Picture(doc, font, cell);
    const QSize surface = cells::SurfaceSize(doc.m_width, doc.m_height, cell);
    QImage image(surface, QImage::Format_RGB32);
    CGridPainter painter;
    const QRegion whole(QRect(QPoint(0, 0), surface));

    const auto [ours, rows] = MedianPair([&] {
        QPainter p(&image);
        painter.PaintScreen(p, whole, picture);
    }, [&] {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        PaintRows(p, doc, font, cell);
    }, 3, 15);
    const double fill = Median([&] { image.fill(Qt::white); }, 3, 15);
    tally.Line(QStringLiteral("paint whole grid (%1)").arg(which), Human(ours),
               QStringLiteral("drawText rows %1 (%2x)").arg(Human(rows)).arg(rows / ours, 0, 'f', 1),
               QStringLiteral(">= 4x faster than drawText rows"), ours * 4 <= rows);
    tally.Line(QStringLiteral("paint whole grid vs fill (%1)").arg(which), Human(ours),
               QStringLiteral("QImage::fill %1 (%2x)").arg(Human(fill)).arg(ours / fill, 0, 'f', 2),
               QStringLiteral("within 2x of fill"), ours <= 2 * fill);

    // One cell in the middle of the grid, as InvalidateCell repaints it.
    const QRect one(cells::CellRect(doc.m_width / 2, doc.m_height / 2, cell));
    const QRegion oneRegion(one);
    // The painter is begun once, as the view's paint event begins it once
    // for however many cells it repaints; the figure is the cell's own cost.
    QPainter cellPainter(&image);
    const double cellOurs = Median([&] {
        cellPainter.save();
        cellPainter.setClipRect(one);
        painter.PaintScreen(cellPainter, oneRegion, picture);
        cellPainter.restore();
    }, 2000);
    const double cellRows = Median([&] {
        cellPainter.save();
        cellPainter.setClipRect(one);
        cellPainter.fillRect(one, Qt::white);
        PaintRows(cellPainter, doc, font, cell);
        cellPainter.restore();
    }, 20);
    cellPainter.end();
    tally.Line(QStringLiteral("paint one cell (%1)").arg(which), Human(cellOurs),
               QStringLiteral("clipped drawText rows %1 (%2x)").arg(Human(cellRows)).arg(cellRows / cellOurs, 0, 'f', 0),
               QStringLiteral(">= 10x faster, < 2 us"), cellOurs * 10 <= cellRows && cellOurs < 2e-6);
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

void StrokeFigures(Tally &tally, COrvendalDoc &doc)
{
    PlainGrid grid(doc);
    const auto path = StrokePath(doc.m_width, doc.m_height);
    for (unsigned char tool : {static_cast<unsigned char>('*'), AUTO_TOOL}) {
        CStrokeState state;
        state.m_tool = tool;
        const double perStroke = Median([&] {
            strokes::BeginStroke(state, grid, path[0].first, path[0].second);
            for (const auto &[c, r] : path)
                strokes::ContinueStroke(state, grid, c, r);
            strokes::LeftRelease(state);
        }, 5);
        const double perMove = perStroke / static_cast<double>(path.size());
        tally.Line(QStringLiteral("ContinueStroke, %1").arg(tool == AUTO_TOOL ? "Auto" : "fixed tool"),
                   Human(perMove), QStringLiteral("none"), QStringLiteral("< 100 ns per move"),
                   perMove < 100e-9);
    }
}

// One move event 256 cells from the last: every cell on the way goes through
// the stroke rules, across a row, down a column and on a slant.
void PathFigure(Tally &tally, COrvendalDoc &doc)
{
    PlainGrid grid(doc);
    const std::pair<int, int> ends[] = {{255, 0}, {255, 255}, {0, 255}, {0, 0}};
    for (unsigned char tool : {static_cast<unsigned char>('*'), AUTO_TOOL}) {
        CStrokeState state;
        state.m_tool = tool;
        const double perJumps = Median([&] {
            strokes::BeginStroke(state, grid, 0, 0);
            strokes::ContinueStroke(state, grid, 0, 0);
            for (const auto &[c, r] : ends)
                strokes::ContinueStroke(state, grid, c, r);
            strokes::LeftRelease(state);
        }, 50);
        const double perCell = perJumps / (4 * 255.0);
        tally.Line(QStringLiteral("256-cell jump, %1").arg(tool == AUTO_TOOL ? "Auto" : "fixed tool"),
                   Human(perCell), QStringLiteral("none"), QStringLiteral("< 50 ns per cell"), perCell < 50e-9);
    }
}

void PointerFigure(Tally &tally, COrvendalDoc &doc)
{
    COrvendalView view;
    doc.AddView(&view);
    view.resize(800, 600);
    view.OnInitialUpdate();
    view.show();
    QCoreApplication::processEvents();
    QWidget *target = view.viewport();
    const int w = view.m_charWidth, h = view.m_lineHeight;
    const QPoint start(5 * w + 3, 5 * h + 3);
    QMouseEvent press(QEvent::MouseButtonPress, start, target->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The events are made beforehand, as the window system delivers them
    // made: the figure is what the view does with them. A row of moves, one
    // pixel at a time, across 20 rows; one paint per 16 moves, as a display
    // frame coalesces them.
    const int moves = 10000;
    std::vector<std::unique_ptr<QMouseEvent>> events;
    events.reserve(moves);
    for (int i = 0; i < moves; ++i) {
        const QPoint pt(5 * w + 3 + i % 400, 5 * h + 3 + (i / 400) % 20 * h);
        events.push_back(std::make_unique<QMouseEvent>(QEvent::MouseMove, pt, target->mapToGlobal(pt),
                                                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
    }
    const double perEvent = Median([&] {
        for (int i = 0; i < moves; ++i) {
            QApplication::sendEvent(target, events[static_cast<size_t>(i)].get());
            if (i % 16 == 15)
                QCoreApplication::processEvents();
        }
    }, 1, 9) / moves;
    QMouseEvent release(QEvent::MouseButtonRelease, start, target->mapToGlobal(start), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    doc.RemoveView(&view);

    // For scale: the same events delivered to a scroll area that does nothing
    // with them, which is what Qt's own delivery costs.
    QAbstractScrollArea idle;
    idle.resize(800, 600);
    idle.show();
    QCoreApplication::processEvents();
    const double floor = Median([&] {
        for (int i = 0; i < moves; ++i)
            QApplication::sendEvent(idle.viewport(), events[static_cast<size_t>(i)].get());
        QCoreApplication::processEvents();
    }, 1, 9) / moves;
    tally.Line(QStringLiteral("pointer move to painted cell"), Human(perEvent),
               QStringLiteral("Qt delivery alone %1 (%2x)").arg(Human(floor)).arg(perEvent / floor, 0, 'f', 2),
               QStringLiteral("< 1 us per event"), perEvent < 1e-6);
}

} // namespace

void ViewFigures(Tally &tally)
{
    NullHost host;
    COrvendalDoc doc(&host);
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    PaintFigures(tally, doc, "realistic");
    FillDense(doc);
    PaintFigures(tally, doc, "dense");
    FillRealistic(doc);
    StrokeFigures(tally, doc);
    PathFigure(tally, doc);
}

void PointerFigures(Tally &tally)
{
    NullHost host;
    COrvendalDoc doc(&host);
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    PointerFigure(tally, doc);
}

} // namespace bench
