#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

// A block of cells as an SVG 1.1 image on the grid of the view's cells, with
// a margin of one blank cell on every side and a white background.
namespace svgexport {

enum class Style {
    // One <text> element per row that holds any character.
    Text,
    // Runs of '-', '|' and '+' drawn as strokes through the cell centres, with
    // arrowheads for '<', '>', '^' and 'v' at a line's end; every other
    // character as text.
    LineArt,
};

// The view's font and cells, in pixels.
struct CSvgMetrics
{
    QSize cell{8, 16};
    // Chosen so the font's advance is the cell's width: renderers that do not
    // stretch a row to its textLength still put each character on its cell.
    double fontPixelSize = 12;
    int ascent = 12;          // from a cell's top to the baseline
    QString fontFamily;       // put before the generic monospace family
};

QByteArray SvgImage(const QList<QByteArray> &block, const CSvgMetrics &metrics, Style style);

} // namespace svgexport
