#include "view/paint/glyphatlas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

CGlyphAtlas::~CGlyphAtlas() = default;

void CGlyphAtlas::Prepare(const QFont &font, QSize cell)
{
    if (cell == m_cell && font == m_font && !m_pixels.empty())
        return;
    m_painter.reset();
    m_image = QImage();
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
    if (!m_painter) {
        m_image = QImage(reinterpret_cast<uchar *>(m_pixels.data()), m_cell.width(), 256 * m_cell.height(),
                         m_cell.width() * 4, QImage::Format_RGB32);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setFont(m_font);
        m_painter->setPen(Qt::black);
    }
    // Clipped to its box, so the glyph is cut at the box's edges as in an
    // image of one cell, and drawn at the box's top-left corner.
    const int top = int(byte) * m_cell.height();
    m_painter->setClipRect(QRect(0, top, m_cell.width(), m_cell.height()));
    m_painter->drawText(QPoint(0, top + m_ascent), QString(QChar(char16_t(byte))));
}
