/*
 * Checks that a stroke with widely spaced moves leaves the same text as one that reports each cell
 * on its way. A helper replays a list of points as press, moves and release on a fresh grid and
 * returns the picture. Both versions of a stroke go through it and must give the same expected
 * picture and the same modification count. A second table tests the function that finds the last
 * cell inside the grid on the path between two points.
 */
#include "textgrid.h"
#include "view/strokes/strokerules.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

const int kAuto = AUTO_TOOL;

// A press at the first point, a move to each further one, then the release.
QString Drawn(int tool, int protect, const QString &before, const QList<QPoint> &path, int *modified = nullptr)
{
    // State and grid are new for each call, so the slow and the fast run cannot influence each
    // other. Tool and protect must be in the state before the press, which can already write a
    // cell.
    CStrokeState state;
    state.m_tool = static_cast<unsigned char>(tool);
    state.m_protect = protect;
    CTextGrid grid(before);
    strokes::BeginStroke(state, grid, path.front().x(), path.front().y());
    for (qsizetype i = 1; i < path.size(); ++i)
        strokes::ContinueStroke(state, grid, path[i].x(), path[i].y());
    strokes::LeftRelease(state);
    if (modified)
        *modified = grid.modified;
    return grid.Picture();
}

} // namespace

// A stroke whose move events lie far apart draws what the same stroke draws
// when the pointer reports every cell on the way.
class tst_StrokePaths : public QObject
{
    Q_OBJECT

private slots:
    void fastEqualsSlow_data();
    void fastEqualsSlow();
    void lastCellInGrid_data();
    void lastCellInGrid();
};

// The slow paths list the pressed cell twice, because the first move's path starts in that cell
// and visits it again. Later moves begin one cell further on: in the example with two jumps, {6,
// 1} ends one jump and starts the next but is listed once.
void tst_StrokePaths::fastEqualsSlow_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("protect");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<QPoint>>("fast");
    QTest::addColumn<QList<QPoint>>("slow");
    QTest::addColumn<QString>("after");

    QTest::newRow("star, a jump along a row")
        << int('*') << 1
        << "........\n"
        << QList<QPoint>{{0, 0}, {5, 0}}
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}
        << "******..\n";
    QTest::newRow("star with protect, a jump over a plus keeps it")
        << int('*') << 1
        << ".-+|..\n"
        << QList<QPoint>{{0, 0}, {4, 0}}
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}
        << "**+**.\n";
    // The pressed cell {2, 1} stays blank. Crossing the bar at column 4 makes the first +, and the
    // turn from right to down at {6, 1} makes the second.
    QTest::newRow("auto worked example in two jumps")
        << kAuto << 1
        << "....|.....\n"
           "....|.....\n"
           "....|.....\n"
           "..........\n"
        << QList<QPoint>{{2, 1}, {6, 1}, {6, 3}}
        << QList<QPoint>{{2, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 2}, {6, 3}}
        << "....|.....\n"
           "...-+-+...\n"
           "....|.|...\n"
           "......|...\n";
    // The path climbs 2 rows over 4 columns, half a row per column. Halves fall to the row nearer
    // the start: column 1 stays in row 0 and column 3 in row 1. The last cell, entered diagonally
    // and not left again, shows a ?.
    QTest::newRow("auto, a slanted jump walks the line's cells")
        << kAuto << 1
        << BlankGrid(5, 3)
        << QList<QPoint>{{0, 0}, {4, 2}}
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}
        << ".+...\n"
           "..++.\n"
           "....?\n";
    // The two cells touch at a corner, so no cell is put in between at {1, 0} or {0, 1}.
    QTest::newRow("auto, one diagonal step stays one step")
        << kAuto << 1
        << BlankGrid(3, 3)
        << QList<QPoint>{{0, 0}, {1, 1}}
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 1}}
        << "...\n"
           ".?.\n"
           "...\n";
    // The repeated {3, 0} is a move within the same cell; it must neither break the line nor start
    // it again.
    QTest::newRow("auto, jumps stay in their cell once there")
        << kAuto << 1
        << BlankGrid(6, 1)
        << QList<QPoint>{{0, 0}, {3, 0}, {3, 0}, {5, 0}}
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {4, 0}, {5, 0}}
        << ".-----\n";
    // Out of the grid to the right and back in lower down: the cells of the
    // path outside are ignored, those inside drawn.
    QTest::newRow("star, out of the grid and back elsewhere")
        << int('*') << 1
        << BlankGrid(6, 3)
        << QList<QPoint>{{0, 0}, {8, 0}, {8, 2}, {3, 2}}
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0},
                         {8, 1}, {8, 2}, {7, 2}, {6, 2}, {5, 2}, {4, 2}, {3, 2}}
        << "******\n"
           "......\n"
           "...***\n";
    QTest::newRow("star, a move into the pressed cell's neighbour only")
        << int('*') << 1
        << "+..\n"
        << QList<QPoint>{{0, 0}, {1, 0}}
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}}
        << "+*.\n";
}

void tst_StrokePaths::fastEqualsSlow()
{
    QFETCH(int, tool);
    QFETCH(int, protect);
    QFETCH(QString, before);
    QFETCH(QList<QPoint>, fast);
    QFETCH(QList<QPoint>, slow);
    QFETCH(QString, after);

    int fastMarks = 0;
    int slowMarks = 0;
    // The slow run comes first, so a failure here points at the drawing of single steps, and one
    // in the next check at how a jump is filled in.
    QCOMPARE(Drawn(tool, protect, before, slow, &slowMarks), after);
    QCOMPARE(Drawn(tool, protect, before, fast, &fastMarks), after);
    // Every cell on the way is a move of its own, marks included.
    QCOMPARE(fastMarks, slowMarks);
}

// Where a band's far corner goes for a path that leaves or crosses the grid.
void tst_StrokePaths::lastCellInGrid_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPoint>("cell");

    QTest::newRow("inside") << QPoint(1, 1) << QPoint(4, 3) << true << QPoint(4, 3);
    QTest::newRow("out to the right stops at the edge") << QPoint(5, 2) << QPoint(20, 2) << true << QPoint(9, 2);
    QTest::newRow("out to the left stops at column 0") << QPoint(3, 2) << QPoint(-5, 2) << true << QPoint(0, 2);
    QTest::newRow("outside all the way") << QPoint(12, 0) << QPoint(15, 9) << false << QPoint();
    // The starting cell does not count as part of the path, so nothing is found although {3, 3}
    // lies inside the grid.
    QTest::newRow("no move") << QPoint(3, 3) << QPoint(3, 3) << false << QPoint();
    // Both ends are outside, but the path crosses columns 0 to 9 of row 4, and 9 is the last of
    // them.
    QTest::newRow("across from outside to outside") << QPoint(-2, 4) << QPoint(12, 4) << true << QPoint(9, 4);
}

void tst_StrokePaths::lastCellInGrid()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, found);
    QFETCH(QPoint, cell);

    int column = -1;
    int row = -1;
    // The grid is 10 columns by 6 rows, so the valid cells run from 0 to 9 and from 0 to 5.
    QCOMPARE(strokes::LastCellInGrid(from.x(), from.y(), to.x(), to.y(), 10, 6, column, row), found);
    // Without a hit the table holds just a default point, so column and row are not compared.
    if (found)
        QCOMPARE(QPoint(column, row), cell);
}

QTEST_APPLESS_MAIN(tst_StrokePaths)
#include "tst_strokepaths.moc"
