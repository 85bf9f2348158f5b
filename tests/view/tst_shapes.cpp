/*
 * Checks the drawing rules of the Box and Line tools on a small text grid, without a view or mouse
 * events. A drag is begun at one cell, moved through others and finished, and the grid's text is
 * then compared with a picture in which a dot is a blank cell. The drag object carries the state
 * between these calls, so they must come in that order, with the arrowhead flag set before the
 * finish. Further tests cover drags that must write nothing and the repaint areas worked out from
 * a drag.
 */
#include "textgrid.h"
#include "view/strokes/shaperules.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// Plain ints, because the tool column of the table is an int; the tests cast the value back to
// ShapeTool.
const int kBox = int(ShapeTool::Box);
const int kLine = int(ShapeTool::Line);

} // namespace

// The Box and Line tools: a press, moves, and the release that writes the
// shape as one undo step.
class tst_Shapes : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void previewWritesNothing();
    void spansCoverTheShape();
};

// Points are column, row from the top left, so {4, 2} is the fifth column of the third row. join
// and protect go unchanged to Finish, while arrow is set on the drag itself.
void tst_Shapes::shapes_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("join");
    QTest::addColumn<int>("protect");
    QTest::addColumn<QString>("before");
    // The press at the first point, then one move per point; the release is
    // at the last.
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<QString>("after");

    QTest::newRow("box, both cells corners")
        << kBox << 1 << 1 << BlankGrid(6, 4)
        << QList<QPoint>{{1, 0}, {2, 1}, {4, 2}} << false
        << ".+--+.\n"
           ".|..|.\n"
           ".+--+.\n"
           "......\n";
    QTest::newRow("box dragged up and left")
        << kBox << 1 << 1 << BlankGrid(6, 4)
        << QList<QPoint>{{4, 2}, {1, 0}} << false
        << ".+--+.\n"
           ".|..|.\n"
           ".+--+.\n"
           "......\n";
    QTest::newRow("box of one row is a line")
        << kBox << 1 << 1 << BlankGrid(6, 2)
        << QList<QPoint>{{1, 1}, {4, 1}} << false
        << "......\n"
           ".----.\n";
    QTest::newRow("box of one column is a line")
        << kBox << 1 << 1 << BlankGrid(2, 4)
        << QList<QPoint>{{0, 0}, {0, 2}} << false
        << "|.\n"
           "|.\n"
           "|.\n"
           "..\n";
    QTest::newRow("box crossing a bar joins")
        << kBox << 1 << 1
        << "...|...\n"
           "...|...\n"
           "...|...\n"
           "...|...\n"
        << QList<QPoint>{{1, 1}, {5, 2}} << false
        << "...|...\n"
           ".+-+-+.\n"
           ".+-+-+.\n"
           "...|...\n";
    // The top side keeps the + at column 3, and the left side runs along the | in row 1. The right
    // side meets the end of the -- at column 4 and makes a + there, while the *, the a and the -
    // inside the box stay.
    QTest::newRow("box sides meeting lines and running along them")
        << kBox << 1 << 1
        << "-..+.\n"
           "|*a--\n"
           ".....\n"
        << QList<QPoint>{{0, 0}, {4, 2}} << false
        << "+--++\n"
           "|*a-+\n"
           "+---+\n";
    QTest::newRow("box without join overwrites lines")
        << kBox << 0 << 0
        << "...|...\n"
           "...|...\n"
           "..+....\n"
        << QList<QPoint>{{1, 1}, {5, 2}} << false
        << "...|...\n"
           ".+---+.\n"
           ".+---+.\n";
    // With join off, it is protect that saves the + at column 3; in the row above, with both off,
    // the + at column 2 becomes a -.
    QTest::newRow("box without join, with protect, keeps the +")
        << kBox << 0 << 1
        << ".......\n"
           "...+...\n"
           ".......\n"
        << QList<QPoint>{{1, 1}, {5, 2}} << false
        << ".......\n"
           ".+-+-+.\n"
           ".+---+.\n";
    QTest::newRow("line along a row, both ends included")
        << kLine << 1 << 1 << BlankGrid(7, 1)
        << QList<QPoint>{{1, 0}, {3, 0}, {5, 0}} << false
        << ".-----.\n";
    QTest::newRow("line up a column with an arrowhead")
        << kLine << 1 << 1 << BlankGrid(2, 4)
        << QList<QPoint>{{1, 3}, {1, 0}} << true
        << ".^\n"
           ".|\n"
           ".|\n"
           ".|\n";
    QTest::newRow("elbow, first along the row")
        << kLine << 1 << 1 << BlankGrid(5, 3)
        << QList<QPoint>{{1, 0}, {2, 0}, {4, 2}} << false
        << ".---+\n"
           "....|\n"
           "....|\n";
    QTest::newRow("elbow, first down the column, arrowhead")
        << kLine << 1 << 1 << BlankGrid(5, 3)
        << QList<QPoint>{{1, 0}, {1, 1}, {4, 2}} << true
        << ".|...\n"
           ".|...\n"
           ".+-->\n";
    QTest::newRow("elbow leftward and up, arrowhead")
        << kLine << 1 << 1 << BlankGrid(5, 3)
        << QList<QPoint>{{4, 2}, {3, 2}, {0, 0}} << true
        << "^....\n"
           "|....\n"
           "+----\n";
    // Coming back to the pressed cell drops the direction taken by the move to {2, 0}. The next
    // move goes down, so the corner lands at {1, 2} instead of {4, 0}.
    QTest::newRow("elbow decided afresh back in the pressed cell")
        << kLine << 1 << 1 << BlankGrid(5, 3)
        << QList<QPoint>{{1, 0}, {2, 0}, {1, 0}, {1, 1}, {4, 2}} << false
        << ".|...\n"
           ".|...\n"
           ".+---\n";
    // The first move covers 1 column and 3 rows, so the line starts down the column. The end lies
    // 4 columns and 3 rows away, yet the first choice stands and the corner is at {0, 3}.
    QTest::newRow("elbow from a diagonal first move goes the wider way")
        << kLine << 1 << 1 << BlankGrid(5, 4)
        << QList<QPoint>{{0, 0}, {1, 3}, {4, 3}} << false
        << "|....\n"
           "|....\n"
           "|....\n"
           "+----\n";
    QTest::newRow("line ending on a bar joins it, arrowhead replaces")
        << kLine << 1 << 1
        << "...|\n"
           "...|\n"
        << QList<QPoint>{{0, 0}, {3, 0}} << false
        << "---+\n"
           "...|\n";
    QTest::newRow("arrowhead replaces what its cell holds")
        << kLine << 1 << 1
        << "...|\n"
        << QList<QPoint>{{0, 0}, {3, 0}} << true
        << "--->\n";
    // Column 9 of a grid with 4 columns is taken as column 3, and the arrowhead goes there.
    QTest::newRow("far cell held inside the grid")
        << kLine << 1 << 1 << BlankGrid(4, 2)
        << QList<QPoint>{{1, 1}, {9, 1}} << true
        << "....\n"
           ".-->\n";
}

void tst_Shapes::shapes()
{
    QFETCH(int, tool);
    QFETCH(int, join);
    QFETCH(int, protect);
    QFETCH(QString, before);
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, arrow);
    QFETCH(QString, after);

    CTextGrid grid(before);
    CShapeDrag drag;
    shapes::Begin(drag, ShapeTool(tool), grid, path.front().x(), path.front().y());
    for (qsizetype i = 1; i < path.size(); ++i)
        shapes::Move(drag, grid, path[i].x(), path[i].y());
    // Nothing is written before the release.
    QCOMPARE(grid.Picture(), before);
    // Finish picks the flag up from the drag, so setting it after the last move is early enough.
    drag.arrow = arrow;
    shapes::Finish(drag, grid, join, protect);

    QCOMPARE(grid.Picture(), after);
    // One undo step and one modification for the whole shape, however many cells and moves it
    // took.
    QCOMPARE(grid.undos, 1);
    QCOMPARE(grid.modified, 1);
    QCOMPARE(grid.order.left(1), QStringLiteral("u"));
    // Finish must also reset the tool, which marks the drag as over.
    QCOMPARE(drag.tool, ShapeTool::None);
}

void tst_Shapes::previewWritesNothing()
{
    // A click, a press outside the grid and a drag back into the pressed
    // cell write nothing and record nothing.
    const QList<QList<QPoint>> paths = {{{2, 1}}, {{7, 1}, {1, 1}}, {{-1, 0}, {2, 0}}, {{1, 1}, {3, 1}, {1, 1}}};
    for (int tool : {kBox, kLine}) {
        // The path with one point is the click: the loop makes no move and Finish follows Begin
        // directly. In this 4 by 2 grid a press at column 7 or -1 starts nothing even if the next
        // move is inside; unlike the far cell of a move, it is not pulled to the edge.
        for (const QList<QPoint> &path : paths) {
            CTextGrid grid(BlankGrid(4, 2));
            CShapeDrag drag;
            shapes::Begin(drag, ShapeTool(tool), grid, path.front().x(), path.front().y());
            for (qsizetype i = 1; i < path.size(); ++i)
                shapes::Move(drag, grid, path[i].x(), path[i].y());
            shapes::Finish(drag, grid, 1, 1);
            QCOMPARE(grid.Picture(), BlankGrid(4, 2));
            QCOMPARE(grid.undos, 0);
            QCOMPARE(grid.modified, 0);
            // Not even a repaint may be asked for, which an unchanged picture alone would not
            // show.
            QVERIFY(grid.repainted.isEmpty());
        }
    }
}

// What the view repaints for a shape holds every cell it writes.
void tst_Shapes::spansCoverTheShape()
{
    for (int tool : {kBox, kLine}) {
        CTextGrid grid(BlankGrid(8, 6));
        CShapeDrag drag;
        // The short move down column 6 fixes the line's first direction, so it turns at {6, 4} and
        // ends at {2, 4}. The box takes columns 2 to 6 and rows 1 to 4.
        shapes::Begin(drag, ShapeTool(tool), grid, 6, 1);
        shapes::Move(drag, grid, 6, 2);
        shapes::Move(drag, grid, 2, 4);
        drag.arrow = true;
        CCellSpan spans[4];
        // Spans has to run before Finish, which resets the drag's tool, and after the arrow flag
        // is set, so that it sees the same shape that gets written.
        const int count = shapes::Spans(drag, spans);
        shapes::Finish(drag, grid, 1, 1);
        // The picture ends in a newline, which would otherwise add an empty last row.
        const QStringList rows = grid.Picture().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                // The grid began blank, so any other character was written by the shape.
                if (rows[r][c] == QLatin1Char('.'))
                    continue;
                bool covered = false;
                // The ranges are half-open: column 2 with 5 columns covers 2 to 6. One span
                // holding the cell is enough, and blank cells inside a span are no failure.
                for (int i = 0; i < count; ++i)
                    covered |= c >= spans[i].column && c < spans[i].column + spans[i].columns
                               && r >= spans[i].row && r < spans[i].row + spans[i].rows;
                QVERIFY2(covered, qPrintable(QStringLiteral("cell %1,%2").arg(c).arg(r)));
            }
        }
        QVERIFY(!grid.repainted.isEmpty());
    }
}

QTEST_APPLESS_MAIN(tst_Shapes)
#include "tst_shapes.moc"
