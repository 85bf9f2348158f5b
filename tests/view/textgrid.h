/*
 * Turns a picture made of text lines into a grid that can be edited through the CStrokeGrid
 * interface, and turns the grid back into text for comparison. Blank cells are spaces in storage
 * and dots in pictures. The notification overrides draw nothing and save nothing to undo; they
 * count or log their calls, so a test can check what was reported.
 */
#pragma once

#include "view/strokes/strokegrid.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

// A grid drawn as text, '.' standing for a blank cell, that counts what the
// rules ask of it.
class CTextGrid : public CStrokeGrid
{
public:
    explicit CTextGrid(const QString &picture)
    {
        // Empty lines are dropped, which absorbs the final line end that Picture and BlankGrid
        // write. A blank row must therefore be spelled out in dots.
        for (const QString &line : picture.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            m_rows.push_back(line.toStdString());
        for (std::string &row : m_rows)
            for (char &c : row)
                c = c == '.' ? ' ' : c;
    }

    QString Picture() const
    {
        QString out;
        // Each row is copied, so putting the dots back leaves the stored cells unchanged.
        for (std::string row : m_rows) {
            for (char &c : row)
                c = c == ' ' ? '.' : c;
            out += QString::fromStdString(row) + QLatin1Char('\n');
        }
        return out;
    }

    // The first row gives the width, so the picture needs at least one row and all its rows should
    // be equally long.
    int GridWidth() const override { return int(m_rows.front().size()); }
    int GridHeight() const override { return int(m_rows.size()); }
    char &Cell(int column, int row) override { return m_rows[size_t(row)][size_t(column)]; }
    void MarkModified() override { ++modified; }
    void RecordUndo() override
    {
        ++undos;
        order += QLatin1Char('u');
    }
    void CellChanged(int column, int row) override
    {
        repainted.append(QPoint(column, row));
        order += QLatin1Char('r');
    }
    void UpdateOtherViews() override { ++others; }

    int modified = 0;
    int undos = 0;
    int others = 0;
    QList<QPoint> repainted;
    // Undo records and cell changes in call order: one undo record followed by two changed cells
    // reads "urr".
    QString order;

private:
    std::vector<std::string> m_rows;
};

// A blank grid with a few characters set.
inline QString BlankGrid(int width, int height, const QList<std::pair<QPoint, char>> &cells = {})
{
    // Rows come first when indexing: a cell at QPoint(2, 1) is the third character of the second
    // line. Points must lie inside the grid.
    QStringList rows(height, QString(width, QLatin1Char('.')));
    for (const auto &[at, c] : cells)
        rows[at.y()][at.x()] = QLatin1Char(c == ' ' ? '.' : c);
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
