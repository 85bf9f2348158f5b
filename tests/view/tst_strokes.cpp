/*
 * Runs the stroke rules straight on a grid, with no view or window: BeginStroke for the press,
 * ContinueStroke for a move, LeftRelease for the end and RightPress on its own. CStrokeState
 * carries the tool, the options and the memory of the last cell and direction from call to call,
 * so the order of the calls matters. The grid counts undo steps, modified marks and repaints, and
 * its picture is compared as text, a dot standing for a blank cell. Tables of rows cover what the
 * characters become; the other tests look at state and counters between calls.
 */
#include "textgrid.h"
#include "view/strokes/strokerules.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

// QTest columns need a type known to Qt's meta-type system, and the stroke and repaint tables pass
// lists of points.
Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// An int, because QTest checks each value against its column's type; the tests cast it back to
// unsigned char for m_tool.
const int kAuto = AUTO_TOOL;

} // namespace

class tst_Strokes : public QObject
{
    Q_OBJECT

private slots:
    void pressRule_data();
    void pressRule();
    void strokes_data();
    void strokes();
    void rightPress_data();
    void rightPress();
    void rightPressOutsideDoesNothing();
    void rightPressDuringStrokeKeepsIt();
    void pressOutsideGrid();
    void oneUndoStepPerStroke();
    void autoMoveInRecordedCell();
    void repaints_data();
    void repaints();
    void releaseEmptiesTheMemory();
};

// One press on a single cell, by the current tool and options.
void tst_Strokes::pressRule_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("join");
    QTest::addColumn<int>("protect");
    QTest::addColumn<char>("before");
    QTest::addColumn<char>("after");

    QTest::newRow("star, join, protect: line gives +") << int('*') << 1 << 1 << '-' << '+';
    // For the star, a pressed '+' survives only with join and protect both on; rows below switch
    // off one of the two and lose it.
    QTest::newRow("star, join, protect: + stays") << int('*') << 1 << 1 << '+' << '+';
    QTest::newRow("star, join, protect: blank gives star") << int('*') << 1 << 1 << ' ' << '*';
    QTest::newRow("star, join, protect: star gives +") << int('*') << 1 << 1 << '*' << '+';
    QTest::newRow("star, join, no protect: + gives star") << int('*') << 1 << 0 << '+' << '*';
    QTest::newRow("star, no join, protect: + gives star") << int('*') << 0 << 1 << '+' << '*';
    QTest::newRow("star, no join, protect: line gives star") << int('*') << 0 << 1 << '-' << '*';
    QTest::newRow("join set to 7 counts as on") << int('*') << 7 << 1 << '|' << '+';
    // Join makes a '+' of the '*' even with the blank tool, while a cell that is already blank
    // stays so.
    QTest::newRow("blank, join: star gives +") << int(' ') << 1 << 1 << '*' << '+';
    QTest::newRow("blank, join: blank stays") << int(' ') << 1 << 1 << ' ' << ' ';
    QTest::newRow("blank, join, no protect: + is blanked") << int(' ') << 1 << 0 << '+' << ' ';
    // Both options are off here and the line still becomes '+', so this result of the auto tool
    // does not hang on them.
    QTest::newRow("auto: line gives +") << kAuto << 0 << 0 << '-' << '+';
    QTest::newRow("auto: blank stays blank") << kAuto << 1 << 1 << ' ' << ' ';
}

// Press and release with no move between, so the result is BeginStroke's alone. The cell sits in
// the middle of a 3 by 3 grid, so comparing the whole picture also catches a write to a neighbour.
void tst_Strokes::pressRule()
{
    QFETCH(int, tool);
    QFETCH(int, join);
    QFETCH(int, protect);
    QFETCH(char, before);
    QFETCH(char, after);

    CStrokeState state;
    state.m_tool = static_cast<unsigned char>(tool);
    state.m_join = join;
    state.m_protect = protect;
    CTextGrid grid(BlankGrid(3, 3, {{QPoint(1, 1), before}}));
    strokes::BeginStroke(state, grid, 1, 1);
    strokes::LeftRelease(state);

    QCOMPARE(grid.Cell(1, 1), after);
    QCOMPARE(grid.Picture(), BlankGrid(3, 3, {{QPoint(1, 1), after}}));
    // Unchanged or not, one undo step, the mark and the repaint of that cell.
    QCOMPARE(grid.undos, 1);
    QCOMPARE(grid.modified, 1);
    QCOMPARE(grid.repainted, QList<QPoint>{QPoint(1, 1)});
}

// A stroke: a press at the first point, a move to each further one, then the
// release. Points outside the grid are moves the rules must ignore.
void tst_Strokes::strokes_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("protect");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QString>("after");

    // The '-' and '|' the drag crosses become '*', not the '+' that a press with join would make
    // of them.
    QTest::newRow("star drag with protect keeps the +")
        << int('*') << 1
        << ".-+|\n"
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}
        << "**+*\n";
    QTest::newRow("star drag without protect overwrites the +")
        << int('*') << 0
        << ".+.\n"
        << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}}
        << "***\n";
    // Protect holds a '+' against the star but not against the blank tool, so a drag can still
    // erase a junction.
    QTest::newRow("blank drag with protect erases the +")
        << int(' ') << 1
        << ".*+*\n"
        << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}
        << "....\n";
    // The move from (2, 0) to (6, 0) ends outside the 6-column grid, yet columns 3 to 5 on the way
    // are filled. The moves to (6, 1) and (8, 1) cross no cell of the grid, so row 1 stays blank.
    QTest::newRow("drag fills the cells it crosses, outside moves are ignored")
        << int('*') << 1
        << "......\n"
           "......\n"
        << QList<QPoint>{{0, 0}, {2, 0}, {6, 0}, {6, 1}, {8, 1}}
        << "******\n"
           "......\n";

    // The press and first move leave (2, 1) blank. Steps right write '-' at column 3, '+' where
    // the '|' at column 4 is crossed, and '-' at columns 5 and 6. The step down to (6, 2) is a
    // turn: (6, 1) is rewritten as '+' and '|' follows in rows 2 and 3. The repeated (4, 1)
    // changes nothing.
    QTest::newRow("worked example")
        << kAuto << 1
        << "....|.....\n"
           "....|.....\n"
           "....|.....\n"
           "..........\n"
        << QList<QPoint>{{2, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 2}, {6, 3}}
        << "....|.....\n"
           "...-+-+...\n"
           "....|.|...\n"
           "......|...\n";
    // Running right, a '-' already there stays '-', while the '|', '*' and '+' at columns 4 to 6
    // all end as '+'.
    QTest::newRow("running along own line, crossing others")
        << kAuto << 1
        << "..--|*+.\n"
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}
        << ".---+++-\n";
    // Running straight on, a foreign '-' would be crossed with '+'. Here the step down from (3, 0)
    // is a turn, so that cell takes the '+' and (3, 1) simply becomes '|'.
    QTest::newRow("turn overwrites whatever the new cell holds")
        << kAuto << 1
        << "......\n"
           "...-..\n"
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}
        << ".--+..\n"
           "...|..\n";
    // A diagonal step writes '?', and going into or out of the diagonal counts as a turn. So (6,
    // 1) changes from '-' to '+' when the pointer goes on to (7, 2), and (8, 3) from '?' to '+'
    // when it goes on to (9, 3).
    QTest::newRow("diagonal steps and the turn out of them")
        << kAuto << 1
        << BlankGrid(10, 4)
        << QList<QPoint>{{4, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 3}, {9, 3}}
        << BlankGrid(10, 4, {{QPoint(5, 1), '-'}, {QPoint(6, 1), '+'}, {QPoint(7, 2), '?'},
                             {QPoint(8, 3), '+'}, {QPoint(9, 3), '-'}});
    // Every step after the first turns, so each cell gets its line character and is then rewritten
    // as '+' by the next step; only the last, (2, 2), keeps its '|'.
    QTest::newRow("staircase")
        << kAuto << 1
        << BlankGrid(3, 3)
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}
        << ".+.\n"
           ".++\n"
           "..|\n";
    // The move from column 3 to column 7 skips three cells, which are filled as if visited one by
    // one. The pressed cell, column 1, stays blank.
    QTest::newRow("fast jump along a row")
        << kAuto << 1
        << BlankGrid(8, 2)
        << QList<QPoint>{{1, 1}, {1, 1}, {2, 1}, {3, 1}, {7, 1}}
        << "........\n"
           "..------\n";
    // The press turns '*' into '+'. The first move is already at column 2, so the line is led from
    // the pressed cell and column 1 gets its '-' too.
    QTest::newRow("a first move elsewhere starts in the pressed cell")
        << kAuto << 1
        << "*....\n"
        << QList<QPoint>{{0, 0}, {2, 0}, {3, 0}}
        << "+---.\n";

    // Down column 79 of an 80-column grid, out to the right at row 5 and back
    // at row 9: the memory held (79, 5) and the step is vertical.
    QList<QPoint> down{{79, 0}, {79, 0}};
    for (int r = 1; r <= 5; ++r)
        down.append(QPoint(79, r));
    down << QPoint(80, 6) << QPoint(85, 7) << QPoint(80, 8) << QPoint(79, 9);
    QList<std::pair<QPoint, char>> drawn;
    for (int r = 1; r <= 5; ++r)
        drawn.append({QPoint(79, r), '|'});
    // Rows 6 to 8 are not bridged, since the pointer was outside the grid there. Only (79, 9) is
    // written, as '|' because its column equals that of the remembered (79, 5).
    drawn.append({QPoint(79, 9), '|'});
    QTest::newRow("leaving at column 79 and coming back")
        << kAuto << 1 << BlankGrid(80, 12) << down << BlankGrid(80, 12, drawn);
}

// Point 0 of the path is the press and the rest are moves. Rows that list the first point twice
// let the first move stay in the pressed cell.
void tst_Strokes::strokes()
{
    QFETCH(int, tool);
    QFETCH(int, protect);
    QFETCH(QString, before);
    QFETCH(QList<QPoint>, path);
    QFETCH(QString, after);

    CStrokeState state;
    state.m_tool = static_cast<unsigned char>(tool);
    state.m_protect = protect;
    CTextGrid grid(before);
    strokes::BeginStroke(state, grid, path.front().x(), path.front().y());
    for (qsizetype i = 1; i < path.size(); ++i)
        strokes::ContinueStroke(state, grid, path[i].x(), path[i].y());
    strokes::LeftRelease(state);

    QCOMPARE(grid.Picture(), after);
    QCOMPARE(grid.undos, 1);
}

void tst_Strokes::rightPress_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<char>("before");
    QTest::addColumn<char>("after");

    // On a '+' a fixed tool leaves its own character; the other cells tried here end blank. With
    // '+' as the tool, the '+' therefore stays.
    QTest::newRow("star on + gives star") << int('*') << '+' << '*';
    QTest::newRow("star on line erases") << int('*') << '-' << ' ';
    QTest::newRow("star on blank stays blank") << int('*') << ' ' << ' ';
    QTest::newRow("plus on + stays +") << int('+') << '+' << '+';
    // The auto tool has no character of its own to leave, so even a '+' is erased.
    QTest::newRow("auto on + erases") << kAuto << '+' << ' ';
    QTest::newRow("auto on letter erases") << kAuto << 'x' << ' ';
}

void tst_Strokes::rightPress()
{
    QFETCH(int, tool);
    QFETCH(char, before);
    QFETCH(char, after);

    CStrokeState state;
    state.m_tool = static_cast<unsigned char>(tool);
    CTextGrid grid(BlankGrid(2, 2, {{QPoint(1, 0), before}}));
    strokes::RightPress(state, grid, 1, 0);

    QCOMPARE(grid.Picture(), BlankGrid(2, 2, {{QPoint(1, 0), after}}));
    QCOMPARE(grid.undos, 1);
    QCOMPARE(grid.modified, 1);
    QCOMPARE(grid.repainted, QList<QPoint>{QPoint(1, 0)});
    // A right press is complete in itself: no stroke begins, and no release is needed after it.
    QCOMPARE(state.m_drawing, 0);
}

// Unlike BeginStroke, which takes its undo step before the range test, RightPress leaves no trace
// at all when the cell is outside.
void tst_Strokes::rightPressOutsideDoesNothing()
{
    CStrokeState state;
    CTextGrid grid(BlankGrid(4, 3));
    // One point beyond each side of the 4 by 3 grid: left, right, below and above.
    for (QPoint p : {QPoint(-1, 0), QPoint(4, 1), QPoint(0, 3), QPoint(2, -5)})
        strokes::RightPress(state, grid, p.x(), p.y());
    QCOMPARE(grid.undos, 0);
    QCOMPARE(grid.modified, 0);
    QVERIFY(grid.repainted.isEmpty());
}

void tst_Strokes::rightPressDuringStrokeKeepsIt()
{
    CStrokeState state;
    state.m_tool = AUTO_TOOL;
    CTextGrid grid(BlankGrid(6, 2, {{QPoint(5, 1), '*'}}));
    strokes::BeginStroke(state, grid, 0, 0);
    strokes::ContinueStroke(state, grid, 0, 0);
    strokes::ContinueStroke(state, grid, 1, 0);
    // The right press lands far from the stroke, on the '*' at (5, 1). Were it to touch the
    // memory, the next move to (2, 0) would count as a step from there instead of the plain '-'
    // step from (1, 0).
    strokes::RightPress(state, grid, 5, 1);
    QCOMPARE(state.m_drawing, 1);
    QCOMPARE(state.m_lastCol, 1);
    QCOMPARE(state.m_lastDir, static_cast<unsigned char>('-'));
    strokes::ContinueStroke(state, grid, 2, 0);
    QCOMPARE(grid.Picture(), BlankGrid(6, 2, {{QPoint(1, 0), '-'}, {QPoint(2, 0), '-'}}));
    QCOMPARE(grid.undos, 2);
}

void tst_Strokes::pressOutsideGrid()
{
    CStrokeState state;
    CTextGrid grid(BlankGrid(4, 3));
    // Column 4 is the first one past a 4-column grid.
    strokes::BeginStroke(state, grid, 4, 0);
    // The undo step and the mark come before the range test.
    QCOMPARE(grid.undos, 1);
    QCOMPARE(grid.modified, 1);
    QCOMPARE(state.m_drawing, 0);
    // No stroke: moves into the grid draw nothing until the next press.
    strokes::ContinueStroke(state, grid, 1, 1);
    strokes::ContinueStroke(state, grid, 2, 1);
    QCOMPARE(grid.Picture(), BlankGrid(4, 3));
    QVERIFY(grid.repainted.isEmpty());
    strokes::LeftRelease(state);

    // A capture delivers negative positions, which are outside too.
    strokes::BeginStroke(state, grid, 0, -1);
    QCOMPARE(state.m_drawing, 0);
    QCOMPARE(grid.undos, 2);
}

void tst_Strokes::oneUndoStepPerStroke()
{
    CStrokeState state;
    CTextGrid grid(BlankGrid(5, 2));
    strokes::BeginStroke(state, grid, 0, 0);
    for (int c = 1; c < 5; ++c)
        strokes::ContinueStroke(state, grid, c, 0);
    // Columns 5 to 7 lie outside and add no mark, so the count below is 1 for the press, 1 for the
    // pressed cell's visit and 4 for columns 1 to 4.
    strokes::ContinueStroke(state, grid, 7, 0);
    strokes::LeftRelease(state);
    QCOMPARE(grid.undos, 1);
    // The press, the first move's visit of the pressed cell and each cell
    // moved into mark the document.
    QCOMPARE(grid.modified, 6);
    QCOMPARE(grid.order.left(2), QStringLiteral("ur"));

    strokes::BeginStroke(state, grid, 0, 1);
    strokes::LeftRelease(state);
    QCOMPARE(grid.undos, 2);
}

void tst_Strokes::autoMoveInRecordedCell()
{
    CStrokeState state;
    state.m_tool = AUTO_TOOL;
    CTextGrid grid(BlankGrid(4, 2));
    strokes::BeginStroke(state, grid, 1, 1);
    // Drops the press's own repaint, so what is listed next comes from the move.
    grid.repainted.clear();
    strokes::ContinueStroke(state, grid, 1, 1);
    // The first in-range move records its cell and repaints it, unchanged.
    QCOMPARE(grid.repainted, QList<QPoint>{QPoint(1, 1)});
    QCOMPARE(state.m_lastCol, 1);
    QCOMPARE(state.m_lastRow, 1);
    // With a single cell visited there is no direction yet; 0xFF stands for that.
    QCOMPARE(state.m_lastDir, static_cast<unsigned char>(0xFF));
    // Staying there marks the document but writes and repaints nothing.
    const int modified = grid.modified;
    strokes::ContinueStroke(state, grid, 1, 1);
    QCOMPARE(grid.modified, modified + 1);
    QCOMPARE(grid.repainted.size(), 1);
    QCOMPARE(grid.Picture(), BlankGrid(4, 2));
}

// Which cells a move after the first repaints.
void tst_Strokes::repaints_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("repainted");

    QTest::newRow("protected + is left alone") << int('*') << "*+.\n" << QPoint(0, 0) << QPoint(1, 0)
                                               << QList<QPoint>{};
    // A fixed tool writes and repaints even when the character is the same, whereas the auto tool
    // skips a cell it has already recorded.
    QTest::newRow("rewriting the same cell repaints it") << int('*') << "*..\n" << QPoint(0, 0)
                                                         << QPoint(0, 0) << QList<QPoint>{{0, 0}};
}

void tst_Strokes::repaints()
{
    QFETCH(int, tool);
    QFETCH(QString, before);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, repainted);

    CStrokeState state;
    state.m_tool = static_cast<unsigned char>(tool);
    // With join on, the press would turn the '*' at (0, 0) into '+', and protect would then stop
    // the rewrite that the second row expects.
    state.m_join = 0;
    CTextGrid grid(before);
    strokes::BeginStroke(state, grid, from.x(), from.y());
    // Uses up the first move, which also visits the pressed cell, so that the measured one is an
    // ordinary later move.
    strokes::ContinueStroke(state, grid, from.x(), from.y());
    grid.repainted.clear();
    const int others = grid.others;
    strokes::ContinueStroke(state, grid, to.x(), to.y());
    QCOMPARE(grid.repainted, repainted);
    QCOMPARE(grid.others - others, repainted.isEmpty() ? 0 : 1);
}

void tst_Strokes::releaseEmptiesTheMemory()
{
    CStrokeState state;
    state.m_tool = AUTO_TOOL;
    CTextGrid grid(BlankGrid(4, 4));
    // This stroke is left without a release, so its last cell, (0, 1), is still remembered when
    // the next press comes.
    strokes::BeginStroke(state, grid, 0, 0);
    strokes::ContinueStroke(state, grid, 0, 0);
    strokes::ContinueStroke(state, grid, 0, 1);
    // The press leaves the memory as it is; only the release empties it.
    strokes::BeginStroke(state, grid, 3, 3);
    QCOMPARE(state.m_lastRow, 1);
    strokes::LeftRelease(state);
    QCOMPARE(state.m_drawing, 0);
    QCOMPARE(state.m_lastCol, -1);
    QCOMPARE(state.m_lastRow, -1);
    QCOMPARE(state.m_lastDir, static_cast<unsigned char>(0xFF));
}

// No application object is created; the rules and the grid use no widgets.
QTEST_APPLESS_MAIN(tst_Strokes)
#include "tst_strokes.moc"
