#include "view/paint/glyphatlas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

void CGlyphAtlas::Prepare(const QFont &font, QSize cell)
{
    if (cell == m_cell && font == m_font && !m_pixels.empty())
        return;
    m_font = font;
    m_cell = cell;
    m_ascent = QFontMetrics(font).ascent();
    m_glyphSize = static_cast<size_t>(cell.width()) * static_cast<size_t>(cell.height());
    m_pixels.assign(256 * m_glyphSize, 0xffffffffu);
    std::fill(std::begin(m_drawn), std::end(m_drawn), false);
    // A blank is its white box; a zero never sits in a cell.
    m_drawn[static_cast<unsigned char>(' ')] = true;
    m_drawn[0] = true;
}

void CGlyphAtlas::Draw(unsigned char byte)
{
    m_drawn[byte] = true;
    // The box itself as the image drawn on, so the glyph is cut at its edges
    // and its pixels are those the font gives at the cell's origin.
    auto *box = reinterpret_cast<uchar *>(m_pixels.data() + static_cast<size_t>(byte) * m_glyphSize);
    QImage image(box, m_cell.width(), m_cell.height(), m_cell.width() * 4, QImage::Format_RGB32);
    QPainter p(&image);
    p.setFont(m_font);
    p.setPen(Qt::black);
    p.drawText(QPoint(0, m_ascent), QString(QChar(char16_t(byte))));
}
