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
    const int w = m_cell.width();
    const int h = m_cell.height();
    if (!m_painter) {
        // Three boxes one above the other, the glyph drawn in the middle one:
        // whatever of it reaches past its box lands outside the image or in
        // the boxes above and below, which are never copied, so no clip is
        // set (a clip per glyph doubles the cost of drawing it).
        m_image = QImage(w, 3 * h, QImage::Format_RGB32);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setFont(m_font);
        m_painter->setPen(Qt::black);
    }
    for (int y = h; y < 2 * h; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t *>(m_image.scanLine(y)), w, 0xffffffffu);
    m_painter->drawText(QPoint(0, h + m_ascent), QString(QChar(char16_t(byte))));
    std::uint32_t *box = m_pixels.data() + static_cast<size_t>(byte) * m_glyphSize;
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const std::uint32_t *>(m_image.constScanLine(h + y)), w, box + size_t(y) * size_t(w));
}
